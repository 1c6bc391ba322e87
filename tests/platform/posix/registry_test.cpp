// The stand-in's registry keys: typed values in its state files, the named
// schemes and the scheme kept from before the first of them.

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace quorvel::platform;
using Type = RegistryValue::Type;

namespace {

// Binary mode keeps the bytes as stored, so a whole file can be compared exactly. A file that
// cannot be opened reads as empty text.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SimulatedRegistry : public ::testing::Test {
protected:
    // The folder member is built before this body runs and destroyed after the destructor's body,
    // so the variable names a live folder for as long as it is set.
    SimulatedRegistry() { ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1); }
    ~SimulatedRegistry() override { ::unsetenv("XDG_STATE_HOME"); }

    fs::path state(const std::string& name) const { return folder / "quorvel-desktop" / name; }

    quorvel::testing::TempFolder folder;
};

}  // namespace

TEST_F(SimulatedRegistry, ValuesKeepTheirTypesThroughTheFile) {
    // Each row is a type, a text and a number, of which a type uses one. The rows cover an empty
    // name, the largest 32-bit number, and text holding a backslash, an equals sign and a line
    // break, which all mean something in the file's lines.
    const std::pair<std::string, RegistryValue> values[] = {
        {"", {Type::string, "neon", 0}},
        {"Scheme Source", {Type::dword, {}, 4294967295u}},
        {"Arrow", {Type::expand_string, "%SystemRoot%\\cursors\\aero_arrow.cur", 0}},
        // Text that looks like a type mark stays text.
        {"Hand", {Type::string, "\\E\\D=x\ny", 0}},
        {"Pin", {Type::expand_string, "", 0}},
    };
    {
        // This key is closed at the end of the block and another is opened below, so the values
        // read back come from the file and not from the object that set them.
        auto key = native().open_cursor_scheme();
        ASSERT_TRUE(key);
        for (const auto& [name, value] : values) ASSERT_FALSE((*key)->set_value(name, value)) << name;
    }
    const std::string text = read_text(state("cursor-scheme"));
    EXPECT_NE(text.find("\n=neon\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nScheme Source=\\D4294967295\n"), std::string::npos) << text;
    // Searching backwards from position 0 can match only at the very start. Arrow was set third
    // yet stands first, so the lines do not follow the order of setting. The type mark has one
    // backslash, while a backslash of the text is doubled.
    EXPECT_EQ(text.rfind("Arrow=\\E%SystemRoot%\\\\cursors", 0), 0u) << text;

    auto key = native().open_cursor_scheme();
    ASSERT_TRUE(key);
    for (const auto& [name, value] : values) {
        const auto read = (*key)->value(name);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(*read, std::optional(value)) << name;
    }
    EXPECT_EQ(*(*key)->value("scheme source"), std::optional(values[1].second)) << "names ignore case";
    // The outer star opens the result of the read, the inner optional is the value. An absent name
    // is a successful read of nothing, not an error.
    EXPECT_EQ(*(*key)->value("Absent"), std::nullopt);
    ASSERT_FALSE((*key)->delete_value("Scheme Source"));
    // The second call finds nothing to delete and still succeeds.
    ASSERT_FALSE((*key)->delete_value("Scheme Source"));
    EXPECT_EQ(*(*key)->value("Scheme Source"), std::nullopt);

    // The line is added while the key is open, and the temporary stream closes at the end of the
    // statement, so the read below must look at the file again. Digits followed by a letter are an
    // error, not the number 12.
    std::ofstream(state("cursor-scheme"), std::ios::app) << "Broken=\\D12x\n";
    EXPECT_EQ((*key)->value("Broken").error().code, 13);
}

TEST_F(SimulatedRegistry, TheNamedSchemesAndTheKeptSchemeAreFilesOfTheirOwn) {
    // With false, an absent scheme is a success holding a null key, so the result and the pointer
    // inside it are checked separately.
    const auto none = native().open_original_scheme(false);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    {
        auto kept = native().open_original_scheme(true);
        ASSERT_TRUE(kept && *kept);
        EXPECT_FALSE(fs::exists(state("original-cursor-scheme"))) << "made on its first value only";
        ASSERT_FALSE((**kept).set_string("Arrow", "/a.cur"));
        auto schemes = native().open_named_schemes();
        ASSERT_TRUE(schemes);
        ASSERT_FALSE((*schemes)->set_value("neon", {Type::expand_string, "/a.cur,,", 0}));
    }
    // The whole file is compared: one value, one line, with the commas unescaped.
    EXPECT_EQ(read_text(state("cursor-schemes")), "neon=\\E/a.cur,,\n");
    const auto kept = native().open_original_scheme(false);
    ASSERT_TRUE(kept && *kept);
    EXPECT_EQ(*(*kept)->value("Arrow"), std::optional(RegistryValue{Type::string, "/a.cur", 0}));

    ASSERT_FALSE(native().delete_original_scheme());
    EXPECT_FALSE(fs::exists(state("original-cursor-scheme")));
    EXPECT_FALSE(native().delete_original_scheme());
    EXPECT_FALSE(*native().open_original_scheme(false));

    // A key the user may only read is refused, as the scheme's is.
    std::ofstream(state("cursor-schemes"), std::ios::app).flush();
    // The default option replaces all the permission bits, leaving reading alone. The refusal has
    // to come at opening, before any value is set.
    fs::permissions(state("cursor-schemes"), fs::perms::owner_read);
    const auto refused = native().open_named_schemes();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().access_denied);
}

// A run of values goes into the key's file in one write: all of them, or,
// refused, none, each value told so.
TEST_F(SimulatedRegistry, ARunOfValuesIsWrittenWholeOrNotAtAll) {
    auto key = native().open_cursor_scheme();
    ASSERT_TRUE(key);
    // Arrow gets an older value of another type, so the run has to replace one line as well as add
    // two.
    ASSERT_FALSE((*key)->set_string("Arrow", "/old.cur"));
    const std::vector<std::pair<std::string, RegistryValue>> run{
        {"Hand", {Type::string, "/hand.cur", 0}},
        {"Arrow", {Type::expand_string, "%HOME%/arrow.cur", 0}},
        {"CursorBaseSize", {Type::dword, {}, 48}},
    };
    const auto written = (*key)->set_values(run);
    ASSERT_EQ(written.size(), 3u);
    for (const auto& error : written) EXPECT_FALSE(error) << error->message;
    for (const auto& [name, value] : run) EXPECT_EQ(*(*key)->value(name), std::optional(value)) << name;
    const std::string written_text = read_text(state("cursor-scheme"));

    // The key was opened while its file could still be written, so this refusal comes from
    // set_values itself. The run would change Hand and add Wait; neither may show in the file.
    fs::permissions(state("cursor-scheme"), fs::perms::owner_read);
    const auto refused =
        (*key)->set_values({{"Hand", {Type::string, "/other.cur", 0}}, {"Wait", {Type::string, "/w.ani", 0}}});
    ASSERT_EQ(refused.size(), 2u);
    for (const auto& error : refused) EXPECT_TRUE(error && error->access_denied);
    EXPECT_EQ(read_text(state("cursor-scheme")), written_text);
}
