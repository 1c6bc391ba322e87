#pragma once

// The names X clients ask the cursor theme for, for each system cursor id:
// the core cursor font's name, the CSS and freedesktop names, and the hash
// names some toolkits and window managers use. The first name of a row is the
// file a generated theme stores the images under; the others link to it.
//
// The ids are the engine's cursor kinds (engine/cursor_kinds.h). The table
// lives here, below the platform layer and the engine, because the X11
// backend needs it and so do themes read and written on any system; the x11
// tests check that both tables hold the same ids.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

struct XCursorNames {
    std::uint32_t id;
    std::array<const char*, 10> names;  // unused places stay null

    std::span<const char* const> list() const {
        const auto end = std::find(names.begin(), names.end(), nullptr);
        return {names.begin(), end};
    }
};

inline constexpr std::array<XCursorNames, 17> X_CURSOR_NAMES{{
    {32512, {"left_ptr", "default", "arrow", "top_left_arrow", "left_arrow"}},
    {32649, {"hand2", "pointer", "hand1", "pointing_hand", "hand", "e29285e634086352946a0e7090d73106",
             "9d800788f1b08800ae810202380a0822"}},
    {32515, {"crosshair", "cross", "tcross", "cross_reverse", "diamond_cross"}},
    {32513, {"xterm", "text", "ibeam"}},
    {32514, {"watch", "wait", "0426c94ea35c87780ff01dc239897213"}},
    // Busy but still answering: what a window manager shows while a program starts.
    {32650, {"left_ptr_watch", "progress", "half-busy", "08e8e1c95fe2fc01f976f1e063a24ccd",
             "3ecb610c1bf2410f44200f48c40d3599", "00000000000000020006000e7e9ffc3f"}},
    {32651, {"question_arrow", "help", "whats_this", "left_ptr_help", "5c6cd98b3f3ebcb1f9c7f1c204630408",
             "d9ce0ab605698f320427677b8b8d4d3c"}},
    {32646, {"fleur", "size_all", "all-scroll", "move", "4498f0e0c1937ffe01fd06f973665830",
             "9081237383d90e509aa00f00170e968f"}},
    // The double arrows come before the corner and one-way names, so a theme
    // that lacks a name falls back to its double arrow.
    {32643, {"size_bdiag", "nesw-resize", "fcf1c3c7cd4491d801f1e1c78f100000", "50585d75b494802d0151028115016902",
             "top_right_corner", "bottom_left_corner", "ne-resize", "sw-resize"}},
    {32645, {"sb_v_double_arrow", "ns-resize", "v_double_arrow", "size_ver", "00008160000006810000408080010102",
             "top_side", "bottom_side", "n-resize", "s-resize"}},
    {32642, {"size_fdiag", "nwse-resize", "c7088f0f3e6c8088236ef8e1e3e70000", "38c5dff7c7b8962045400281044508d2",
             "top_left_corner", "bottom_right_corner", "nw-resize", "se-resize"}},
    {32644, {"sb_h_double_arrow", "ew-resize", "h_double_arrow", "size_hor", "028006030e0e7ebffc7f7070c0600140",
             "left_side", "right_side", "e-resize", "w-resize"}},
    {32516, {"sb_up_arrow", "up_arrow", "center_ptr"}},
    {32648, {"crossed_circle", "not-allowed", "forbidden", "circle", "no-drop", "03b6e0fcb3499374a867c041f52298f0"}},
    {32631, {"pencil"}},
    // No X standard names these two; themes converted from Windows packs
    // call them so.
    {32671, {"pin"}},
    {32672, {"person"}},
}};

namespace detail {

// A name in two rows would make one kind's replacement change another's.
constexpr bool every_name_once() {
    for (const auto& row : X_CURSOR_NAMES) {
        if (!row.names[0]) return false;
        for (const char* name : row.names) {
            if (!name) continue;
            int seen = 0;
            for (const auto& other : X_CURSOR_NAMES) {
                for (const char* candidate : other.names) {
                    seen += candidate && std::string_view(candidate) == std::string_view(name) ? 1 : 0;
                }
            }
            if (seen != 1) return false;
        }
    }
    return true;
}

}  // namespace detail

static_assert(detail::every_name_once(), "every X cursor name belongs to exactly one row, and no row is empty");

// The names of system cursor `id`, or none when `id` is no system cursor.
inline std::span<const char* const> x_cursor_names(std::uint32_t id) {
    for (const auto& row : X_CURSOR_NAMES) {
        if (row.id == id) return row.list();
    }
    return {};
}

}  // namespace quorvel
