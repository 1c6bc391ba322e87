#pragma once

// What every engine test needs: a folder of its own, the platform's
// temporary folder pointed into it, and the diagnostic and error streams
// captured line by line.

#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quorvel::testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // Lines written to standard output since the test started (or the last call).
    std::vector<std::string> take_lines();
    std::string error_text() const { return errors_.str(); }
    // Whatever the engine left in the temporary folder.
    std::vector<std::filesystem::path> temporary_files() const;

    std::filesystem::path save(const QImage& image, const std::string& name, const char* format,
                               int quality = -1) const;
    std::filesystem::path save_bytes(const std::vector<std::uint8_t>& bytes, const std::string& name) const;
    static std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);

    TempFolder folder;

private:
    FakePlatform fake_;
    platform::ScopedOverride override_{fake_};
    std::ostringstream output_;
    std::ostringstream errors_;
    std::streambuf* saved_output_;
    std::streambuf* saved_errors_;
};

// An image whose pixels all differ, in the given Qt format.
QImage pattern_image(int width, int height, QImage::Format format);

}  // namespace quorvel::testing
