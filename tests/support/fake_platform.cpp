#include "tests/support/fake_platform.h"

#include "platform/utf8.h"

#include <thread>

namespace quorvel::testing {

namespace {

std::string number(platform::CursorHandle cursor) {
    return std::to_string(static_cast<std::uintptr_t>(cursor));
}

// One key of the fake registry. Every call is recorded with the key's name
// before the value's ("Schemes\\Quorvel"), the cursor scheme's without one.
class FakeKey final : public platform::RegistryKey {
public:
    FakeKey(FakePlatform& owner, std::string name, std::map<std::string, std::string>& values,
            FakePlatform::ValueTypes& types)
        : owner_(owner), name_(std::move(name)), values_(values), types_(types) {}
    ~FakeKey() override { owner_.calls.push_back("close_" + (name_.empty() ? std::string("cursor_scheme") : name_)); }
    FakeKey(const FakeKey&) = delete;
    FakeKey& operator=(const FakeKey&) = delete;

    std::optional<platform::Error> set_value(const std::string& name, const platform::RegistryValue& value) override {
        using Type = platform::RegistryValue::Type;
        const char* verb = value.type == Type::string ? "set_string " : value.type == Type::expand_string
                                                                          ? "set_expand_string "
                                                                          : "set_dword ";
        const std::string text = value.type == Type::dword ? std::to_string(value.number) : value.text;
        owner_.calls.push_back(verb + qualified(name) + " = " + text);
        if (name_.empty()) {
            const auto failure = owner_.set_string_errors.find(name);
            if (failure != owner_.set_string_errors.end()) return failure->second;
        } else if (qualified(name) == owner_.refused_value) {
            return platform::Error{5, "Access is denied.", true};
        }
        values_[name] = text;
        if (value.type == Type::string) {
            types_.erase(name);
        } else {
            types_[name] = value.type;
        }
        return std::nullopt;
    }

    platform::Result<std::optional<platform::RegistryValue>> value(const std::string& name) override {
        using Type = platform::RegistryValue::Type;
        owner_.calls.push_back("get_value " + qualified(name));
        const auto found = values_.find(name);
        if (found == values_.end()) return std::optional<platform::RegistryValue>();
        const auto type = types_.find(name);
        if (type == types_.end()) return std::optional(platform::RegistryValue{Type::string, found->second, 0});
        if (type->second == Type::dword) {
            return std::optional(platform::RegistryValue{Type::dword, {}, static_cast<std::uint32_t>(
                                                                             std::stoul(found->second))});
        }
        return std::optional(platform::RegistryValue{type->second, found->second, 0});
    }

    std::optional<platform::Error> delete_value(const std::string& name) override {
        owner_.calls.push_back("delete_value " + qualified(name));
        values_.erase(name);
        types_.erase(name);
        return std::nullopt;
    }

private:
    std::string qualified(const std::string& name) const { return name_.empty() ? name : name_ + "\\" + name; }

