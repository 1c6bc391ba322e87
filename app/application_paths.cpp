#include "app/application_paths.h"

#include "platform/utf8.h"
#include "platform/platform.h"

#include <QUrl>

#include <string>
#include <type_traits>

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

bool runs_installed() { return application_directory() != platform::os().executable_path().parent_path(); }

std::filesystem::path application_icon_path() {
    return application_directory() / "Quorvel" / "ICOFiles" / "Quorvel.ico";
}

namespace {

// Windows names files in UTF-16, as QString holds text; elsewhere a name is bytes.
constexpr bool wide_names = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

constexpr char16_t first_kept_byte = 0xDC80;

bool kept_byte(QStringView text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    // A low surrogate after a high one is half of a character, not a byte.
    return unit >= first_kept_byte && unit <= 0xDCFF && !(at > 0 && text[at - 1].isHighSurrogate());
}

}  // namespace

QString qstring_of(const std::filesystem::path& path) {
    if constexpr (wide_names) return QString::fromStdWString(path.wstring());
    const std::string bytes = path.string();
    QString text;
    std::size_t run = 0;  // start of the well-formed UTF-8 not yet added
    for (std::size_t at = 0; at < bytes.size();) {
        if (const std::size_t length = platform::utf8_sequence_length(bytes, at)) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.data() + run, static_cast<qsizetype>(at - run));
        text += QChar(static_cast<char16_t>(first_kept_byte + static_cast<unsigned char>(bytes[at]) - 0x80));
        run = ++at;
    }
    return text + QString::fromUtf8(bytes.data() + run, static_cast<qsizetype>(bytes.size() - run));
}

std::filesystem::path path_of(const QString& text) {
    if constexpr (wide_names) return std::filesystem::path(text.toStdWString());
    std::string bytes;
    qsizetype run = 0;  // start of the text not yet added
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!kept_byte(text, at)) continue;
        bytes += QStringView(text).mid(run, at - run).toUtf8().toStdString();
        bytes.push_back(static_cast<char>(text[at].unicode() - first_kept_byte + 0x80));
        run = at + 1;
    }
    bytes += QStringView(text).mid(run).toUtf8().toStdString();
    return std::filesystem::path(bytes);
}

std::filesystem::path path_of(const QUrl& url) {
    if constexpr (!wide_names) {
        if (url.isLocalFile() && url.host().isEmpty()) {
            return std::filesystem::path(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
        }
    }
    return path_of(url.toLocalFile());
}

QUrl url_of(const std::filesystem::path& path) {
    if constexpr (!wide_names) {
        if (path.is_absolute()) {
            return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path.string()).toPercentEncoding("/"));
        }
    }
    return QUrl::fromLocalFile(qstring_of(path));
}

}  // namespace quorvel
