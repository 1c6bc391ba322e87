#include "engine/cursor_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace quorvel;

TEST(CursorKinds, AllKindsInTheirFixedOrderWithDistinctIds) {
    const std::vector<std::uint32_t> expected{32512, 32649, 32515, 32513, 32514, 32650, 32651,
                                              32646, 32643, 32645, 32642, 32644, 32516, 32648,
                                              32631, 32671, 32672};
    EXPECT_EQ(std::vector<std::uint32_t>(CURSOR_TYPES.begin(), CURSOR_TYPES.end()), expected);
    EXPECT_EQ(std::set<std::uint32_t>(CURSOR_TYPES.begin(), CURSOR_TYPES.end()).size(), 17u);
    EXPECT_EQ(CURSOR_TYPES[1], OCR_HAND);
}

TEST(CursorKinds, EveryPresentColumnIsUnique) {
    std::set<std::string_view> registry, keys, stems, labels;
    for (const CursorKind& kind : CURSOR_KINDS) {
        EXPECT_TRUE(registry.insert(kind.registry_value).second) << kind.registry_value;
        EXPECT_TRUE(keys.insert(kind.theme_key).second) << kind.theme_key;
        EXPECT_TRUE(labels.insert(kind.label).second) << kind.label;
        if (!kind.developer_stem.empty()) {
            EXPECT_TRUE(stems.insert(kind.developer_stem).second) << kind.developer_stem;
        }
    }
    EXPECT_EQ(keys.size(), 17u);
    EXPECT_EQ(stems.size(), 10u);
}

TEST(CursorKinds, RegistryNamesExistForTheSeventeenIdsOnly) {
    const auto& map = cursor_registry_map();
    ASSERT_EQ(map.size(), 17u);
    std::vector<std::string_view> in_order;
    for (std::uint32_t id : CURSOR_TYPES) in_order.push_back(map.at(id));
    EXPECT_EQ(in_order, (std::vector<std::string_view>{"Arrow", "Hand", "Crosshair", "IBeam", "Wait", "AppStarting",
                                                       "Help", "SizeAll", "SizeNESW", "SizeNS", "SizeNWSE", "SizeWE",
                                                       "UpArrow", "No", "NWPen", "Pin", "Person"}));
    for (std::uint32_t unknown : {0u, 32511u, 32517u, 32630u, 32647u, 32652u, 32673u}) {
        EXPECT_FALSE(map.contains(unknown)) << unknown;
        EXPECT_EQ(std::count_if(CURSOR_KINDS.begin(), CURSOR_KINDS.end(),
                                [&](const CursorKind& kind) { return kind.id == unknown; }),
                  0);
    }
}

// The ten kinds older theme folders know come first, in their old order.
TEST(CursorKinds, SelectionListInDialogOrder) {
    const std::vector<CursorChoice> expected{
        {OCR_NORMAL, "常态光标"},        {OCR_HAND, "手形指针"},
        {OCR_IBEAM, "文本选择"},         {OCR_CROSS, "十字光标"},
        {OCR_WAIT, "等待光标"},          {OCR_APPSTARTING, "应用启动光标"},
        {OCR_SIZEWE, "双向箭头(水平)"},  {OCR_SIZENS, "双向箭头(垂直)"},
        {OCR_SIZENWSE, "双向箭头(左上-右下)"}, {OCR_SIZENESW, "双向箭头(右上-左下)"},
        {OCR_HELP, "帮助选择"},          {OCR_NO, "不可用"},
        {OCR_SIZEALL, "移动"},           {OCR_UP, "候选(向上箭头)"},
        {OCR_NWPEN, "手写"},             {OCR_PIN, "位置选择"},
        {OCR_PERSON, "个人选择"}};
    EXPECT_EQ(std::vector<CursorChoice>(cursor_types.begin(), cursor_types.end()), expected);
}

TEST(CursorKinds, ThemeKeyLookupIsExact) {
    const auto& map = cursor_type_map();
    EXPECT_EQ(map.size(), 17u);
    EXPECT_EQ(map.at("hand"), (CursorChoice{OCR_HAND, "手形指针"}));
    EXPECT_EQ(map.at("unavailable"), (CursorChoice{OCR_NO, "不可用"}));
    EXPECT_EQ(map.at("pen").id, OCR_NWPEN);
    EXPECT_EQ(map.at("sizensw"), (CursorChoice{OCR_SIZENESW, "双向箭头(右上-左下)"}));
    EXPECT_EQ(map.at("cross").id, OCR_CROSS);
    for (const char* miss : {"Hand", "HAND", "hand ", " hand", "sizenesw", "Help", "no", "arrow", ""}) {
        EXPECT_FALSE(map.contains(std::string(miss))) << '"' << miss << '"';
    }
}

TEST(CursorKinds, DeveloperStemsMapToThemeKeys) {
    const auto& map = developer_theme_key_map();
    const std::vector<std::pair<std::string_view, std::string_view>> expected{
        {"常态", "normal"},           {"手指形", "hand"},           {"文本选择", "ibeam"},
        {"双向箭头水平", "sizewe"},   {"双向箭头垂直", "sizens"},   {"双向箭头左上右下", "sizenwse"},
        {"双向箭头右上左下", "sizensw"}, {"等待", "wait"},          {"应用启动", "appstarting"},
        {"十字光标", "cross"}};
    EXPECT_EQ(map.size(), expected.size());
    for (const auto& [stem, key] : expected) {
        ASSERT_TRUE(map.contains(stem)) << stem;
        EXPECT_EQ(map.at(stem), key);
        EXPECT_TRUE(cursor_type_map().contains(key));
    }
    // A label that is not also a stem finds nothing.
    EXPECT_FALSE(map.contains(std::string_view("常态光标")));
    EXPECT_FALSE(map.contains(std::string_view("等待 ")));
}
