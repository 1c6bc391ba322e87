// A downloaded pack, zipped, dropped on the real theme browser on an X
// desktop, imported and applied: every role's X names then show the pack's
// pointer to a program that loads them afresh.

#include "app/dialogs.h"
#include "app/main_window.h"
#include "engine/cursor_kinds.h"
#include "formats/cur_writer.h"
#include "formats/xcursor_names.h"
#include "tests/support/modal_driver.h"
#include "tests/platform/x11/desktop_actions.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quorvel::CURSOR_KINDS;
using quorvel::CursorKind;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;

// Each role's pointer in a colour of its own, opaque.
std::uint32_t colour_of(std::size_t role) {
    // Shift binds tighter than the bars, so each term fills its own byte: role 0 gives 0xff14c800
    // and role 1 gives 0xff39bf0d. Red passes 255 at role 7, where 7 * 37 + 20 is 279, or 0x117;
    // the extra bit lands in the alpha byte, which is already full, so the result is still opaque,
    // 0xff17895b.
    return 0xff000000u | static_cast<std::uint32_t>((role * 37 + 20) << 16 | (200 - role * 9) << 8 | (role * 13));
}

// A cursor file of one flat colour, so a single pixel read back from the pointer is enough to tell
// whose file it came from.
std::vector<std::uint8_t> cursor_in(std::uint32_t argb) {
    // The casts keep the low byte of each shifted value, which splits the colour into red, green
    // and blue.
    const quorvel::Rgba pixel{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                              static_cast<std::uint8_t>(argb), 255};
    return quorvel::encode_cur(quorvel::RgbaImage(32, 32, pixel), 4, 4).bytes;
}

// The assertions inside return from the function when they fail, which they can only do where
// nothing is returned.
void add_entry(archive* zip, const std::string& name, const std::string& bytes) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size has to be known before the header is written, since the data that follows is
    // counted against it.
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    ASSERT_EQ(archive_write_header(zip, entry), ARCHIVE_OK) << archive_error_string(zip);
    ASSERT_EQ(archive_write_data(zip, bytes.data(), bytes.size()), static_cast<la_ssize_t>(bytes.size()));
    archive_entry_free(entry);
}

// The pack as people download it: a folder in a zip, an install.inf naming
// every role's file, the files named by the pack's author.
void write_zipped_pack(const fs::path& zip_file) {
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    ASSERT_EQ(archive_write_open_filename(zip, zip_file.c_str()), ARCHIVE_OK);
    std::string inf = "[Version]\r\nsignature=\"$CHICAGO$\"\r\n[DefaultInstall]\r\nAddReg = Scheme.Reg\r\n"
                      "[Scheme.Reg]\r\n";
    // One pass writes the role's file and its line in the inf, so the two can't disagree. For the
    // value Arrow the file is Glass_Arrow.Cur in the folder Glass Pack, while the inf gives its
    // place as Cursors\Glass; the two paths share only the file name.
    for (std::size_t role = 0; role < CURSOR_KINDS.size(); ++role) {
        const std::string file = "Glass_" + std::string(CURSOR_KINDS[role].registry_value) + ".Cur";
        const auto bytes = cursor_in(colour_of(role));
        add_entry(zip, "Glass Pack/" + file, std::string(bytes.begin(), bytes.end()));
        inf += "HKCU,\"Control Panel\\Cursors\"," + std::string(CURSOR_KINDS[role].registry_value) +
               ",0x00020000,\"%10%\\Cursors\\Glass\\" + file + "\"\r\n";
    }
    inf += "[Strings]\r\nSCHEME_NAME = \"Glass Pack\"\r\n";
    // The inf goes in last because its text grows while the cursor files are added.
    add_entry(zip, "Glass Pack/install.inf", inf);
    // Closing writes the zip's directory of entries, so its result is checked before the handle is
    // freed.
    ASSERT_EQ(archive_write_close(zip), ARCHIVE_OK);
    archive_write_free(zip);
}

TEST(PackOnTheDesktop, AZippedPackDroppedOnTheBrowserIsImportedAndAppliedToEveryRole) {
    const fs::path home = std::getenv("HOME");
    // The browser opens over an existing theme folder, as after an earlier import.
    fs::create_directories(home / "Documents/Quorvel/CursorThemes/empty");
    fs::create_directories(home / "Downloads");
    const fs::path zip = home / "Downloads/glass-pack.zip";
    write_zipped_pack(zip);

    quorvel::testing::ScriptedDialogs dialogs;
    // Set before the window exists, so the messages it shows are recorded in dialogs, which is
    // declared first and outlives both.
    quorvel::ScopedDialogs use_dialogs(dialogs);
    QuorvelGUI window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::string selected;
    ModalDriver modal(std::chrono::seconds(20));
    // The steps are queued before the browser is opened, because the test is held inside
    // show_cursor_themes() while they run. The drop brings up the preview, Return accepts it, and
    // the third step is back in the browser.
    modal.then([&](QWidget& browser) { quorvel::testing::drop_path(browser, zip); })
        .then([](QWidget& preview) {
            EXPECT_EQ(preview.windowTitle(), QStringLiteral("导入光标包"));
            QTest::keyClick(&preview, Qt::Key_Return);
        })
        .then([&](QWidget& browser) {
            const auto* item = browser.findChild<QListWidget*>("theme_list")->currentItem();
            // With no current item the name stays empty, and the comparison below fails instead of
            // the test crashing.
            if (item) selected = item->text().toStdString();
            click_button(browser, QStringLiteral("应用主题"));
        });
    window.show_cursor_themes();

    EXPECT_EQ(modal.steps_run(), 3);
    EXPECT_EQ(selected, "Glass Pack");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("成功")) << dialogs.shown.back().text.toStdString();

    for (std::size_t role = 0; role < CURSOR_KINDS.size(); ++role) {
        // A role can have several X names, and each one must lead to that role's colour.
        for (const char* name : quorvel::x_cursor_names(CURSOR_KINDS[role].id)) {
            EXPECT_EQ(quorvel::testing::pointer_centre_for(name), colour_of(role)) << name << " of " << CURSOR_KINDS[role].registry_value;
        }
    }
}

}  // namespace
