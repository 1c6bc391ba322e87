#include "engine/console/console.h"
#include "formats/png.h"
#include "tests/engine_core/engine_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

using Lines = std::vector<std::string>;
using quorvel::platform::Error;
using quorvel::platform::utf8_of;

namespace {

const std::string MENU =
    "Quorvel - Windows 鼠标指针自定义工具\n1. 设置自定义光标\n2. 恢复默认光标\n3. 图片转光标文件\n请选择操作 (1/2/3): ";
const std::string HOT_SPOT_PROMPTS =
    "请输入图片文件路径: 请输入输出光标文件路径 (.cur): 请输入光标热点 X 坐标 (默认 0): 请输入光标热点 Y 坐标 (默认 0): ";
const std::string IMAGE_PROMPTS = HOT_SPOT_PROMPTS + "生成多尺寸光标 (32-256)? (y/N): ";

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Console : public quorvel::testing::EngineTest {
protected:
    // Runs the menu on these answers; the exit status.
    int run(const Lines& answers) {
        asked_ = 0;
        return quorvel::run_console([&]() -> std::optional<std::string> {
            if (asked_ == answers.size()) return std::nullopt;
            return answers[asked_++];
        });
    }

    std::string image() {
        const auto path = folder / "picture.png";
        const auto png = quorvel::encode_png(quorvel::RgbaImage(40, 20, {255, 0, 0, 255}));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
        return utf8_of(path);
    }

    std::size_t asked_ = 0;
};

}  // namespace

TEST_F(Console, RestoringShowsTheMenuOnePromptAndTheResult) {
    EXPECT_EQ(run({"2", "never read"}), 0);
    EXPECT_EQ(asked_, 1u);
    EXPECT_EQ(output(), MENU + "默认光标恢复成功！\n");
    EXPECT_EQ(fake.calls, Lines{"reload_system_cursors"});

    fake.reload_error = Error{1439, "Invalid system-wide (SPI_*) parameter."};
    EXPECT_EQ(run({"2"}), 0);
    EXPECT_EQ(lines().back(), "请选择操作 (1/2/3): 默认光标恢复失败。");
}

TEST_F(Console, OnlyTheWholeTextOfAChoiceCounts) {
    for (const char* choice : {"4", "", " 1", "1 ", "１", "2\t"}) {
        EXPECT_EQ(run({choice, "2"}), 0) << choice;
        EXPECT_EQ(asked_, 1u) << choice;
        EXPECT_EQ(lines().back(), "请选择操作 (1/2/3): 无效的选择。") << choice;
    }
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Console, SettingACursorReplacesEveryKindWithThePathAsTyped) {
    const auto cursor = utf8_of(file("我的 光标.cur"));
    EXPECT_EQ(run({"1", cursor}), 0);
    // One load, then a copy and a replacement for each kind but the last.
    EXPECT_EQ(fake.calls.size(), 34u);
    EXPECT_EQ(fake.calls.front(), "load_cursor_file " + cursor);
    EXPECT_EQ(output(), MENU + "请输入光标文件路径 (.cur 或 .ani): 光标设置成功！\n");

    EXPECT_EQ(run({"1", "缺少.cur"}), 0);
    const Lines all = lines();
    EXPECT_EQ(Lines(all.end() - 2, all.end()),
              (Lines{"请选择操作 (1/2/3): 请输入光标文件路径 (.cur 或 .ani): 光标文件不存在: 缺少.cur", "光标设置失败。"}));
}

TEST_F(Console, EmptyHotSpotEntriesConvertWithTheHotSpotAtTheOrigin) {
    const auto cursor = folder / "out.cur";
    EXPECT_EQ(run({"3", image(), utf8_of(cursor), "", ""}), 0);
    const std::string written = read_file(cursor);
    ASSERT_EQ(written.size(), 4286u);
    EXPECT_EQ(written.substr(10, 4), std::string(4, '\0'));
    EXPECT_EQ(output().rfind(MENU + IMAGE_PROMPTS, 0), 0u);
    EXPECT_EQ(lines().back(), "图片转换为光标成功！");
    EXPECT_GT(lines().size(), 6u) << "the converter's own lines come before the result";
}

