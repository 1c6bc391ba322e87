#include "fuzz/fuzz_checks.h"

#include "cursor_tools/gif_reader.h"
#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace quorvel::fuzzing {

namespace {

// The reader takes a path, as the converter gives it one: each input is
// written to one file of this process, in memory where /dev/shm exists.
class ScratchFile {
public:
    ScratchFile() {
        std::error_code error;
        const fs::path folder = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto created = platform::create_temp_file(folder, ".gif");
        if (created.error) throw std::runtime_error("cannot create a scratch file: " + created.error->message);
        path_ = std::move(created.path);
    }
    ~ScratchFile() {
        std::error_code error;
        fs::remove(path_, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const fs::path& holding(std::span<const std::uint8_t> bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write the scratch file " + path_.string());
        return path_;
    }

private:
    fs::path path_;
};

}  // namespace

Outcome check_gif_reader(std::span<const std::uint8_t> input) {
    static const ScratchFile scratch;
    cursor_tools::GifReader reader(scratch.holding(input));
    int frames = 0, width = 0, height = 0;
    while (reader.next_frame()) {
        const RgbaImage& frame = reader.frame();
        if (frame.empty()) return {true, "a frame without pixels"};
        if (frames > 0 && (frame.width() != width || frame.height() != height)) {
            return {true, "frames of different sizes"};
        }
        width = frame.width();
        height = frame.height();
        ++frames;
    }
    if (frames == 0 && reader.error().empty()) return {false, "no frame and no reason"};
    return {reader.error().empty(), ""};
}

}  // namespace quorvel::fuzzing
