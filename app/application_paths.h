#pragma once

#include <QString>

#include <filesystem>

class QUrl;

namespace quorvel {

// The folder that holds the resources shipped with the program: the
// program's own folder, or <prefix>/share/quorvel when it is installed in
// <prefix>/bin (not on Windows, where everything ships in one folder).
std::filesystem::path application_directory();
// Whether those resources are an installed package's (<prefix>/share/quorvel),
// which are not the user's to write into.
bool runs_installed();
// The application icon: Quorvel/ICOFiles/Quorvel.ico under the application directory.
std::filesystem::path application_icon_path();

// A path as the window's text and back, exactly: path_of(qstring_of(p)) is p
// for every path the system can name. On Windows both are UTF-16. On Linux a
// name is bytes that need not be UTF-8; each byte that is not is kept as the
// lone surrogate U+DC80 + (byte - 0x80), which no UTF-8 text decodes to, and
// shown as an unknown character.
QString qstring_of(const std::filesystem::path& path);
std::filesystem::path path_of(const QString& text);
// A local file's URL (a drop, a file dialog), byte for byte: its escapes hold
// the name's bytes, which QUrl::toLocalFile would decode as UTF-8 and lose.
std::filesystem::path path_of(const QUrl& url);
QUrl url_of(const std::filesystem::path& path);

}  // namespace quorvel
