// Times opening the cursor theme browser over 200 theme folders against
// decoding their 200 hand cursors alone, the one step it cannot avoid, and
// prints the ratio. The browser also lists every folder, draws a thumbnail
// per theme and builds the dialog; the target is at most 3 times the decoding.
// The two are measured in turn, and each figure is the best of its runs,
// which filters out a busy machine.

#include "app/qt_messages.h"
#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "formats/cur_writer.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "platform/files.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QImageReader>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 15;
constexpr int THEMES = 200;
constexpr int HAND_SIDES[] = {32, 48, 64, 128};
// A theme folder holds one file per kind it sets.
constexpr const char* OTHER_KINDS[] = {"normal", "ibeam", "cross", "wait", "appstarting",
                                       "sizewe", "sizens", "sizenwse", "sizensw"};

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A cursor picture with some detail, different for every theme.
RgbaImage hand_picture(int side, std::mt19937& random) {
    RgbaImage image(side, side);
    const auto base = static_cast<std::uint8_t>(random());
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 5;
            if (inside) image.set_pixel(x, y, {base, static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), 255});
        }
    }
    return image;
}

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    if (platform::write_file_atomically(file, bytes)) std::abort();
}

// Hand files as themes hold them: cursors of 32 (as this program writes
// them) and 48 pixels, pictures of 64 and 128 pixels, in turn. Each theme
// also holds a cursor for every other kind.
std::vector<fs::path> write_themes(const fs::path& root) {
    std::mt19937 random(7);
    std::vector<fs::path> hands;
    for (int theme = 0; theme < THEMES; ++theme) {
        const fs::path folder = root / ("theme_" + std::to_string(theme));
        fs::create_directories(folder);
        const int side = HAND_SIDES[theme % std::size(HAND_SIDES)];
        if (side <= 48) {
            hands.push_back(folder / "hand.cur");
            write(hands.back(), encode_cur(hand_picture(side, random), 8, 0).bytes);
        } else {
            hands.push_back(folder / "hand.png");
            write(hands.back(), encode_image(hand_picture(side, random), "PNG").bytes);
        }
        const std::vector<std::uint8_t> other = encode_cur(hand_picture(32, random), 0, 0).bytes;
        for (const char* kind : OTHER_KINDS) write(folder / (std::string(kind) + ".cur"), other);
    }
    return hands;
}

// Opens the browser and closes it as soon as its event loop runs; stops the
// benchmark unless it was the browser, showing every theme.
void open_browser(QuorvelGUI& window) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* browser = QApplication::activeModalWidget();
        if (!browser) return;
        const auto* list = browser->findChild<QListWidget*>("theme_list");
        if (!list || list->count() != THEMES) std::abort();
        browser->close();
    });
    closer.start(0);
    window.show_cursor_themes();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's notes on the style sheets' shadow declarations would drown the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    quorvel::quiet_shadow_property_warnings();
    QApplication app(argc, argv);
    testing::TempFolder root;
    testing::FakePlatform os;
    os.executable = root / "bin" / "quorvel";
    os.home = root / "home";
    os.temp = root.path();
    fs::create_directories(os.executable.parent_path());
    platform::ScopedOverride use(os);

    const std::vector<fs::path> hands = write_themes(os.home / "Documents" / "Quorvel" / "CursorThemes");
    DiagnosticCapture quiet;  // the work directory's progress lines
    QuorvelGUI window;

    double decoding = 1e300;
    double browsing = 1e300;
    for (int run = 0; run < RUNS; ++run) {
        decoding = std::min(decoding, milliseconds([&] {
            for (const fs::path& hand : hands) {
                if (QImageReader(QString::fromStdString(hand.string())).read().isNull()) std::abort();
            }
        }));
        browsing = std::min(browsing, milliseconds([&] { open_browser(window); }));
    }
    std::printf("%-44s %8.1f ms | %-30s %8.1f ms | ratio %.2f (target <= %.1f)\n",
                "opening the theme browser, 200 themes", browsing, "decoding the 200 hand files", decoding,
                browsing / decoding, 3.0);
    return 0;
}
