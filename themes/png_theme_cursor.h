#pragma once

// Theme folders may hold PNG pictures, but the cursor scheme takes only
// cursor files: a PNG entry is written as a real CUR file (with a hot spot)
// to a fresh temporary name before it is applied.

#include "formats/rgba_image.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// Where the pointer's active point lies in a picture that carries none: the
// tip (the middle of the topmost run of opaque pixels) for the arrows and the hand,
// the centre for every other kind.
struct HotSpot {
    int x = 0;
    int y = 0;
    friend bool operator==(const HotSpot&, const HotSpot&) = default;
};
HotSpot theme_hot_spot(std::string_view theme_key, const RgbaImage& image);

// Writes `image` as a CUR file under a fresh name ending in ".cur" in the
// temporary folder, shrunk to fit 256x256 when larger. Nothing when that
// fails; the file then does not stay behind.
std::optional<std::filesystem::path> save_temporary_cursor(std::string_view theme_key, const RgbaImage& image);

}  // namespace quorvel
