/*
 * Checks that EXIF orientations are read out of JPEG, PNG and WebP files and that images are
 * turned to match. The pixel test needs no file: it turns lettered blocks and reads the letters
 * back. The reader tests build a block, wrap it in a tiny shell of the format and compare the
 * value returned. A block that is damaged, cut short or in the wrong place must give top_left, the
 * same answer as no block at all.
 */
#include "formats/exif_orientation.h"
#include "formats/png.h"
#include "tests/formats/exif_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The smallest files of each kind the readers need: no pixels, only the
// structure that leads to the block.
Bytes jpeg_shell() { return {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9}; }
Bytes png_shell() { return encode_png(RgbaImage(1, 1, {1, 2, 3, 255})); }
Bytes webp_shell() { return webp_still(RgbaImage(1, 1, {1, 2, 3, 255}), true); }

// The block goes in as it is, so a JPEG caller has to ask exif_block for the "Exif" prefix itself.
Bytes in_jpeg(const Bytes& block) { return jpeg_with_exif(jpeg_shell(), block); }
Bytes in_png(const Bytes& block) { return png_with_chunk(png_shell(), "eXIf", block); }
// The 1, 1 must match the shell's size, because it is written into the VP8X header when one has to
// be added.
Bytes in_webp(const Bytes& block) { return webp_with_chunk(webp_shell(), 1, 1, "EXIF", block); }

using Reader = Orientation (*)(std::span<const std::uint8_t>);

}  // namespace

TEST(Orientation, PixelsLandWhereAViewerShowsThem) {
    for (int value = 1; value <= 8; ++value) {
        const auto orientation = static_cast<Orientation>(value);
        // With a side of 1 each letter is a single pixel, so one misplaced pixel changes the
        // string.
        const RgbaImage shown = upright(lettered_blocks(3, 2, 1), orientation);
        EXPECT_EQ(abc_def_rows(shown), SHOWN_ABC_DEF[static_cast<std::size_t>(value - 1)]) << "orientation " << value;
        // Orientations 5 to 8 turn the 3x2 image into 2x3, and abc_def_rows picks its grid from
        // that shape.
        EXPECT_EQ(swaps_sides(orientation), value >= 5);
    }
    EXPECT_TRUE(upright(RgbaImage(), Orientation::right_top).empty());
    // One pixel wide: a column "a" to "d" becomes a row.
    const RgbaImage column = lettered_blocks(1, 4, 1);
    // left_bottom puts the stored top row at the left, so the column reads in order; right_top
    // puts it at the right, which reverses it.
    EXPECT_EQ(block_rows(upright(column, Orientation::left_bottom), 4, 1), "abcd");
    EXPECT_EQ(block_rows(upright(column, Orientation::right_top), 4, 1), "dcba");
}

TEST(ExifOrientation, IsFoundInEachFormatInEitherByteOrder) {
    struct Format {
        const char* name;
        Reader read;
        std::function<Bytes(const Bytes&)> wrap;
        bool prefix;  // the block starts "Exif\0\0"
    };
    // JPEG appears only with the prefix, since a bare block in APP1 is expected to be ignored; PNG
    // and WebP must accept both forms.
    const Format formats[] = {
        {"JPEG", jpeg_orientation, in_jpeg, true},
        {"PNG", png_orientation, in_png, false},
        {"PNG with the JPEG prefix", png_orientation, in_png, true},
        {"WebP", webp_orientation, in_webp, false},
        {"WebP with the JPEG prefix", webp_orientation, in_webp, true},
    };
    for (const Format& format : formats) {
        for (const bool big_endian : {false, true}) {
            for (std::uint32_t value = 1; value <= 8; ++value) {
                const Bytes file = format.wrap(exif_block({.orientation = value, .big_endian = big_endian,
                                                           .jpeg_prefix = format.prefix}));
                EXPECT_EQ(format.read(file), static_cast<Orientation>(value))
                    << format.name << (big_endian ? " MM " : " II ") << value;
            }
        }
    }
}

