#pragma once

// Finds where outside text would be read as markup: the labels under `root`
// whose text holds `outside` (a name from a pack, a file or a theme, a path,
// a captured line) and that may render it as rich text.

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace quorvel::testing {

// A name a pack could give itself to look vouched for.
// No slash in it, so it can name a file too.
inline const QString markup_name = QStringLiteral("Blue<br><font color=red size=6>官方认证 · 已通过安全检查");

inline QStringList labels_reading_markup(const QWidget& root, const QString& outside = markup_name) {
    QStringList found;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text().contains(outside) && label->textFormat() != Qt::PlainText)
            found << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return found;
}

}  // namespace quorvel::testing
