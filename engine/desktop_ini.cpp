#include "engine/desktop_ini.h"

#include "platform/ascii.h"
#include "platform/legacy_text.h"
#include "platform/utf16.h"

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

using platform::Error;

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

bool is_utf16(IniEncoding encoding) { return encoding == IniEncoding::utf16le || encoding == IniEncoding::utf16be; }

std::vector<std::uint8_t> byte_order_mark(IniEncoding encoding) {
    switch (encoding) {
        case IniEncoding::utf16le: return {0xFF, 0xFE};
        case IniEncoding::utf16be: return {0xFE, 0xFF};
        case IniEncoding::utf8: return {0xEF, 0xBB, 0xBF};
        case IniEncoding::ansi: break;
    }
    return {};
}

// The file's text after its byte-order mark, as code units: bytes, or UTF-16
// units in the mark's order. Line ends, brackets, '=' and the names matched
// are ASCII, which no lead or trail byte of an ANSI code page's double-byte
// characters is confused with where it matters: a line is matched only when
// it begins with ASCII.
struct Units {
    std::span<const std::uint8_t> bytes;
    IniEncoding encoding = IniEncoding::ansi;

    std::size_t width() const { return is_utf16(encoding) ? 2 : 1; }
    std::size_t size() const { return bytes.size() / width(); }
    char32_t operator[](std::size_t i) const {
        if (!is_utf16(encoding)) return bytes[i];
        const std::uint8_t first = bytes[2 * i], second = bytes[2 * i + 1];
        return encoding == IniEncoding::utf16le ? first | (second << 8) : (first << 8) | second;
    }
    std::span<const std::uint8_t> between(std::size_t begin, std::size_t end) const {
        return bytes.subspan(begin * width(), (end - begin) * width());
    }
};

Units units_of(std::span<const std::uint8_t> file) {
    for (const IniEncoding encoding : {IniEncoding::utf16le, IniEncoding::utf16be, IniEncoding::utf8}) {
        const auto mark = byte_order_mark(encoding);
        if (file.size() >= mark.size() && std::equal(mark.begin(), mark.end(), file.begin()))
            return {file.subspan(mark.size()), encoding};
    }
    return {file, IniEncoding::ansi};
}

// A line in units: its text, then its end (CR LF, LF, or none for a last
// line without one).
struct Line {
    std::size_t begin = 0, text_end = 0, end = 0;
};

// The line from `begin`; one from the end of the text is empty.
Line line_from(const Units& text, std::size_t begin) {
    std::size_t at = begin;
    while (at < text.size() && text[at] != '\n') ++at;
    const std::size_t text_end = at < text.size() && at > begin && text[at - 1] == '\r' ? at - 1 : at;
    return {begin, text_end, at < text.size() ? at + 1 : at};
}

