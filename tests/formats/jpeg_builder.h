#pragma once

// Writes JPEG streams with libjpeg's own encoder, in the shapes the decoder
// must handle: grey, colour and Adobe CMYK, baseline or progressive, with
// restart markers and extra segments.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace quorvel::testing {

struct JpegParts {
    int width = 64;
    int height = 48;
    int components = 3;  // 1 grey, 3 colour, 4 CMYK (stored as Adobe writes it, inverted)
    bool progressive = false;
    unsigned restart_rows = 0;  // a restart marker every this many MCU rows
    std::uint8_t jfif_major = 1;
    // Segments written right after the header: marker code and body.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> segments{};
};

// The sample of channel `c` at (x, y): gentle slopes, which survive
// compression closely, in a different direction for each channel.
inline std::uint8_t jpeg_sample(int x, int y, int c) {
    const int wave = (x * (c + 1) + y * (3 - c % 3) + c * 50) % 400;
    return static_cast<std::uint8_t>(20 + (wave < 200 ? wave : 399 - wave));
}

inline std::vector<std::uint8_t> jpeg_file(const JpegParts& parts) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // a test fixture that cannot be written ends the test program
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(parts.width);
    cinfo.image_height = static_cast<JDIMENSION>(parts.height);
    cinfo.input_components = parts.components;
    cinfo.in_color_space = parts.components == 1 ? JCS_GRAYSCALE : parts.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (parts.components == 4) jpeg_set_colorspace(&cinfo, JCS_YCCK);  // writes the Adobe segment
    if (parts.progressive) jpeg_simple_progression(&cinfo);
    cinfo.restart_in_rows = static_cast<int>(parts.restart_rows);
    cinfo.JFIF_major_version = parts.jfif_major;
    jpeg_start_compress(&cinfo, TRUE);
    for (const auto& [marker, body] : parts.segments) {
        jpeg_write_marker(&cinfo, marker, body.data(), static_cast<unsigned>(body.size()));
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(parts.width * parts.components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < parts.width; ++x) {
            for (int c = 0; c < parts.components; ++c) {
                row[static_cast<std::size_t>(x * parts.components + c)] = jpeg_sample(x, y, c);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return file;
}

// Where each start-of-scan marker begins; markers cannot occur inside the
// entropy-coded data, where a 0xFF byte is always followed by a stuffed zero.
inline std::vector<std::size_t> jpeg_scan_starts(const std::vector<std::uint8_t>& file) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 1 < file.size(); ++at) {
        if (file[at] == 0xFF && file[at + 1] == 0xDA) starts.push_back(at);
    }
    return starts;
}

}  // namespace quorvel::testing
