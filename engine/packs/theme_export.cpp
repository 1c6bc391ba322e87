/*
 * Turns a theme's cursor files into checked cursors in memory, then into an archive written to a
 * chosen target. A folder read settles on one file per theme key and hands the picks to
 * read_theme_files, which reads, converts and checks them and orders them by kind. The first file
 * that fails ends the read, so an ExportTheme that comes back holds cursors the reader accepted,
 * at most one per kind. export_theme takes such a theme and leaves the archive's layout to the
 * format's builder.
 */
#include "engine/packs/theme_export.h"

#include "engine/packs/inf_text.h"
#include "engine/packs/pack_import.h"

#include "engine/cursor_kinds.h"
#include "engine/image_io.h"
#include "engine/png_theme_cursor.h"
#include "formats/cursor_reader.h"
#include "platform/files.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace quorvel::packs {

namespace {

Failure failure_of(const platform::Error& error, const std::string& subject) {
    const FailureKind kind = error.access_denied ? FailureKind::access_denied
                             : error.code == ENOSPC ? FailureKind::no_space
                                                    : FailureKind::refused_by_system;
    return fail(kind, subject + ": " + error_text(error), error.code);
}

// The file's bytes: a regular file (or a link to one) within the cursor
// reader's own limit. A FIFO or a device is never opened.
Outcome<std::vector<std::uint8_t>> read_theme_file(const fs::path& file) {
    const std::string name = path_text(file);
    std::error_code error;
    // status() follows links, so a link counts as what it leads to. Both type tests come before
    // the open, which could block on a FIFO.
    const auto status = fs::status(file, error);
    if (!fs::exists(status)) return fail(FailureKind::not_found, name + ": 文件不存在");
    if (!fs::is_regular_file(status)) return fail(FailureKind::unsupported, name + ": 不是普通文件");
    const auto size = fs::file_size(file, error);
    if (error) return fail(FailureKind::refused_by_system, name + ": " + error.message(), error.value());
    if (size > MAX_CURSOR_FILE_BYTES) return fail(FailureKind::too_large, name + ": 文件过大");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The read must fill the buffer and then meet the end, so a file that shrank or grew since its
    // size was asked is refused: with size 100, both 99 and 101 bytes fail here. An empty file
    // passes and is left to the cursor reader.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return fail(FailureKind::refused_by_system, name + ": 无法读取文件");
    }
    return bytes;
}

Outcome<ExportCursor> export_cursor(std::string_view theme_key, std::uint32_t kind_id, const fs::path& file) {
    auto bytes = read_theme_file(file);
    if (!bytes) return bytes.failure();
    ExportCursor cursor{kind_id, path_text(file), std::move(*bytes), false};
    if (platform::utf8_of(file.filename()).ends_with(".png")) {
        // Made a cursor as applying the theme makes it: same size limit,
        // same hot spot.
        const ImageResult decoded = decode_image_data(cursor.bytes, cursor.source);
        if (!decoded.ok()) return fail(FailureKind::damaged, cursor.source + ": " + decoded.error);
        EncodedFile encoded = encode_theme_cursor(theme_key, decoded.image.pixels);
        if (!encoded.ok()) return fail(FailureKind::damaged, cursor.source + ": " + encoded.error);
        cursor.bytes = std::move(encoded.bytes);
    }
    // A converted PNG goes through the same check as a file taken as it is. Only validity and type
    // are wanted, so no pixels are asked for.
    const CursorReadResult read = read_cursor_file(cursor.bytes, {CursorPixels::none});
    if (!read.ok()) return fail(FailureKind::damaged, cursor.source + ": " + read.error);
    if (read.file.type == CursorFileType::icon) return fail(FailureKind::unsupported, cursor.source + ": 是图标文件，不是光标文件");
    // Taken from the content, not the suffix: pack_file_name picks .ani or .cur by this flag,
    // whatever the theme's file was called.
    cursor.animated = read.file.type == CursorFileType::animated;
    return cursor;
}

// The kind's index in CURSOR_TYPES, used as a sort key; an id that is not listed gives the list's
// length and sorts last.
std::size_t kind_place(std::uint32_t id) {
    return static_cast<std::size_t>(std::find(CURSOR_TYPES.begin(), CURSOR_TYPES.end(), id) - CURSOR_TYPES.begin());
}

// The theme key a file of a theme folder gives, or nothing: a user theme's
// "<key>.<suffix>", or a developer theme's stem.
std::optional<std::string> key_of(std::string_view stem) {
    if (cursor_type_map().contains(stem)) return std::string(stem);
    const auto& developer = developer_theme_key_map();
    const auto found = developer.find(stem);
    if (found != developer.end()) return std::string(found->second);
    return std::nullopt;
}

}  // namespace

