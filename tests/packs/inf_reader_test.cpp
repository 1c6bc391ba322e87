// Reading the scheme a cursor pack's .inf installs, in the forms and
// encodings real packs are written in, and from text made to break a reader.

#include "engine/packs/inf_reader.h"

#include "engine/cursor_kinds.h"
#include "tests/packs/pack_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvel::testing {
namespace {

using packs::read_inf_scheme;
using Paths = std::map<std::uint32_t, std::string>;

// The layout most packs copy: the scheme line in one section, the roles in
// another, everything through [Strings].
constexpr std::string_view WINDOWS_STYLE_INF = R"INF(; Blue Glass cursors
[Version]
signature="$CHICAGO$"

[DefaultInstall]
CopyFiles = Scheme.Cur, Scheme.Txt
AddReg    = Scheme.Reg, Wreg

[DestinationDirs]
Scheme.Cur = 10,"%CUR_DIR%"

[Scheme.Reg]
HKCU,"Control Panel\Cursors\Schemes","%SCHEME_NAME%",,"%10%\%CUR_DIR%\%pointer%,%10%\%CUR_DIR%\%help%"

[Wreg]
HKCU,"Control Panel\Cursors",,0x00020000,"%SCHEME_NAME%"
HKCU,"Control Panel\Cursors",Arrow,0x00020000,"%10%\%CUR_DIR%\%pointer%"
HKCU,"Control Panel\Cursors",hand,0x00020000,"%10%\%CUR_DIR%\%link%"   ; value names in any case

[Strings]
CUR_DIR     = "Cursors\Blue Glass"
SCHEME_NAME = "Blue ""Glass"""
pointer     = "Normal Select.cur"
help        = "Help Select.cur"
link        = "Link.ANI"
)INF";

const Paths WINDOWS_STYLE_PATHS{{OCR_NORMAL, R"(%10%\Cursors\Blue Glass\Normal Select.cur)"},
                                {OCR_HAND, R"(%10%\Cursors\Blue Glass\Link.ANI)"}};

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

struct InfCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<std::string> scheme_name;
    Paths paths;
};

// Named by its case in test listings, not by its bytes.
void PrintTo(const InfCase& c, std::ostream* out) { *out << c.name; }

class InfForms : public ::testing::TestWithParam<InfCase> {};

TEST_P(InfForms, GiveTheSchemeNameAndEachRolesPath) {
    const auto scheme = read_inf_scheme(GetParam().bytes);
    ASSERT_TRUE(scheme) << scheme.error().message;
    EXPECT_EQ((*scheme).name, GetParam().scheme_name);
    EXPECT_EQ((*scheme).paths, GetParam().paths);
}