    FakePlatform& owner_;
    std::string name_;
    std::map<std::string, std::string>& values_;
    FakePlatform::ValueTypes& types_;
};

}  // namespace

std::vector<std::string> FakePlatform::changes() const {
    std::vector<std::string> changed;
    for (const std::string& call : calls) {
        if (call != "open_cursor_scheme" && call != "close_cursor_scheme" && !call.starts_with("get_value ")) {
            changed.push_back(call);
        }
    }
    return changed;
}

std::optional<std::string> FakePlatform::environment_variable(const std::string& name) {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

void FakePlatform::open_folder(const std::filesystem::path& folder) {
    calls.push_back("open_folder " + platform::utf8_of(folder));
}

platform::Error FakePlatform::replace_process(const std::filesystem::path& executable_file,
                                              const std::vector<std::string>& arguments) {
    calls.push_back("replace_process " + platform::utf8_of(executable_file));
    replaced_arguments = arguments;
    return replace_error;
}

platform::Result<platform::CursorHandle> FakePlatform::load_cursor_file(const std::filesystem::path& file) {
    calls.push_back("load_cursor_file " + platform::utf8_of(file));
    const auto failure = load_errors.find(file);
    if (failure != load_errors.end()) return failure->second;
    return static_cast<platform::CursorHandle>(next_handle_++);
}

std::optional<platform::Error> FakePlatform::replace_system_cursor(platform::CursorHandle cursor, std::uint32_t id) {
    calls.push_back("replace_system_cursor " + number(cursor) + " " + std::to_string(id));
    const auto failure = replace_cursor_errors.find(id);
    if (failure != replace_cursor_errors.end()) return failure->second;
    return std::nullopt;
}

platform::Result<platform::CursorHandle> FakePlatform::copy_cursor(platform::CursorHandle cursor) {
    calls.push_back("copy_cursor " + number(cursor));
    if (copy_error) return *copy_error;
    return static_cast<platform::CursorHandle>(next_handle_++);
}

void FakePlatform::destroy_cursor(platform::CursorHandle cursor) { calls.push_back("destroy_cursor " + number(cursor)); }

platform::Prepared FakePlatform::prepare_reload(const std::vector<platform::SchemeCursor>& cursors,
                                               const platform::Progress& progress) {
    // Called off the window's thread: only the record is touched, and the
    // test reads it once the call has returned.
    calls.push_back("prepare_reload " + std::to_string(cursors.size()));
    if (prepare_answer == platform::Prepared::not_needed) return prepare_answer;
    for (std::size_t done = 1; done <= cursors.size(); ++done) {
        std::this_thread::sleep_for(prepare_step);
        if (!progress(done, cursors.size())) return platform::Prepared::stopped;
    }
    return platform::Prepared::done;
}

std::optional<platform::Error> FakePlatform::reload_system_cursors() {
    calls.push_back("reload_system_cursors");
    return reload_error;
}

platform::Result<std::unique_ptr<platform::RegistryKey>> FakePlatform::open_cursor_scheme() {
    calls.push_back("open_cursor_scheme");
    if (open_scheme_error) return *open_scheme_error;
    return std::unique_ptr<platform::RegistryKey>(std::make_unique<FakeKey>(*this, "", scheme, scheme_types));
}

platform::Result<std::unique_ptr<platform::RegistryKey>> FakePlatform::open_named_schemes() {
    calls.push_back("open_Schemes");
    return std::unique_ptr<platform::RegistryKey>(
        std::make_unique<FakeKey>(*this, "Schemes", named_schemes, named_scheme_types));
}

platform::Result<std::unique_ptr<platform::RegistryKey>> FakePlatform::open_original_scheme(bool create) {
    calls.push_back(create ? "create_Original" : "open_Original");
    if (!original_scheme && !create) return std::unique_ptr<platform::RegistryKey>();
    if (!original_scheme) original_scheme.emplace();
    return std::unique_ptr<platform::RegistryKey>(
        std::make_unique<FakeKey>(*this, "Original", *original_scheme, original_scheme_types));
}

std::optional<platform::Error> FakePlatform::delete_original_scheme() {
    calls.push_back("delete_Original");
    original_scheme.reset();
    original_scheme_types.clear();
    return std::nullopt;
}

std::optional<platform::Error> FakePlatform::start_elevated(const std::filesystem::path& executable_file,
                                                            const std::vector<std::string>& arguments) {
    calls.push_back("start_elevated " + platform::utf8_of(executable_file));
    elevated_arguments = arguments;
    return start_elevated_error;
}

platform::Result<std::uint32_t> FakePlatform::file_attributes(const std::filesystem::path& path) {
    const auto found = attributes.find(path);
    if (found == attributes.end()) return platform::Error{2, "The system cannot find the file specified."};
    return found->second;
}

std::optional<platform::Error> FakePlatform::set_file_attributes(const std::filesystem::path& path,
                                                                 std::uint32_t value) {
    calls.push_back("set_file_attributes " + platform::utf8_of(path) + " " + std::to_string(value));
    const auto failure = set_attribute_errors.find(path);
    if (failure != set_attribute_errors.end()) return failure->second;
    attributes[path] = value;
    return std::nullopt;
}

platform::Result<platform::LinkInfo> FakePlatform::link_info(const std::filesystem::path& path) {
    const auto found = links.find(path);
    return found == links.end() ? platform::LinkInfo{} : found->second;
}

std::optional<platform::Error> FakePlatform::set_shortcut_icon(const std::filesystem::path& shortcut,
                                                               const std::filesystem::path& icon, int icon_index) {
    calls.push_back("set_shortcut_icon " + platform::utf8_of(shortcut) + " " + platform::utf8_of(icon) + " " +
                    std::to_string(icon_index));
    return shortcut_error;
}

platform::Result<int> FakePlatform::run_command(const std::string& program, const std::vector<std::string>& arguments,
                                                std::chrono::milliseconds limit) {
    std::string line = "run_command " + program;
    for (const auto& argument : arguments) line += " " + argument;
    calls.push_back(line + " " + std::to_string(limit.count()) + "ms");
    return command_result;
}

}  // namespace quorvel::testing
