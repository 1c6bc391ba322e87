/*
 * Keeps a cursor theme's roles in memory and lets each role's file be replaced, cleared or
 * repaired without touching the disk. Bytes become a role's file through read_role_file, which
 * walks the structure but decodes no pixels; the two decode functions do that later from the
 * stored bytes. Edits that supply new bytes all end in replace, which parses them before it
 * changes the role. Around a change, editing must run while the old file is still there and edited
 * after it is gone, since one remembers the old bytes and the other rechecks the new state. The
 * vectors roles_, owned_ and loaded_ share one index per role.
 */
#include "engine/studio/theme_model.h"

#include "engine/cursor_kinds.h"
#include "engine/studio/theme_repairs.h"
#include "formats/byte_io.h"
#include "formats/cursor_at_size.h"
#include "formats/icon_container.h"
#include "formats/zlib_stream.h"
#include "platform/utf8.h"

#include <algorithm>
#include <utility>

namespace quorvel::studio {

namespace fs = std::filesystem;

Outcome<RoleFile> read_role_file(std::vector<std::uint8_t> bytes) {
    // The reader's own walk, without pixels: it refuses what the system's
    // loader would, beyond what the layout needs to hold together.
    const Outcome<CursorFile> read = read_cursor(bytes, {CursorPixels::none, 0});
    if (!read) return fail(FailureKind::damaged, "不是可用的光标文件: " + read.failure().text);
    if (read->type == CursorFileType::icon) return fail(FailureKind::unsupported, "这是图标文件，不是光标文件");
    auto layout = cursor_layout(bytes);
    if (!layout) return fail(layout.failure().kind, "不是可用的光标文件: " + layout.failure().text);
    // Saved under the extension of what it holds, whatever it was called.
    std::string extension = layout->animated ? ".ani" : ".cur";
    // The layout holds offsets into exactly these bytes, so the two travel together; changing the
    // bytes alone would leave decode_role_image reading from wrong places.
    return RoleFile{std::move(bytes), std::move(*layout), std::move(extension), read->sequence, read->rates_jiffies};
}

Outcome<CursorFile> decode_role_file(const RoleFile& file, CursorReadOptions options) {
    Outcome<CursorFile> read = read_cursor(file.bytes, options);
    if (!read) return fail(FailureKind::damaged, "光标文件无法解码: " + read.failure().text);
    return read;
}

Outcome<CursorFrame> decode_role_image(const RoleFile& file, std::size_t frame, int side) {
    if (frame >= file.layout.icons.size()) return fail(FailureKind::not_found, "光标文件没有这一帧");
    const CursorIconLayout& icon = file.layout.icons[frame];
    std::vector<int> sizes;
    // One size per entry, in entry order, so the index source_for_size returns also picks the
    // entry.
    for (const CursorEntryLayout& entry : icon.entries) sizes.push_back(std::max(entry.width, entry.height));
    const CursorEntryLayout& entry = icon.entries[source_for_size(sizes, side)];
    // A container of that one image, its entry as the file has it: the
    // reader decodes and checks it as it would within the whole file.
    using namespace icon_container;
    std::vector<std::uint8_t> single;
    single.reserve(ICONDIR_SIZE + ICONDIRENTRY_SIZE + entry.image_size);
    bytes::put_u16(single, 0);
    // The type has to match the copied entry: its two middle words are a hot spot in a cursor but
    // planes and bit depth in an icon.
    bytes::put_u16(single, icon.cursor ? TYPE_CURSOR : TYPE_ICON);
    bytes::put_u16(single, 1);
    const std::span<const std::uint8_t> whole(file.bytes);
    bytes::put_bytes(single, whole.subspan(entry.entry_offset, IMAGE_OFFSET_AT));
    // The old offset counted from the start of the whole file, so it is replaced. In the single
    // container the image follows a 6-byte header and one 16-byte entry, at 22.
    bytes::put_u32(single, static_cast<std::uint32_t>(ICONDIR_SIZE + ICONDIRENTRY_SIZE));
    bytes::put_bytes(single, whole.subspan(entry.image_offset, entry.image_size));
    CursorReadResult read = read_cursor_file(single);
    // A read that succeeds without giving a frame is refused too, because front() of an empty
    // vector is undefined.
    if (!read.ok() || read.file.frames.empty()) return fail(FailureKind::damaged, "光标文件无法解码: " + read.error);
    return std::move(read.file.frames.front());
}

namespace {

std::vector<ThemeRole> empty_roles() {
    std::vector<ThemeRole> roles;
    for (const CursorChoice& choice : cursor_types) {
        ThemeRole role;
        role.id = choice.id;
        // Dereferenced unchecked: every id in cursor_types needs an entry that cursor_kind finds.
        role.key = cursor_kind(choice.id)->theme_key;
        role.label = choice.label;
        roles.push_back(std::move(role));
    }
    return roles;
}

}  // namespace

// owned_ and loaded_ take their length from roles_, which works because roles_ is declared before
// them in the class.
ThemeModel::ThemeModel(fs::path root, std::string name)
    : root_(std::move(root)), name_(std::move(name)), roles_(empty_roles()), owned_(roles_.size(), false),
      loaded_(roles_.size()) {
    for (ThemeRole& role : roles_) recheck(role);
}

fs::path ThemeModel::folder() const { return root_ / platform::path_from_utf8(name_); }

const ThemeRole* ThemeModel::role(std::uint32_t id) const {
    const auto found = std::find_if(roles_.begin(), roles_.end(), [id](const ThemeRole& role) { return role.id == id; });
    return found == roles_.end() ? nullptr : &*found;
}

// The cast only takes off the const that as_const added for the shared lookup. An unknown id gives
// null here as well.
ThemeRole* ThemeModel::find(std::uint32_t id) { return const_cast<ThemeRole*>(std::as_const(*this).role(id)); }

void ThemeModel::recheck(ThemeRole& role) {
    role.problems.clear();
    if (role.load_failure) {
        const CursorKind* kind = cursor_kind(role.id);
        role.problems.push_back({ProblemKind::unreadable, role.id,
                                 "「" + std::string(kind->label) + "」的文件无法使用: " + role.load_failure->text});
    }
    if (role.file) role.problems = check_cursor_layout(role.id, role.file->layout);
}

// A role whose file failed to load is not in `filled`, so check_empty_roles is told of it as empty
// besides its own unreadable problem.
std::vector<ThemeProblem> ThemeModel::problems() const {
    std::vector<ThemeProblem> all;
    std::vector<std::uint32_t> filled;
    for (const ThemeRole& role : roles_) {
        all.insert(all.end(), role.problems.begin(), role.problems.end());
        if (role.file) filled.push_back(role.id);
    }
    const auto empty = check_empty_roles(filled);
    all.insert(all.end(), empty.begin(), empty.end());
    return all;
}

// Takes an Outcome so that an edit's result can be passed straight in, its failure handed back
// unchanged. Each refusal returns before editing, leaving the file, the remembered checksum and
// modified_ as they were.
Outcome<void> ThemeModel::replace(std::uint32_t id, Outcome<std::vector<std::uint8_t>> bytes) {
    if (!bytes) return bytes.failure();
    ThemeRole* target = find(id);
    if (!target) return fail(FailureKind::unsupported, "没有这个光标角色");
    auto file = read_role_file(std::move(*bytes));
    if (!file) return file.failure();
    editing(*target);
    target->file = std::move(*file);
    edited(*target);
    return {};
}

void ThemeModel::editing(const ThemeRole& role) {
    // The index comes from the role's address, so `role` must be an element of roles_, never a
    // copy.
    LoadedFile& loaded = loaded_[static_cast<std::size_t>(&role - roles_.data())];
    // Only the first edit records a checksum. Load A, change it to B, then to C: the second change
    // finds edited_away set, and the value stays that of A, which is what the disk still holds.
    if (loaded.unchanged() && role.file) loaded.edited_away = zlib::crc32(role.file->bytes);
}

void ThemeModel::edited(ThemeRole& role) {
    // Cleared before recheck, which would otherwise list the old load failure again.
    role.load_failure.reset();
    const auto index = static_cast<std::size_t>(&role - roles_.data());
    // Set for a cleared role too: write_into then leaves out its old file under both extensions
    // and writes none in its place.
    owned_[index] = true;
    modified_ = true;
    recheck(role);
}

Outcome<void> ThemeModel::set_role(std::uint32_t id, std::vector<std::uint8_t> bytes) { return replace(id, std::move(bytes)); }

void ThemeModel::clear_role(std::uint32_t id) {
    ThemeRole* target = find(id);
    if (!target) return;
    editing(*target);
    target->file.reset();
    edited(*target);
}

Outcome<void> ThemeModel::fill_role_from(std::uint32_t id, std::uint32_t source) {
    const ThemeRole* from = role(source);
    if (!from || !from->file) return fail(FailureKind::not_found, "作为来源的角色未设置");
    // The bytes are copied into the argument before the target changes, so a role may even be its
    // own source.
    return replace(id, from->file->bytes);
}

Outcome<void> ThemeModel::edit(std::uint32_t id, Outcome<std::vector<std::uint8_t>> (*change)(std::span<const std::uint8_t>)) {
    const ThemeRole* target = role(id);
    if (!target || !target->file) return fail(FailureKind::not_found, "这个角色未设置");
    return replace(id, change(target->file->bytes));
}

Outcome<void> ThemeModel::set_hot_spot(std::uint32_t id, HotSpot hot_spot) {
    const ThemeRole* target = role(id);
    if (!target || !target->file) return fail(FailureKind::not_found, "这个角色未设置");
    return replace(id, with_hot_spot(target->file->bytes, hot_spot));
}

// The studio:: prefix is needed: inside the class the bare name would find this method instead of
// the free function.
Outcome<void> ThemeModel::align_hot_spots(std::uint32_t id) { return edit(id, studio::align_hot_spots); }

Outcome<void> ThemeModel::add_missing_sizes(std::uint32_t id) { return edit(id, studio::add_missing_sizes); }

}  // namespace quorvel::studio
