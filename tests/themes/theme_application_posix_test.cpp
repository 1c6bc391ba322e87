// Theme files that only a POSIX system makes easily: a pipe and a link to a device.

#include "app/application_paths.h"
#include "platform/utf8.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_browser.h"

#include <QListWidget>

#include <sys/stat.h>

namespace fs = std::filesystem;

class ApplyUnusualThemeFiles : public quorvel::testing::ThemeTest {};

TEST_F(ApplyUnusualThemeFiles, APipeOrADeviceFailsItsKindUnread) {
    write_cursor(user_file("odd", "normal.cur"));
    ASSERT_EQ(::mkfifo(user_file("odd", "hand.cur").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", user_file("odd", "wait.cur"));
    window->show();
    quorvel::ThemeBrowser browser(*window, quorvel::build_theme_catalogue({user_root, developer_folder}));
    ASSERT_EQ(browser.theme_list()->count(), 1);
    browser.theme_list()->item(0)->setSelected(true);

    browser.apply_theme();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:失败")});
    QStringList named = dialogs.shown[0].text.split('\n', Qt::SkipEmptyParts).mid(2);
    named.sort();
    const auto line = [this](const char* label, const char* name) {
        return QString::fromUtf8(label) + QStringLiteral(": 光标文件已损坏或无法读取: ") +
               quorvel::qstring_of(user_file("odd", name)) + QStringLiteral(" (it is not a regular file)");
    };
    EXPECT_EQ(named, (QStringList{line("手形指针", "hand.cur"), line("等待光标", "wait.cur")}));
    EXPECT_FALSE(os.scheme.contains("Hand"));
    EXPECT_FALSE(os.scheme.contains("Wait"));
    EXPECT_EQ(os.scheme.at("Arrow"), quorvel::platform::utf8_of(user_file("odd", "normal.cur")));
}
