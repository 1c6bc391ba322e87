/*
 * Checks the platform layer's file functions on real files. Each test that touches the disk works
 * in a temporary folder of its own, so none depends on another's leftovers. Writing functions
 * return an error or nothing, so ASSERT_FALSE means success there; functions that make something
 * return a value or an error, and there ASSERT_TRUE means success. The last tests check that
 * errors carry the same kind whichever function or system code they come from.
 */
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using quorvel::platform::create_temp_file;
using quorvel::platform::probe_write;
using quorvel::platform::write_file_atomically;
using quorvel::testing::TempFolder;
using quorvel::testing::names_in;

namespace {

// A file that cannot be opened reads as empty text, so comparing with the expected text also
// catches a missing file.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }


}  // namespace

TEST(AtomicWrite, CreatesAndReplacesWholeFilesLeavingNoTemporaryBehind) {
    TempFolder folder;
    const auto target = folder / "out.cur";
    ASSERT_FALSE(write_file_atomically(target, bytes_of("first version")));
    ASSERT_FALSE(write_file_atomically(target, bytes_of("second")));
    EXPECT_EQ(read_text(target), "second");
    // Compares the whole listing, so a part file left beside the target would fail the test even
    // with the right content in place.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.cur"});
}

// Only a part that carries this program's mark is ever taken for one a
// killed run left: a user's files named like parts stay.
TEST(AtomicWrite, KeepsAUsersFilesNamedLikeParts) {
    TempFolder folder;
    // Two of the names bear the program's real prefixes, so a matching name alone must not be
    // enough to have a file removed.
    const std::vector<std::string> names{"quorvel-123456.part", std::string(quorvel::platform::PART_PREFIX) + "Ab3xYz.part",
                                         std::string(quorvel::platform::SCRATCH_PREFIX) + "Ab3xYz.cur"};
    for (const auto& name : names) std::ofstream(folder / name) << "the user's";
    // The files have to survive both a write into their folder and the explicit cleanup after it.
    ASSERT_FALSE(write_file_atomically(folder / "out.cur", bytes_of("whole")));
    quorvel::platform::remove_stale_scratch_files(folder.path());
    for (const auto& name : names) EXPECT_EQ(read_text(folder / name), "the user's") << name;
}

TEST(AtomicWrite, RefusesReadOnlyTargetAndKeepsIt) {
    TempFolder folder;
    const auto target = folder / "locked.ico";
    std::ofstream(target) << "keep me";
    // Only the file loses its write permission, not the folder. On POSIX a rename over the file
    // needs rights to the folder alone and would succeed, so the refusal has to come from looking
    // at the target itself.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = write_file_atomically(target, bytes_of("new"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->access_denied);
    EXPECT_EQ(read_text(target), "keep me");
    // The refused write leaves no part file beside the target either.
    EXPECT_EQ(names_in(folder.path()).size(), 1u);
}

