// Theme files that only a POSIX system makes easily: a pipe and a link to a device.

#include "platform/utf8.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_browser.h"

#include <QListWidget>

#include <sys/stat.h>

namespace fs = std::filesystem;

class ApplyUnusualThemeFiles : public quorvel::testing::ThemeTest {};

TEST_F(ApplyUnusualThemeFiles, APipeOrADeviceIsWrittenByNameAndNamedInTheReport) {
    write_cursor(user_file("odd", "normal.cur"));
    ASSERT_EQ(::mkfifo(user_file("odd", "hand.cur").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", user_file("odd", "wait.cur"));
    window->show();
    quorvel::ThemeBrowser browser(*window, quorvel::build_theme_catalogue({user_root, developer_folder}));
    ASSERT_EQ(browser.theme_list()->count(), 1);
    browser.theme_list()->item(0)->setSelected(true);

    browser.apply_theme();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:成功")});
    const QString text = dialogs.shown[0].text;
    const QString note = QStringLiteral("\n\n以下文件无法读取:\n");
    ASSERT_TRUE(text.contains(note)) << text.toStdString();
    QStringList named = text.section(note, 1).split('\n');
    named.sort();
    EXPECT_EQ(named, (QStringList{QStringLiteral("手形指针: hand.cur: it is not a regular file"),
                                  QStringLiteral("等待光标: wait.cur: it is not a regular file")}));
    EXPECT_EQ(os.scheme.at("Hand"), quorvel::platform::utf8_of(user_file("odd", "hand.cur")));
    EXPECT_EQ(os.scheme.at("Wait"), quorvel::platform::utf8_of(user_file("odd", "wait.cur")));
}
