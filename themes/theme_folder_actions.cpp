// The theme browser's "重命名" and "删除": a user theme's folder renamed in
// place or moved to the wastebasket, each after the user has said so.

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "engine/studio/theme_model.h"
#include "themes/theme_browser.h"
#include "themes/theme_name_prompt.h"

namespace fs = std::filesystem;

namespace quorvel {

namespace {

QString reason_of(const Failure& failure) { return QString::fromStdString(failure.text); }

}  // namespace

std::optional<fs::path> ThemeBrowser::chosen_user_folder(const QString& what) {
    const auto theme = selected_theme();
    // selected_theme has already shown its own box, so this returns without another.
    if (!theme) return std::nullopt;
    const fs::path folder = theme_folder(*theme);
    // A comparison of path text, without a look at the disk: "hand.cur" in user_root/Neon gives
    // the folder user_root/Neon, whose parent matches. A user folder that shares the developer
    // theme's name is refused when its tile carries the developer files, since the folder is taken
    // from the first file.
    if (folder.parent_path() == theme_places().user_root) return folder;
    dialogs().information(this, QStringLiteral("提示"),
                          QStringLiteral("开发版主题随程序提供，不能%1；可以用“编辑主题”另存一份。").arg(what));
    return std::nullopt;
}

void ThemeBrowser::rename_theme() {
    const auto folder = chosen_user_folder(QStringLiteral("重命名"));
    if (!folder) return;
    // The prompt starts from the folder's name on disk, not from the title-cased display name.
    const auto name = ask_theme_name(this, QStringLiteral("重命名主题"), qstring_of(folder->filename()));
    if (!name) return;
    const auto renamed = studio::rename_theme_folder(*folder, *name);
    if (!renamed) {
        dialogs().warning(this, QStringLiteral("重命名失败"),
                          QStringLiteral("%1\n%2").arg(qstring_of(*folder), reason_of(renamed.failure())));
        return;
    }
    // The tiles still carry file paths under the old folder name, so the themes are read again.
    refresh(*name);
}

void ThemeBrowser::delete_theme() {
    const auto folder = chosen_user_folder(QStringLiteral("删除"));
    if (!folder) return;
    const QString name = qstring_of(folder->filename());
    if (dialogs().question(this, QStringLiteral("删除主题"), QStringLiteral("把主题“%1”移到回收站吗？").arg(name),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Not const, because the permanent deletion below may replace this outcome.
    auto deleted = studio::delete_theme_folder(*folder);
    // Without a wastebasket for it, only the user may let it go for good.
    if (!deleted && deleted.failure().kind == FailureKind::unsupported) {
        if (dialogs().question(this, QStringLiteral("删除主题"),
                               QStringLiteral("这里没有回收站可放“%1”。\n永久删除它吗？删除后无法恢复。\n%2")
                                   .arg(name, reason_of(deleted.failure())),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        // Overwrites the first failure, so the check below judges the last attempt. A failure of
        // another kind skips this question and goes straight to the warning.
        deleted = studio::delete_theme_folder_for_good(*folder);
    }
    if (!deleted) {
        dialogs().warning(this, QStringLiteral("删除失败"),
                          QStringLiteral("%1\n%2").arg(qstring_of(*folder), reason_of(deleted.failure())));
    }
    // Reached after a failed deletion too, so the list again shows what is on disk; only a refused
    // question leaves it as it was.
    refresh({});
}

}  // namespace quorvel
