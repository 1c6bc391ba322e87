#include "engine/packs/pack_collector.h"

#include "platform/legacy_text.h"
#include "platform/utf8.h"

#include <vector>

namespace quorvel::packs::detail {

namespace {

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = platform::utf8_sequence_length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

platform::Error pack_error(int code, std::string message, bool access_denied) {
    return platform::Error{code, std::move(message), access_denied};
}

platform::Error not_a_pack() {
    return pack_error(PACK_NOT_A_PACK, "无法识别：不是文件夹、压缩包（.zip、.7z、.rar、.tar.gz、.tar.xz、.tar.bz2）或 .inf 文件");
}

std::optional<std::string> text_of_name(std::string_view bytes) {
    if (is_utf8(bytes)) return std::string(bytes);
    return platform::legacy_text_to_utf8(bytes, platform::CODE_PAGE_GB18030);
}

EntryPath entry_path(std::string_view name, std::size_t max_depth) {
    std::string text(name);
    // Zips made by old Windows tools separate folders with '\'.
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    if (text.starts_with('/')) return {text, "绝对路径，不在包内"};
    if (text.find(':') != std::string::npos) return {text, "名称含盘符或冒号"};
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return {text, "名称含“..”，会指向包外"};
        parts.push_back(part);
    }
    if (parts.empty()) return {text, "名称为空"};
    if (parts.size() - 1 > max_depth) return {text, "文件夹层级过深"};
    std::string path;
    for (const auto part : parts) {
        if (!path.empty()) path += '/';
        path += part;
    }
    return {path, {}};
}

std::string size_text(std::uint64_t bytes) {
    if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " 字节";
}

std::optional<platform::Error> PackCollector::count_entry() {
    if (++entries_ <= limits_.max_entries) return std::nullopt;
    return pack_error(PACK_TOO_MANY_ENTRIES,
                      "光标包里的文件和文件夹超过 " + std::to_string(limits_.max_entries) + " 个，已停止读取");
}

std::optional<platform::Error> PackCollector::count_bytes(std::uint64_t bytes) {
    total_bytes_ += bytes;
    if (total_bytes_ <= limits_.max_total_bytes) return std::nullopt;
    return pack_error(PACK_TOO_LARGE, "光标包的内容超过 " + size_text(limits_.max_total_bytes) + "，已停止读取");
}

void PackCollector::skip(std::string path, std::string reason) {
    source_.skipped.push_back({std::move(path), std::move(reason)});
}

void PackCollector::link(std::string path, std::string target) {
    source_.links.push_back({path, std::move(target)});
    skip(std::move(path), "符号链接，未跟随");
}

void PackCollector::take(std::string path, std::vector<std::uint8_t> bytes) {
    if (!taken_.insert(path).second) {
        skip(std::move(path), "与前面的文件同名");
        return;
    }
    source_.files.push_back({std::move(path), std::move(bytes)});
}

std::string PackCollector::too_large_reason() const {
    return "文件过大（超过 " + size_text(limits_.max_entry_bytes) + "）";
}

}  // namespace quorvel::packs::detail
