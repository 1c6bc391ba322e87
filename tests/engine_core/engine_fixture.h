#pragma once

// What the engine tests share: the diagnostic stream and standard error
// captured line by line, and for most tests the recording fake in place of the
// platform with a folder of their own as the current folder.

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::testing {

// The diagnostic stream and standard error, captured while this lives.
class CapturedStreams {
public:
    CapturedStreams() = default;
    ~CapturedStreams() {
        std::cout.rdbuf(saved_out_);
        std::cerr.rdbuf(saved_err_);
    }
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    std::string output() const { return out_.str(); }
    std::string errors() const { return err_.str(); }

private:
    std::ostringstream out_;
    std::ostringstream err_;
    std::streambuf* saved_out_ = std::cout.rdbuf(out_.rdbuf());
    std::streambuf* saved_err_ = std::cerr.rdbuf(err_.rdbuf());
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { std::filesystem::current_path(folder.path()); }
    ~EngineTest() override { std::filesystem::current_path(saved_folder_); }

    // Creates a file (any content) under the test folder; its full path.
    std::filesystem::path file(const std::string& name) {
        const auto path = folder / platform::path_from_utf8(name);
        std::ofstream(path) << "not really a cursor";
        return path;
    }

    // Creates a real cursor file under the test folder, animated when the
    // name ends in ".ani"; its full path.
    std::filesystem::path cursor(const std::string& name) {
        const auto path = folder / platform::path_from_utf8(name);
        const std::vector<std::uint8_t> still = encode_cur(RgbaImage(2, 2, {9, 9, 9, 255}), 0, 0).bytes;
        const std::vector<std::vector<std::uint8_t>> frames{still};
        const bool animated = name.ends_with(".ani");
        EXPECT_FALSE(platform::write_file_atomically(path, animated ? encode_ani(frames, 1) : still));
        return path;
    }

    std::vector<std::string> lines() const { return streams_.lines(); }
    std::string output() const { return streams_.output(); }
    std::string errors() const { return streams_.errors(); }

    FakePlatform fake;
    TempFolder folder;

private:
    std::filesystem::path saved_folder_ = std::filesystem::current_path();
    platform::ScopedOverride override_{fake};
    CapturedStreams streams_;
};

}  // namespace quorvel::testing
