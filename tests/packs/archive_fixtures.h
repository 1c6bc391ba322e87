#pragma once

// Archives for the tests, built in memory: zip (deflate), 7z and compressed tars through
// libarchive's writer, and plain stored zips written byte by byte where a test
// needs a name's exact bytes, the UTF-8 flag, or an entry kind the writer
// refuses (a pipe, a device).

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testing {

// zip_encrypted: deflate behind the traditional PKWARE password ("quorvel").
// The tars are POSIX (pax) tars, as Linux themes are published.
enum class ArchiveFormat { zip_deflate, zip_encrypted, seven_zip, tar_gzip, tar_xz, tar_bzip2 };

struct FixtureEntry {
    std::string name;        // ASCII
    std::string data;        // a link's target for a link
    unsigned mode = 0100644; // Unix type and permission bits (regular file)
};

std::vector<std::uint8_t> write_archive(ArchiveFormat format, const std::vector<FixtureEntry>& entries);

struct StoredZipEntry {
    std::string name;         // the bytes written as the name
    std::string data;
    bool utf8_flag = false;   // general purpose flag bit 11
    unsigned unix_mode = 0;   // when set: made by Unix, with this type and mode
};

std::vector<std::uint8_t> write_stored_zip(const std::vector<StoredZipEntry>& entries);

// What an archive (any format libarchive reads, compressed or not) holds, in
// its order; empty when it cannot be read to its end.
struct ReadEntry {
    std::string name;  // UTF-8, for names the tests write (see read_archive)
    unsigned type = 0; // AE_IFREG, AE_IFDIR, AE_IFLNK, ...
    std::vector<std::uint8_t> data;
    std::string link;  // a link's target
};

std::vector<ReadEntry> read_archive(const std::vector<std::uint8_t>& archive);

}  // namespace quorvel::testing
