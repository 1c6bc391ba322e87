#pragma once

// The seventeen system cursor kinds a Windows cursor scheme sets, and every
// name the program knows them by.
// CURSOR_KINDS is the only list of kinds; every other list or lookup below is
// derived from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace quorvel {

inline constexpr std::uint32_t OCR_NORMAL = 32512;
inline constexpr std::uint32_t OCR_IBEAM = 32513;
inline constexpr std::uint32_t OCR_WAIT = 32514;
inline constexpr std::uint32_t OCR_CROSS = 32515;
inline constexpr std::uint32_t OCR_UP = 32516;
inline constexpr std::uint32_t OCR_SIZENWSE = 32642;
inline constexpr std::uint32_t OCR_SIZENESW = 32643;
inline constexpr std::uint32_t OCR_SIZEWE = 32644;
inline constexpr std::uint32_t OCR_SIZENS = 32645;
inline constexpr std::uint32_t OCR_SIZEALL = 32646;
inline constexpr std::uint32_t OCR_NO = 32648;
inline constexpr std::uint32_t OCR_HAND = 32649;
inline constexpr std::uint32_t OCR_APPSTARTING = 32650;
inline constexpr std::uint32_t OCR_HELP = 32651;
// The handwriting pointer and the two of Windows 10 have no OCR_ constant in
// the SDK; these are the ids LoadCursor knows them by.
inline constexpr std::uint32_t OCR_NWPEN = 32631;
inline constexpr std::uint32_t OCR_PIN = 32671;
inline constexpr std::uint32_t OCR_PERSON = 32672;

struct CursorKind {
    std::uint32_t id;                 // the system cursor id
    std::string_view registry_value;  // value name under HKCU\Control Panel\Cursors
    std::string_view theme_key;       // file stem in theme folders
    std::string_view developer_stem;  // file stem in the developer theme folder; empty where it has none
    std::string_view label;           // shown to the user
    int selection_order;              // place in the kind-selection dialog
};

inline constexpr std::array<CursorKind, 17> CURSOR_KINDS{{
    {OCR_NORMAL, "Arrow", "normal", "常态", "常态光标", 1},
    {OCR_HAND, "Hand", "hand", "手指形", "手形指针", 2},
    {OCR_CROSS, "Crosshair", "cross", "十字光标", "十字光标", 4},
    {OCR_IBEAM, "IBeam", "ibeam", "文本选择", "文本选择", 3},
    {OCR_WAIT, "Wait", "wait", "等待", "等待光标", 5},
    {OCR_APPSTARTING, "AppStarting", "appstarting", "应用启动", "应用启动光标", 6},
    {OCR_HELP, "Help", "help", {}, "帮助选择", 11},
    {OCR_SIZEALL, "SizeAll", "sizeall", {}, "移动", 13},
    // The theme key really is "sizensw": theme folders name the file so.
    {OCR_SIZENESW, "SizeNESW", "sizensw", "双向箭头右上左下", "双向箭头(右上-左下)", 10},
    {OCR_SIZENS, "SizeNS", "sizens", "双向箭头垂直", "双向箭头(垂直)", 8},
    {OCR_SIZENWSE, "SizeNWSE", "sizenwse", "双向箭头左上右下", "双向箭头(左上-右下)", 9},
    {OCR_SIZEWE, "SizeWE", "sizewe", "双向箭头水平", "双向箭头(水平)", 7},
    {OCR_UP, "UpArrow", "uparrow", {}, "候选(向上箭头)", 14},
    {OCR_NO, "No", "unavailable", {}, "不可用", 12},
    // Added after the fourteen older kinds, so every all-kinds operation
    // still visits those in the order it always has.
    {OCR_NWPEN, "NWPen", "pen", {}, "手写", 15},
    {OCR_PIN, "Pin", "pin", {}, "位置选择", 16},
    {OCR_PERSON, "Person", "person", {}, "个人选择", 17},
}};

// A kind as the selection dialog and theme application know it.
struct CursorChoice {
    std::uint32_t id;
    std::string_view label;
    friend bool operator==(const CursorChoice&, const CursorChoice&) = default;
};

// Every kind's system id in table order: the order of every all-kinds operation.
inline constexpr std::array<std::uint32_t, CURSOR_KINDS.size()> CURSOR_TYPES = [] {
    std::array<std::uint32_t, CURSOR_KINDS.size()> ids{};
    for (std::size_t i = 0; i < CURSOR_KINDS.size(); ++i) ids[i] = CURSOR_KINDS[i].id;
    return ids;
}();

// The kinds the selection dialog offers, in the order it shows them.
inline constexpr std::array<CursorChoice, CURSOR_KINDS.size()> cursor_types = [] {
    std::array<CursorChoice, CURSOR_KINDS.size()> choices{};
    for (const CursorKind& kind : CURSOR_KINDS) {
        choices[static_cast<std::size_t>(kind.selection_order - 1)] = {kind.id, kind.label};
    }
    return choices;
}();

namespace detail {

// Each place of the selection list is taken by exactly one kind; a gap would
// show as a radio button without a label.
constexpr bool selection_orders_fill_the_list() {
    for (std::size_t place = 1; place <= CURSOR_KINDS.size(); ++place) {
        int taken = 0;
        for (const CursorKind& kind : CURSOR_KINDS) taken += kind.selection_order == static_cast<int>(place) ? 1 : 0;
        if (taken != 1) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::selection_orders_fill_the_list(), "every selection place is one kind's");

// The kind of a system id; nothing for an id no kind has.
const CursorKind* cursor_kind(std::uint32_t id);

// Registry value name by system id, for every kind.
const std::map<std::uint32_t, std::string_view>& cursor_registry_map();

// System id and label by theme key; the lookup is exact and case-sensitive.
const std::map<std::string_view, CursorChoice, std::less<>>& cursor_type_map();

// Theme key by file stem of the developer theme folder; exact as well.
const std::map<std::string_view, std::string_view, std::less<>>& developer_theme_key_map();

}  // namespace quorvel
