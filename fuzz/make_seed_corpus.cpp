// Writes the seed corpora of the fuzz targets, one folder per target, each
// file small and made by the program's own writers, Qt's, the tests' GIF
// writer or the pack tests' archive fixtures:
//   make_seed_corpus <folder>      (the repository keeps them in fuzz/corpus)

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/ico_writer.h"
#include "formats/png.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "tests/formats/exif_builder.h"
#include "tests/formats/jpeg_builder.h"
#include "tests/formats/png_builder.h"
#include "tests/formats/webp_builder.h"
#include "tests/packs/archive_fixtures.h"
#include "tests/packs/encrypted_7z_fixtures.h"
#include "tests/packs/pack_fixtures.h"
#include "tests/packs/xcursor_theme_fixtures.h"
#include "tests/support/gif_writer.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;
using quorvel::RgbaImage;
using quorvel::testing::GifFrame;
using Bytes = std::vector<std::uint8_t>;

namespace {

RgbaImage pattern(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
            const quorvel::Rgba outside{0, 0, 0, static_cast<std::uint8_t>(x)};
            image.set_pixel(x, y, inside ? quorvel::Rgba{0, 128, 255, 255} : outside);
        }
    }
    return image;
}

void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes encoded(const RgbaImage& image, const char* format) {
    auto file = quorvel::encode_image(image, format);
    if (!file.ok()) throw std::runtime_error(file.error);
    return file.bytes;
}

void write_cursor_files(const fs::path& folder) {
    const std::vector<RgbaImage> sizes{pattern(16, 16), pattern(256, 256)};
    const std::vector<Bytes> frames{quorvel::encode_cur(pattern(8, 8), 1, 1).bytes,
                                    quorvel::encode_cur(pattern(8, 6), 2, 2).bytes};
    write(folder / "arrow.cur", quorvel::encode_cur(pattern(32, 32), 5, 7).bytes);
    write(folder / "two_sizes.ico", quorvel::encode_ico(sizes).bytes);
    write(folder / "two_frames.ani", quorvel::encode_ani(frames, 6));
}

// Every format the engine decodes by content, and a JPEG large enough for the
// cursor converters' reduced-scale decode.
void write_images(const fs::path& folder) {
    write(folder / "pattern.png", encoded(pattern(16, 16), "PNG"));
    write(folder / "own_writer.png", quorvel::encode_png(pattern(9, 7)));
    write(folder / "pattern.jpg", encoded(pattern(16, 16), "JPEG"));
    write(folder / "large.jpg", encoded(pattern(256, 256), "JPEG"));
    write(folder / "pattern.bmp", encoded(pattern(12, 10), "BMP"));
    write(folder / "pattern.ico", quorvel::encode_ico(std::vector{pattern(16, 16)}).bytes);
    write(folder / "pattern.cur", quorvel::encode_cur(pattern(32, 32), 3, 4).bytes);
    quorvel::testing::write_gif(folder / "pattern.gif", 8, 8, {{0, 0, 0}, {255, 0, 0}},
                                {GifFrame{0, 0, 8, 8, Bytes(64, 1)}});
    write(folder / "lossless.webp", quorvel::testing::webp_still(pattern(16, 16), true));
    write(folder / "lossy.webp", quorvel::testing::webp_still(pattern(300, 260), false));
    write(folder / "animated.webp",
          quorvel::testing::webp_animation(8, 8, {{pattern(8, 8), 0, 0}, {pattern(4, 4), 2, 2}}));
    // The seven passes of a 3x3 image hold rows of 1, 1, 2, 1, 1 and 3 pixels
    // of six bytes, each after its filter byte (0: none).
    Bytes passes(60, 7);
    for (const std::size_t row_start : {0, 7, 14, 27, 34, 41}) passes[row_start] = 0;
    write(folder / "interlaced_16_bit.png", quorvel::testing::png_file({3, 3, 16, 2, 1, passes}));
}

