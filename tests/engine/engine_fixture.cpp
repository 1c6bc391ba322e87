#include "tests/engine/engine_fixture.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace quorvel::testing {

EngineTest::EngineTest()
    : saved_output_(std::cout.rdbuf(output_.rdbuf())), saved_errors_(std::cerr.rdbuf(errors_.rdbuf())) {
    fake_.temp = folder / "tmp";
    fake_.home = folder / "home";
    std::filesystem::create_directories(fake_.temp);
}

EngineTest::~EngineTest() {
    std::cout.rdbuf(saved_output_);
    std::cerr.rdbuf(saved_errors_);
}

std::vector<std::string> EngineTest::take_lines() {
    std::vector<std::string> lines;
    std::istringstream in(output_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    output_.str({});
    return lines;
}

std::vector<std::filesystem::path> EngineTest::temporary_files() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "tmp")) found.push_back(entry.path());
    return found;
}

std::filesystem::path EngineTest::save(const QImage& image, const std::string& name, const char* format,
                                       int quality) const {
    const auto path = folder / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format, quality)) << name;
    return path;
}

std::filesystem::path EngineTest::save_bytes(const std::vector<std::uint8_t>& bytes, const std::string& name) const {
    const auto path = folder / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> EngineTest::read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QImage pattern_image(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgba((x * 7 + 1) & 0xFF, (y * 5 + 2) & 0xFF, (x ^ y) & 0xFF, (x * 8 + y + 1) & 0xFF));
        }
    }
    return image.convertToFormat(format);
}

}  // namespace quorvel::testing
