#include "engine/packs/inf_text.h"

#include "platform/legacy_text.h"
#include "platform/utf16.h"
#include "platform/utf8.h"

#include <algorithm>

namespace quorvel::packs {

namespace {

using platform::append_utf8;
using platform::REPLACEMENT_CHARACTER;

// The length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t utf8_sequence_length(std::span<const std::uint8_t> bytes, std::size_t i) {
    return platform::utf8_sequence_length({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, i);
}

bool valid_utf8(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string repaired_utf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            append_utf8(out, REPLACEMENT_CHARACTER);
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
            i += length;
        }
    }
    return out;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool blank(char c) { return c == ' ' || c == '\t'; }
bool line_end(char c) { return c == '\n' || c == '\r'; }

// Reads one logical line from `text` at `pos`, continuation lines included,
// and leaves `pos` after its end.
class LineReader {
public:
    LineReader(std::string_view text, std::size_t& pos) : text_(text), pos_(pos) {}

    // The section name when the line is a header, else nothing; fills `line`.
    std::optional<std::string> read(InfLine& line) {
        while (pos_ < text_.size() && blank(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '[') return read_header();
        bool in_quotes = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (line_end(c)) break;
            ++pos_;
            if (c == '"') {
                if (in_quotes && pos_ < text_.size() && text_[pos_] == '"') {
                    keep('"');
                    ++pos_;
                } else {
                    in_quotes = !in_quotes;
                    started_ = true;
                    kept_end_ = field_.size();
                }
            } else if (in_quotes) {
                keep(c);
            } else if (c == ';') {
                skip_to_line_end();
            } else if (c == ',') {
                end_field(line);
            } else if (c == '=' && !line.key && line.fields.empty()) {
                line.key = take_field();
            } else if (c == '\\' && rest_of_line_is_blank()) {
                skip_to_line_end();
                skip_one_line_break();
            } else if (blank(c)) {
                if (started_) field_ += c;
            } else {
                keep(c);
            }
        }
        skip_one_line_break();
        if (started_ || !line.fields.empty() || line.key) end_field(line);
        return std::nullopt;
    }

private:
    std::optional<std::string> read_header() {
        ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ']' && !line_end(text_[pos_])) ++pos_;
        std::string_view name = text_.substr(start, pos_ - start);
        while (!name.empty() && blank(name.front())) name.remove_prefix(1);
        while (!name.empty() && blank(name.back())) name.remove_suffix(1);
        skip_to_line_end();
        skip_one_line_break();
        return std::string(name);
    }

    void keep(char c) {
        field_ += c;
        started_ = true;
        kept_end_ = field_.size();
    }

    std::string take_field() {
        field_.resize(kept_end_);
        std::string taken = std::move(field_);
        field_.clear();
        started_ = false;
        kept_end_ = 0;
        return taken;
    }

    void end_field(InfLine& line) { line.fields.push_back(take_field()); }

    bool rest_of_line_is_blank() const {
        for (std::size_t i = pos_; i < text_.size() && !line_end(text_[i]); ++i) {
            if (text_[i] == ';') return true;
            if (!blank(text_[i])) return false;
        }
        return true;
    }

    void skip_to_line_end() {
        while (pos_ < text_.size() && !line_end(text_[pos_])) ++pos_;
    }

    void skip_one_line_break() {
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }

    std::string_view text_;
    std::size_t& pos_;
    std::string field_;
    bool started_ = false;     // the field has content, or a quote, so far
    std::size_t kept_end_ = 0;  // the end of the field without trailing blanks
};

}  // namespace

std::string decode_inf_text(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, {0xFF, 0xFE})) return platform::utf8_of_utf16(bytes.subspan(2), false);
    if (starts_with(bytes, {0xFE, 0xFF})) return platform::utf8_of_utf16(bytes.subspan(2), true);
    if (starts_with(bytes, {0xEF, 0xBB, 0xBF})) return repaired_utf8(bytes.subspan(3));
    if (valid_utf8(bytes)) return {bytes.begin(), bytes.end()};
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const unsigned code_page : {platform::CODE_PAGE_GB18030, platform::CODE_PAGE_WINDOWS_1252}) {
        if (auto text = platform::legacy_text_to_utf8(raw, code_page)) return std::move(*text);
    }
    std::string latin1;
    for (const std::uint8_t byte : bytes) append_utf8(latin1, byte);
    return latin1;
}

InfFile parse_inf(std::string_view text) {
    InfFile inf;
    std::optional<std::size_t> current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        InfLine line;
        LineReader reader(text, pos);
        if (auto header = reader.read(line)) {
            const auto [entry, added] = inf.index.try_emplace(ascii_lower(*header), inf.sections.size());
            if (added) inf.sections.push_back({std::move(*header), {}});
            current = entry->second;
        } else if (current && (line.key || !line.fields.empty())) {
            inf.sections[*current].lines.push_back(std::move(line));
        }
    }
    return inf;
}

const InfSection* InfFile::find(std::string_view name) const {
    const auto found = index.find(ascii_lower(name));
    return found == index.end() ? nullptr : &sections[found->second];
}


}  // namespace quorvel::packs