// Frames placed inside the canvas with each disposal, transparency and
// interlacing, for the compositor.
void write_gifs(const fs::path& folder) {
    const std::vector<quorvel::testing::GifColour> palette{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    Bytes checks(16);
    for (std::size_t i = 0; i < checks.size(); ++i) checks[i] = static_cast<std::uint8_t>(i % 3);
    quorvel::testing::write_gif(folder / "one_frame.gif", 4, 4, palette, {GifFrame{0, 0, 4, 4, checks}});
    quorvel::testing::write_gif(folder / "disposals.gif", 6, 5, palette,
                                {GifFrame{0, 0, 6, 5, Bytes(30, 1), 1},
                                 GifFrame{1, 1, 4, 4, checks, 2, 0},
                                 GifFrame{2, 0, 4, 4, checks, 3, 1, true},
                                 GifFrame{0, 2, 2, 2, Bytes(4, 3), 0}});
}

// The shapes of stream the JPEG decoder handles, small, one of them large
// enough for the reduced-scale decode.
void write_jpegs(const fs::path& folder) {
    using quorvel::testing::jpeg_file;
    write(folder / "baseline.jpg", jpeg_file({.width = 16, .height = 12}));
    write(folder / "grey.jpg", jpeg_file({.width = 16, .height = 12, .components = 1}));
    write(folder / "cmyk.jpg", jpeg_file({.width = 16, .height = 12, .components = 4}));
    write(folder / "progressive.jpg", jpeg_file({.width = 24, .height = 16, .progressive = true}));
    write(folder / "restarts.jpg", jpeg_file({.width = 16, .height = 32, .restart_rows = 1}));
    write(folder / "large_progressive.jpg", jpeg_file({.width = 256, .height = 256, .progressive = true}));
}

// Photographs that record a turn, in each format and byte order, for the
// EXIF readers and for the decoding that turns them.
void write_photographs(const fs::path& folder) {
    using namespace quorvel::testing;
    write(folder / "right_top.jpg",
          jpeg_with_exif(jpeg_file({.width = 16, .height = 8}), exif_block({.orientation = 6, .jpeg_prefix = true})));
    write(folder / "left_bottom_big_endian.png",
          png_with_chunk(quorvel::encode_png(pattern(9, 5)), "eXIf", exif_block({.orientation = 8, .big_endian = true})));
    write(folder / "top_right_prefixed.webp",
          webp_with_chunk(webp_still(pattern(10, 6), true), 10, 6, "EXIF",
                          exif_block({.orientation = 2, .big_endian = true, .jpeg_prefix = true})));
}

void write_icons_to_resize(const fs::path& folder) {
    write(folder / "small.ico", quorvel::encode_ico(std::vector{pattern(16, 16)}).bytes);
    write(folder / "two_sizes.ico", quorvel::encode_ico(std::vector{pattern(24, 24), pattern(256, 256)}).bytes);
    write(folder / "arrow.cur", quorvel::encode_cur(pattern(32, 32), 5, 7).bytes);
}

// desktop.ini files as folders carry them: UTF-16 with the shell's entries,
// ANSI with LF and no [.ShellClassInfo], UTF-8 with a mark and duplicates.
void write_desktop_inis(const fs::path& folder) {
    using quorvel::testing::bytes_of;
    write(folder / "pictures_utf16.ini",
          quorvel::testing::utf16_of("[.ShellClassInfo]\r\nLocalizedResourceName=@%SystemRoot%\\system32\\shell32.dll,-21779\r\n"
                                     "InfoTip=图片\r\nIconResource=%SystemRoot%\\system32\\imageres.dll,-113\r\n"
                                     "[ViewState]\r\nMode=\r\nVid=\r\nFolderType=Pictures\r\n",
                                     false));
    write(folder / "ansi_no_section.ini", bytes_of("; caf\xE9\nOwner=me\n[ViewState]\nMode=4"));
    write(folder / "utf8_duplicates.ini",
          bytes_of("\xEF\xBB\xBF[.shellclassinfo]\nIconFile=a.ico\nIconIndex=2\n[.ShellClassInfo]\nLogo=b.png\n"));
}

// The .inf layouts packs are written in, in their encodings.
constexpr std::string_view PACK_INF = "[Version]\r\nsignature=\"$CHICAGO$\"\r\n"
    "[DefaultInstall]\r\nAddReg = Scheme.Reg, Wreg\r\n"
    "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,"
    "\"%10%\\%CUR_DIR%\\%pointer%,%10%\\%CUR_DIR%\\%help%,,a.ani\"\r\n"
    "[Wreg]\r\nHKCU,\"Control Panel\\Cursors\",,0x00020000,\"%SCHEME_NAME%\"\r\n"
    "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\" ; comment\r\n"
    "HKCU,\"Control Panel\\Cursors\",Hand,0,\\\r\n  \"link.cur\"\r\n"
    "[Strings]\r\nCUR_DIR = \"Cursors\\Blue\"\r\nSCHEME_NAME = \"Blue \"\"Glass\"\"\"\r\n"
    "pointer = \"normal.cur\"\r\nhelp = \"help.cur\"\r\n[Strings.0804]\r\nhelp = 100%%\r\n";

void write_infs(const fs::path& folder) {
    using quorvel::testing::bytes_of;
    write(folder / "install.inf", bytes_of(PACK_INF));
    write(folder / "utf16.inf", quorvel::testing::utf16_of(PACK_INF, false));
    write(folder / "utf8_bom.inf", bytes_of("\xEF\xBB\xBF" + std::string(PACK_INF)));
    // GBK: 蓝色方案 and 箭头.cur.
    write(folder / "gbk.inf", bytes_of("[R]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"\xC0\xB6\xC9\xAB\xB7\xBD\xB0\xB8\",,"
                                       "\"%10%\\Cursors\\\xBC\xFD\xCD\xB7.cur\"\r\n"));
}

// Packs as archives come: deflate zip, solid 7z, a stored zip with the names
// packs really hold, an encrypted zip and 7z.
void write_pack_archives(const fs::path& folder) {
    using quorvel::testing::ArchiveFormat;
    const auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    const std::vector<quorvel::testing::FixtureEntry> pack = {
        {"Blue/", "", 040755},
        {"Blue/install.inf", std::string(PACK_INF)},
        {"Blue/normal.cur", text(quorvel::testing::cur_bytes())},
        {"Blue/Link.cur", text(quorvel::testing::cur_bytes(7))},
        {"Blue/a.ani", text(quorvel::testing::ani_bytes())},
        {"Blue/link", "normal.cur", 0120777},
    };
    write(folder / "pack.zip", quorvel::testing::write_archive(ArchiveFormat::zip_deflate, pack));
    write(folder / "pack.7z", quorvel::testing::write_archive(ArchiveFormat::seven_zip, pack));
    write(folder / "theme.tar.gz", quorvel::testing::write_archive(ArchiveFormat::tar_gzip, quorvel::testing::neon_theme()));
    write(folder / "theme.zip", quorvel::testing::write_archive(ArchiveFormat::zip_deflate, quorvel::testing::neon_theme()));
    write(folder / "encrypted.zip", quorvel::testing::write_archive(ArchiveFormat::zip_encrypted, {pack[1], pack[2]}));
    write(folder / "encrypted.7z", quorvel::testing::SEVEN_ZIP_ENCRYPTED_DATA);
    write(folder / "names.zip", quorvel::testing::write_stored_zip({
                                    {"../up.cur", "1"},
                                    {"sub\\b.cur", "2"},
                                    {"\xb9\xe2\xb1\xea.cur", "3"},
                                    {"指针.cur", "4", true},
                                    {"device", "", false, 020644},
                                }));
}

// Xcursor files as themes hold them: still, animated at several sizes with
// a comment, and with a size no Windows cursor holds.
void write_xcursor_files(const fs::path& folder) {
    using quorvel::testing::xcursor_file;
    using Image = quorvel::testing::XcursorFixtureImage;
    write(folder / "still", xcursor_file({Image{24, 24, 24, 3, 4, 0, {0xff102030, 0x80404040, 0}}, Image{32, 32, 32, 4, 5}}));
    std::vector<Image> frames;
    for (std::uint32_t size : {16u, 24u}) {
        for (std::uint32_t frame = 0; frame < 3; ++frame) frames.push_back({size, size, size, 1, 1, 40 * frame, {0xff000000 | frame}});
    }
    frames.push_back({24, 24, 24, 24, 24, 0});
    write(folder / "animated", xcursor_file(frames, {20, std::nullopt, true}));
    write(folder / "large", xcursor_file({Image{300, 300, 2, 1, 1}, Image{8, 8, 8}}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seed_corpus <folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    // Qt finds its JPEG writer through the application.
    QCoreApplication application(argc, argv);
    try {
        for (const char* target : {"cursor_reader", "image_decode", "jpeg_decode", "gif_reader", "exif_orientation",
                                   "ico_resize", "desktop_ini", "inf_reader", "pack_archive", "xcursor_reader"}) {
            fs::create_directories(folder / target);
        }
        write_cursor_files(folder / "cursor_reader");
        write_images(folder / "image_decode");
        write_jpegs(folder / "jpeg_decode");
        write_gifs(folder / "gif_reader");
        write_photographs(folder / "exif_orientation");
        write_photographs(folder / "image_decode");
        write_icons_to_resize(folder / "ico_resize");
        write_desktop_inis(folder / "desktop_ini");
        write_infs(folder / "inf_reader");
        write_pack_archives(folder / "pack_archive");
        write_xcursor_files(folder / "xcursor_reader");
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