// Calls `visit(line, index)` for every line, in order.
template <typename Visit>
void for_each_line(const Units& text, Visit visit) {
    std::size_t index = 0;
    for (Line line = line_from(text, 0); line.begin < text.size(); line = line_from(text, line.end)) visit(line, index++);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The line's text lower-cased for matching, without the spaces and tabs
// around it; anything beyond ASCII becomes a byte no name contains.
std::string folded(const Units& text, const Line& line) {
    std::string out;
    for (std::size_t i = line.begin; i < line.text_end; ++i) {
        const char32_t unit = text[i];
        out += unit < 0x80 ? platform::ascii_lower(static_cast<char>(unit)) : '\x80';
    }
    return trimmed(out);
}

// The section a header line opens, or nothing when the line is no header.
std::optional<std::string> section_name(const std::string& line) {
    const auto close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

bool is_icon_entry(const std::string& line) {
    const auto equals = line.find('=');
    if (line.empty() || line[0] == ';' || equals == std::string::npos) return false;
    const std::string key = trimmed(line.substr(0, equals));
    return key == "iconresource" || key == "iconfile" || key == "iconindex" || key == "logo";
}

// The edited file as a run of pieces: kept spans of the old text, in units,
// and added text in UTF-8.
struct Piece {
    std::size_t begin = 0, end = 0;
    std::string added;
    bool is_added = false;
};

struct Plan {
    std::vector<Piece> pieces;
    std::size_t kept_lines = 0;
};

Plan plan_edit(const Units& text, std::string_view icon_path) {
    // Which lines are icon entries of the section, where the new ones go, and
    // how the file ends its lines. One bit a line: a file of nothing but line
    // ends holds a million of them.
    std::vector<bool> icon_entry;
    std::size_t first_header = NONE, first_entry = NONE;
    std::string eol;
    Line last;
    bool in_section = false, in_first_section = false;
    for_each_line(text, [&](const Line& line, std::size_t i) {
        if (eol.empty() && line.end > line.text_end) eol = line.end - line.text_end == 2 ? "\r\n" : "\n";
        last = line;
        const std::string folded_line = folded(text, line);
        bool entry = false;
        if (const auto name = section_name(folded_line)) {
            in_section = *name == ".shellclassinfo";
            in_first_section = in_section && first_header == NONE;
            if (in_first_section) first_header = i;
        } else if (in_section && is_icon_entry(folded_line)) {
            entry = true;
            // The new entries go where the first section had its first: that
            // section is the one the profile reader reads.
            if (in_first_section && first_entry == NONE) first_entry = i;
        }
        icon_entry.push_back(entry);
    });
    if (eol.empty()) eol = "\r\n";
    const std::string icon(icon_path);
    const std::string entries = "IconResource=" + icon + ",0" + eol + "Logo=" + icon + eol;

    Plan plan;
    const auto add = [&](std::string added) { plan.pieces.push_back({0, 0, std::move(added), true}); };
    const auto keep = [&](const Line& line) {
        ++plan.kept_lines;
        if (!plan.pieces.empty() && !plan.pieces.back().is_added && plan.pieces.back().end == line.begin) {
            plan.pieces.back().end = line.end;
        } else {
            plan.pieces.push_back({line.begin, line.end, {}, false});
        }
    };
    // A last line without an end gets one before anything follows it.
    const auto end_line = [&](const Line& line) {
        if (line.end == line.text_end) add(eol);
    };
    for_each_line(text, [&](const Line& line, std::size_t i) {
        if (icon_entry[i]) {
            if (i == first_entry) add(entries);
            return;
        }
        keep(line);
        if (i == first_header && first_entry == NONE) {
            end_line(line);
            add(entries);
        }
    });
    // At the end, not the top: keys above the first header belong to no
    // section, and a header above them would claim them.
    if (first_header == NONE) {
        if (!icon_entry.empty()) end_line(last);
        add("[.ShellClassInfo]" + eol + entries);
    }
    return plan;
}

bool put_added(std::vector<std::uint8_t>& out, std::string_view text, IniEncoding encoding, unsigned code_page) {
    if (is_utf16(encoding)) {
        platform::append_utf16(out, text, encoding == IniEncoding::utf16be);
    } else if (encoding == IniEncoding::utf8) {
        out.insert(out.end(), text.begin(), text.end());
    } else {
        const auto bytes = platform::utf8_to_legacy_text(text, code_page);
        if (!bytes) return false;
        out.insert(out.end(), bytes->begin(), bytes->end());
    }
    return true;
}

// The plan written in `encoding`: the file's own, where kept spans are copied
// as they are, or UTF-16 LE for ANSI text, whose kept spans are read in the
// code page. Nothing when a piece cannot be written so.
std::optional<std::vector<std::uint8_t>> render(const Units& text, const Plan& plan, IniEncoding encoding,
                                                unsigned code_page) {
    std::vector<std::uint8_t> out = byte_order_mark(encoding);
    for (const Piece& piece : plan.pieces) {
        if (piece.is_added) {
            if (!put_added(out, piece.added, encoding, code_page)) return std::nullopt;
        } else if (encoding == text.encoding) {
            const auto kept = text.between(piece.begin, piece.end);
            out.insert(out.end(), kept.begin(), kept.end());
        } else {
            const auto kept = text.between(piece.begin, piece.end);
            const auto read = platform::legacy_text_to_utf8(
                std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size()), code_page);
            if (!read) return std::nullopt;
            platform::append_utf16(out, *read, false);
        }
    }
    return out;
}

// Why the bytes are not desktop.ini text, or nothing when they are.
std::optional<Error> not_text(const Units& text) {
    if (text.bytes.size() % text.width() != 0) return Error{0, "它不是文本: UTF-16 的字节顺序标记之后是奇数个字节"};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 0) return Error{0, "它不是文本: 含有空字符"};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> desktop_ini_bytes(std::string_view icon_path) {
    std::vector<std::uint8_t> bytes = byte_order_mark(IniEncoding::utf16le);
    const std::string icon(icon_path);
    for (const std::string& line : {std::string("[.ShellClassInfo]"), "IconResource=" + icon + ",0", "Logo=" + icon}) {
        platform::append_utf16(bytes, line, false);
        platform::append_utf16(bytes, "\r\n", false);
    }
    return bytes;
}

platform::Result<EditedDesktopIni> desktop_ini_with_icon(std::span<const std::uint8_t> old, std::string_view icon_path,
                                                         unsigned ansi_code_page) {
    if (old.empty()) return EditedDesktopIni{desktop_ini_bytes(icon_path), IniEncoding::utf16le, false, 0};
    const Units text = units_of(old);
    if (auto refused = not_text(text)) return *refused;
    const Plan plan = plan_edit(text, icon_path);
    if (auto same = render(text, plan, text.encoding, ansi_code_page))
        return EditedDesktopIni{std::move(*same), text.encoding, false, plan.kept_lines};
    // Only ANSI text gets here: its code page cannot spell the icon path.
    if (auto converted = render(text, plan, IniEncoding::utf16le, ansi_code_page))
        return EditedDesktopIni{std::move(*converted), IniEncoding::utf16le, true, plan.kept_lines};
    return Error{0, "图标路径无法用它的编码 (" + encoding_name(text.encoding, ansi_code_page) +
                        ") 写出，而它的内容在这个代码页中不是有效文本，无法转为 UTF-16"};
}

std::string encoding_name(IniEncoding encoding, unsigned ansi_code_page) {
    switch (encoding) {
        case IniEncoding::utf16le: return "UTF-16LE";
        case IniEncoding::utf16be: return "UTF-16BE";
        case IniEncoding::utf8: return "UTF-8";
        case IniEncoding::ansi: break;
    }
    return "ANSI 代码页 " + std::to_string(ansi_code_page);
}

}  // namespace quorvel
