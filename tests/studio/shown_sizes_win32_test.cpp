// The studio's account of the image Windows takes from a cursor file, against
// the system's own loader asked for each size: every image of the fixture has
// a colour of its own, so the one loaded shows.

#include "engine/studio/shown_sizes.h"
#include "formats/icon_container.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

namespace quorvel::studio {
namespace {

RgbaImage solid(int side) { return RgbaImage(side, side, {static_cast<std::uint8_t>(side), 10, 200, 255}); }

// The red of the loaded cursor's centre pixel: the side of the image it came from.
int loaded_side(const std::filesystem::path& file, int size) {
    HANDLE cursor = LoadImageW(nullptr, file.c_str(), IMAGE_CURSOR, size, size, LR_LOADFROMFILE);
    if (!cursor) return -1;
    ICONINFO info{};
    int red = -2;
    if (GetIconInfo(static_cast<HICON>(cursor), &info) && info.hbmColor) {
        BITMAPINFO format{};
        format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        HDC screen = GetDC(nullptr);
        if (GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size), pixels.data(), &format, DIB_RGB_COLORS)) {
            red = static_cast<int>(pixels[static_cast<std::size_t>(size / 2 * size + size / 2)] >> 16 & 0xFF);
        }
        ReleaseDC(nullptr, screen);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyCursor(static_cast<HCURSOR>(cursor));
    return red;
}

TEST(ShownSizesWin32, IsTheImageTheSystemsLoaderTakes) {
    const std::vector<std::vector<int>> files{{32, 64}, {16, 128}, {48, 96, 200}};
    testing::TempFolder folder;
    const auto path = folder / "sizes.cur";
    for (const auto& sides : files) {
        std::vector<icon_container::Entry> entries;
        for (const int side : sides) entries.push_back({side, side, 0, 0, icon_container::encode_dib(solid(side))});
        const auto bytes = icon_container::encode(icon_container::TYPE_CURSOR, entries);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        for (const int asked : {24, 32, 40, 48, 56, 64, 96, 128}) {
            const ShownImage shown = shown_image(std::span<const int>(sides), {DisplaySystem::windows, asked, 0, {}});
            EXPECT_EQ(loaded_side(path, asked), shown.image_size) << "asked for " << asked << " of a file of " << sides.front() << " to "
                                                                  << sides.back();
        }
    }
}

}  // namespace
}  // namespace quorvel::studio
