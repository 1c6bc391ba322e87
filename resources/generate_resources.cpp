// Writes the files that ship beside the program: the developer cursor theme
// and the icons of Quorvel/ICOFiles. The build runs it with the program's
// folder as its one argument; it exits with 1 when any file failed. With
// --application-icons it draws the application icon as PNG files for the
// Linux desktop's icon theme instead.

#include "engine/diagnostics.h"
#include "formats/cur_writer.h"
#include "formats/ico_writer.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "engine/procedural_cursors.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "resources/developer_cursors.h"
#include "resources/shipped_icons.h"

#include <functional>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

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

// The application icon as PNG files in an icon theme's layout,
// <folder>/<size>x<size>/apps/<name>.png, for the Linux desktop.
bool write_theme_icons(const fs::path& folder, const std::string& name) {
    bool ok = true;
    for (const int size : resources::APPLICATION_ICON_SIZES) {
        const std::string side = std::to_string(size);
        const fs::path apps = folder / (side + "x" + side) / "apps";
        fs::create_directories(apps);
        const fs::path file = apps / (name + ".png");
        if (!resources::draw_application_icon(size).save(QString::fromStdString(platform::utf8_of(file)), "PNG")) {
            std::cerr << platform::utf8_of(file) << ": could not be written\n";
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool theme_icons = argc == 4 && std::string_view(argv[1]) == "--application-icons";
    if (argc != 2 && !theme_icons) {
        std::cerr << "usage: " << argv[0] << " <folder of the program>\n"
                  << "       " << argv[0] << " --application-icons <icon theme folder> <icon name>\n";
        return 2;
    }
    const fs::path program_folder(argv[1]);
    try {
        if (theme_icons) return write_theme_icons(fs::path(argv[2]), argv[3]) ? 0 : 1;
        const bool theme_written = write_developer_theme(program_folder / "kaifaze_zhuti");
        const bool icons_written = write_icons(program_folder / "Quorvel" / "ICOFiles");
        return theme_written && icons_written ? 0 : 1;
    } catch (const fs::filesystem_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
