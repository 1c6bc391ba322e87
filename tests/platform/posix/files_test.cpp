// File safety that needs symbolic links, which Wine cannot create, and the
// temporary and data folders as TMPDIR and XDG_DATA_HOME name them.

#include "platform/files.h"
#include "platform/posix/file_version.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <cstddef>
#include <iterator>
#include <optional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using quorvel::platform::probe_write;
using quorvel::testing::TempFolder;
using quorvel::testing::names_in;

TEST(ProbeWrite, NeverFollowsASymbolicLink) {
    TempFolder folder;
    const auto victim = folder / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, folder / "test_write.txt");
    EXPECT_TRUE(probe_write(folder / "test_write.txt", "test"));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

TEST(TemporaryFolder, ATrailingSeparatorInTmpdirIsDropped) {
    TempFolder folder;
    const char* saved = std::getenv("TMPDIR");
    const std::string saved_value = saved ? saved : "";
    for (const std::string suffix : {"/", "//"}) {
        ::setenv("TMPDIR", (folder.path().string() + suffix).c_str(), 1);
        EXPECT_EQ(quorvel::platform::native().temp_dir(), folder.path()) << suffix;
    }
    if (saved) {
        ::setenv("TMPDIR", saved_value.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

// Converted theme cursors live here, named in the scheme for good: a
// relative XDG_DATA_HOME is no place at all by the base directory rules.
TEST(UserDataFolder, FollowsAnAbsoluteXdgDataHomeElseTheHomeFolder) {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put_back = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    const auto saved_data = saved("XDG_DATA_HOME"), saved_home = saved("HOME");
    ::setenv("HOME", "/home/someone", 1);
    const struct {
        const char* data_home;  // unset when null
        const char* expected;
    } cases[] = {
        {"/srv/data", "/srv/data/quorvel"},
        {"relative/data", "/home/someone/.local/share/quorvel"},
        {"", "/home/someone/.local/share/quorvel"},
        {nullptr, "/home/someone/.local/share/quorvel"},
    };
    for (const auto& c : cases) {
        put_back("XDG_DATA_HOME", c.data_home ? std::optional<std::string>(c.data_home) : std::nullopt);
        EXPECT_EQ(quorvel::platform::native().user_data_dir(), fs::path(c.expected))
            << (c.data_home ? c.data_home : "unset");
    }
    put_back("XDG_DATA_HOME", saved_data);
    put_back("HOME", saved_home);
}

namespace {

std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

namespace {

// What a killed run of this program left in a folder: a named part or a
// scratch file, marked as the writers mark theirs.
void leave_marked(const fs::path& path) {
    std::ofstream(path) << "left by a killed run";
    ASSERT_EQ(::setxattr(path.c_str(), "user.quorvel.leftover", "1", 1, 0), 0) << path;
}

}  // namespace

// Parts a killed run left go with the next write into their folder; a part
// another writer still holds, one without the mark, a link to a marked part,
// and names that are not a part's stay. A write that leaves the folder alone
// removes nothing.
TEST(WriteFileAtomically, ClearsOnlyItsOwnStalePartFiles) {
    TempFolder folder;
    const std::string part(quorvel::platform::PART_PREFIX);
    leave_marked(folder / (part + "Ab3xYz.part"));
    leave_marked(folder / (part + "held01.part"));
    leave_marked(folder / "quorvel-Ab3xYz.part");
    leave_marked(folder / (std::string(quorvel::platform::SCRATCH_PREFIX) + "Ab3xYz.cur"));
    std::ofstream(folder / (part + "notes.part")) << "the user's, without the mark";
    fs::create_symlink(folder / (part + "Ab3xYz.part"), folder / (part + "link01.part"));
    const int held = ::open((folder / (part + "held01.part")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically_leaving_folder_alone(folder / "icon.ini", bytes));
    EXPECT_TRUE(fs::exists(folder / (part + "Ab3xYz.part"))) << "a folder left alone keeps everything";
    ASSERT_FALSE(quorvel::platform::write_file_atomically(folder / "out.cur", bytes));
    ::close(held);

    EXPECT_EQ(names_in(folder.path()),
              (std::vector<std::string>{"icon.ini", "out.cur", "quorvel-Ab3xYz.part", part + "held01.part",
                                        part + "link01.part", part + "notes.part",
                                        std::string(quorvel::platform::SCRATCH_PREFIX) + "Ab3xYz.cur"}));
    EXPECT_EQ(text_of(folder / (part + "notes.part")), "the user's, without the mark");
}

// As root every file can be opened: one another user left stays theirs.
TEST(WriteFileAtomically, LeavesAnotherUsersMarkedPart) {
    TempFolder folder;
    const auto theirs = folder / (std::string(quorvel::platform::PART_PREFIX) + "Ab3xYz.part");
    leave_marked(theirs);
    if (::chown(theirs.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "giving a file away needs root";
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically(folder / "out.cur", bytes));
    EXPECT_TRUE(fs::exists(theirs));
}

// Runs killed at any moment of a write: the target holds the old bytes or the
// new ones, never a mixture, and nothing the runs left survives the next write.
TEST(WriteFileAtomically, AKilledWriteNeverTearsTheTargetOrLeavesItsPart) {
    TempFolder folder;
    const auto target = folder / "big.ani";
    const std::string old_text = "old";
    std::ofstream(target) << old_text;
    const std::vector<std::uint8_t> big(32u << 20, 'n');
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            quorvel::platform::write_file_atomically(target, big);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto size = fs::file_size(target);
        EXPECT_TRUE(size == old_text.size() || size == big.size()) << size;
    }
    const std::vector<std::uint8_t> last{'e', 'n', 'd'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically(target, last));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"big.ani"});
    EXPECT_EQ(text_of(target), "end");
}

namespace {

enum class Outcome { refused, link_replaced };

void make_fifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }

void make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

}  // namespace

// An output path where something other than a file lives is refused and left
// as it was; a link is replaced by the file, and what it points to is never
// reached.
TEST(WriteFileAtomically, RefusesWhatIsNotARegularFileAndReplacesOnlyLinksToFiles) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& target, const fs::path& folder);
        Outcome outcome;
        const char* message;  // of the refusal, or what the link's target holds after
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& t, const fs::path&) { make_fifo(t); }, Outcome::refused,
         "Is a named pipe, not a file"},
        {"a socket", [](const fs::path& t, const fs::path&) { make_socket(t); }, Outcome::refused,
         "Is a socket, not a file"},
        {"a link to a device", [](const fs::path& t, const fs::path&) { fs::create_symlink("/dev/null", t); },
         Outcome::refused, "Is a device, not a file"},
        {"a link to a named pipe",
         [](const fs::path& t, const fs::path& f) {
             make_fifo(f / "pipe");
             fs::create_symlink(f / "pipe", t);
         },
         Outcome::refused, "Is a named pipe, not a file"},
        {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, Outcome::refused,
         "Is a directory"},
        {"a link to a folder",
         [](const fs::path& t, const fs::path& f) {
             fs::create_directory(f / "inner");
             fs::create_symlink(f / "inner", t);
         },
         Outcome::refused, "Is a directory"},
        {"a link to a file",
         [](const fs::path& t, const fs::path& f) {
             std::ofstream(f / "elsewhere") << "keep";
             fs::create_symlink(f / "elsewhere", t);
         },
         Outcome::link_replaced, "keep"},
        {"a dangling link", [](const fs::path& t, const fs::path& f) { fs::create_symlink(f / "elsewhere", t); },
         Outcome::link_replaced, "<none>"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto target = folder / "out.cur";
        c.make(target, folder.path());
        const auto type_before = fs::symlink_status(target).type();
        const auto names_before = names_in(folder.path());

        const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
        const auto error = quorvel::platform::write_file_atomically(target, bytes);
        if (c.outcome == Outcome::refused) {
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->message, c.message) << c.name;
            EXPECT_FALSE(error->access_denied) << c.name;
            EXPECT_EQ(fs::symlink_status(target).type(), type_before) << c.name;
            EXPECT_EQ(names_in(folder.path()), names_before) << c.name;
        } else {
            ASSERT_FALSE(error) << c.name << ": " << error->message;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.name;
            EXPECT_EQ(text_of(target), "new") << c.name;
            // The file the link named keeps its bytes; a dangling link's name
            // is never created.
            EXPECT_EQ(fs::exists(folder / "elsewhere") ? text_of(folder / "elsewhere") : "<none>", c.message) << c.name;
        }
    }
}

