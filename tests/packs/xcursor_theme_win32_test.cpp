// Debian's own cursor themes, read through Wine's Z: drive, imported and
// loaded by the system's cursor loader: each file loads, and asked for 32
// pixels it gives the theme's 32-pixel picture with that picture's hot spot.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "engine/input_file.h"
#include "formats/xcursor_reader.h"
#include "platform/utf8.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

constexpr int SIDE = 32;

struct Loaded {
    bool loaded = false;
    int width = 0;
    DWORD hot_x = 0, hot_y = 0;
};

Loaded load_at(const fs::path& file, int side) {
    Loaded result;
    auto* cursor = static_cast<HCURSOR>(LoadImageW(nullptr, file.c_str(), IMAGE_CURSOR, side, side, LR_LOADFROMFILE));
    if (!cursor) return result;
    ICONINFO info{};
    if (GetIconInfo(cursor, &info)) {
        result.loaded = true;
        result.hot_x = info.xHotspot;
        result.hot_y = info.yHotspot;
        BITMAP bitmap{};
        if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap)) result.width = bitmap.bmWidth;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    DestroyCursor(cursor);
    return result;
}

std::string_view key_of(std::uint32_t id) {
    for (const quorvel::CursorKind& kind : quorvel::CURSOR_KINDS) {
        if (kind.id == id) return kind.theme_key;
    }
    return {};
}

// The theme's first picture `side` pixels wide, whatever size it is listed under.
const quorvel::XcursorImage* picture_of_side(const quorvel::XcursorFile& file, int side) {
    for (const auto& image : file.images) {
        if (image.frame.image.width() == side) return &image;
    }
    return nullptr;
}

TEST(XcursorThemeWin32, DebiansThemesLoadInTheSystemsLoaderWithTheirHotSpots) {
    quorvel::testing::TempFolder root;
    int imported = 0, compared = 0;
    for (const char* name : {"Adwaita", "DMZ-White", "redglass"}) {
        const fs::path original = fs::path(L"Z:\\usr\\share\\icons") / name;
        if (!fs::is_directory(original / "cursors")) continue;
        auto pack = quorvel::packs::read_pack_source(original);
        ASSERT_TRUE(pack && pack->xcursor) << name;
        const auto plan = quorvel::packs::plan_pack(*pack);
        ASSERT_FALSE(plan.roles.empty()) << name;
        auto folder = quorvel::packs::import_pack(*pack, plan, root.path());
        ASSERT_TRUE(folder) << folder.error().message;
        for (const auto& role : plan.roles) {
            const std::string key(key_of(role.kind_id));
            const bool animated = fs::exists(*folder / (key + ".ani"));
            const fs::path file = *folder / (key + (animated ? ".ani" : ".cur"));
            const std::string where = std::string(name) + " " + role.file;
            HCURSOR whole = LoadCursorFromFileW(file.c_str());
            EXPECT_NE(whole, nullptr) << where << ": " << GetLastError();
            if (whole) DestroyCursor(whole);
            if (animated) continue;
            const auto source = quorvel::read_input_file(original / quorvel::platform::path_from_utf8(role.file));
            ASSERT_TRUE(source) << where << ": " << source.failure().text;
            const auto read = quorvel::read_xcursor_file(*source);
            ASSERT_TRUE(read) << where;
            const auto* expected = picture_of_side(*read, SIDE);
            if (!expected) continue;
            const Loaded loaded = load_at(file, SIDE);
            ASSERT_TRUE(loaded.loaded) << where;
            EXPECT_EQ(loaded.width, SIDE) << where;
            EXPECT_EQ(loaded.hot_x, expected->frame.hot_x) << where;
            EXPECT_EQ(loaded.hot_y, expected->frame.hot_y) << where;
            ++compared;
        }
        ++imported;
    }
    if (imported == 0) GTEST_SKIP() << "no Debian cursor theme under Z:\\usr\\share\\icons (adwaita-icon-theme, dmz-cursor-theme, xcursor-themes)";
    EXPECT_GT(compared, 0) << "no picture of 32 pixels was compared";
}

// The scheme's value of one kind, as the system's mouse settings read it.
std::wstring scheme_value(std::string_view value_name) {
    const std::wstring name(value_name.begin(), value_name.end());
    wchar_t data[1024] = {};
    DWORD size = sizeof(data);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", name.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ |
                     RRF_NOEXPAND, nullptr, data, &size) != ERROR_SUCCESS) {
        return L"<none>";
    }
    return data;
}

// Imported, a Debian theme is applied as any theme is: every kind it fills is
// stored in the user's scheme under its file's path and the cursors reloaded.
TEST(XcursorThemeWin32, AnImportedDebianThemeIsAppliedToTheUsersScheme) {
    const fs::path original = fs::path(L"Z:\\usr\\share\\icons\\Adwaita");
    if (!fs::is_directory(original / "cursors")) GTEST_SKIP() << "adwaita-icon-theme is not installed";
    // Every Windows has the scheme's key; a new Wine prefix does not.
    HKEY scheme = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scheme,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(scheme);
    quorvel::testing::TempFolder root;
    auto pack = quorvel::packs::read_pack_source(original);
    ASSERT_TRUE(pack && pack->xcursor);
    const auto plan = quorvel::packs::plan_pack(*pack);
    auto folder = quorvel::packs::import_pack(*pack, plan, root.path());
    ASSERT_TRUE(folder) << folder.error().message;

    std::vector<quorvel::KindCursor> cursors;
    for (const auto& role : plan.roles) {
        const std::string key(key_of(role.kind_id));
        const fs::path file = *folder / (key + (fs::exists(*folder / (key + ".ani")) ? ".ani" : ".cur"));
        cursors.push_back({file, role.kind_id});
    }
    quorvel::RecordingSink sink;
    for (const auto& stored : quorvel::store_permanent_cursors(cursors, sink)) {
        EXPECT_TRUE(stored.ok()) << stored.failure().text;
    }
    for (const auto& cursor : cursors) {
        for (const quorvel::CursorKind& kind : quorvel::CURSOR_KINDS) {
            if (kind.id != cursor.id) continue;
            EXPECT_EQ(scheme_value(kind.registry_value), cursor.file.wstring()) << kind.registry_value;
        }
    }
    // Wine refuses the reload itself (Win32Cursors pins its 1439), so the way
    // back is checked by the values it empties.
    (void)quorvel::restore_permanent_cursor();
    for (const quorvel::CursorKind& kind : quorvel::CURSOR_KINDS) EXPECT_EQ(scheme_value(kind.registry_value), L"");
}

}  // namespace
