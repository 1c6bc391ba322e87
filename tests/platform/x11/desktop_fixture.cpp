/*
 * Builds a private desktop for each test and supplies helpers that make, write and compare cursor
 * images and files. SetUp first points the environment at a temporary home and the test server,
 * then opens a client with a window under the pointer, and last the X11 backend that stands in for
 * the platform. pointer_image reads what X shows in the same premultiplied form that x_pixels
 * gives an engine image, so the two compare directly. TearDown releases the override, the backend
 * and the client in that order; the environment variables stay set.
 */
#include "tests/platform/x11/desktop_fixture.h"

#include "formats/cur_writer.h"
#include "formats/ico_writer.h"
#include "platform/x11/desktop.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quorvel::testing {

namespace {

void set_variable(const char* name, const std::filesystem::path& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace

std::vector<std::uint32_t> x_pixels(const RgbaImage& image) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba p = image.pixel(x, y);
            // Adding 127 rounds to the nearest value: red 255 at alpha 128 gives (32640 + 127) /
            // 255 = 128, so marked_image's half-covered pixel becomes 0x80800000.
            const auto times_alpha = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p.a + 127) / 255); };
            pixels.push_back(std::uint32_t{p.a} << 24 | times_alpha(p.r) << 16 | times_alpha(p.g) << 8 | times_alpha(p.b));
        }
    }
    return pixels;
}

RgbaImage marked_image(int size, Rgba colour) {
    RgbaImage image(size, size, colour);
    image.set_pixel(0, 0, {255, 255, 255, 255});
    // Half covered: premultiplying shows in this pixel.
    image.set_pixel(1, 0, {255, 0, 0, 128});
    return image;
}

std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_text(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Folders are listed with empty content. The iterator does not follow directory links, so a linked
// folder appears as one entry and its contents need a snapshot of their own.
std::set<std::pair<std::string, std::string>> snapshot(const std::filesystem::path& folder) {
    std::set<std::pair<std::string, std::string>> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        entries.emplace(entry.path().string(), entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "");
    }
    return entries;
}

std::vector<std::uint8_t> multi_size_cur(const std::vector<RgbaImage>& images) {
    auto bytes = encode_ico(images).bytes;
    bytes[2] = 2;  // idType: cursor
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A 6-byte header comes before 16-byte entries, so image 1 starts at byte 22 and its hot
        // spot (2, 3) goes into bytes 26 and 28. The high bytes are zeroed below, which limits i
        // to 253.
        const std::size_t entry = 6 + 16 * i;
        bytes[entry + 4] = static_cast<std::uint8_t>(i + 1);  // hot spot x
        bytes[entry + 6] = static_cast<std::uint8_t>(i + 2);  // hot spot y
        bytes[entry + 5] = bytes[entry + 7] = 0;
    }
    return bytes;
}

void DesktopTest::SetUp() {
    ASSERT_FALSE(server_.name().empty());
    set_variable("HOME", home());
    set_variable("XDG_DATA_HOME", home() / ".local/share");
    set_variable("XDG_CONFIG_HOME", home() / ".config");
    set_variable("XDG_STATE_HOME", home() / ".local/state");
    // libXcursor searches where it was built to, as on a desktop that sets no
    // path; it expands "~" on every use, so each test's home is searched.
    ::unsetenv("XCURSOR_PATH");
    ::setenv("XCURSOR_THEME", "redglass", 1);
    ::setenv("XCURSOR_SIZE", "24", 1);
    ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::unsetenv("KDE_FULL_SESSION");
    // No compositor, session manager or bus of the developer's is reached:
    // the runtime folder is the test's own and holds none of them.
    for (const char* variable : SESSION_VARIABLES) ::unsetenv(variable);
    std::filesystem::create_directories(home() / "runtime");
    std::filesystem::permissions(home() / "runtime", std::filesystem::perms::owner_all);
    set_variable("XDG_RUNTIME_DIR", home() / "runtime");
    // Whatever opens "the" display reaches the test server, never the desktop
    // the tests were started from.
    ::setenv("DISPLAY", server_.name().c_str(), 1);

    client_ = XOpenDisplay(server_.name().c_str());
    ASSERT_NE(client_, nullptr);
    window_ = XCreateSimpleWindow(client_, DefaultRootWindow(client_), 0, 0, 100, 100, 0, 0, 0);
    XDefineCursor(client_, window_, XcursorLibraryLoadCursor(client_, "left_ptr"));
    XMapWindow(client_, window_);
    XSync(client_, False);
    // The cursor X shows is that of the window under the pointer, so the pointer is moved to the
    // middle of this 100 by 100 window.
    XWarpPointer(client_, None, window_, 0, 0, 0, 0, 50, 50);
    XSync(client_, False);

    auto connection = platform::x11::Connection::open(server_.name());
    ASSERT_NE(connection, nullptr);
    desktop_ = std::make_unique<platform::X11Desktop>(std::move(connection));
    override_ = std::make_unique<platform::ScopedOverride>(*desktop_);
}

void DesktopTest::TearDown() {
    // The override was made from *desktop_, so it goes before the backend it stands on.
    override_.reset();
    desktop_.reset();
    // A SetUp that stopped at an assertion still reaches TearDown, with client_ possibly null.
    if (client_) XCloseDisplay(client_);
}

PointerImage DesktopTest::pointer_image() {
    XSync(client_, False);
    XFixesCursorImage* shown = XFixesGetCursorImage(client_);
    if (!shown) return {};
    PointerImage image{shown->width, shown->height, shown->xhot, shown->yhot, {}, shown->name ? shown->name : ""};
    // pixels holds unsigned longs, 64 bits wide on 64-bit Linux, so each is narrowed rather than
    // copied as a block.
    for (int i = 0; i < shown->width * shown->height; ++i) image.argb.push_back(static_cast<std::uint32_t>(shown->pixels[i]));
    XFree(shown);
    return image;
}

std::filesystem::path DesktopTest::write_cur(const std::string& name, const RgbaImage& image, int hot_x, int hot_y) {
    const auto encoded = encode_cur(image, static_cast<std::uint16_t>(hot_x), static_cast<std::uint16_t>(hot_y));
    EXPECT_TRUE(encoded.ok()) << encoded.error;
    return write_file(name, encoded.bytes);
}

// Folders named in `name` must exist already; unlike write_text, this creates none.
std::filesystem::path DesktopTest::write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = home() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace quorvel::testing
