#include "app/application_paths.h"

#include "platform/utf8.h"
#include "platform/platform.h"

namespace quorvel {

std::filesystem::path application_directory() { return platform::os().executable_path().parent_path(); }

std::filesystem::path application_icon_path() {
    return application_directory() / "Quorvel" / "ICOFiles" / "Quorvel.ico";
}

QString qstring_of(const std::filesystem::path& path) {
    return QString::fromStdString(platform::utf8_of(path));
}

std::filesystem::path path_of(const QString& text) { return platform::path_from_utf8(text.toStdString()); }

}  // namespace quorvel
