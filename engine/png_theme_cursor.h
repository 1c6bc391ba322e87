#pragma once

// Theme folders may hold PNG pictures, but the cursor scheme takes only
// cursor files: a PNG entry is written as a real CUR file (with a hot spot)
// before it is applied, into a folder that lasts as long as the scheme that
// names it.

#include "formats/encoded.h"
#include "formats/rgba_image.h"
#include "platform/error.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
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

// `image` as a CUR file, shrunk to fit 256x256 when larger, with the hot
// spot theme_hot_spot gives it.
EncodedFile encode_theme_cursor(std::string_view theme_key, const RgbaImage& image);

// Writes `cursor` as "<theme_key>.cur" in the theme's own folder under the
// user's lasting data folder ("theme-cursors/<theme_name>"), created when
// missing: never the temporary folder, whose clean-up would leave the
// scheme naming files that are gone.
// Applying the theme again replaces the file rather than adding one; the
// replacement is whole or not at all. The file's path, or why it could not
// be written.
platform::Result<std::filesystem::path> save_theme_cursor(const std::string& theme_name, std::string_view theme_key,
                                                          std::span<const std::uint8_t> cursor);

}  // namespace quorvel
