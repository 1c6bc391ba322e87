// Paths and file kinds only a POSIX system has.

#include "engine/image_io.h"
#include "tests/engine/engine_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

using quorvel::decode_image;
using quorvel::testing::EngineTest;
using quorvel::testing::pattern_image;

using ImageIoOnPosix = EngineTest;

// A Linux file name is bytes: one that is no valid UTF-8 still names a file.
TEST_F(ImageIoOnPosix, AFileWhoseNameIsNotUtf8Opens) {
    const auto saved = save(pattern_image(6, 6, QImage::Format_ARGB32), "plain.png", "PNG");
    const std::filesystem::path odd = folder / std::string("x\xff.png");
    std::filesystem::rename(saved, odd);
    const auto decoded = decode_image(odd);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
}

// Nothing would ever write to this pipe: reading it would wait for ever.
TEST_F(ImageIoOnPosix, APipeIsRefusedAtOnce) {
    const std::filesystem::path pipe = folder / "pipe.jpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    const auto decoded = decode_image(pipe);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_NE(decoded.error.find("it is not a regular file"), std::string::npos) << decoded.error;
}
