#include "app/application_paths.h"

#include "platform/utf8.h"
#include "platform/platform.h"

namespace quorvel {

std::filesystem::path application_directory() {
    const std::filesystem::path program_folder = platform::os().executable_path().parent_path();
#ifdef QUORVEL_INSTALLED_DATA
    // Installed under a prefix (/usr, /usr/local, ~/.local), the programs sit
    // in bin/, where nothing else belongs, and what ships with them in
    // share/quorvel/. A build tree, or a program folder copied anywhere,
    // keeps them beside the program, as on Windows.
    const std::filesystem::path installed = (program_folder / QUORVEL_INSTALLED_DATA).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed;
#endif
    return program_folder;
}

std::filesystem::path application_icon_path() {
    return application_directory() / "Quorvel" / "ICOFiles" / "Quorvel.ico";
}

QString qstring_of(const std::filesystem::path& path) {
    return QString::fromStdString(platform::utf8_of(path));
}

std::filesystem::path path_of(const QString& text) { return platform::path_from_utf8(text.toStdString()); }

}  // namespace quorvel