// A device node itself, which only root may make: as root, writing would
// otherwise replace the device with a file.
TEST(WriteFileAtomically, RefusesADeviceNode) {
    TempFolder folder;
    const auto device = folder / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) GTEST_SKIP() << "making a device needs root";
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    const auto error = quorvel::platform::write_file_atomically(device, bytes);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Is a device, not a file");
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"null"});
}

namespace {

// Makes this process see file systems without unnamed files, as many network
// and removable ones are, so that its writes go through named parts.
void without_unnamed_files() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags' low half
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
        ::_exit(99);
}

// The part a writer is filling in `folder`, once it holds bytes (the writer
// locks and marks its part before writing), or nothing after ten seconds.
fs::path part_being_written(const fs::path& folder) {
    for (int wait = 0; wait < 10000; ++wait) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().filename().string().starts_with(quorvel::platform::PART_PREFIX) &&
                fs::file_size(entry.path(), error) > 0)
                return entry.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

}  // namespace

// A writer killed while it fills a named part: the part stays while the
// writer lives, goes with the next write into its folder once it is dead,
// and a user's file of the same name elsewhere, without the mark, stays.
TEST(WriteFileAtomically, AKilledWritersNamedPartGoesWithTheNextWrite) {
    TempFolder folder;
    TempFolder users;
    const std::vector<std::uint8_t> big(64u << 20, 'n');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        without_unnamed_files();
        quorvel::platform::write_file_atomically(folder / "big.ani", big);
        ::_exit(0);
    }
    const fs::path part = part_being_written(folder.path());
    ::kill(child, SIGSTOP);
    ASSERT_FALSE(part.empty());
    const std::vector<std::uint8_t> small{'s'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically(folder / "small.cur", small));
    EXPECT_TRUE(fs::exists(part)) << "a part its writer holds stays";

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(fs::exists(part));
    std::ofstream(users / part.filename()) << "the user's";
    ASSERT_FALSE(quorvel::platform::write_file_atomically(folder / "small.cur", small));
    ASSERT_FALSE(quorvel::platform::write_file_atomically(users / "small.cur", small));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"small.cur"});
    EXPECT_EQ(text_of(users / part.filename()), "the user's");
}

