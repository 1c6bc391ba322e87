// The pointer size in the set-custom-cursor dialog: it opens on the size the
// cursor scheme holds, and a changed size is written when the cursor is set,
// before it is replaced, and only then.

#include "app/pointer_size_choice.h"
#include "cursor_tools/cursor_selection_dialog.h"
#include "tests/cursor_tools/tool_window.h"
#include "tests/support/modal_driver.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::text_of;
using quorvel::testing::ToolWindow;
using Type = quorvel::platform::RegistryValue::Type;

namespace {

QComboBox* size_box(QWidget& dialog) { return dialog.findChild<QComboBox*>("pointer_size_choice"); }

QStringList items(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

// Chooses the size shown as `text`, then presses `button`.
ModalDriver::Step choose_size(const QString& text, const QString& button = QStringLiteral("确定")) {
    return [text, button](QWidget& dialog) {
        QComboBox* box = size_box(dialog);
        ASSERT_TRUE(box);
        box->setCurrentIndex(box->findText(text));
        click_button(dialog, button);
    };
}

struct SizeWindow : ToolWindow {
    SizeWindow() {
        const fs::path file = root / "arrow.cur";
        std::ofstream(file) << "cursor bytes";
        dialogs.chosen_paths = {text_of(file)};
    }

    long position(const std::string& call) const {
        return std::find(os.calls.begin(), os.calls.end(), call) - os.calls.begin();
    }
};

}  // namespace

TEST(PointerSizeChoice, OpensOnTheSizeInUseAndKeepsOneTheListLacks) {
    const QStringList offered{"系统默认", "32", "48", "64", "96", "128", "256"};
    const QStringList linux_offered{"系统默认", "24", "32", "48", "64", "96", "128", "256"};
    const std::vector<std::uint32_t> linux_sizes{24, 32, 48, 64, 96, 128, 256};
    const struct {
        const char* name;
        const char* stored;  // null: no value
        Type type;
        std::optional<std::uint32_t> desktop;  // the desktop's own setting
        bool on_linux;
        QStringList items;
        QString shown;
    } cases[] = {
        {"no size", nullptr, Type::dword, std::nullopt, false, offered, "系统默认"},
        {"an offered size", "128", Type::dword, std::nullopt, false, offered, "128"},
        {"a size the list lacks", "40", Type::dword, std::nullopt, false,
         {"系统默认", "32", "40", "48", "64", "96", "128", "256"}, "40"},
        {"a larger one", "512", Type::dword, std::nullopt, false, offered + QStringList{"512"}, "512"},
        {"text, which the system does not read", "64", Type::string, std::nullopt, false, offered, "系统默认"},
        {"Linux's sizes", nullptr, Type::dword, std::nullopt, true, linux_offered, "系统默认"},
        {"the desktop's size", nullptr, Type::dword, 48, true, linux_offered, "48"},
        {"the desktop's usual size", nullptr, Type::dword, 24, true, linux_offered, "24"},
        {"a desktop size the list lacks", nullptr, Type::dword, 36, true,
         {"系统默认", "24", "32", "36", "48", "64", "96", "128", "256"}, "36"},
        {"the scheme's size before the desktop's", "64", Type::dword, 48, true, linux_offered, "64"},
    };
    for (const auto& c : cases) {
        quorvel::testing::FakePlatform os;
        if (c.stored) os.scheme["CursorBaseSize"] = c.stored;
        if (c.type != Type::string) os.scheme_types["CursorBaseSize"] = c.type;
        os.desktop_size = c.desktop;
        if (c.on_linux) os.offered_sizes = linux_sizes;
        quorvel::platform::ScopedOverride use(os);
        QWidget parent;
        CursorSelectionDialog dialog(&parent);
        QComboBox* box = size_box(dialog);
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(items(*box), c.items) << c.name;
        EXPECT_EQ(box->currentText(), c.shown) << c.name;
        EXPECT_EQ(dialog.pointer_size->chosen(),
                  c.shown == "系统默认" ? std::nullopt : std::optional(c.shown.toUInt()))
            << c.name;
        EXPECT_TRUE(os.changes().empty()) << c.name;
    }
}

TEST(PointerSizeChoice, AChangedSizeIsAppliedBeforeTheCursorIsReplaced) {
    SizeWindow w;
    ModalDriver modal;
    modal.then(choose_size("96"));

    w.window->set_custom_cursor();

    EXPECT_EQ(w.os.scheme.at("CursorBaseSize"), "96");
    EXPECT_EQ(w.os.scheme_types.at("CursorBaseSize"), Type::dword);
    // The reload that applies the size would undo a replacement made before it.
    EXPECT_LT(w.position("set_dword CursorBaseSize = 96"), w.position("reload_system_cursors"));
    EXPECT_LT(w.position("reload_system_cursors"), w.position("replace_system_cursor 1 32512"));
    EXPECT_EQ(w.dialogs.summary(), (QStringList{"open:选择光标文件", "information:成功"}));
}

TEST(PointerSizeChoice, TheSystemsDefaultTakesTheSizeAway) {
    SizeWindow w;
    w.os.scheme["CursorBaseSize"] = "64";
    w.os.scheme_types["CursorBaseSize"] = Type::dword;
    ModalDriver modal;
    modal.then(choose_size("系统默认"));

    w.window->set_custom_cursor();

    EXPECT_FALSE(w.os.scheme.contains("CursorBaseSize"));
    EXPECT_LT(w.position("delete_value CursorBaseSize"), w.position("replace_system_cursor 1 32512"));
}

TEST(PointerSizeChoice, NothingIsWrittenWhenTheSizeIsUnchangedOrTheDialogIsLeft) {
    {
        SizeWindow w;
        w.os.scheme["CursorBaseSize"] = "48";
        w.os.scheme_types["CursorBaseSize"] = Type::dword;
        ModalDriver modal;
        modal.then(choose_size("48"));
        w.window->set_custom_cursor();
        EXPECT_EQ(w.os.changes().size(), 2u);
        EXPECT_EQ(w.os.changes().back(), "replace_system_cursor 1 32512");
    }
    // The desktop's own size, kept or given up for the system's default,
    // is no size of the scheme's: nothing is recorded that the way back
    // would have to put back.
    for (const char* kept : {"48", "系统默认"}) {
        SizeWindow w;
        w.os.desktop_size = 48;
        ModalDriver modal;
        modal.then(choose_size(QString::fromUtf8(kept)));
        w.window->set_custom_cursor();
        EXPECT_EQ(w.os.changes().size(), 2u) << kept;
        EXPECT_EQ(w.os.changes().back(), "replace_system_cursor 1 32512") << kept;
    }
    {
        SizeWindow w;
        ModalDriver modal;
        modal.then(choose_size("128", QStringLiteral("取消")));
        w.window->set_custom_cursor();
        EXPECT_TRUE(w.os.changes().empty());
    }
    {
        // The size goes with the cursor: no file, no size.
        SizeWindow w;
        w.dialogs.chosen_paths = {QString()};
        ModalDriver modal;
        modal.then(choose_size("128"));
        w.window->set_custom_cursor();
        EXPECT_TRUE(w.os.changes().empty());
    }
}

TEST(PointerSizeChoice, ARefusedSizeHasItsOwnReportAndTheCursorIsStillSet) {
    SizeWindow w;
    w.os.set_string_errors["CursorBaseSize"] = {5, "Access is denied.", true};
    ModalDriver modal;
    modal.then(choose_size("64"));

    ::testing::internal::CaptureStderr();
    w.window->set_custom_cursor();
    ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择光标文件", "warning:失败", "information:成功"}));
    EXPECT_EQ(w.dialogs.shown[1].text,
              QStringLiteral("指针大小设置失败。\n\n详细信息:\n已保存原来的光标方案\n权限不足，需要管理员权限来修改注册表\n"));
    EXPECT_EQ(w.dialogs.shown[1].parent, w.window.get());
    EXPECT_FALSE(w.os.scheme.contains("CursorBaseSize"));
    EXPECT_EQ(w.os.changes().back(), "replace_system_cursor 1 32512");
}
