#include "theme_studio/open_theme_studio.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "platform/files.h"
#include "theme_studio/studio_dialog.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_name_prompt.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether the program may write the theme where it is: saving builds the
// new folder beside the old one, so both it and its root must take files.
bool writable_in_place(const fs::path& folder) {
    for (const fs::path& place : {folder, folder.parent_path()}) {
        if (quorvel::platform::probe_write(place / ".test_write_permission", "test")) return false;
    }
    return true;
}

// A model for a new theme under a name the user gives, in the user's theme
// folder; nothing when the user cancels.
std::optional<quorvel::studio::ThemeModel> new_theme(QWidget* parent) {
    const fs::path root = quorvel::theme_places().user_root;
    for (QString proposed = QStringLiteral("我的主题");;) {
        const auto name = quorvel::ask_theme_name(parent, QStringLiteral("新建主题"), proposed);
        if (!name) return std::nullopt;
        std::error_code unknown;
        if (!fs::exists(root / quorvel::path_of(QString::fromStdString(*name)), unknown) && !unknown)
            return quorvel::studio::ThemeModel(root, *name);
        quorvel::dialogs().warning(parent, QStringLiteral("名称已被使用"),
                                   QStringLiteral("已经有名为“%1”的主题，请换一个名称。").arg(QString::fromStdString(*name)));
        proposed = QString::fromStdString(*name);
    }
}

}  // namespace

namespace quorvel::theme_studio {

std::string open_theme_studio(QWidget* parent, const std::string& theme_name, const fs::path& folder) {
    std::optional<quorvel::studio::ThemeModel> model;
    bool as_copy = false;
    if (theme_name.empty()) {
        model = new_theme(parent);
    } else {
        quorvel::RecordingSink sink;
        const bool developer = folder == quorvel::theme_places().developer_folder;
        as_copy = developer || !writable_in_place(folder);
        auto loaded = developer ? quorvel::studio::ThemeModel::load_developer_theme(folder, sink)
                                : quorvel::studio::ThemeModel::load(folder, sink);
        if (!loaded) {
            quorvel::dialogs().warning(parent, QStringLiteral("无法打开主题"),
                                       QStringLiteral("%1\n%2").arg(quorvel::qstring_of(folder),
                                                                     QString::fromStdString(loaded.failure().text)));
            return {};
        }
        model = std::move(*loaded);
    }
    if (!model) return {};
    quorvel::theme_studio::StudioDialog studio(parent, std::move(*model), as_copy);
    studio.exec();
    return studio.saved_name();
}

}  // namespace quorvel::theme_studio
