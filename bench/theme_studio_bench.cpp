// Times opening the theme studio on one large theme against the theme
// browser listing that same theme, and measures the memory the open studio
// takes above the window's idle figure. The theme sets all seventeen roles,
// each at six sizes, two of them 24-frame animations of six sizes a frame.
// Targets: at most 1.5 times the browser, under 500 ms, under 200 MB above
// idle. Each time is the best of its runs, the two measured in turn.

#include "app/main_window.h"
#include "app/qt_messages.h"
#include "bench/peak_memory.h"
#include "bench/timing.h"
#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "engine/studio/theme_model.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "platform/files.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 9;
constexpr int ANIMATION_FRAMES = 24;

// Every size of a cursor with some detail, different for each seed.
std::vector<std::uint8_t> six_size_cursor(std::mt19937& random) {
    std::vector<RgbaImage> images;
    const auto base = static_cast<std::uint8_t>(random());
    for (const int side : MULTI_CURSOR_SIZES) {
        RgbaImage image(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (x + y < side) image.set_pixel(x, y, {base, static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5), 255});
            }
        }
        images.push_back(std::move(image));
    }
    return encode_multi_size_cur(images, 1, 1, MULTI_CURSOR_SIZES.front()).bytes;
}

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    if (platform::write_file_atomically(file, bytes)) std::abort();
}

void write_theme(const fs::path& folder) {
    std::mt19937 random(11);
    fs::create_directories(folder);
    for (const CursorKind& kind : CURSOR_KINDS) {
        const std::string key(kind.theme_key);
        if (kind.id != OCR_WAIT && kind.id != OCR_APPSTARTING) {
            write(folder / (key + ".cur"), six_size_cursor(random));
            continue;
        }
        std::vector<std::vector<std::uint8_t>> frames;
        for (int frame = 0; frame < ANIMATION_FRAMES; ++frame) frames.push_back(six_size_cursor(random));
        write(folder / (key + ".ani"), encode_ani(frames, 4));
    }
}

// Runs `open`, which shows a modal dialog, and closes that dialog as soon as
// its event loop runs, after `check` has looked at it.
void open_and_close(const std::function<void()>& open, const std::function<void(QWidget&)>& check) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        check(*dialog);
        dialog->done(QDialog::Rejected);
    });
    closer.start(0);
    open();
}

}  // namespace

int main(int argc, char** argv) {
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

    const fs::path folder = os.home / "Documents" / "Quorvel" / "CursorThemes" / "large";
    write_theme(folder);
    DiagnosticCapture quiet;
    QuorvelGUI window;
    const double idle_mb = bench::resident_mb();

    const auto browse = [&] {
        open_and_close([&] { window.show_cursor_themes(); }, [](QWidget& browser) {
            if (browser.findChild<QListWidget*>("theme_list")->count() != 1) std::abort();
        });
    };
    double open_peak_mb = 0;
    const auto edit = [&] {
        open_and_close([&] { window.open_theme_studio(&window, "large", folder); }, [&](QWidget& studio) {
            if (studio.objectName() != "theme_studio") std::abort();
            open_peak_mb = std::max(open_peak_mb, bench::resident_mb());
        });
    };
    // What of the opening is the engine reading the theme, for the report.
    const auto load = [&] {
        RecordingSink sink;
        if (!studio::ThemeModel::load(folder, sink)) std::abort();
    };
    bench::Timing listing, opening, loading;
    for (int run = 0; run < RUNS; ++run) {
        bench::time_best(listing, browse);
        bench::time_best(opening, edit);
        bench::time_best(loading, load);
    }
    std::printf("%-52s %8.1f ms | %-34s %8.1f ms | ratio %.2f (target <= 1.5, and < 500 ms)\n",
                "opening the studio, 17 roles x 6 sizes, 2 x 24 frames", opening.wall_ms,
                "the browser listing the same theme", listing.wall_ms, opening.wall_ms / listing.wall_ms);
    std::printf("%-52s %8.1f ms (of the opening)\n", "  of which the theme read into memory", loading.wall_ms);
    std::printf("%-52s %8.1f MB | idle %.1f MB, open %.1f MB (target < 200 MB above idle)\n",
                "memory with the studio open, above idle", open_peak_mb - idle_mb, idle_mb, open_peak_mb);
    return 0;
}
