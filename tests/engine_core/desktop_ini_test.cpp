// The desktop.ini text itself: what a fresh one holds, and what an old one
// keeps when only its icon changes.

#include "engine/desktop_ini.h"
#include "platform/legacy_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies one char to one byte, so an escape such as \xE9 stays a single byte E9. Text given as a
// plain C string ends at its first NUL, so inputs that need one are written as byte lists instead.
Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// UTF-16 of ASCII text, for spelling out expected bytes, in either order.
Bytes utf16(std::string_view ascii, bool big_endian = false) {
    Bytes bytes;
    for (char c : ascii) {
        // The zero high byte leads in big-endian order: '[' becomes 00 5B, and 5B 00 otherwise.
        if (big_endian) bytes.push_back(0);
        bytes.push_back(static_cast<std::uint8_t>(c));
        if (!big_endian) bytes.push_back(0);
    }
    return bytes;
}

// FF FE is the little-endian byte order mark. The text after it must be ASCII, so a caller that
// needs other characters appends their units by hand.
Bytes utf16le_with_mark(std::string_view ascii) {
    Bytes bytes{0xFF, 0xFE};
    const Bytes text = utf16(ascii);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Unwraps the edit for tests that compare bytes only. A refused edit is recorded as a failure and
// gives empty bytes, so the caller's comparison with a marked text fails too instead of reading a
// missing value.
Bytes edit(const Bytes& old, std::string_view icon, unsigned code_page = platform::CODE_PAGE_WINDOWS_1252) {
    auto edited = desktop_ini_with_icon(old, icon, code_page);
    EXPECT_TRUE(edited) << edited.error().message;
    return edited ? edited->bytes : Bytes{};
}

}  // namespace

