#include "themes/theme_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* theme_name;
    const char* display_name;
    const char* description;
};

}  // namespace

TEST(ThemeNames, DisplayNamesAndDescriptions) {
    const NameCase cases[] = {
        {"neon_blue", "Neon Blue", ""},
        {"my_THEME_2x", "My Theme 2X", ""},
        {"霓虹abc", "霓虹Abc", ""},
        {"开发版主题 (VIP)", "开发版主题 (Vip)", ""},
        {"o'neil__x", "O'Neil  X", ""},
        {"ÉCOLE_été", "École Été", ""},
        {"火焰", "火焰", "红色火焰风格"},
        {"霓虹光束", "霓虹光束", "蓝色科技光束风格"},
        {"十字光标", "十字光标", "精准十字准星"},
        {"应用加载", "应用加载", "启动进度指示"},
        {"等待", "等待", "动态加载动画"},
        {"", "", ""},
        // Line breaks show as a symbol, so a name keeps to its one line.
        {"two\nlines", "Two⏎Lines", ""},
        {"dos\r\nend", "Dos⏎End", ""},
        {"\rmac\n\n", "⏎Mac⏎⏎", ""},
        {"tab\vfeed\fnext\u0085", "Tab⏎Feed⏎Next⏎", ""},
        {"line\u2028para\u2029", "Line⏎Para⏎", ""},
    };
    for (const NameCase& c : cases) {
        const QString display = quorvel::theme_display_name(c.theme_name);
        EXPECT_EQ(display, QString::fromUtf8(c.display_name)) << c.theme_name;
        EXPECT_EQ(quorvel::theme_description(display), QString::fromUtf8(c.description)) << c.theme_name;
    }
}

TEST(ThemeNames, TheReportedNameIsTheFolderNameUnchanged) {
    EXPECT_EQ(quorvel::theme_cn_name("neon_blue"), QStringLiteral("neon_blue"));
    EXPECT_EQ(quorvel::theme_cn_name("开发版主题 (VIP)"), QStringLiteral("开发版主题 (VIP)"));
    EXPECT_EQ(quorvel::theme_cn_name("火焰"), QStringLiteral("火焰"));
}
