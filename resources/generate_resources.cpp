// Writes the files that ship beside the program: the developer cursor theme
// and the icons of Quorvel/ICOFiles. The build runs it with the program's
// folder as its one argument; it exits with 1 when any file failed.

#include "engine/diagnostics.h"
#include "engine/formats/cur_writer.h"
#include "engine/formats/ico_writer.h"
#include "engine/image_io.h"
#include "engine/procedural_cursors.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "resources/developer_cursors.h"
#include "resources/shipped_icons.h"

#include <functional>
#include <iostream>
#include <span>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

bool write(const fs::path& file, const EncodedFile& encoded) {
    if (!encoded.ok()) {
        std::cerr << platform::utf8_of(file) << ": " << encoded.error << '\n';
        return false;
    }
    if (const auto error = platform::write_file_atomically(file, encoded.bytes)) {
        std::cerr << platform::utf8_of(file) << ": " << error->message << '\n';
        return false;
    }
    return true;
}

template <typename Draw>
EncodedFile icon_file(std::span<const int> sizes, Draw draw) {
    std::vector<RgbaImage> images;
    for (const int size : sizes) images.push_back(to_rgba(draw(size)));
    return encode_ico(images);
}

// The engine reports its steps as it writes an animated cursor; the build
// shows them only when the file could not be written.
bool write_animated(const fs::path& file, const std::function<bool(const fs::path&)>& create) {
    DiagnosticCapture capture;
    if (create(file)) return true;
    std::cerr << platform::utf8_of(file) << ":\n" << capture.text();
    return false;
}

bool write_developer_theme(const fs::path& folder) {
    fs::create_directories(folder);
    bool ok = true;
    for (const resources::DeveloperCursor& cursor : resources::draw_developer_cursors()) {
        const auto hot_x = static_cast<std::uint16_t>(cursor.hot_x);
        const auto hot_y = static_cast<std::uint16_t>(cursor.hot_y);
        const fs::path file = folder / platform::path_from_utf8(std::string(cursor.stem) + ".cur");
        ok = write(file, encode_cur(to_rgba(cursor.picture), hot_x, hot_y)) && ok;
    }
    ok = write_animated(folder / platform::path_from_utf8("等待.ani"), create_kaifaze_loading_cursor) && ok;
    ok = write_animated(folder / platform::path_from_utf8("应用启动.ani"), create_kaifaze_appstarting_cursor) && ok;
    return ok;
}

bool write_icons(const fs::path& folder) {
    fs::create_directories(folder);
    bool ok = write(folder / "Quorvel.ico", icon_file(resources::APPLICATION_ICON_SIZES, resources::draw_application_icon));
    for (const resources::FolderColour& folder_colour : resources::folder_colours()) {
        const fs::path file = folder / platform::path_from_utf8(folder_colour.file_name);
        ok = write(file, icon_file(resources::FOLDER_ICON_SIZES, [&](int size) {
                 return resources::draw_folder_icon(folder_colour.colour, size);
             })) &&
             ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder of the program>\n";
        return 2;
    }
    const fs::path program_folder(argv[1]);
    try {
        const bool theme_written = write_developer_theme(program_folder / "kaifaze_zhuti");
        const bool icons_written = write_icons(program_folder / "Quorvel" / "ICOFiles");
        return theme_written && icons_written ? 0 : 1;
    } catch (const fs::filesystem_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
