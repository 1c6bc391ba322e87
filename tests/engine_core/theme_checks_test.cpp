// The theme checks, each on a small file that has just its one fault, and a
// sound file that has none.

#include "engine/theme_checks.h"
#include "engine/cursor_kinds.h"
#include "formats/byte_io.h"
#include "tests/studio/cursor_fixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel {
namespace {

using testing::ani_of;
using testing::cur_of;
using testing::EntrySpec;

// Bits of the header's flags field, combined with "or": a file with a flagged sequence carries 1 |
// 2 = 3.
constexpr std::uint32_t AF_ICON = 1, AF_SEQUENCE = 2;

// An animated cursor put together chunk by chunk, so that its parts can
// disagree as a broken file's do.
struct AniParts {
    // One inner list for each frame; its entries become the images of a single cursor file inside
    // the animation.
    std::vector<std::vector<EntrySpec>> frames;
    // As 0 means "take the real count", here and in steps, a header with a literal zero in these
    // fields cannot be asked for.
    std::uint32_t header_frames = 0;  // 0: as many as there are
    std::uint32_t steps = 0;          // 0: one per frame
    std::uint32_t default_rate = 6;
    std::uint32_t flags = AF_ICON;
    // Empty leaves the whole chunk out, and the default rate then stands alone.
    std::optional<std::vector<std::uint32_t>> rates = std::nullopt;
    // Does not touch flags: a test sets AF_SEQUENCE itself, which is what lets a sequence go
    // unflagged or a flag go without its sequence.
    std::optional<std::vector<std::uint32_t>> sequence = std::nullopt;
};

// Writes the id, the size and the data. The size leaves out the padding byte that odd data gets to
// keep the next chunk at an even offset: 5 bytes of data are written with size 5 but take 4 + 4 +
// 5 + 1 = 14 bytes.
void put_chunk(std::vector<std::uint8_t>& out, std::string_view id, const std::vector<std::uint8_t>& data) {
    bytes::put_fourcc(out, id);
    bytes::put_u32(out, static_cast<std::uint32_t>(data.size()));
    bytes::put_bytes(out, data);
    if (data.size() & 1) out.push_back(0);
}

// Builds from the inside out, because a chunk's size comes before its data and so the data must be
// complete first: header, tables and frame list go into the form, and the form into the outer RIFF
// chunk. Nothing is checked for agreement here.
std::vector<std::uint8_t> ani_from(const AniParts& parts) {
    std::vector<std::uint8_t> header;
    const auto frames = static_cast<std::uint32_t>(parts.frames.size());
    // Nine fields of 4 bytes make the 36 that the first one states. With two frames and
    // header_frames = 3, the header says 3 while two icon chunks follow.
    for (const std::uint32_t field : {36u, parts.header_frames ? parts.header_frames : frames, parts.steps ? parts.steps : frames,
                                      0u, 0u, 0u, 0u, parts.default_rate, parts.flags}) {
        bytes::put_u32(header, field);
    }
    std::vector<std::uint8_t> form;
    bytes::put_fourcc(form, "ACON");
    put_chunk(form, "anih", header);
    const auto table = [](const std::vector<std::uint32_t>& values) {
        std::vector<std::uint8_t> out;
        for (const std::uint32_t value : values) bytes::put_u32(out, value);
        return out;
    };
    if (parts.rates) put_chunk(form, "rate", table(*parts.rates));
    // The space belongs to the id, which must have four characters.
    if (parts.sequence) put_chunk(form, "seq ", table(*parts.sequence));
    std::vector<std::uint8_t> list;
    // The list's type comes first inside its data, ahead of the icon chunks, as "ACON" does in the
    // form.
    bytes::put_fourcc(list, "fram");
    for (const auto& frame : parts.frames) put_chunk(list, "icon", cur_of(frame));
    put_chunk(form, "LIST", list);
    std::vector<std::uint8_t> file;
    put_chunk(file, "RIFF", form);
    return file;
}

// Keeps order and repeats, so comparing the result also checks how many problems were found and in
// which order they came.
std::vector<ProblemKind> kinds_of(const std::vector<ThemeProblem>& problems) {
    std::vector<ProblemKind> kinds;
    for (const ThemeProblem& problem : problems) kinds.push_back(problem.kind);
    return kinds;
}

using Kinds = std::vector<ProblemKind>;
// The hot spot is an eighth of each size, so the three agree without rounding: 8 of 64 scales to 4
// of 32 and 6 of 48. Faulty cases are made by departing from these numbers.
const std::vector<EntrySpec> sharp{{32, 32, 4, 4}, {48, 48, 6, 6}, {64, 64, 8, 8}};

TEST(ThemeChecks, EachFaultIsFoundAndASoundFileHasNone) {
    // Hot spots count from 0, so 64 in an image 64 wide is already outside. For the sizes two
    // pixels apart, (12, 8) of 64 scales to (6, 4) of 32, and the 4 found there is 2 off. The
    // sound sequence shows that steps count the entries of the sequence and not the frames: 0, 1,
    // 0 makes three steps from two frames. A lone 32 is reported for having no large image, not
    // for missing sizes, because no common size lies below it.
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        Kinds expected;
    } cases[] = {
        {"sound sizes", cur_of(sharp), {}},
        {"a sound animation", ani_of({sharp, sharp}), {}},
        {"a sequence that agrees", ani_from({.frames = {sharp, sharp}, .steps = 3, .flags = AF_ICON | AF_SEQUENCE, .rates = {{6, 6, 9}}, .sequence = {{0, 1, 0}}}), {}},
        {"not a cursor", {'G', 'I', 'F', '8', '9', 'a'}, {ProblemKind::unreadable}},
        {"a hot spot right of its image", cur_of({{64, 64, 64, 3}}), {ProblemKind::hot_spot_outside, ProblemKind::missing_sizes}},
        {"a hot spot below its small image", cur_of({{32, 32, 4, 40}, {48, 48, 6, 47}, {64, 64, 8, 63}}), {ProblemKind::hot_spot_outside, ProblemKind::hot_spots_disagree}},
        // 11 of 64 is 5.5 of 32, which rounds to 6: one pixel off is rounding.
        {"sizes a pixel apart", cur_of({{32, 32, 5, 5}, {48, 48, 8, 8}, {64, 64, 11, 11}}), {}},
        {"sizes two pixels apart", cur_of({{32, 32, 4, 4}, {48, 48, 9, 6}, {64, 64, 12, 8}}), {ProblemKind::hot_spots_disagree}},
        {"a frame without a size", ani_of({sharp, {{32, 32, 4, 4}, {64, 64, 8, 8}}}), {ProblemKind::frames_differ, ProblemKind::missing_sizes}},
        {"a frame with another hot spot", ani_of({sharp, {{32, 32, 5, 5}, {48, 48, 8, 8}, {64, 64, 10, 10}}}), {ProblemKind::frames_differ}},
        {"nothing of 64 pixels", cur_of({{32, 32, 1, 1}, {48, 48, 1, 1}}), {ProblemKind::no_large_image}},
        {"a wide image of 64", cur_of({{64, 20, 1, 1}}), {ProblemKind::missing_sizes}},
        // What "补齐尺寸" adds: the common sizes below the largest, not above.
        {"no 48 between 32 and 64", cur_of({{32, 32, 4, 4}, {64, 64, 8, 8}}), {ProblemKind::missing_sizes}},
        {"a lone 128", cur_of({{128, 128, 16, 16}}), {ProblemKind::missing_sizes}},
        {"a lone 32", cur_of({{32, 32, 4, 4}}), {ProblemKind::no_large_image}},
        {"sizes beside the common ones", cur_of({{24, 24, 3, 3}, {32, 32, 4, 4}, {40, 40, 5, 5}, {48, 48, 6, 6}, {64, 64, 8, 8}}), {}},
        {"a header counting another number of frames", ani_from({.frames = {sharp, sharp}, .header_frames = 3}), {ProblemKind::animation_inconsistent}},
        {"no step", ani_from({.frames = {sharp}, .steps = 0xFFFFFFFF}), {ProblemKind::animation_inconsistent}},
        {"more steps than rates", ani_from({.frames = {sharp, sharp}, .rates = {{6}}}), {ProblemKind::animation_inconsistent}},
        {"a rate of nought", ani_from({.frames = {sharp, sharp}, .rates = {{6, 0}}}), {ProblemKind::animation_inconsistent}},
        {"a default rate of nought and no table", ani_from({.frames = {sharp, sharp}, .default_rate = 0}), {ProblemKind::animation_inconsistent}},
        {"more steps than frames and no sequence", ani_from({.frames = {sharp, sharp}, .steps = 3}), {ProblemKind::animation_inconsistent}},
        {"a sequence the header does not flag", ani_from({.frames = {sharp, sharp}, .sequence = {{1, 0}}}), {ProblemKind::animation_inconsistent}},
        {"a flagged sequence that is missing", ani_from({.frames = {sharp, sharp}, .flags = AF_ICON | AF_SEQUENCE}), {ProblemKind::animation_inconsistent}},
        {"a sequence of another length", ani_from({.frames = {sharp, sharp}, .flags = AF_ICON | AF_SEQUENCE, .sequence = {{0, 1, 0}}}), {ProblemKind::animation_inconsistent}},
        {"a sequence naming a frame not there", ani_from({.frames = {sharp, sharp}, .flags = AF_ICON | AF_SEQUENCE, .sequence = {{0, 2}}}), {ProblemKind::animation_inconsistent}},
    };
    for (const auto& c : cases) {
        // The role does not come from the file: the caller gives it, and it returns in each
        // problem's role and at the start of its message.
        const auto problems = check_cursor_file(OCR_NORMAL, c.file);
        EXPECT_EQ(kinds_of(problems), c.expected) << c.name;
        for (const ThemeProblem& problem : problems) {
            EXPECT_EQ(problem.role, OCR_NORMAL) << c.name;
            EXPECT_TRUE(problem.message.starts_with("「常态光标」")) << c.name << ": " << problem.message;
        }
    }
}

