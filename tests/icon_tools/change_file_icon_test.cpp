#include "app/application_paths.h"
#include "engine/desktop_ini.h"
#include "engine/folder_icon.h"
#include "platform/utf8.h"
#include "tests/icon_tools/icon_window.h"
#include "tests/support/modal_driver.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <type_traits>

namespace fs = std::filesystem;
using namespace quorvel::testing;
using quorvel::platform::Error;

namespace {

const QString folder_success_tail = QStringLiteral(
    "\n\n如果图标没有立即更改，请尝试：\n1. 重启 Windows 资源管理器\n2. 按 F5 刷新文件夹\n3. 重启计算机");

// Picks a target type in the target dialog ("选择文件", "选择文件夹" or
// "取消"), then lets the handler run with the scripted choosers.
Lines change_icon(IconWindow& w, const QString& type_button) {
    ModalDriver modal;
    modal.then([&](QWidget& dialog) { click_button(dialog, type_button); });
    return w.run(&QuorvelGUI::change_file_icon);
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A path the way the system writes it: with backslashes on Windows, whatever
// the file dialog answered; unchanged elsewhere.
std::string native(const std::string& path) {
    return quorvel::platform::utf8_of(quorvel::platform::path_from_utf8(path).make_preferred());
}

}  // namespace

TEST(ChangeFileIcon, CancellingAnyChoiceWritesOneLineAndLeavesTheStatusAlone) {
    const struct {
        const char* name;
        QString type_button;
        QStringList chosen;
        Lines lines;
        QStringList shown;
    } cases[] = {
        {"target dialog", QStringLiteral("取消"), {}, {"用户取消了选择"}, {}},
        {"file chooser", QStringLiteral("选择文件"), {}, {"用户取消了选择"}, {"open:选择要更改图标的文件"}},
        {"folder chooser", QStringLiteral("选择文件夹"), {}, {"用户取消了选择"}, {"folder:选择要更改图标的文件夹"}},
        {"icon chooser", QStringLiteral("选择文件"), {"/x/a.lnk"},
         {"选择的文件: " + native("/x/a.lnk"), "用户取消了选择图标文件"}, {"open:选择要更改图标的文件", "open:选择新图标文件"}},
    };
    for (const auto& c : cases) {
        IconWindow w;
        w.window->status_label->setText("untouched");
        for (const auto& path : c.chosen) w.dialogs.chosen_paths.push_back(path);
        EXPECT_EQ(change_icon(w, c.type_button), c.lines) << c.name;
        EXPECT_EQ(w.dialogs.summary(), c.shown) << c.name;
        EXPECT_EQ(w.status(), "untouched") << c.name;
        EXPECT_TRUE(w.os.calls.empty()) << c.name;
    }
}

TEST(ChangeFileIcon, ClosingTheTargetDialogIsACancel) {
    IconWindow w;
    ModalDriver modal;
    modal.then([](QWidget& dialog) { reject_dialog(dialog); });
    EXPECT_EQ(w.run(&QuorvelGUI::change_file_icon), Lines{"用户取消了选择"});
    EXPECT_TRUE(w.dialogs.shown.empty());
}

TEST(ChangeFileIcon, ChoosersHaveTheirTitlesFiltersStartFoldersAndParent) {
    IconWindow w;
    w.dialogs.chosen_paths = {"/x/a.lnk"};
    change_icon(w, QStringLiteral("选择文件"));
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    EXPECT_EQ(w.dialogs.shown[0].filter, QStringLiteral("所有文件 (*.*)"));
    EXPECT_EQ(w.dialogs.shown[0].text, QString());
    EXPECT_EQ(w.dialogs.shown[1].filter, QStringLiteral("ICO 文件 (*.ico)"));
    EXPECT_EQ(w.dialogs.shown[1].text, QString()) << "no shipped icon folder yet";
    for (const auto& shown : w.dialogs.shown) EXPECT_EQ(shown.parent, w.window.get());

    // The icon picker starts among the shipped icons once they are there.
    fs::create_directories(w.root / "app" / "Quorvel" / "ICOFiles");
    w.dialogs.shown.clear();
    w.dialogs.chosen_paths = {"/x/a.lnk"};
    change_icon(w, QStringLiteral("选择文件"));
    EXPECT_EQ(w.dialogs.shown.at(1).text, q(w.root / "app" / "Quorvel" / "ICOFiles"));
}

TEST(ChangeFileIcon, AShortcutGetsTheIconLocationWhateverTheCaseOfItsSuffix) {
    IconWindow w;
    const fs::path icon = write_ico(w.root / "new.ico", {32});
    w.dialogs.chosen_paths = {"/desk/link.LNK", q(icon)};
    const auto lines = change_icon(w, QStringLiteral("选择文件"));
    EXPECT_EQ(lines, (Lines{"选择的文件: " + native("/desk/link.LNK"), "选择的图标文件: " + icon.string(),
                            "快捷方式图标更改成功"}));
    EXPECT_EQ(w.os.calls, Lines{"set_shortcut_icon " + native("/desk/link.LNK") + " " + icon.string() + " 0"});
    ASSERT_EQ(w.dialogs.summary().last(), "information:成功");
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("文件图标更改成功！\n文件: link.LNK\n新图标: new.ico"));
    EXPECT_EQ(w.dialogs.shown.back().parent, w.window.get());
    EXPECT_EQ(w.dialogs.status_during_boxes, QStringList{"正在更改文件图标..."});
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ChangeFileIcon, AFolderNamedLikeAShortcutIsTreatedAsOne) {
    IconWindow w;
    const fs::path folder = w.root / "x.lnk";
    fs::create_directory(folder);
    w.os.shortcut_error = Error{2, "The system cannot find the file specified."};
    w.dialogs.chosen_paths = {q(folder), q(write_ico(w.root / "new.ico", {32}))};
    const auto lines = change_icon(w, QStringLiteral("选择文件夹"));
    EXPECT_EQ(lines.back(), "更改图标失败: 处理快捷方式失败: The system cannot find the file specified.");
    EXPECT_EQ(w.dialogs.summary().last(), "critical:错误");
    EXPECT_EQ(w.dialogs.shown.back().text,
              QStringLiteral("更改图标失败:\n处理快捷方式失败: The system cannot find the file specified."));
    EXPECT_FALSE(fs::exists(folder / "desktop.ini"));
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ChangeFileIcon, AMissingShellLinkFacilityIsNamedWithItsReason) {
    IconWindow w;
    w.os.shortcut_unavailable = Error{50, "no shell links on this desktop"};
    w.dialogs.chosen_paths = {"/desk/a.lnk", "/icons/new.ico"};
    const auto lines = change_icon(w, QStringLiteral("选择文件"));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(w.os.calls.empty());
    ASSERT_EQ(w.dialogs.summary().last(), "warning:依赖缺失");
    const QString text = w.dialogs.shown.back().text;
    EXPECT_TRUE(text.contains("IShellLinkW")) << text.toStdString();
    EXPECT_TRUE(text.contains("no shell links on this desktop")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("安装方法"))) << text.toStdString();
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ChangeFileIcon, AnyOtherFileIsDeclined) {
    IconWindow w;
    const fs::path text_file = w.root / "notes.txt";
    std::ofstream(text_file) << "text";
    w.dialogs.chosen_paths = {q(text_file), "/icons/new.ico"};
    change_icon(w, QStringLiteral("选择文件"));
    ASSERT_EQ(w.dialogs.summary().last(), "information:提示");
    EXPECT_EQ(w.dialogs.shown.back().text,
              QStringLiteral("此功能目前仅支持快捷方式和文件夹的图标更改。\n对于其他文件类型，可能需要更复杂的处理。"));
    EXPECT_TRUE(w.os.calls.empty());
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ChangeFileIcon, AFolderGetsItsDesktopIniAndExactlyOneSuccessBox) {
    IconWindow w;
    const fs::path folder = w.root / "Pictures";
    fs::create_directory(folder);
    w.os.attributes[folder] = 16;
    w.os.environment["LOCALAPPDATA"] = (w.root / "temp").string();
    const fs::path icon = write_ico(w.root / fs::path(u8"新.ico"), {32});
    w.dialogs.chosen_paths = {q(folder), q(icon)};

    const auto lines = change_icon(w, QStringLiteral("选择文件夹"));
    EXPECT_EQ(lines, (Lines{"选择的文件: " + folder.string(), "选择的图标文件: " + icon.string(),
                            "desktop.ini 文件创建成功", "设置 desktop.ini 属性: 7", "设置文件夹属性: 21",
                            "ie4uinit.exe 执行成功", "文件夹图标更改成功"}));
    EXPECT_EQ(read_bytes(folder / "desktop.ini"), quorvel::desktop_ini_bytes(icon.string()));
    EXPECT_EQ(w.dialogs.summary(),
              (QStringList{"folder:选择要更改图标的文件夹", "open:选择新图标文件", "information:成功"}));
    EXPECT_EQ(w.dialogs.shown.back().text,
              QStringLiteral("文件夹图标更改成功！\n文件夹: Pictures\n新图标: 新.ico") + folder_success_tail);
    EXPECT_EQ(w.dialogs.status_during_boxes, QStringList{"正在更改文件图标..."});
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ChangeFileIcon, AFolderThatRefusesDesktopIniGetsThePermissionBox) {
    IconWindow w;
    // sysfs refuses new entries even for root.
    w.dialogs.chosen_paths = {"/sys", q(write_ico(w.root / "new.ico", {32}))};
    const auto lines = change_icon(w, QStringLiteral("选择文件夹"));
    EXPECT_EQ(lines.size(), 2u);
    ASSERT_EQ(w.dialogs.summary().last(), "warning:权限错误");
    EXPECT_EQ(w.dialogs.shown.back().text,
              QStringLiteral("没有权限修改此文件夹的图标。\n请以管理员身份运行此程序，或选择其他文件夹。"));
    EXPECT_TRUE(w.os.calls.empty()) << "attributes untouched";
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ChangeFileIcon, OtherFolderFailuresNameTheirCause) {
    IconWindow w;
    const fs::path folder = w.root / "Music";
    fs::create_directory(folder);
    w.os.attributes[folder] = 16;
    w.os.set_attribute_errors[folder] = Error{87, "The parameter is incorrect."};
    w.dialogs.chosen_paths = {q(folder), q(write_ico(w.root / "new.ico", {32}))};
    const auto lines = change_icon(w, QStringLiteral("选择文件夹"));
    const std::string failure = "处理文件夹失败: 设置文件夹属性失败: The parameter is incorrect.";
    EXPECT_EQ(lines.back(), "更改图标失败: " + failure);
    ASSERT_EQ(w.dialogs.summary().last(), "critical:错误");
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("更改图标失败:\n") + QString::fromStdString(failure));
    EXPECT_EQ(w.status(), "就绪");
}

