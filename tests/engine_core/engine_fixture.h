#pragma once

// What the engine tests share: the recording fake in place of the platform,
// a folder of their own as the current folder, and the diagnostic stream and
// standard error captured line by line.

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

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { std::filesystem::current_path(folder.path()); }
    ~EngineTest() override {
        std::cout.rdbuf(saved_out_);
        std::cerr.rdbuf(saved_err_);
        std::filesystem::current_path(saved_folder_);
    }

    // Creates a file (any content) under the test folder; its full path.
    std::filesystem::path file(const std::string& name) {
        const auto path = folder / platform::path_from_utf8(name);
        std::ofstream(path) << "not really a cursor";
        return path;
    }

    std::vector<std::string> lines() const { return split(out_.str()); }
    std::string errors() const { return err_.str(); }

    FakePlatform fake;
    TempFolder folder;

private:
    static std::vector<std::string> split(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    std::filesystem::path saved_folder_ = std::filesystem::current_path();
    platform::ScopedOverride override_{fake};
    std::ostringstream out_;
    std::ostringstream err_;
    std::streambuf* saved_out_ = std::cout.rdbuf(out_.rdbuf());
    std::streambuf* saved_err_ = std::cerr.rdbuf(err_.rdbuf());
};

}  // namespace quorvel::testing