TEST(AtomicWrite, MissingFolderFailsWithoutCreatingAnything) {
    TempFolder folder;
    const auto error = write_file_atomically(folder / "absent" / "x.cur", bytes_of("x"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->message.empty());
    // Writing does not make missing parents; a caller who wants them calls make_folder first.
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(ProbeWrite, WritesAndRemovesTheProbe) {
    TempFolder folder;
    EXPECT_FALSE(probe_write(folder / ".test_write_permission", "test"));
    // A successful probe leaves nothing behind, so it can be run in a user's folder.
    EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(ProbeWrite, ReportsAMissingFolder) {
    TempFolder folder;
    const auto error = probe_write(folder / "gone" / "test_write.txt", "test");
    ASSERT_TRUE(error);
    // A missing folder is not a matter of rights, and the flag must keep the two apart for callers
    // that tell the user what went wrong.
    EXPECT_FALSE(error->access_denied);
}

TEST(TempFile, EachCallReservesANewNameWithTheSuffix) {
    TempFolder folder;
    // The file itself exists on return, which is what reserves the name: the second call finds it
    // taken and has to choose another.
    const auto first = create_temp_file(folder.path(), ".png");
    const auto second = create_temp_file(folder.path(), ".png");
    ASSERT_TRUE(first) << first.error().message;
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->extension(), ".png");
    EXPECT_TRUE(fs::exists(*first));
}

// A scratch file lives as long as its object, can be filled in place, and
// is never taken for a killed run's while its owner holds it.
TEST(ScratchFile, IsHeldWhileItLivesAndRemovedAfter) {
    TempFolder folder;
    fs::path path;
    {
        // The inner block ends the object's life, so the listing after it shows what the
        // destructor did.
        auto made = quorvel::platform::ScratchFile::create(folder.path(), ".cur");
        ASSERT_TRUE(made) << made.error().message;
        path = made->path();
        EXPECT_TRUE(path.filename().string().starts_with(quorvel::platform::SCRATCH_PREFIX)) << path;
        EXPECT_EQ(path.extension(), ".cur");
        // Longer content first, then shorter: if the second fill did not cut the file to its new
        // length, the seven characters of "a frame" would be followed by the old ", longer".
        ASSERT_FALSE(made->fill(bytes_of("a frame, longer")));
        ASSERT_FALSE(made->fill(bytes_of("a frame")));
        EXPECT_EQ(read_text(path), "a frame");

        quorvel::platform::remove_stale_scratch_files(folder.path());
        // Still usable: a file only marked for deletion could not be opened.
        EXPECT_FALSE(made->fill(bytes_of("the next frame")));
        EXPECT_EQ(read_text(path), "the next frame");
    }
    EXPECT_TRUE(names_in(folder.path()).empty());
}

// One rule for every caller: a folder is there or made, with its parents;
// anything else in its place is refused with the system's words for it.
TEST(MakeFolder, SaysWhetherTheFolderWasThereAndRefusesAFileInItsPlace) {
    TempFolder folder;
    std::ofstream(folder / "a file") << "x";
    fs::create_directory(folder / "there");
    // Two different answers: whether the call succeeded, and, only then, whether the folder had
    // been there before.
    const struct {
        const char* name;
        fs::path path;
        bool made;     // a folder afterwards
        bool existed;  // the value, when made
    } cases[] = {
        {"already there", folder / "there", true, true},
        {"missing, with its parents", folder / "new" / "deeper", true, false},
        {"a file in its place", folder / "a file", false, false},
        {"inside a file", folder / "a file" / "below", false, false},
    };
    for (const auto& c : cases) {
        const auto made = quorvel::platform::make_folder(c.path);
        // Stops on a mismatch, because the branches below read the value or the error, and only
        // the one that is present may be read.
        ASSERT_EQ(static_cast<bool>(made), c.made) << c.name;
        if (c.made) {
            // The value is false for a folder just made, so a caller testing *made instead of made
            // would take that success for a failure.
            EXPECT_EQ(*made, c.existed) << c.name;
            EXPECT_TRUE(fs::is_directory(c.path)) << c.name;
        } else {
            EXPECT_FALSE(made.error().message.empty()) << c.name;
            EXPECT_FALSE(made.error().access_denied) << c.name;
        }
    }
    // The expected words are taken from the standard library's message for the same error, not
    // written out, so the test does not depend on their exact text.
    EXPECT_EQ(quorvel::platform::make_folder(folder / "a file").error().message,
              std::make_error_code(std::errc::file_exists).message());
}

// Each backend gives its errors their kind where it makes them, so a caller
// decides on the kind: the same refusals are of the same kind on every system.
TEST(FileErrors, CarryTheKindOfTheRefusalOnEverySystem) {
    TempFolder folder;
    std::ofstream(folder / "a file") << "x";
    using quorvel::FailureKind;
    const auto bytes = bytes_of("data");
    // Both ways of returning an error are brought into one optional, so a single loop can check
    // them. A path that leads through a file counts as not found, just like one through a missing
    // folder.
    const struct {
        const char* name;
        std::optional<quorvel::platform::Error> error;
        FailureKind kind;
    } cases[] = {
        {"writing into a missing folder", write_file_atomically(folder / "missing" / "out.cur", bytes), FailureKind::not_found},
        {"probing a missing folder", probe_write(folder / "missing" / "probe", "x"), FailureKind::not_found},
        {"making a folder inside a file", quorvel::platform::make_folder(folder / "a file" / "below").error(),
         FailureKind::not_found},
        {"making a temporary file in a missing folder", create_temp_file(folder / "missing", ".png").error(),
         FailureKind::not_found},
    };
    for (const auto& c : cases) {
        // An empty optional would mean the operation succeeded, so this must hold before the error
        // is read.
        ASSERT_TRUE(c.error) << c.name;
        EXPECT_EQ(c.error->kind, c.kind) << c.name << ": " << c.error->message;
        // Converting to the engine's failure type must keep both the kind and the system's own
        // code.
        EXPECT_EQ(quorvel::platform::failure_of(*c.error).kind, c.kind) << c.name;
        EXPECT_EQ(quorvel::platform::failure_of(*c.error).system_code, c.error->code) << c.name;
    }
}

// Rights, room and presence, in the codes of both systems.
TEST(FileErrors, SystemCodesTranslateToKinds) {
    using quorvel::FailureKind;
    using quorvel::platform::kind_of;
    using quorvel::platform::kind_of_windows_code;
    // std::errc names the conditions portably, so these checks need no errno numbers.
    const auto posix = [](std::errc code) { return kind_of(std::make_error_code(code)); };
    EXPECT_EQ(posix(std::errc::permission_denied), FailureKind::access_denied);
    EXPECT_EQ(posix(std::errc::read_only_file_system), FailureKind::access_denied);
    EXPECT_EQ(posix(std::errc::no_such_file_or_directory), FailureKind::not_found);
    EXPECT_EQ(posix(std::errc::no_space_on_device), FailureKind::no_space);
    // An error without a kind of its own falls into the general one; the last Windows code below
    // does the same.
    EXPECT_EQ(posix(std::errc::file_exists), FailureKind::refused_by_system);
    // The Windows codes are passed as plain numbers, so this half needs no Windows header.
    EXPECT_EQ(kind_of_windows_code(5), FailureKind::access_denied);
    EXPECT_EQ(kind_of_windows_code(3), FailureKind::not_found);
    EXPECT_EQ(kind_of_windows_code(112), FailureKind::no_space);
    EXPECT_EQ(kind_of_windows_code(87), FailureKind::refused_by_system);
    // The flag callers read so far agrees with the kind.
    EXPECT_TRUE(quorvel::platform::Error(5, "Access is denied.", FailureKind::access_denied).access_denied);
    // The other direction: built from the flag alone, an error works out its kind, while the one
    // above is given the kind and sets the flag.
    EXPECT_EQ(quorvel::platform::Error(13, "denied", true).kind, FailureKind::access_denied);
}
