#pragma once

// Xcursor themes for the pack tests, as they are published: NAME/index.theme
// and NAME/cursors/ with the other X names of a cursor as links to it.

#include "tests/formats/xcursor_builder.h"
#include "tests/packs/archive_fixtures.h"

#include <string>
#include <vector>

namespace quorvel::testing {

inline std::string text_of_bytes(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A cursor at 24 and 32 pixels, its hot spot at (1, 2) and (2, 3).
inline std::string still_xcursor(std::uint32_t colour = 0xff102030) {
    return text_of_bytes(xcursor_file({{24, 24, 24, 1, 2, 0, {colour}}, {32, 32, 32, 2, 3, 0, {colour}}}));
}

// Three frames at 24 and 32 pixels and one at 512, which no Windows cursor holds.
inline std::string animated_xcursor() {
    std::vector<XcursorFixtureImage> images;
    for (std::uint32_t size : {24u, 32u}) {
        for (std::uint32_t frame = 0; frame < 3; ++frame) {
            images.push_back({size, size, size, 3, 4, 100 * (frame + 1), {0xff000000 | frame << 8 | size}});
        }
    }
    images.push_back({512, 2, 2, 0, 0, 100});
    return text_of_bytes(xcursor_file(images));
}

inline constexpr unsigned LINK_MODE = 0120777;
inline constexpr unsigned FOLDER_MODE = 040755;

// Every way an alias can go: to a file, through a link, out of the theme by
// an absolute path or "..", and round in a loop; a broken file, a cursor no
// kind takes, a file that is no cursor, and files beside the theme.
inline std::vector<FixtureEntry> neon_theme() {
    const std::string broken = still_xcursor().substr(0, 60);
    return {
        {"Neon/", "", FOLDER_MODE},
        {"Neon/index.theme", "[Icon Theme]\nName=霓虹 Neon\r\nComment=Bright\nInherits=Adwaita\n\n[Other]\nName=Wrong\n"},
        {"Neon/cursors/", "", FOLDER_MODE},
        {"Neon/cursors/left_ptr", still_xcursor()},
        {"Neon/cursors/default", "left_ptr", LINK_MODE},
        {"Neon/cursors/hand2", broken},
        {"Neon/cursors/pointer", "hand", LINK_MODE},
        {"Neon/cursors/hand", "../cursors/./hand1", LINK_MODE},
        {"Neon/cursors/hand1", still_xcursor(0xff405060)},
        {"Neon/cursors/watch", animated_xcursor()},
        {"Neon/cursors/xterm", "/usr/share/icons/Adwaita/cursors/xterm", LINK_MODE},
        {"Neon/cursors/text", "../../Other/text", LINK_MODE},
        {"Neon/cursors/ibeam", "ibeam", LINK_MODE},
        {"Neon/cursors/crosshair", "missing", LINK_MODE},
        {"Neon/cursors/zoom-in", still_xcursor()},
        {"Neon/cursors/arrow", still_xcursor(0xff102030)},
        {"Neon/cursors/readme.txt", "not a cursor"},
        {"Neon/preview.png", "png"},
        {"Other/text", still_xcursor()},
    };
}

}  // namespace quorvel::testing
