// What the system's own loader makes of a multi-size cursor, under Wine:
// asked for a size, it must get that size's own image (each size a colour
// of its own, so a stretched image shows) with that size's hot spot.

#include "formats/ani_writer.h"
#include "formats/cursor_sizes.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/coloured_sizes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <windows.h>

using namespace quorvel;
using quorvel::testing::colour_of_size;

namespace {

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Loaded {
    int width = 0;
    int height = 0;
    Rgba centre;
    DWORD hot_x = 0;
    DWORD hot_y = 0;
};

// Loads the file as a cursor of `side` pixels and reads back what the
// system made of it: its colour bitmap's size and middle pixel, and its hot spot.
Loaded load_at(const std::filesystem::path& path, int side) {
    Loaded loaded;
    auto* cursor = static_cast<HCURSOR>(LoadImageW(nullptr, path.c_str(), IMAGE_CURSOR, side, side, LR_LOADFROMFILE));
    EXPECT_NE(cursor, nullptr) << GetLastError();
    if (!cursor) return loaded;
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_NE(info.hbmColor, nullptr) << "a 32-bit cursor has a colour bitmap";
    loaded.hot_x = info.xHotspot;
    loaded.hot_y = info.yHotspot;
    if (info.hbmColor) {
        BITMAP bitmap{};
        EXPECT_EQ(GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap), static_cast<int>(sizeof(bitmap)));
        loaded.width = bitmap.bmWidth;
        loaded.height = bitmap.bmHeight;
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = bitmap.bmWidth;
        header.bmiHeader.biHeight = -bitmap.bmHeight;  // top-down
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        std::vector<std::uint8_t> bgra(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight * 4);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), bgra.data(), &header,
                            DIB_RGB_COLORS),
                  bitmap.bmHeight);
        ReleaseDC(nullptr, screen);
        const std::size_t at = (static_cast<std::size_t>(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2) * 4;
        loaded.centre = {bgra[at + 2], bgra[at + 1], bgra[at], 255};
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
    return loaded;
}

void expect_real_size(const Loaded& loaded, int side, std::uint16_t hot_x, std::uint16_t hot_y) {
    SCOPED_TRACE(side);
    EXPECT_EQ(loaded.width, side);
    EXPECT_EQ(loaded.height, side);
    EXPECT_EQ(loaded.centre, colour_of_size(side));
    EXPECT_EQ(loaded.hot_x, scale_hot_spot(hot_x, 32, side));
    EXPECT_EQ(loaded.hot_y, scale_hot_spot(hot_y, 32, side));
}

}  // namespace

TEST(Win32MultiSizeLoad, EachSizeAskedForIsTheRealImageOfThatSizeWithItsHotSpot) {
    quorvel::testing::TempFolder folder;
    const auto cursor = folder / "sizes.cur";
    write(cursor, quorvel::testing::coloured_multi_size_cursor(5, 31));
    for (const int side : {32, 48, 64, 128}) expect_real_size(load_at(cursor, side), side, 5, 31);
}

TEST(Win32MultiSizeLoad, AnAnimatedCursorOfEverySizeLoadsAtTwoSizes) {
    quorvel::testing::TempFolder folder;
    const auto animation = folder / "sizes.ani";
    const auto frame = quorvel::testing::coloured_multi_size_cursor(16, 16);
    const std::vector<std::vector<std::uint8_t>> frames{frame, frame, frame};
    write(animation, encode_ani(frames, jiffies_from_milliseconds(100)));
    for (const int side : {32, 64}) expect_real_size(load_at(animation, side), side, 16, 16);
}
