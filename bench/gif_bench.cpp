// GIF to animated cursor on a long, large GIF (300 frames of 1000 x 1000):
// the peak resident memory of the whole conversion, and its time against the
// time Qt takes to decode the same GIF's frames alone, both measured here.
// Targets: under 150 MB, and at most 1.5 times Qt's time.
//
// Usage: gif_bench [frames] [side]

#include "app/qt_messages.h"
#include "bench/peak_memory.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QImageReader>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quorvel::bench::peak_memory_mb;
using quorvel::bench::reset_peak_memory;

namespace {

// A palette of smooth ramps, and frames of moving rings with a sprinkle of
// noise, so the LZW stream is neither trivial nor random.
void write_benchmark_gif(const fs::path& path, int frames, int side) {
    // The palette is fixed, so the encoded size depends only on the frame count and side. Red
    // rises while green falls, and blue wraps around several times: entry 100 is (100, 155, 188),
    // since 700 & 0xff is 188.
    std::vector<quorvel::testing::GifColour> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                static_cast<std::uint8_t>((i * 7) & 0xff)};
    }
    quorvel::testing::GifWriter writer(path, side, side, palette);
    // The xorshift state must start non-zero, or it would stay zero for good. A constant start
    // makes two runs with the same arguments write the same pixels.
    std::uint32_t noise = 2463534242u;
    // One index buffer serves the whole animation; the loops below overwrite every element before
    // each add.
    quorvel::testing::GifFrame frame{0, 0, side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side), 1};
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // The rings' centre starts in the middle and drifts one pixel right per frame and
                // one pixel up every two frames, so consecutive frames differ nearly everywhere.
                const int dx = x - side / 2 - f, dy = y - side / 2 + f / 2;
                // The cast keeps the low eight bits, so the colours repeat outwards. At side 1000,
                // frame 0, pixel (0, 0) gives 500000 >> 8 = 1953, which becomes index 161.
                auto index = static_cast<std::uint8_t>(((dx * dx + dy * dy) >> 8) + f);
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // About one pixel in sixteen passes this test. The replacement index comes from
                // the top byte, not from the low bits just tested as zero.
                if ((noise & 15) == 0) index = static_cast<std::uint8_t>(noise >> 24);
                frame.indices[static_cast<std::size_t>(y) * side + x] = index;
            }
        }
        writer.add(frame);
    }
    writer.finish();
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall-clock time, and the processor time of this process, which a machine
// busy with other work disturbs far less; the best of the rounds of each.
struct Timing {
    // Both start far above real times, so the first round always replaces them.
    double wall = 1e300;
    double cpu = 1e300;
};

// The two minimums are kept separately, so the processor and wall figures may come from different
// rounds.
template <typename Work>
void time_best(Timing& best, Work&& work) {
    const auto start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    work();
    best.cpu = std::min(best.cpu, static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
    best.wall = std::min(best.wall, seconds_since(start));
}

// Reading stops at the last frame or at an error, and only the count tells these apart. A mismatch
// is printed but does not stop the benchmark.
void decode_with_qt(const fs::path& gif, int expected_frames) {
    QImageReader reader(QString::fromStdString(gif.string()));
    int decoded = 0;
    QImage frame;
    while (reader.read(&frame)) ++decoded;
    if (decoded != expected_frames) std::printf("warning: Qt decoded %d frames, not %d\n", decoded, expected_frames);
}

// Answers the two choosers with the GIF and the save path; notes the boxes.
class AnsweringDialogs : public quorvel::Dialogs {
public:
    std::deque<QString> paths;
    // Only a critical box adds its text, so a failure can be printed with its reason; main
    // recognises success by the bare title.
    QString last_box;

    void information(QWidget*, const QString& title, const QString&) override { last_box = title; }
    void warning(QWidget*, const QString& title, const QString&) override { last_box = title; }
    void critical(QWidget*, const QString& title, const QString& text) override { last_box = title + ": " + text; }
    Button question(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons, Button) override {
        return QMessageBox::No;
    }
    QString open_file_name(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
    QString save_file_name(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
    QString save_file_name_and_filter(QWidget*, const QString&, const QString&, const QString&, QString&) override {
        return next();
    }
    QString existing_directory(QWidget*, const QString&, const QString&) override { return next(); }

private:
    // Hands out the paths in the order the choosers ask. Once they run out it returns a null
    // string, which is what Qt's own file dialogs give on cancelling.
    QString next() {
        if (paths.empty()) return {};
        QString path = paths.front();
        paths.pop_front();
        return path;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this while QApplication is constructed, so it has to be set first; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int frames = argc > 1 ? std::stoi(argv[1]) : 300;
    const int side = argc > 2 ? std::stoi(argv[2]) : 1000;
    quorvel::quiet_shadow_property_warnings();
    QApplication app(argc, argv);

    quorvel::testing::TempFolder root;
    const fs::path gif = root / "long.gif";
    auto start = Clock::now();
    write_benchmark_gif(gif, frames, side);
    std::printf("GIF: %d frames of %dx%d, %.1f MB, written in %.1f s\n", frames, side, side,
                static_cast<double>(fs::file_size(gif)) / 1e6, seconds_since(start));

    quorvel::testing::FakePlatform os;
    os.executable = root / "quorvel";
    os.temp = root.path();
    os.home = root.path();
    // Declared after the object it is given, so it is destroyed before it; the dialogs below
    // follow the same order.
    quorvel::platform::ScopedOverride use_os(os);
    AnsweringDialogs dialogs;
    quorvel::ScopedDialogs use_dialogs(dialogs);

    Timing qt, conversion;
    double peak_mb = 0;
    for (int round = 0; round < 2; ++round) {
        time_best(qt, [&] { decode_with_qt(gif, frames); });

        quorvel::DiagnosticCapture quiet;
        QuorvelGUI window;
        // The source must come before the target. The queue is refilled each round because next()
        // removes what it returns.
        dialogs.paths = {QString::fromStdString(gif.string()), QString::fromStdString((root / "long.ani").string())};
        // Reset after the Qt decode and the window's construction, so that their passing peaks are
        // not charged to the conversion. No starting level is subtracted, unlike in the large
        // image benchmark.
        reset_peak_memory();
        time_best(conversion, [&] { window.convert_gif_to_animated_cursor(); });
        // Memory keeps the worst round, while time keeps the best.
        peak_mb = std::max(peak_mb, peak_memory_mb());
        if (dialogs.last_box != QStringLiteral("成功")) {
            std::fprintf(stderr, "conversion failed: %s\n", dialogs.last_box.toStdString().c_str());
            return 1;
        }
    }

    // Only the processor ratio decides the verdict: 3.0 s against 2.0 s gives exactly 1.5 and
    // still passes, whereas a peak of exactly 150 MB misses.
    const double cpu_ratio = conversion.cpu / qt.cpu;
    std::printf("                              processor   wall clock\n");
    std::printf("Qt decoding the frames alone: %7.2f s   %7.2f s\n", qt.cpu, qt.wall);
    std::printf("whole conversion:             %7.2f s   %7.2f s\n", conversion.cpu, conversion.wall);
    std::printf("time ratio:                   %7.2f     %7.2f    (target at most 1.5, on processor time) %s\n",
                cpu_ratio, conversion.wall / qt.wall, cpu_ratio <= 1.5 ? "ok" : "MISSED");
    std::printf("peak resident memory:         %.1f MB (target under 150) %s\n", peak_mb, peak_mb < 150 ? "ok" : "MISSED");
    // A missed target shows only in the printed text; the exit code is 1 just for a failed
    // conversion.
    return 0;
}