TEST_F(Console, HotSpotEntriesAreDecimalWholeNumbersWithBlanksAndASign) {
    const auto cursor = folder / "out.cur";
    EXPECT_EQ(run({"3", image(), utf8_of(cursor), " +31 ", "\t007"}), 0);
    const std::string written = read_file(cursor);
    ASSERT_EQ(written.size(), 4286u);
    EXPECT_EQ(written.substr(10, 4), std::string("\x1f\x00\x07\x00", 4));

    // Out of range, however far: the converter says so, and the run ends well.
    for (const char* x : {"-1", "99999999999999999999999"}) {
        EXPECT_EQ(run({"3", image(), utf8_of(cursor), x, "0"}), 0);
        const Lines all = lines();
        EXPECT_EQ(all.back(), "图片转换为光标失败。");
        EXPECT_EQ(all[all.size() - 2].rfind("图片转换失败: ", 0), 0u);
    }
}

TEST_F(Console, ARejectedEntryStopsWithStatusOneBeforeConverting) {
    const std::string picture = image();
    const auto cursor = folder / "never.cur";
    EXPECT_EQ(run({"3", picture, utf8_of(cursor), "abc", "0"}), 1);
    EXPECT_EQ(output(), MENU + HOT_SPOT_PROMPTS) << "all four prompts, then nothing";
    EXPECT_NE(errors().find("'abc'"), std::string::npos);
    for (const auto& [x, y] : {std::pair{"0", "1.5"}, {"1_000", ""}, {"１２", ""}, {"+", ""}, {"- 1", ""},
                               {"99999999999999999999x", ""}}) {
        EXPECT_EQ(run({"3", picture, utf8_of(cursor), x, y}), 1) << x << " " << y;
        EXPECT_EQ(asked_, 5u);
    }
    EXPECT_FALSE(std::filesystem::exists(cursor));
    EXPECT_NE(errors().find("'1.5'"), std::string::npos);
}

TEST_F(Console, OnlyYesToTheSizesQuestionWritesEverySizeAndAnythingElseTheSingleOne) {
    const std::string picture = image();
    const auto cursor = folder / "out.cur";
    struct Case {
        std::optional<std::string> answer;  // nothing: the input ends at the question
        std::size_t entries;
    };
    const std::vector<Case> cases{{"y", 6}, {"Y", 6}, {"n", 1}, {"N", 1}, {"", 1}, {std::nullopt, 1},
                                  {"yes", 1}, {" y", 1}, {"ｙ", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(end of input)"));
        std::filesystem::remove(cursor);
        Lines answers{"3", picture, utf8_of(cursor), "5", "7"};
        if (c.answer) answers.push_back(*c.answer);
        EXPECT_EQ(run(answers), 0);
        EXPECT_EQ(output().rfind(MENU + IMAGE_PROMPTS, 0), 0u);
        EXPECT_EQ(lines().back(), "图片转换为光标成功！");
        const std::string written = read_file(cursor);
        ASSERT_GT(written.size(), 22u);
        EXPECT_EQ(written[4], static_cast<char>(c.entries));
        // The hot spot, typed for 32 x 32, as the first entry holds it.
        EXPECT_EQ(written.substr(10, 4), std::string("\x05\x00\x07\x00", 4));
        if (c.entries == 1) {
            EXPECT_EQ(written.size(), 4286u);
        }
    }
}

TEST_F(Console, EndOfInputAtAnyPromptBeforeTheSizesStopsWithStatusOne) {
    const Lines answers{"3", "picture.png", "out.cur", "", ""};
    for (std::size_t given = 0; given < answers.size(); ++given) {
        EXPECT_EQ(run(Lines(answers.begin(), answers.begin() + static_cast<long>(given))), 1) << given;
    }
    EXPECT_EQ(run({"1"}), 1);
    EXPECT_NE(errors().find("输入已结束"), std::string::npos);
    EXPECT_TRUE(fake.calls.empty());
}