// A file's version is trusted only for a read a second or more after its
// last change, and any change after it shows: in place at the same size, with
// the modification time set back, or another file renamed over it.
TEST(FileVersion, IsTrustedOnlyWhenSettledAndAnyLaterChangeShows) {
    using namespace quorvel::platform::posix;
    quorvel::testing::TempFolder folder;
    const fs::path file = folder / "arrow.cur";
    const auto write = [&](const fs::path& path, const char* text) { std::ofstream(path, std::ios::binary) << text; };
    // A read that starts `seconds` after the file's last change.
    const auto after_change = [&](double seconds) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        const auto nanoseconds = status.st_ctim.tv_nsec + static_cast<long>(seconds * 1e9);
        return timespec{status.st_ctim.tv_sec + nanoseconds / 1000000000, nanoseconds % 1000000000};
    };
    write(file, "first");
    EXPECT_FALSE(settled_version(file, after_change(0)));
    EXPECT_FALSE(settled_version(file, after_change(0.9)));
    EXPECT_TRUE(settled_version(file, after_change(1.1)));
    EXPECT_FALSE(settled_version(folder.path(), timespec{read_start_now().tv_sec + 10, 0}))
        << "a folder has no version";

    struct Case {
        const char* name;
        std::function<void()> change;
        bool still;
    };
    const Case cases[] = {
        {"unchanged", [] {}, true},
        {"rewritten in place", [&] { write(file, "other"); }, false},
        {"rewritten, its time set back",
         [&] {
             struct stat before {};
             ASSERT_EQ(::stat(file.c_str(), &before), 0);
             write(file, "third");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
         },
         false},
        {"replaced by a rename", [&] {
             write(folder / "new.cur", "fifth");
             fs::rename(folder / "new.cur", file);
         },
         false},
        {"removed", [&] { fs::remove(file); }, false},
    };
    for (const Case& c : cases) {
        write(file, "first");
        const auto version = settled_version(file, after_change(2));
        ASSERT_TRUE(version) << c.name;
        c.change();
        EXPECT_EQ(still_version(file, *version), c.still) << c.name;
    }
}