TEST(ThemeChecks, MessagesSayWhereAndWhat) {
    // Between frames a single pixel is a fault, unlike between sizes: the third frame's 9 against
    // 8 is reported, though its own sizes agree within rounding. Frames are counted from 1 in the
    // text, and the hot spot quoted is that of the 64 image, not the 7 against 6 at 48. Several
    // missing sizes share one message: with 32 and 128 present, it names 48, 64 and 96.
    const struct {
        std::vector<std::uint8_t> file;
        const char* message;
    } cases[] = {
        {cur_of({{32, 32, 4, 4}, {48, 48, 9, 6}, {64, 64, 12, 8}}), "「常态光标」各尺寸热点不一致: 32x32 的热点是 (4, 4)，按 64x64 的 (12, 8) 应为 (6, 4)"},
        {ani_of({sharp, sharp, {{32, 32, 4, 4}, {48, 48, 7, 6}, {64, 64, 9, 8}}}), "「常态光标」第 3 帧的热点 (9, 8) (第 1 帧为 (8, 8))与第 1 帧不同"},
        {cur_of({{32, 32, 4, 4}, {128, 128, 16, 16}}), "「常态光标」缺少 48、64、96 像素的图像，Windows 要这些尺寸时会把更小的图像放大而模糊"},
        {cur_of({{32, 32, 1, 1}, {48, 48, 1, 1}}), "「常态光标」最大的图像只有 48x48，没有 64 像素或更大的图像，在 200 % 缩放下会被放大而模糊"},
        {ani_from({.frames = {sharp, sharp}, .header_frames = 3}), "「常态光标」的动画不一致: 动画头写着 3 帧，文件中有 2 帧"},
    };
    for (const auto& c : cases) {
        const auto problems = check_cursor_file(OCR_NORMAL, c.file);
        // Must stop the test when there is no problem, since front() of an empty vector is
        // undefined.
        ASSERT_EQ(problems.size(), 1u) << c.message;
        EXPECT_EQ(problems.front().message, c.message);
    }
}