Outcome<ExportTheme> read_theme_files(std::string name, const std::vector<ThemeFile>& files) {
    // A folder's name on Linux may be in any encoding: read as an .inf's
    // text would be, it is UTF-8 in every file the archives hold.
    ExportTheme theme{decode_inf_text({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}), {}};
    for (const ThemeFile& file : files) {
        const auto kind = cursor_type_map().find(file.theme_key);
        // Files a scheme has no role for are not the theme's cursors.
        if (kind == cursor_type_map().end()) continue;
        // The first file of a kind is kept. A later one is passed over before it is read, so it
        // cannot fail the export even when it is damaged.
        const bool taken = std::any_of(theme.cursors.begin(), theme.cursors.end(),
                                       [&](const ExportCursor& c) { return c.kind_id == kind->second.id; });
        if (taken) continue;
        auto cursor = export_cursor(file.theme_key, kind->second.id, file.file);
        if (!cursor) return cursor.failure();
        theme.cursors.push_back(std::move(*cursor));
    }
    if (theme.cursors.empty()) return fail(FailureKind::not_found, "主题中没有可导出的光标文件");
    std::sort(theme.cursors.begin(), theme.cursors.end(),
              [](const ExportCursor& a, const ExportCursor& b) { return kind_place(a.kind_id) < kind_place(b.kind_id); });
    return theme;
}

Outcome<ExportTheme> read_theme_folder(const fs::path& folder) {
    std::error_code error;
    // Normalised so that "." and a trailing slash still yield a name: "." in /themes/blue becomes
    // "/themes/blue/", which has no last part, so its parent path "/themes/blue" gives "blue".
    const fs::path whole = fs::absolute(folder, error).lexically_normal();
    const fs::path named = whole.has_filename() ? whole : whole.parent_path();
    if (!fs::is_directory(fs::status(folder, error))) {
        return fail(FailureKind::not_found, path_text(folder) + ": 不是光标主题文件夹");
    }
    constexpr std::array<std::string_view, 3> suffixes{".cur", ".ani", ".png"};
    std::map<std::string, std::pair<std::size_t, fs::path>> best;  // theme key -> (suffix rank, file)
    fs::directory_iterator listing(folder, error);
    if (error) return fail(FailureKind::refused_by_system, path_text(folder) + ": " + error.message(), error.value());
    for (const fs::directory_entry& entry : listing) {
        const std::string file_name = platform::utf8_of(entry.path().filename());
        const auto suffix = std::find_if(suffixes.begin(), suffixes.end(),
                                         [&](std::string_view s) { return file_name.ends_with(s); });
        if (suffix == suffixes.end()) continue;
        const auto key = key_of(std::string_view(file_name).substr(0, file_name.size() - suffix->size()));
        if (!key) continue;
        const auto rank = static_cast<std::size_t>(suffix - suffixes.begin());
        const auto held = best.find(*key);
        // A lower rank replaces the file held: after "<key>.png" (2), a "<key>.cur" (0) takes its
        // place, and an "<key>.ani" (1) seen later does not. At equal rank the file held stays.
        if (held == best.end() || rank < held->second.first) best.insert_or_assign(*key, std::pair{rank, entry.path()});
    }
    std::vector<ThemeFile> files;
    // The map yields its keys in sorted order, so if two keys share a kind, which of them
    // read_theme_files keeps does not depend on the listing's order.
    for (const auto& [key, chosen] : best) files.push_back({key, chosen.second});
    return read_theme_files(platform::utf8_of(named.filename()), files);
}

std::optional<ExportFormat> export_format_of(const fs::path& target) {
    const std::string name = ascii_lower(platform::utf8_of(target.filename()));
    if (name.ends_with(".zip")) return ExportFormat::windows_pack;
    if (name.ends_with(".tar.gz") || name.ends_with(".tgz")) return ExportFormat::xcursor_theme;
    return std::nullopt;
}

std::string export_folder_name(std::string_view theme_name) {
    std::string name = safe_folder_name(theme_name);
    // '%' would be read as a string to substitute, ',' would split the
    // scheme's list of paths, ';' and quotes end a field of an .inf.
    for (char& c : name) {
        // The characters replaced are single ASCII bytes, which never occur inside a multi-byte
        // UTF-8 character, so Chinese names stay whole. A name "A, B" becomes "A_ B".
        if (std::string_view("%;,'\"").find(c) != std::string_view::npos) c = '_';
    }
    return name;
}

Outcome<void> export_theme(const ExportTheme& theme, ExportFormat format, const fs::path& target, DiagnosticSink& sink) {
    const bool windows = format == ExportFormat::windows_pack;
    sink.line("正在导出光标主题 " + theme.name + (windows ? " (Windows 光标包)" : " (Xcursor 主题)"));
    auto archive = windows ? windows_pack_archive(theme) : xcursor_theme_archive(theme);
    if (!archive) return archive.failure();
    // A value returned here is the error, so the closing line reaches the sink only once the file
    // is in place.
    if (auto failed = platform::write_file_atomically(target, *archive)) return failure_of(*failed, path_text(target));
    sink.line("已导出: " + path_text(target));
    return {};
}

}  // namespace quorvel::packs
