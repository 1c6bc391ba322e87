/*
 * Tests one cursor's parsed layout against a set of rules and turns each broken rule into a
 * problem with text for the user. The checks append to one shared list and do not depend on each
 * other's findings. Each stops at its first offence, so a cursor gets at most one problem per
 * rule. Bytes that cannot be parsed give a single problem instead. Roles without a file are found
 * separately, by comparing the filled roles with the full list. The rule for missing sizes also
 * tells the repair which images to add.
 */
#include "engine/theme_checks.h"

#include "engine/cursor_kinds.h"
#include "formats/cursor_sizes.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace quorvel {

namespace {

// Sizes one scaling can land a pixel apart by rounding alone; more is a
// hot spot put somewhere else.
constexpr int HOT_SPOT_TOLERANCE = 1;

std::string role_name(std::uint32_t role) {
    // A role without a known kind is shown as "?", so a message can still be built for it.
    const CursorKind* kind = cursor_kind(role);
    return "「" + std::string(kind ? kind->label : std::string_view("?")) + "」";
}

std::string sides(const CursorEntryLayout& entry) {
    return std::to_string(entry.width) + "x" + std::to_string(entry.height);
}

std::string point(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// "第 3 帧的" for a frame of an animation, nothing for a static cursor.
std::string frame_text(const CursorLayout& layout, std::size_t frame) {
    return layout.animated ? "第 " + std::to_string(frame + 1) + " 帧的" : std::string();
}

// Stands for the size of an image that is not square: 32x48 counts as 48.
int longest_side(const CursorEntryLayout& entry) { return std::max(entry.width, entry.height); }

void check_hot_spots_inside(std::uint32_t role, const CursorLayout& layout, std::vector<ThemeProblem>& found) {
    for (std::size_t frame = 0; frame < layout.icons.size(); ++frame) {
        for (const CursorEntryLayout& entry : layout.icons[frame].entries) {
            // Positions count from 0, so on a 32x32 image (31, 31) passes and (32, 0) is reported.
            if (entry.hot_x < entry.width && entry.hot_y < entry.height) continue;
            found.push_back({ProblemKind::hot_spot_outside, role,
                             role_name(role) + frame_text(layout, frame) + sides(entry) + " 图像的热点 " +
                                 point(entry.hot_x, entry.hot_y) + " 在图像之外"});
            return;
        }
    }
}

void check_sizes_agree(std::uint32_t role, const CursorLayout& layout, std::vector<ThemeProblem>& found) {
    for (std::size_t frame = 0; frame < layout.icons.size(); ++frame) {
        const CursorIconLayout& icon = layout.icons[frame];
        // Each frame is measured against its own largest image; differences between frames are
        // left to check_frames_agree. The icon must have at least one entry.
        const CursorEntryLayout& largest = icon.entries[icon.largest()];
        for (const CursorEntryLayout& entry : icon.entries) {
            const int x = scale_hot_spot(largest.hot_x, largest.width, entry.width);
            const int y = scale_hot_spot(largest.hot_y, largest.height, entry.height);
            // Each axis is judged alone: where 5 is expected, 4 to 6 pass and 7 is reported.
            if (std::abs(x - entry.hot_x) <= HOT_SPOT_TOLERANCE && std::abs(y - entry.hot_y) <= HOT_SPOT_TOLERANCE) continue;
            found.push_back({ProblemKind::hot_spots_disagree, role,
                             role_name(role) + frame_text(layout, frame) + "各尺寸热点不一致: " + sides(entry) + " 的热点是 " +
                                 point(entry.hot_x, entry.hot_y) + "，按 " + sides(largest) + " 的 " +
                                 point(largest.hot_x, largest.hot_y) + " 应为 " + point(x, y)});
            return;
        }
    }
}

// A multiset ignores the order of the images but not their number: a frame with two 32x32 images
// differs from a frame with one.
std::multiset<std::pair<int, int>> sizes_of(const CursorIconLayout& icon) {
    std::multiset<std::pair<int, int>> sizes;
    for (const CursorEntryLayout& entry : icon.entries) sizes.emplace(entry.width, entry.height);
    return sizes;
}

void check_frames_agree(std::uint32_t role, const CursorLayout& layout, std::vector<ThemeProblem>& found) {
    if (!layout.animated) return;
    const CursorIconLayout& first = layout.icons.front();
    const CursorEntryLayout& first_largest = first.entries[first.largest()];
    for (std::size_t frame = 1; frame < layout.icons.size(); ++frame) {
        const CursorIconLayout& icon = layout.icons[frame];
        const CursorEntryLayout& largest = icon.entries[icon.largest()];
        std::string differs;
        // Sizes are compared first, since pixel positions mean the same only on images of like
        // size. The hot spots must then match exactly, without the tolerance allowed between
        // sizes.
        if (sizes_of(icon) != sizes_of(first)) {
            differs = "尺寸";
        } else if (largest.hot_x != first_largest.hot_x || largest.hot_y != first_largest.hot_y) {
            differs = "热点 " + point(largest.hot_x, largest.hot_y) + " (第 1 帧为 " +
                      point(first_largest.hot_x, first_largest.hot_y) + ")";
        }
        if (differs.empty()) continue;
        found.push_back({ProblemKind::frames_differ, role,
                         role_name(role) + "第 " + std::to_string(frame + 1) + " 帧的" + differs + "与第 1 帧不同"});
        return;
    }
}

void check_large_image(std::uint32_t role, const CursorLayout& layout, std::vector<ThemeProblem>& found) {
    const CursorEntryLayout& largest = layout.largest();
    // The longer side decides, so an image that is not square passes as soon as one side reaches
    // the limit.
    if (longest_side(largest) >= SHARP_AT_200_PERCENT) return;
    found.push_back({ProblemKind::no_large_image, role,
                     role_name(role) + "最大的图像只有 " + sides(largest) + "，没有 64 像素或更大的图像，在 200 % 缩放下会被放大而模糊"});
}

void check_missing_sizes(std::uint32_t role, const CursorLayout& layout, std::vector<ThemeProblem>& found) {
    for (std::size_t frame = 0; frame < layout.icons.size(); ++frame) {
        const std::vector<int> missing = missing_sizes(layout.icons[frame]);
        if (missing.empty()) continue;
        std::string listed;
        for (const int size : missing) listed += (listed.empty() ? "" : "、") + std::to_string(size);
        // Windows' loader takes the largest image not larger than asked:
        // without these, a scaling that asks for one enlarges a smaller image.
        found.push_back({ProblemKind::missing_sizes, role,
                         role_name(role) + frame_text(layout, frame) + "缺少 " + listed +
                             " 像素的图像，Windows 要这些尺寸时会把更小的图像放大而模糊"});
        return;
    }
}

// Why the animation's parts disagree, or nothing when they agree.
std::string animation_disagreement(const CursorLayout& layout) {
    const auto frames = layout.icons.size();
    const auto count = [](std::size_t n) { return std::to_string(n); };
    // The tests run in order and the first mismatch is the answer; the later ones rely on the
    // frame and step counts settled here.
    if (layout.header_frames != frames) {
        return "动画头写着 " + count(layout.header_frames) + " 帧，文件中有 " + count(frames) + " 帧";
    }
    if (layout.header_steps == 0) return "动画头写着 0 步";
    // An empty rate table is allowed, as the default rate then serves every step; a table that
    // exists needs one entry per step.
    if (!layout.rates.empty() && layout.rates.size() != layout.header_steps) {
        return "速率表有 " + count(layout.rates.size()) + " 项，动画有 " + count(layout.header_steps) + " 步";
    }
    // The default rate matters only without a table, so a zero default beside a full table is
    // accepted.
    if (std::find(layout.rates.begin(), layout.rates.end(), 0u) != layout.rates.end() ||
        (layout.rates.empty() && layout.default_rate == 0)) {
        return "有一步的速率为 0，动画会停在那里";
    }
    if (layout.sequence.empty()) {
        if (layout.has_sequence_flag) return "动画头标明有播放顺序，文件中却没有";
        // Without a sequence the frames play in file order, one per step, so both counts must be
        // equal.
        if (layout.header_steps != frames) {
            return "没有播放顺序，动画却有 " + count(layout.header_steps) + " 步、" + count(frames) + " 帧";
        }
        return {};
    }
    if (!layout.has_sequence_flag) return "文件有播放顺序，动画头却没有标明";
    if (layout.sequence.size() != layout.header_steps) {
        return "播放顺序有 " + count(layout.sequence.size()) + " 项，动画有 " + count(layout.header_steps) + " 步";
    }
    for (const std::uint32_t index : layout.sequence) {
        // Indices count from 0 but the text counts from 1: index 4 in a file of 4 frames is
        // reported as frame 5.
        if (index >= frames) return "播放顺序引用了第 " + count(std::size_t{index} + 1) + " 帧，文件只有 " + count(frames) + " 帧";
    }
    return {};
}

void check_animation(std::uint32_t role, const CursorLayout& layout, std::vector<ThemeProblem>& found) {
    if (!layout.animated) return;
    const std::string why = animation_disagreement(layout);
    if (!why.empty()) found.push_back({ProblemKind::animation_inconsistent, role, role_name(role) + "的动画不一致: " + why});
}

}  // namespace

std::vector<int> missing_sizes(const CursorIconLayout& icon) {
    const int largest = longest_side(icon.entries[icon.largest()]);
    std::vector<int> missing;
    // The result keeps the order of MULTI_CURSOR_SIZES. If that list has 32, 48 and 64, an icon
    // holding 32 and 64 yields only 48: 32 is held, and 64 is not below the largest.
    for (const int size : MULTI_CURSOR_SIZES) {
        const bool held = std::any_of(icon.entries.begin(), icon.entries.end(),
                                      [size](const CursorEntryLayout& entry) { return longest_side(entry) == size; });
        if (size < largest && !held) missing.push_back(size);
    }
    return missing;
}

std::vector<ThemeProblem> check_cursor_layout(std::uint32_t role, const CursorLayout& layout) {
    std::vector<ThemeProblem> found;
    check_hot_spots_inside(role, layout, found);
    check_sizes_agree(role, layout, found);
    check_frames_agree(role, layout, found);
    check_large_image(role, layout, found);
    check_missing_sizes(role, layout, found);
    check_animation(role, layout, found);
    return found;
}

std::vector<ThemeProblem> check_cursor_file(std::uint32_t role, std::span<const std::uint8_t> bytes) {
    const auto layout = cursor_layout(bytes);
    // Without a layout none of the other checks can run, so this is the only problem returned.
    if (!layout) return {{ProblemKind::unreadable, role, role_name(role) + "的文件无法读取: " + layout.failure().text}};
    return check_cursor_layout(role, *layout);
}

std::string windows_fallback_text(std::uint32_t role) {
    return role_name(role) + "未设置: 应用主题时 Windows 保留这个角色原来的光标 (默认方案中是 Windows 自带的光标)，与主题的其他光标不成套";
}

// Gives one step only and does not look at whether the suggested role has a cursor. OCR_WAIT and
// OCR_APPSTARTING name each other, so a caller following suggestions repeatedly must guard against
// going round in circles when both are empty.
std::optional<std::uint32_t> suggested_fill_role(std::uint32_t role) {
    switch (role) {
        case OCR_APPSTARTING: return OCR_WAIT;
        case OCR_WAIT: return OCR_APPSTARTING;
        case OCR_PIN:
        case OCR_PERSON: return OCR_HAND;
        case OCR_HAND:
        case OCR_HELP:
        case OCR_NWPEN:
        case OCR_UP: return OCR_NORMAL;
        case OCR_SIZEALL: return OCR_CROSS;
        // OCR_NORMAL and OCR_CROSS end here, so the chains leading to them stop: OCR_PIN leads to
        // OCR_HAND, then OCR_NORMAL, then nothing.
        default: return std::nullopt;
    }
}

std::vector<ThemeProblem> check_empty_roles(std::span<const std::uint32_t> filled) {
    std::vector<ThemeProblem> found;
    // Problems come in the order of cursor_types; duplicates in `filled`, or ids the table lacks,
    // change nothing.
    for (const CursorChoice& choice : cursor_types) {
        if (std::find(filled.begin(), filled.end(), choice.id) != filled.end()) continue;
        found.push_back({ProblemKind::empty_role, choice.id, windows_fallback_text(choice.id)});
    }
    return found;
}

}  // namespace quorvel