// The shell is pointed only at an icon that reads as one: for a shortcut and
// for a folder alike, a file the ICO resize refuses is refused with its reason
// before anything changes.
TEST(ChangeFileIcon, AnIconThatDoesNotReadIsRefusedWithItsReasonBeforeAnythingChanges) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> (*bytes)(const fs::path& scratch);
        const char* reason;
    } cases[] = {
        {"cut short",
         [](const fs::path& scratch) {
             auto bytes = read_bytes(write_ico(scratch, {48}));
             bytes.resize(bytes.size() / 2);
             return bytes;
         },
         ""},
        {"directory announcing more than it holds",
         [](const fs::path& scratch) {
             auto bytes = read_bytes(write_ico(scratch, {16}));
             bytes.resize(6 + 16);  // ICONDIR and the entry, none of the image data
             return bytes;
         },
         ""},
        {"text under an icon name", [](const fs::path&) { return std::vector<std::uint8_t>{'t', 'e', 'x', 't'}; },
         "it is not an ICO file"},
        {"empty", [](const fs::path&) { return std::vector<std::uint8_t>{}; }, "the file is empty"},
        {"cursor under an icon name",
         [](const fs::path& scratch) {
             auto bytes = read_bytes(write_ico(scratch, {32}));
             bytes[2] = 2;  // the resource type of a cursor
             return bytes;
         },
         "it is a cursor file, not an icon"},
        {"png under an icon name",
         [](const fs::path&) { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; },
         "it is not an ICO file"},
    };
    for (const QString& type_button : {QStringLiteral("选择文件"), QStringLiteral("选择文件夹")}) {
        const bool shortcut = type_button == QStringLiteral("选择文件");
        const QString prefix = shortcut ? QStringLiteral("处理快捷方式失败: ") : QStringLiteral("处理文件夹失败: ");
        for (const auto& c : cases) {
            IconWindow w;
            const fs::path icon = w.root / "bad.ico";
            const auto bytes = c.bytes(w.root / "scratch.ico");
            std::ofstream(icon, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            const fs::path folder = w.root / "Pictures";
            fs::create_directory(folder);
            w.os.attributes[folder] = 16;
            w.dialogs.chosen_paths = {shortcut ? QStringLiteral("/desk/a.lnk") : q(folder), q(icon)};

            const auto lines = change_icon(w, type_button);
            ASSERT_EQ(w.dialogs.summary().last(), "critical:错误") << c.name;
            const QString text = w.dialogs.shown.back().text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("更改图标失败:\n") + prefix + QStringLiteral("无法打开 ICO 文件: ")))
                << c.name << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << c.name << ": " << text.toStdString();
            EXPECT_EQ(lines.back(), "更改图标失败: " + text.mid(QStringLiteral("更改图标失败:\n").size()).toStdString());
            EXPECT_TRUE(w.os.calls.empty()) << c.name;
            EXPECT_FALSE(fs::exists(folder / "desktop.ini")) << c.name;
            EXPECT_EQ(w.status(), "就绪") << c.name;
        }
    }
}

// A Linux folder name is bytes that need not be UTF-8; chosen as a folder or
// as a file, such a folder is found and gets its desktop.ini.
TEST(ChangeFileIcon, AFolderWhoseNameIsNoUtf8GetsItsDesktopIniEitherWay) {
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>) GTEST_SKIP() << "Windows names are UTF-16";
    for (const QString& way : {QStringLiteral("选择文件夹"), QStringLiteral("选择文件")}) {
        SCOPED_TRACE(way.toStdString());
        IconWindow w;
        const fs::path folder = w.root / "caf\xe9 \xff";
        fs::create_directory(folder);
        w.os.attributes[folder] = 16;
        w.os.environment["LOCALAPPDATA"] = (w.root / "temp").string();
        const fs::path icon = write_ico(w.root / fs::path(u8"新.ico"), {32});
        w.dialogs.chosen_paths = {quorvel::qstring_of(folder), q(icon)};

        change_icon(w, way);
        EXPECT_EQ(read_bytes(folder / "desktop.ini"), quorvel::desktop_ini_bytes(icon.string()));
        EXPECT_EQ(w.dialogs.shown.back().kind, QStringLiteral("information"));
    }
}
