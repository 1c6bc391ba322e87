#pragma once

// A recording stand-in for the whole platform layer: every fixed place points
// into the test's own folders, and every call that would touch the machine is
// recorded (in order, in `calls`) and answered from the fields below.

#include "platform/platform.h"

#include <map>

namespace quorvel::testing {

class FakePlatform : public platform::Platform {
public:
    std::filesystem::path executable;
    std::filesystem::path temp;
    std::filesystem::path home;
    std::map<std::string, std::string> environment;
    platform::Error replace_error{2, "The system cannot find the file specified."};

    // One line per recorded call, such as "open_folder /tmp/x".
    std::vector<std::string> calls;
    std::vector<std::string> replaced_arguments;

    std::filesystem::path executable_path() override { return executable; }
    std::filesystem::path temp_dir() override { return temp; }
    std::filesystem::path home_dir() override { return home; }
    std::optional<std::string> environment_variable(const std::string& name) override;
    void open_folder(const std::filesystem::path& folder) override;
    platform::Error replace_process(const std::filesystem::path& executable_file,
                                    const std::vector<std::string>& arguments) override;
};

}  // namespace quorvel::testing