TEST(ExifOrientation, ADamagedOrMisplacedBlockLeavesTheImageAsStored) {
    // The value 6 makes a wrongly accepted block visible: it would come back as right_top, while 1
    // would look just like the fallback.
    const Bytes six = exif_block({.orientation = 6, .jpeg_prefix = true});
    const Bytes six_bare = exif_block({.orientation = 6});
    Bytes past_end = six;
    past_end[6 + 4] = 0xF0;  // the first directory's offset, far past the block
    // The Orientation entry itself stays intact as the second one, so the reader must reject the
    // count rather than stop at the first match.
    Bytes many_entries = six_bare;
    many_entries[8] = many_entries[9] = 0xFF;  // 65535 entries claimed in a block of two
    Bytes not_tiff = six_bare;
    not_tiff[2] = 43;  // BigTIFF, which EXIF never is
    struct Case {
        const char* name;
        Reader read;
        Bytes file;
    };
    const Case cases[] = {
        {"no block", jpeg_orientation, jpeg_shell()},
        {"value 0", jpeg_orientation, in_jpeg(exif_block({.orientation = 0, .jpeg_prefix = true}))},
        {"value 9", jpeg_orientation, in_jpeg(exif_block({.orientation = 9, .jpeg_prefix = true}))},
        {"a LONG", jpeg_orientation, in_jpeg(exif_block({.orientation = 6, .type = 4, .jpeg_prefix = true}))},
        {"two values", jpeg_orientation, in_jpeg(exif_block({.orientation = 6, .count = 2, .jpeg_prefix = true}))},
        {"directory past the end", jpeg_orientation, in_jpeg(past_end)},
        {"more entries than bytes", png_orientation, in_png(many_entries)},
        {"not classic TIFF", png_orientation, in_png(not_tiff)},
        {"an APP1 segment that is not EXIF", jpeg_orientation, jpeg_with_exif(jpeg_shell(), six_bare)},
        {"EXIF in APP2", jpeg_orientation, jpeg_with_exif(jpeg_shell(), six, 0xE2)},
        {"a segment longer than the file", jpeg_orientation, Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x'}},
        {"a length below its own two bytes", jpeg_orientation, Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01}},
        {"EXIF after the first scan", jpeg_orientation, [&] {
             Bytes file = jpeg_shell();
             // Wrapping a bare start-of-image marker yields that marker plus the segment; skipping
             // two bytes leaves the segment alone, which then goes between the scan header and the
             // end marker.
             const Bytes inner = jpeg_with_exif({0xFF, 0xD8}, six);
             file.insert(file.end() - 2, inner.begin() + 2, inner.end());
             return file;
         }()},
        {"eXIf after the pixels", png_orientation, [&] {
             Bytes file = png_shell();
             Bytes chunk;
             put_png_chunk(chunk, "eXIf", six_bare);
             // The closing IEND chunk has no data and takes 12 bytes (length, type and CRC), so
             // this lands after the image data but before the end.
             file.insert(file.end() - 12, chunk.begin(), chunk.end());
             return file;
         }()},
        {"a PNG chunk longer than the file", png_orientation, [&] {
             Bytes file = png_with_chunk(png_shell(), "eXIf", six_bare);
             file[35] = 0x10;  // the eXIf chunk's length, now a megabyte more
             return file;
         }()},
        {"EXIF in a simple WebP", webp_orientation, [&] {
             Bytes file = webp_shell();
             put_webp_chunk(file, "EXIF", six_bare);
             // The RIFF size is brought up to date so that the added chunk lies inside the form
             // and is not passed over merely for being beyond its end.
             const auto form = static_cast<std::uint32_t>(file.size() - 8);
             for (int i = 0; i < 4; ++i) file[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(form >> (8 * i));
             return file;
         }()},
        {"EXIF past the RIFF form's end", webp_orientation, [&] {
             Bytes file = in_webp(six_bare);
             // Takes off the RIFF header, the EXIF chunk's header and its body, so the form ends
             // exactly where that chunk starts although its bytes are still in the file.
             const std::uint32_t shorter = static_cast<std::uint32_t>(file.size() - 8 - 8 - six_bare.size());
             for (int i = 0; i < 4; ++i) file[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(shorter >> (8 * i));
             return file;
         }()},
        {"a WebP chunk longer than the file", webp_orientation, [&] {
             Bytes file = in_webp(six_bare);
             // The four length bytes sit just before the body, lowest first, so the last of them
             // is the high byte: 38 becomes 0x7F000026.
             file[file.size() - six_bare.size() - 1] = 0x7F;  // the EXIF chunk's length, high byte
             return file;
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.file), Orientation::top_left) << c.name;
}

TEST(ExifOrientation, IsFoundPastOtherSegmentsAndFillBytesAndAnyCutIsSafe) {
    const Bytes six = exif_block({.orientation = 6, .jpeg_prefix = true});
    // An XMP segment first, then fill bytes before the EXIF segment's marker.
    Bytes file = jpeg_with_exif(jpeg_shell(), six);
    // Each insertion goes right behind the start marker, so the file is built back to front: EXIF
    // segment, then fill bytes, then XMP. Both segments are APP1, so the reader has to go on past
    // one that is not EXIF.
    file.insert(file.begin() + 2, {0xFF, 0xFF});
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    file = jpeg_with_exif(file, Bytes(xmp.begin(), xmp.end()));
    EXPECT_EQ(jpeg_orientation(file), Orientation::right_top);
    // Cut anywhere: nothing is read past the end, and the segment counts
    // only when whole (the first scan's marker and the end follow it).
    const std::size_t segment_end = file.size() - (jpeg_shell().size() - 2);
    // The file has 90 bytes and the EXIF segment ends at 84, so lengths 0 to 83 give top_left and
    // 84 to 89 give right_top. Each cut is copied into a buffer of its own, so the bytes behind it
    // are really gone.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(jpeg_orientation(cut), length >= segment_end ? Orientation::right_top : Orientation::top_left) << length;
    }
}
