#include "tests/support/fake_platform.h"

namespace quorvel::testing {

std::optional<std::string> FakePlatform::environment_variable(const std::string& name) {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

void FakePlatform::open_folder(const std::filesystem::path& folder) {
    calls.push_back("open_folder " + folder.string());
}

platform::Error FakePlatform::replace_process(const std::filesystem::path& executable_file,
                                              const std::vector<std::string>& arguments) {
    calls.push_back("replace_process " + executable_file.string());
    replaced_arguments = arguments;
    return replace_error;
}

}  // namespace quorvel::testing