TEST(DesktopIni, IsUtf16LittleEndianWithBomAndCrLfAfterEveryLine) {
    std::vector<std::uint8_t> expected{0xFF, 0xFE};
    // The path is written twice, with the index ",0" in IconResource and bare in Logo. Its forward
    // slashes come out as given, so this function does not turn separators round.
    for (const char* line : {"[.ShellClassInfo]\r\n", "IconResource=C:/Icons/a.ico,0\r\n", "Logo=C:/Icons/a.ico\r\n"}) {
        const auto bytes = utf16(line);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(desktop_ini_bytes("C:/Icons/a.ico"), expected);
}

TEST(DesktopIni, EncodesNonAsciiPathsAndReplacesMalformedBytes) {
    const auto bytes = desktop_ini_bytes("D:\\图标\\😀.ico");
    const auto head = utf16("[.ShellClassInfo]\r\nIconResource=D:\\");
    // The slice below would run past the end of a shorter result, so this stops the test. In whole
    // two-byte units, more than 8 bytes left means at least the 10 it takes.
    ASSERT_GT(bytes.size(), 2 + head.size() + 8);
    // Skips the 2 bytes of the mark and the head, then takes five units. For U+1F600 the pair
    // comes from F600, what is left after taking off 10000: its upper ten bits 3D give D83D, its
    // lower ten bits 200 give DE00.
    const std::vector<std::uint8_t> path_part(bytes.begin() + 2 + head.size(), bytes.begin() + 2 + head.size() + 10);
    // 图 U+56FE, 标 U+6807, backslash, then 😀 U+1F600 as the pair D83D DE00.
    EXPECT_EQ(path_part, (std::vector<std::uint8_t>{0xFE, 0x56, 0x07, 0x68, '\\', 0, 0x3D, 0xD8, 0x00, 0xDE}));

    // C3 wants a continuation byte and gets '(', so it alone is replaced and '(' survives. E6 9B
    // breaks off before its third byte and gives two U+FFFD, one for each byte rather than one for
    // the broken sequence.
    const auto malformed = desktop_ini_bytes("a\xC3(\xE6\x9B");
    const auto start = 2 + utf16("[.ShellClassInfo]\r\nIconResource=").size();
    EXPECT_EQ(std::vector<std::uint8_t>(malformed.begin() + start, malformed.begin() + start + 10),
              (std::vector<std::uint8_t>{'a', 0, 0xFD, 0xFF, '(', 0, 0xFD, 0xFF, 0xFD, 0xFF}));
}

// Only the icon entries of [.ShellClassInfo] change; every other line stays
// as it was, where it was.
TEST(DesktopIniEdit, ReplacesOnlyTheIconEntriesAndKeepsEveryOtherLine) {
    // The new pair takes the place of the first old icon entry, or follows the section header when
    // there is none. Later icon entries go without a replacement, even in a second
    // [.ShellClassInfo], so the pair is written once. Text without a line end of its own gets CR
    // LF, as after "Mode=4".
    const struct {
        const char* name;
        const char* old;
        const char* edited;
        // Counts old lines that survive, with headers, comments and blank lines among them. In the
        // first case 10 lines lose IconResource, IconFile and IconIndex, which leaves 7.
        std::size_t kept;
    } cases[] = {
        {"the entries of a real folder, CR LF",
         "[.ShellClassInfo]\r\nLocalizedResourceName=@%SystemRoot%\\system32\\shell32.dll,-21770\r\n"
         "IconResource=%SystemRoot%\\system32\\imageres.dll,-112\r\nIconFile=old.ico\r\nIconIndex=0\r\n"
         "InfoTip=Mine\r\n[ViewState]\r\nMode=\r\nVid=\r\nFolderType=Pictures\r\n",
         "[.ShellClassInfo]\r\nLocalizedResourceName=@%SystemRoot%\\system32\\shell32.dll,-21770\r\n"
         "IconResource=C:\\new.ico,0\r\nLogo=C:\\new.ico\r\n"
         "InfoTip=Mine\r\n[ViewState]\r\nMode=\r\nVid=\r\nFolderType=Pictures\r\n",
         7},
        {"LF line ends stay LF", "[.ShellClassInfo]\nInfoTip=t\n",
         "[.ShellClassInfo]\nIconResource=C:\\new.ico,0\nLogo=C:\\new.ico\nInfoTip=t\n", 2},
        {"no [.ShellClassInfo]: added at the end, not over keys of no section",
         "Owner=me\r\n[ViewState]\r\nMode=4",
         "Owner=me\r\n[ViewState]\r\nMode=4\r\n[.ShellClassInfo]\r\nIconResource=C:\\new.ico,0\r\nLogo=C:\\new.ico\r\n",
         3},
        {"a header without a line end", "[.ShellClassInfo]",
         "[.ShellClassInfo]\r\nIconResource=C:\\new.ico,0\r\nLogo=C:\\new.ico\r\n", 1},
        {"names in any case, with spaces, every duplicate and duplicate section",
         "[ .shellclassinfo ]\nInfoTip=a\n  iconresource = a.dll,-3\nLOGO=a.png\nIconResource=b.ico,0\n"
         "[Other]\nIconResource=stays\n[.ShellClassInfo]\nIconFile=c.ico\nConfirmFileOp=0\n",
         "[ .shellclassinfo ]\nInfoTip=a\nIconResource=C:\\new.ico,0\nLogo=C:\\new.ico\n"
         "[Other]\nIconResource=stays\n[.ShellClassInfo]\nConfirmFileOp=0\n",
         6},
        {"comments and blank lines", "; mine\r\n\r\n[.ShellClassInfo]\r\n;IconResource=kept.ico\r\n",
         "; mine\r\n\r\n[.ShellClassInfo]\r\nIconResource=C:\\new.ico,0\r\nLogo=C:\\new.ico\r\n;IconResource=kept.ico\r\n",
         4},
    };
    for (const auto& c : cases) {
        auto edited = desktop_ini_with_icon(bytes_of(c.old), "C:\\new.ico", platform::CODE_PAGE_WINDOWS_1252);
        ASSERT_TRUE(edited) << c.name << ": " << edited.error().message;
        EXPECT_EQ(std::string(edited->bytes.begin(), edited->bytes.end()), c.edited) << c.name;
        // Text without a byte order mark counts as ANSI, even when it is pure ASCII.
        EXPECT_EQ(edited->encoding, IniEncoding::ansi) << c.name;
        EXPECT_EQ(edited->kept_lines, c.kept) << c.name;

        // The same text in UTF-16, either order, keeps its mark and order.
        for (const bool big_endian : {false, true}) {
            // The expected bytes start as a copy of the mark alone, taken before the old text is
            // appended below.
            Bytes old = big_endian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE}, expected = old;
            const Bytes old_text = utf16(c.old, big_endian), edited_text = utf16(c.edited, big_endian);
            old.insert(old.end(), old_text.begin(), old_text.end());
            expected.insert(expected.end(), edited_text.begin(), edited_text.end());
            EXPECT_EQ(edit(old, "C:\\new.ico"), expected) << c.name << (big_endian ? " (UTF-16BE)" : " (UTF-16LE)");
        }
    }
}