TEST(ThemeChecks, EmptyRolesComeInTheSelectionOrderEachSayingWhatWindowsShowsThere) {
    const std::vector<std::uint32_t> filled{OCR_HAND, OCR_NORMAL, OCR_PERSON};
    const auto problems = check_empty_roles(filled);
    std::vector<std::uint32_t> roles;
    for (const ThemeProblem& problem : problems) {
        EXPECT_EQ(problem.kind, ProblemKind::empty_role);
        EXPECT_EQ(problem.message, windows_fallback_text(problem.role));
        roles.push_back(problem.role);
    }
    // Built from cursor_types itself, so the expected order is the table's and a role added there
    // needs no change here. The order of the filled list plays no part.
    std::vector<std::uint32_t> expected;
    for (const CursorChoice& choice : cursor_types) {
        if (choice.id != OCR_HAND && choice.id != OCR_NORMAL && choice.id != OCR_PERSON) expected.push_back(choice.id);
    }
    EXPECT_EQ(roles, expected);
    // The loop above only compares the messages with this same function, so one text is spelled
    // out in full here.
    EXPECT_EQ(windows_fallback_text(OCR_HELP),
              "「帮助选择」未设置: 应用主题时 Windows 保留这个角色原来的光标 (默认方案中是 Windows 自带的光标)，与主题的其他光标不成套");
}

TEST(ThemeChecks, SuggestsTheNearestRoleToFillAnEmptyOneFrom) {
    // The suggestion depends on the role alone, not on what a theme has filled. It is a single
    // step: the pin points to the hand, and the hand to the normal cursor. Wait and app-starting
    // name each other, so following suggestions until they end would never stop there. An empty
    // answer means there is no suggestion.
    const struct {
        std::uint32_t role;
        std::optional<std::uint32_t> from;
    } cases[] = {
        {OCR_APPSTARTING, OCR_WAIT}, {OCR_WAIT, OCR_APPSTARTING}, {OCR_PIN, OCR_HAND},   {OCR_PERSON, OCR_HAND},
        {OCR_HAND, OCR_NORMAL},      {OCR_HELP, OCR_NORMAL},      {OCR_NWPEN, OCR_NORMAL}, {OCR_SIZEALL, OCR_CROSS},
        {OCR_NORMAL, std::nullopt},  {OCR_SIZEWE, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(suggested_fill_role(c.role), c.from) << c.role;
}

}  // namespace
}  // namespace quorvel
