// The Xcursor theme of a theme: NAME/index.theme and NAME/cursors/ with one
// Xcursor file per kind under its first X name and links for the others,
// every cursor at the sizes the X11 backend's own theme holds.

#include "engine/packs/archive_writer.h"
#include "engine/packs/theme_export.h"

#include "formats/cursor_reader.h"
#include "formats/xcursor_images.h"
#include "formats/desktop_entry.h"
#include "formats/xcursor_names.h"
#include "formats/xcursor_writer.h"

#include <functional>
#include <future>

namespace quorvel::packs {

namespace {

std::string index_theme(const std::string& name) {
    // Adwaita, the default theme of GNOME and Debian, gives the names a
    // Windows theme has no cursor for (the grab hands, the zoom glasses).
    return "[Icon Theme]\nName=" + desktop_entry_value(name) +
           "\nComment=" + desktop_entry_value("Quorvel 导出的光标主题 " + name) + "\nInherits=Adwaita\n";
}

}  // namespace

Outcome<std::vector<std::uint8_t>> xcursor_theme_archive(const ExportTheme& theme) {
    const std::string folder = export_folder_name(theme.name);
    ArchiveWriter tar(ArchiveKind::tar_gz);
    if (auto added = tar.add_folder(folder); !added) return added.failure();
    const std::string text = index_theme(theme.name);
    if (auto added = tar.add_file(folder + "/index.theme", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        !added) {
        return added.failure();
    }
    if (auto added = tar.add_folder(folder + "/cursors"); !added) return added.failure();
    // The next cursor's images are made while this one's are compressed, on
    // two cores: the two steps take about as long as each other. One cursor
    // ahead at most, so no more than two are held.
    const auto images_of = [](const ExportCursor& cursor) -> Outcome<std::vector<XcursorImageChunk>> {
        const CursorReadResult read = read_cursor_file(cursor.bytes);
        if (!read.ok()) return fail(FailureKind::damaged, cursor.source + ": " + read.error);
        auto images = xcursor_theme_images(read.file);
        if (!images) return fail(images.failure().kind, cursor.source + ": " + images.failure().text);
        return images;
    };
    const auto& cursors = theme.cursors;
    std::future<Outcome<std::vector<XcursorImageChunk>>> ahead;
    if (!cursors.empty()) ahead = std::async(std::launch::async, images_of, std::cref(cursors[0]));
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        const auto images = ahead.get();
        if (i + 1 < cursors.size()) ahead = std::async(std::launch::async, images_of, std::cref(cursors[i + 1]));
        if (!images) return images.failure();
        const auto names = x_cursor_names(cursors[i].kind_id);
        if (names.empty()) continue;
        // Each Xcursor file goes into the archive chunk by chunk as it is
        // encoded, and is dropped before the next.
        const std::string first = folder + "/cursors/" + names.front();
        const auto write = [&](const ArchiveWriter::Pieces& out) { write_xcursor(*images, out); };
        if (auto added = tar.add_file(first, xcursor_file_length(*images), write); !added) return added.failure();
        for (const char* alias : names.subspan(1)) {
            if (auto added = tar.add_link(folder + "/cursors/" + alias, names.front()); !added) return added.failure();
        }
    }
    return tar.finish();
}

}  // namespace quorvel::packs