// Kept lines keep their bytes whatever they are; the new ones are written in
// the file's encoding, and ANSI text becomes UTF-16 only when its code page
// cannot spell the icon path.
TEST(DesktopIniEdit, KeepsTheFilesEncodingAndConvertsAnsiOnlyWhenThePathNeedsIt) {
    using platform::CODE_PAGE_GB18030;
    using platform::CODE_PAGE_WINDOWS_1252;
    const auto with_mark = [](std::string_view text) { return bytes_of("\xEF\xBB\xBF" + std::string(text)); };
    const struct {
        const char* name;
        Bytes old;
        const char* icon;
        // Matters for text without a mark: é arrives as UTF-8 and is written as E9 under
        // Windows-1252, and 标 as B1 EA under GB 18030. The marked UTF-8 case passes Windows-1252
        // as well and still gets its Chinese path in UTF-8, so the mark outranks the code page.
        unsigned code_page;
        Bytes edited;
        IniEncoding encoding;
        // True when existing ANSI text had to be rewritten as UTF-16. An empty file also ends as
        // UTF-16 but held no text to convert, so it reports false.
        bool converted;
    } cases[] = {
        {"UTF-8 with its mark", with_mark("[.ShellClassInfo]\nInfoTip=café\n"), "D:\\图标.ico", CODE_PAGE_WINDOWS_1252,
         with_mark("[.ShellClassInfo]\nIconResource=D:\\图标.ico,0\nLogo=D:\\图标.ico\nInfoTip=café\n"),
         IniEncoding::utf8, false},
        {"Windows-1252 bytes kept, a path it spells", bytes_of("[.ShellClassInfo]\nInfoTip=caf\xE9\n"), "D:\\é.ico",
         CODE_PAGE_WINDOWS_1252,
         bytes_of("[.ShellClassInfo]\nIconResource=D:\\\xE9.ico,0\nLogo=D:\\\xE9.ico\nInfoTip=caf\xE9\n"),
         IniEncoding::ansi, false},
        {"GBK bytes kept, a Chinese path in GBK", bytes_of("[.ShellClassInfo]\nInfoTip=\xB9\xE2\xB1\xEA\n"),
         "D:\\图标.ico", CODE_PAGE_GB18030,
         bytes_of("[.ShellClassInfo]\nIconResource=D:\\\xCD\xBC\xB1\xEA.ico,0\nLogo=D:\\\xCD\xBC\xB1\xEA.ico\n"
                  "InfoTip=\xB9\xE2\xB1\xEA\n"),
         IniEncoding::ansi, false},
        {"Windows-1252 that cannot spell a Chinese path becomes UTF-16",
         bytes_of("[.ShellClassInfo]\r\nInfoTip=caf\xE9\r\n"), "D:\\图.ico", CODE_PAGE_WINDOWS_1252,
         [] {
             // Spelled piece by piece because utf16 covers ASCII only: FE 56 is 图, U+56FE, and the
             // file's single byte E9 has to become the unit E9 00. This is the one case where a
             // kept line changes its bytes.
             Bytes bytes = utf16le_with_mark("[.ShellClassInfo]\r\nIconResource=D:\\");
             for (const Bytes& part : {Bytes{0xFE, 0x56}, utf16(".ico,0\r\nLogo=D:\\"), Bytes{0xFE, 0x56},
                                       utf16(".ico\r\nInfoTip=caf"), Bytes{0xE9, 0x00}, utf16("\r\n")})
                 bytes.insert(bytes.end(), part.begin(), part.end());
             return bytes;
         }(),
         IniEncoding::utf16le, true},
        {"an empty file is a fresh one", {}, "D:\\a.ico", CODE_PAGE_WINDOWS_1252, desktop_ini_bytes("D:\\a.ico"),
         IniEncoding::utf16le, false},
        {"a mark alone", {0xFF, 0xFE}, "D:\\a.ico", CODE_PAGE_WINDOWS_1252, desktop_ini_bytes("D:\\a.ico"),
         IniEncoding::utf16le, false},
    };
    for (const auto& c : cases) {
        auto edited = desktop_ini_with_icon(c.old, c.icon, c.code_page);
        ASSERT_TRUE(edited) << c.name << ": " << edited.error().message;
        EXPECT_EQ(edited->bytes, c.edited) << c.name;
        EXPECT_EQ(edited->encoding, c.encoding) << c.name;
        EXPECT_EQ(edited->converted, c.converted) << c.name;
    }
}

TEST(DesktopIniEdit, RefusesWhatIsNotTextOrCannotHoldThePath) {
    const struct {
        const char* name;
        // In UTF-16 the zero high byte of '[' is ordinary and a whole 00 00 unit is what counts as
        // a NUL. The third input has three bytes after its mark, one and a half units.
        Bytes old;
        const char* icon;
        const char* reason;
    } cases[] = {
        {"a NUL in ANSI text", {'[', 0, ']'}, "D:\\a.ico", "它不是文本: 含有空字符"},
        {"a NUL unit in UTF-16", {0xFF, 0xFE, '[', 0, 0, 0}, "D:\\a.ico", "它不是文本: 含有空字符"},
        {"half a UTF-16 unit", {0xFF, 0xFE, '[', 0, '.'}, "D:\\a.ico",
         "它不是文本: UTF-16 的字节顺序标记之后是奇数个字节"},
        // A path that is not UTF-8 (Linux names are bytes) has no place in any
        // code page; a lead byte without its trail is no GB 18030 text.
        {"ANSI it cannot read, for a path it cannot spell", bytes_of("[.ShellClassInfo]\nInfoTip=\x81\n"),
         "D:\\\xFF.ico",
         "图标路径无法用它的编码 (ANSI 代码页 54936) 写出，而它的内容在这个代码页中不是有效文本，无法转为 UTF-16"},
    };
    for (const auto& c : cases) {
        // The code page matters to the last case, whose message names it by its number, 54936.
        // There both ways out are closed: the path does not fit the code page, and the old text
        // cannot be decoded for a move to UTF-16.
        const auto edited = desktop_ini_with_icon(c.old, c.icon, platform::CODE_PAGE_GB18030);
        ASSERT_FALSE(edited) << c.name;
        EXPECT_EQ(edited.error().message, c.reason) << c.name;
    }
}
