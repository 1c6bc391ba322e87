#pragma once

#include <QString>

#include <filesystem>

namespace quorvel {

// The folder that holds the resources shipped with the program: the
// program's own folder, or <prefix>/share/quorvel when it is installed in
// <prefix>/bin (not on Windows, where everything ships in one folder).
std::filesystem::path application_directory();
// The application icon: Quorvel/ICOFiles/Quorvel.ico under the application directory.
std::filesystem::path application_icon_path();

QString qstring_of(const std::filesystem::path& path);
std::filesystem::path path_of(const QString& text);

}  // namespace quorvel
