#include "themes/theme_names.h"

#include <array>
#include <optional>
#include <utility>

namespace quorvel {

namespace {

// Themes whose folder names are shown as they are, without title-casing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> theme_names{{
    {"霓虹光束", "霓虹光束"},
    {"赛博网格", "赛博网格"},
    {"等离子球", "等离子球"},
    {"量子六边形", "量子六边形"},
    {"水晶钻石", "水晶钻石"},
    {"虚空黑洞", "虚空黑洞"},
    {"银河螺旋", "银河螺旋"},
    {"海洋波浪", "海洋波浪"},
    {"火焰", "火焰"},
    {"霓虹闪电", "霓虹闪电"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> theme_descriptions{{
    {"霓虹光束", "蓝色科技光束风格"},
    {"赛博网格", "紫色赛博朋克网格"},
    {"等离子球", "绿色等离子能量球"},
    {"量子六边形", "橙色量子六边形"},
    {"水晶钻石", "白色水晶钻石"},
    {"虚空黑洞", "黑色虚空风格"},
    {"银河螺旋", "紫色银河螺旋"},
    {"海洋波浪", "青色海洋波浪"},
    {"火焰", "红色火焰风格"},
    {"霓虹闪电", "粉色霓虹闪电"},
    {"十字光标", "精准十字准星"},
    {"等待", "动态加载动画"},
    {"应用加载", "启动进度指示"},
}};

template <std::size_t N>
std::optional<QString> look_up(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                               std::string_view key) {
    for (const auto& [name, value] : table) {
        if (name == key) return QString::fromUtf8(value.data(), value.size());
    }
    return std::nullopt;
}

// A letter with distinct upper- and lower-case forms; ideographs, digits,
// blanks and punctuation have none.
bool is_cased(char32_t c) { return QChar::toUpper(c) != c || QChar::toLower(c) != c; }

// Upper-cases the first cased letter of every run of cased letters and
// lower-cases the rest of the run.
QString title_cased(const QString& text) {
    std::u32string code_points = text.toStdU32String();
    bool after_cased = false;
    for (char32_t& c : code_points) {
        const bool cased = is_cased(c);
        if (cased) c = after_cased ? QChar::toLower(c) : QChar::toTitleCase(c);
        after_cased = cased;
    }
    return QString::fromStdU32String(code_points);
}

}  // namespace

QString theme_display_name(std::string_view theme_name) {
    if (auto name = look_up(theme_names, theme_name)) return *name;
    return on_one_line(title_cased(QString::fromUtf8(theme_name.data(), theme_name.size()).replace(u'_', u' ')));
}

QString on_one_line(QString text) {
    // "\r\n" is one break; the rest are those Unicode makes a line end at.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t line_break : {u'\n', u'\r', u'\v', u'\f', u'\u0085', u'\u2028', u'\u2029'}) {
        text.replace(QChar(line_break), QChar(u'⏎'));
    }
    return text;
}

QString theme_cn_name(std::string_view theme_name) {
    return look_up(theme_names, theme_name).value_or(QString::fromUtf8(theme_name.data(), theme_name.size()));
}

QString theme_description(const QString& display_name) {
    return look_up(theme_descriptions, display_name.toStdString()).value_or(QString());
}

}  // namespace quorvel
