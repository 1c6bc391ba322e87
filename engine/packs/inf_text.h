#pragma once

// The text layer of a setup information (.inf) file, read the way Windows
// reads one: its encoding, its sections and its lines of comma-separated
// fields. What the lines mean is inf_reader's business.

#include "platform/ascii.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::packs {

// The file's text as UTF-8. UTF-16 (either order) needs its byte order mark;
// UTF-8 is taken with or without one when the bytes are valid UTF-8;
// anything else is "ANSI" text, read as GB 18030 (GBK is its common part, the
// code page of Chinese Windows), as Windows-1252 when it is not valid there,
// and byte for byte as Latin-1 when it is neither. Every input gives text:
// a broken sequence becomes U+FFFD.
std::string decode_inf_text(std::span<const std::uint8_t> bytes);

struct InfLine {
    // The text left of the first '=' outside quotes, for lines that have one.
    std::optional<std::string> key;
    // The comma-separated values, trimmed, with their quotes taken off ("" in
    // quotes is one quote). %name% references are left for the reader.
    std::vector<std::string> fields;
};

struct InfSection {
    std::string name;  // as first written
    std::vector<InfLine> lines;
};

struct InfFile {
    // In the order they first appear; a section written twice is one
    // section, its lines in file order, as Windows merges them.
    std::vector<InfSection> sections;
    std::map<std::string, std::size_t> index;  // lowered name to place in `sections`

    // The section named `name`, in any ASCII letter case.
    const InfSection* find(std::string_view name) const;
};

// Splits the text into sections and lines: ';' starts a comment outside
// quotes, a '\' ending a line joins the next one to it, a quote left open
// closes at the end of its line, lines before the first section are ignored.
InfFile parse_inf(std::string_view text);

// The case rule of section, key and value names, and of file names as this
// program compares them.
using platform::ascii_lower;
using platform::equal_ignoring_case;

}  // namespace quorvel::packs
