// Every path through the console program's menu, run as a user runs it (the
// program itself, answers on standard input, the simulated desktop in a home
// of its own), against a transcript kept beside this file: what it printed on
// each stream, its status, and every file it left. A change to any line, box
// or byte the program gives shows as a difference here.
//
// After a deliberate change of output, write the transcript again with
// QUORVEL_WRITE_TRANSCRIPT=1 and read the difference before committing it.

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/ico_writer.h"
#include "formats/png.h"
#include "platform/utf8.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/gif_builder.h"
#include "tests/formats/jpeg_builder.h"
#include "tests/formats/png_builder.h"
#include "tests/formats/webp_builder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using quorvel::RgbaImage;
using quorvel::platform::utf8_of;

namespace {

// The whole file, byte for byte; a file that cannot be opened gives empty text, which the test at
// the end relies on.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the low `bytes` bytes of the value, lowest first: 40 in four bytes becomes 28 00 00 00
// in hex. At most four, as a shift by 32 or more is undefined for this type.
void put_le(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A BMP with a 40-byte header: `palette` BGRX quads, then `pixels` as stored.
Bytes bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, const Bytes& palette, const Bytes& pixels) {
    Bytes file{'B', 'M'};
    // Where the pixels start: a 14-byte file header, the 40-byte header and the palette. One
    // palette colour gives 58.
    const auto pixels_at = static_cast<std::uint32_t>(14 + 40 + palette.size());
    put_le(file, static_cast<std::uint32_t>(pixels_at + pixels.size()), 4);
    put_le(file, 0, 4);
    put_le(file, pixels_at, 4);
    put_le(file, 40, 4);
    put_le(file, static_cast<std::uint32_t>(width), 4);
    put_le(file, static_cast<std::uint32_t>(height), 4);
    put_le(file, 1, 2);
    put_le(file, bits, 2);
    // The rest of the header: no compression, an image size that may be 0 when uncompressed, two
    // resolutions, the number of palette colours and how many of them matter.
    for (std::uint32_t field : {0u, 0u, 2835u, 2835u, static_cast<std::uint32_t>(palette.size() / 4), 0u}) {
        put_le(file, field, 4);
    }
    file.insert(file.end(), palette.begin(), palette.end());
    // Stored as given, so the caller has to pad each row to a multiple of four bytes and put the
    // bottom row first.
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// A cursor whose one image is a 2x2 8-bit bitmap of two palette colours,
// whose second pixel takes an index past them.
Bytes cursor_with_index_past_palette() {
    Bytes dib;
    put_le(dib, 40, 4);
    put_le(dib, 2, 4);
    put_le(dib, 4, 4);  // the XOR and AND bitmaps together
    put_le(dib, 1, 2);
    put_le(dib, 8, 2);
    // The 2 is the number of palette colours, which leaves 0 and 1 as the only indices with a
    // colour.
    for (std::uint32_t field : {0u, 0u, 0u, 0u, 2u, 0u}) put_le(dib, field, 4);
    dib.insert(dib.end(), {0, 0, 255, 0, 0, 255, 0, 0});  // red, green
    // Each row is two indices and two bytes of padding. The 7 is the index without a colour.
    dib.insert(dib.end(), {0, 7, 0, 0, 1, 0, 0, 0});       // two rows of two indices
    dib.insert(dib.end(), {0, 0, 0, 0, 0, 0, 0, 0});       // the AND mask: opaque
    Bytes file;
    // The file header: a reserved zero, type 2 for a cursor, and one image.
    put_le(file, 0, 2);
    put_le(file, 2, 2);
    put_le(file, 1, 2);
    file.insert(file.end(), {2, 2, 0, 0});
    // In a cursor's entry these two fields are the hot spot, here 1,1.
    put_le(file, 1, 2);
    put_le(file, 1, 2);
    // 40 bytes of header and 8 each of palette, pixels and mask: 64.
    put_le(file, static_cast<std::uint32_t>(dib.size()), 4);
    // The image follows the 6-byte header and its single 16-byte entry.
    put_le(file, 22, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// Turns an encoder's error into an exception, so a fixture that could not be made stops the test
// instead of becoming an empty input.
Bytes encoded(const quorvel::EncodedFile& file) {
    if (!file.ok()) throw std::runtime_error(file.error);
    return file.bytes;
}

// The inputs the runs name, small and made here.
void write_fixtures(const fs::path& in) {
    const RgbaImage picture = quorvel::testing::gradient_image(40, 20);
    const Bytes png = quorvel::encode_png(picture);
    write_bytes(in / "picture.png", png);
    // The first half only: the signature is whole, but the data breaks off.
    write_bytes(in / "cut.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
    // The header claims 100000 x 100000 pixels, 40 billion bytes at four a pixel, with five bytes
    // of raw data behind it. This shows what the program does with a size it is merely told.
    write_bytes(in / "huge.png", quorvel::testing::png_file({.width = 100000, .height = 100000, .depth = 8,
                                                             .colour = 6, .raw = Bytes(5, 0)}));
    // Two pixels of three bytes make 6, padded to 8, so two rows take 16 bytes.
    write_bytes(in / "picture.bmp", bmp(2, 2, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}));
    // One palette colour, with a second pixel that uses index 5.
    write_bytes(in / "past_palette.bmp", bmp(2, 1, 8, {0, 0, 255, 0}, {0, 5, 0, 0}));
    // Claims 210000 bytes a row and 14.7 billion in all, more than 32 bits can count, with 16
    // present.
    write_bytes(in / "huge.bmp", bmp(70000, 70000, 24, {}, Bytes(16, 0)));
    write_bytes(in / "picture.gif", quorvel::testing::gif_file(3, 2, {0, 1, 2, 3, 0, 1}));
    const Bytes jpeg = quorvel::testing::jpeg_file({});
    write_bytes(in / "picture.jpg", jpeg);
    write_bytes(in / "cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)));
    write_bytes(in / "picture.webp", quorvel::testing::webp_still(picture, true));
    const Bytes cursor = encoded(quorvel::encode_cur(RgbaImage(32, 32, {0, 0, 255, 255}), 3, 4));
    write_bytes(in / "arrow.cur", cursor);
    // Keeps the 22 bytes of header and entry and stops 78 bytes into what follows.
    write_bytes(in / "cut.cur", Bytes(cursor.begin(), cursor.begin() + 100));
    write_bytes(in / "past_palette.cur", cursor_with_index_past_palette());
    write_bytes(in / "icon.ico", encoded(quorvel::encode_ico(std::vector<RgbaImage>{RgbaImage(16, 16, {9, 9, 9, 255})})));
    const std::vector<Bytes> frames{cursor, encoded(quorvel::encode_cur(RgbaImage(32, 32, {255, 0, 0, 255}), 3, 4))};
    write_bytes(in / "busy.ani", quorvel::encode_ani(frames, 6u));
    write_bytes(in / "text.txt", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    write_bytes(in / "empty.png", {});
    // A folder under a picture's name. It serves as an input and, in the last run, as the output
    // path.
    fs::create_directory(in / "folder.png");
    // A named pipe that nothing writes to: an ordinary blocking open for reading would wait on it
    // without end.
    mkfifo((in / "pipe.png").c_str(), 0600);
}

struct MenuRun {
    // Heads the run's part of the transcript. For the runs made by `convert` it is also the name
    // of the cursor file.
    const char* name;
    std::vector<std::string> answers;  // "IN/" names the fixtures, "OUT/" the folder of results
};

// The order here is the order of the transcript, so moving, adding or renaming a run changes the
// kept text as well.
std::vector<MenuRun> runs() {
    // Builds a conversion from its name and input: "png" with "picture.png" answers 3,
    // IN/picture.png, OUT/png.cur and two empty hot spot entries. With those defaults the input
    // ends at the sizes question.
    const auto convert = [](const char* name, std::string image, std::vector<std::string> rest = {"", ""}) {
        std::vector<std::string> answers{"3", "IN/" + image, "OUT/" + std::string(name) + ".cur"};
        answers.insert(answers.end(), rest.begin(), rest.end());
        return MenuRun{name, answers};
    };
    return {
        {"restore", {"2"}},
        {"unknown choice", {"4"}},
        {"empty choice", {""}},
        {"choice with a blank", {"1 "}},
        {"no input at all", {}},
        {"input ends at the cursor path", {"1"}},
        {"input ends at the hot spot", {"3", "IN/picture.png", "OUT/never.cur", "1"}},
        {"set cursor", {"1", "IN/arrow.cur"}},
        {"set animated cursor", {"1", "IN/busy.ani"}},
        {"set icon as cursor", {"1", "IN/icon.ico"}},
        {"set missing cursor", {"1", "IN/missing.cur"}},
        {"set cut cursor", {"1", "IN/cut.cur"}},
        {"set cursor with index past palette", {"1", "IN/past_palette.cur"}},
        {"set text as cursor", {"1", "IN/text.txt"}},
        {"set folder as cursor", {"1", "IN/folder.png"}},
        {"set picture as cursor", {"1", "IN/picture.png"}},
        convert("png", "picture.png"),
        convert("png hot spot", "picture.png", {" +31 ", "\t007"}),
        convert("png every size", "picture.png", {"5", "7", "y"}),
        convert("png other answer", "picture.png", {"5", "7", "yes"}),
        convert("png hot spot negative", "picture.png", {"-1", "0"}),
        convert("png hot spot beyond", "picture.png", {"0", "99999999999999999999999"}),
        convert("png hot spot not a number", "picture.png", {"abc", "0"}),
        convert("cut png", "cut.png"),
        convert("huge png", "huge.png"),
        convert("bmp", "picture.bmp"),
        convert("bmp with index past palette", "past_palette.bmp"),
        convert("huge bmp", "huge.bmp"),
        convert("gif", "picture.gif"),
        convert("jpeg", "picture.jpg"),
        convert("cut jpeg", "cut.jpg"),
        convert("webp", "picture.webp"),
        convert("cursor", "arrow.cur"),
        convert("cursor with index past palette", "past_palette.cur"),
        convert("icon", "icon.ico"),
        convert("animated cursor", "busy.ani"),
        convert("text", "text.txt"),
        convert("empty file", "empty.png"),
        convert("missing file", "missing.png"),
        convert("folder", "folder.png"),
        convert("pipe", "pipe.png"),
        {"output in a missing folder", {"3", "IN/picture.png", "OUT/missing/out.cur", "", ""}},
        {"output onto a folder", {"3", "IN/picture.png", "IN/folder.png", "", ""}},
    };
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// What is in `folder`, every file with its size and fingerprint, sorted by
// name; but for what lies in `shown_whole`, whose text names the run's folder.
std::string files_in(const fs::path& folder, const fs::path& shown_whole = {}) {
    // A map, because a directory is walked in no fixed order and the transcript has to come out
    // the same each time.
    std::map<std::string, std::string> found;
    if (!fs::exists(folder)) return {};
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Leaves out only what lies directly in that folder; the folder itself is still listed.
        if (!shown_whole.empty() && entry.path().parent_path() == shown_whole) continue;
        const std::string name = utf8_of(fs::relative(entry.path(), folder));
        if (entry.is_directory()) {
            // A trailing slash and no size tell a folder from a file.
            found[name] = name + "/\n";
            continue;
        }
        const std::string bytes = read_text(entry.path());
        const Bytes data(bytes.begin(), bytes.end());
        // New for each entry, so the switch to hex for the fingerprint does not reach the next
        // file's size, which is printed in decimal.
        std::ostringstream line;
        line << name << " " << data.size() << " " << std::hex << quorvel::testing::fingerprint(data) << "\n";
        found[name] = line.str();
    }
    std::string text;
    for (const auto& [name, line] : found) text += line;
    return text;
}

// The simulated desktop's state files are text: shown whole.
std::string state_in(const fs::path& folder) {
    std::string text;
    // A run that never touched the desktop may leave no such folder; its section is then empty.
    if (!fs::exists(folder)) return text;
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        found[utf8_of(entry.path().filename())] = read_text(entry.path());
    }
    for (const auto& [name, content] : found) text += "[" + name + "]\n" + content;
    return text;
}

std::string transcript_of(const MenuRun& run, const quorvel::testing::TempFolder& root) {
    const fs::path in = root / "in", out = root / "out", home = root / "home";
    // Results and home are emptied before each run, so a run shows only what it did itself. The
    // inputs are shared by all the runs.
    fs::remove_all(out);
    fs::remove_all(home);
    fs::create_directories(out);
    fs::create_directories(home);
    std::string input;
    for (const std::string& answer : run.answers) {
        // Puts real paths in place of the short names and ends each answer with a line feed. A run
        // without answers gives an empty file, which the program sees as input that ends at once.
        input += replaced(replaced(answer, "IN/", utf8_of(in) + "/"), "OUT/", utf8_of(out) + "/") + "\n";
    }
    std::ofstream(root / "answers", std::ios::binary) << input;
    const std::string home_text = utf8_of(home);
    // Takes away the real display and points home, state, data, configuration and temporary files
    // into the run's own folder, so that the result does not depend on the machine's desktop and
    // what is written there can be listed.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QUORVEL_DESKTOP=simulated HOME='" + home_text +
                                "' XDG_STATE_HOME='" + home_text + "/state' XDG_DATA_HOME='" + home_text +
                                "/data' XDG_CONFIG_HOME='" + home_text + "/config' TMPDIR='" + home_text + "' '" +
                                CONSOLE_PROGRAM + "' < '" + utf8_of(root / "answers") + "' > '" +
                                utf8_of(root / "stdout") + "' 2> '" + utf8_of(root / "stderr") + "'";
    const int status = std::system(command.c_str());
    std::string text = "== " + std::string(run.name) + "\n";
    // The exit code when the shell ended normally, otherwise -1.
    text += "-- status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n";
    // Output can stop at a prompt with no line feed, so one is added to start the next heading on
    // its own line.
    text += "-- standard output\n" + read_text(root / "stdout") + "\n";
    text += "-- standard error\n" + read_text(root / "stderr");
    text += "-- files written\n" + files_in(out);
    const fs::path desktop = home / "state" / "quorvel-desktop";
    text += "-- desktop\n" + state_in(desktop);
    // The desktop folder is passed as the one shown whole, since its files were printed just
    // above.
    text += "-- home\n" + files_in(home, desktop);
    // The temporary folder's path differs from one test run to the next; a fixed mark in its place
    // keeps the text comparable.
    return replaced(text, utf8_of(root.path()), "<dir>");
}

}  // namespace

TEST(ConsoleTranscript, EveryMenuPathPrintsAndWritesWhatItDidBefore) {
    quorvel::testing::TempFolder root;
    fs::create_directory(root / "in");
    // Made once, before the first run, because each run clears only its results and its home.
    write_fixtures(root / "in");
    std::string transcript;
    for (const MenuRun& run : runs()) transcript += transcript_of(run, root);

    const fs::path kept = CONSOLE_TRANSCRIPT;
    // Being set is enough, whatever the value. The file just written is then read back below, so
    // the comparison is of the new transcript with itself.
    if (std::getenv("QUORVEL_WRITE_TRANSCRIPT")) std::ofstream(kept, std::ios::binary) << transcript;
    const std::string expected = read_text(kept);
    // A missing file reads as empty, and without this check the loop below would have nothing to
    // compare.
    ASSERT_FALSE(expected.empty()) << "no transcript at " << kept;
    // Compared run by run, so a difference names its run.
    std::istringstream want(expected), got(transcript);
    std::string want_line, got_line, run;
    for (int line = 1; std::getline(want, want_line); ++line) {
        // Remembers the latest heading, so that the messages can name the run in which the texts
        // part.
        if (want_line.starts_with("== ")) run = want_line;
        // Stops at the first difference, since one added line would make all the following lines
        // differ too.
        ASSERT_TRUE(std::getline(got, got_line)) << run << ": the transcript ends at line " << line;
        ASSERT_EQ(got_line, want_line) << run << ", line " << line;
    }
    // The loop ends with the kept text, so lines left over in the new one have to be looked for
    // separately.
    EXPECT_FALSE(std::getline(got, got_line)) << "more runs than the transcript holds: " << got_line;
}