const std::string CHINESE_INF = replaced(std::string(WINDOWS_STYLE_INF), R"("Blue ""Glass""")", "\"蓝色方案\"");

INSTANTIATE_TEST_SUITE_P(
    Packs, InfForms,
    ::testing::Values(
        InfCase{"WindowsStyleUtf8", bytes_of(WINDOWS_STYLE_INF), "Blue \"Glass\"", WINDOWS_STYLE_PATHS},
        InfCase{"Utf8WithByteOrderMark", bytes_of("\xEF\xBB\xBF" + CHINESE_INF), "蓝色方案", WINDOWS_STYLE_PATHS},
        InfCase{"Utf16LittleEndian", utf16_of(CHINESE_INF, false), "蓝色方案", WINDOWS_STYLE_PATHS},
        InfCase{"Utf16BigEndian", utf16_of(CHINESE_INF, true), "蓝色方案", WINDOWS_STYLE_PATHS},
        // GBK: 蓝色方案 and 箭头.cur.
        InfCase{"Gbk",
                bytes_of("[Wreg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"\xC0\xB6\xC9\xAB\xB7\xBD\xB0\xB8\",,"
                         "\"%10%\\Cursors\\\xBC\xFD\xCD\xB7.cur\"\r\n"),
                "蓝色方案", {{OCR_NORMAL, "%10%\\Cursors\\箭头.cur"}}},
        InfCase{"Windows1252", bytes_of("[Strings]\nSCHEME_NAME=\"Caf\xE9\"\n[R]\nHKCU,Control Panel\\Cursors,No,0,n.cur\n"),
                "Café", {{OCR_NO, "n.cur"}}},
        // Without role lines, the scheme's paths in Windows' order; an empty
        // entry is a role left alone, a short list fills what it has.
        InfCase{"SchemesLineOnly",
                bytes_of("[DefaultInstall]\nAddReg=S\n[S]\nHKCU,\"Control Panel\\Cursors\\Schemes\",Mine,0x00020000,"
                         "\"a.cur, b.cur,c.ani,,e.cur,f.cur,g.cur\"\n"),
                "Mine",
                {{OCR_NORMAL, "a.cur"}, {OCR_HELP, "b.cur"}, {OCR_APPSTARTING, "c.ani"}, {OCR_CROSS, "e.cur"},
                 {OCR_IBEAM, "f.cur"}, {OCR_NWPEN, "g.cur"}}},
        InfCase{"SchemesLineOfSeventeenUnquoted",
                bytes_of("[S]\nHKLM,\"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes\",M,,"
                         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18\n"),
                "M",
                {{OCR_NORMAL, "1"}, {OCR_HELP, "2"}, {OCR_APPSTARTING, "3"}, {OCR_WAIT, "4"}, {OCR_CROSS, "5"},
                 {OCR_IBEAM, "6"}, {OCR_NWPEN, "7"}, {OCR_NO, "8"}, {OCR_SIZENS, "9"}, {OCR_SIZEWE, "10"},
                 {OCR_SIZENWSE, "11"}, {OCR_SIZENESW, "12"}, {OCR_SIZEALL, "13"}, {OCR_UP, "14"}, {OCR_HAND, "15"},
                 {OCR_PIN, "16"}, {OCR_PERSON, "17"}}},
        // Section, key and string names in any case; a continued line; a
        // ';' and a ',' inside quotes; %% is a %; a later line overwrites.
        InfCase{"SyntaxOfWindows",
                bytes_of("[defaultinstall]\nADDREG=wReg\n[WREG]\n"
                         "HKCU,\"Control Panel\\Cursors\",SIZEALL,0,\\\n   \"move; all, ways.cur\"\n"
                         "HKCU,\"Control Panel\\Cursors\",Wait,0,old.ani\n"
                         "HKCU,\"Control Panel\\Cursors\",WAIT,0,\"100%% %Busy%\"\n"
                         "[STRINGS]\nbusy=busy.ani\nScheme_Name = Plain\n"),
                "Plain", {{OCR_SIZEALL, "move; all, ways.cur"}, {OCR_WAIT, "100% busy.ani"}}},
        // Roles are read from the sections AddReg names only.
        InfCase{"OtherSectionsIgnored",
                bytes_of("[DefaultInstall]\nAddReg=Used\n[Used]\nHKCU,\"Control Panel\\Cursors\",Pin,0,p.cur\n"
                         "[Unused]\nHKCU,\"Control Panel\\Cursors\",Person,0,q.cur\n"),
                std::nullopt, {{OCR_PIN, "p.cur"}}},
        // The current scheme's name as the default value of the key.
        InfCase{"NameFromTheCursorsKey",
                bytes_of("[R]\nHKCU,\"Control Panel\\Cursors\",,0x00020000,\"Night\"\n"
                         "HKCU,\"Control Panel\\Cursors\",Hand,0,h.cur\n"),
                "Night", {{OCR_HAND, "h.cur"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a careless or malicious pack holds: the reader gives what it can
// read and never hangs, overflows or blows up in memory.
std::vector<std::uint8_t> garbage() {
    std::mt19937 generator(7);
    std::vector<std::uint8_t> bytes(packs::MAX_INF_BYTES);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

std::string many_sections() {
    std::string text;
    for (int i = 0; i < 8000; ++i) text += "[s" + std::to_string(i) + "]\nAddReg=s" + std::to_string(i) + ",s0\n";
    return text + "HKCU,\"Control Panel\\Cursors\",Arrow,0,last.cur\n";
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, InfForms,
    ::testing::Values(
        InfCase{"Empty", {}, std::nullopt, {}},
        InfCase{"ByteOrderMarkAndHalfAUnit", {0xFF, 0xFE, 0x41}, std::nullopt, {}},
        InfCase{"BinaryGarbage", garbage(), std::nullopt, {}},
        // A quote left open closes with its line, not the file.
        InfCase{"UnterminatedQuote",
                bytes_of("[R]\nHKCU,\"Control Panel\\Cursors\",Arrow,0,\"a.cur\nHKCU,\"Control Panel\\Cursors\",Hand,0,"
                         "\"b.cur\"\n[Strings]\nSCHEME_NAME=\"open"),
                "open", {{OCR_NORMAL, "a.cur"}, {OCR_HAND, "b.cur"}}},
        // Strings are put in once: a string naming itself stays as written.
        InfCase{"RecursiveStrings",
                bytes_of("[R]\nHKCU,\"Control Panel\\Cursors\",Arrow,0,\"%10%\\%a%\\%b%.cur\"\n"
                         "[Strings]\na=\"%a%\"\nb=\"%a%%b%\"\nSCHEME_NAME=\"%SCHEME_NAME%\"\n"),
                std::nullopt, {{OCR_NORMAL, "%10%\\%a%\\%a%%b%.cur"}}},
        InfCase{"LongLines",
                bytes_of("[R]\n" + std::string(1 << 16, 'A') + "\nHKCU,\"Control Panel\\Cursors\",Arrow,0,a.cur\n" +
                         "HKCU,\"Control Panel\\Cursors\",Hand,0,\"" + std::string(140000, '"') + "\n"),
                std::nullopt, {{OCR_NORMAL, "a.cur"}}},
        InfCase{"EightThousandSections", bytes_of(many_sections()), std::nullopt, {{OCR_NORMAL, "last.cur"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A long string used again and again, in one field, across the fields of a
// line, over many lines or in the sections AddReg names: what all of it puts
// in for the file is bounded, and the file is refused past the bound, never
// read in part. A file larger than any pack's is not read at all.
TEST(InfAmplification, IsRefusedAsAWholeWithItsReason) {
    const std::string big = "[Strings]\nbig=\"" + std::string(60000, 'x') + "\"\n";
    const std::string role = "HKCU,\"Control Panel\\Cursors\",Arrow,0,";
    const auto repeated = [](std::string_view text, int times, std::string_view between) {
        std::string out;
        for (int i = 0; i < times; ++i) out += std::string(i ? between : "") + std::string(text);
        return out;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"in one field", "[R]\n" + role + "\"" + repeated("%big%", 100, "") + "\"\n" + big},
        {"in the fields of one line", "[R]\n" + role + repeated("%big%", 100, ",") + "\n" + big},
        {"on many lines", "[R]\n" + repeated(role + "%big%", 100, "\n") + "\n" + big},
        {"in AddReg names", "[A]\nAddReg=" + repeated("%BIG%", 100, ",") + "\n" + big},
    };
    for (const auto& [name, text] : cases) {
        const auto scheme = read_inf_scheme(bytes_of(text));
        ASSERT_FALSE(scheme) << name;
        EXPECT_EQ(scheme.error().code, packs::INF_STRINGS_TOO_LARGE) << name;
        EXPECT_EQ(scheme.error().message, "字符串展开后过大（超过 4 MB），未读取") << name;
    }
    const auto huge = read_inf_scheme(bytes_of("[R]\n" + role + "a.cur\n;" + std::string(packs::MAX_INF_BYTES, ' ')));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().code, packs::INF_TOO_LARGE);
    EXPECT_EQ(huge.error().message, "文件过大（超过 256 KB），未读取");
}

TEST(InfPaths, EndInTheFileName) {
    EXPECT_EQ(packs::file_name_of(R"(%10%\Cursors\Blue\Normal Select.cur)"), "Normal Select.cur");
    EXPECT_EQ(packs::file_name_of("cursors/busy.ani "), "busy.ani");
    EXPECT_EQ(packs::file_name_of("plain.cur"), "plain.cur");
    EXPECT_EQ(packs::file_name_of(R"(%10%\Cursors\)"), "");
}

}  // namespace
}  // namespace quorvel::testing
