/*
 * Shows theme problems as rows of text, with a button where repair_for knows a repair. Each call
 * of show_problems empties the layout and builds it again, so no row outlives the list it came
 * from. A click changes nothing here: it emits the repair and the role's id, and whoever listens
 * does the work and shows the new problems.
 */
#include "theme_studio/check_list.h"

#include "themes/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::theme_studio {

namespace {

QString repair_text(Repair repair) {
    switch (repair) {
    case Repair::align_hot_spots:
        return QStringLiteral("对齐热点");
    case Repair::add_missing_sizes:
        return QStringLiteral("补齐尺寸");
    // Leaves the switch for the text at the end, so the function returns a text whatever value it
    // is given.
    case Repair::fill_from_role:
        break;
    }
    return QStringLiteral("从其他角色填充…");
}

}  // namespace

std::optional<Repair> repair_for(ProblemKind kind) {
    switch (kind) {
    // Both kinds lead to the same repair; a kind without a case here gets a row but no button.
    case ProblemKind::hot_spots_disagree:
    case ProblemKind::frames_differ:
        return Repair::align_hot_spots;
    case ProblemKind::missing_sizes:
        return Repair::add_missing_sizes;
    case ProblemKind::empty_role:
        return Repair::fill_from_role;
    default:
        return std::nullopt;
    }
}

CheckList::CheckList(QWidget* parent) : QWidget(parent) {
    setObjectName("check_list");
    rows_ = new QVBoxLayout(this);
    rows_->setSpacing(4);
    rows_->setAlignment(Qt::AlignTop);
}

void CheckList::show_problems(const std::vector<ThemeProblem>& problems) {
    // takeAt hands the layout item over, and the item does not own its widget, so both are
    // deleted.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (problems.empty()) {
        auto* fine = new QLabel(QStringLiteral("检查通过，没有发现问题"));
        fine->setObjectName("no_problem_label");
        rows_->addWidget(fine);
        return;
    }
    for (const ThemeProblem& problem : problems) {
        auto* row = new QWidget;
        row->setObjectName("problem_row");
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The message may quote a file's own contents: plain text.
        auto* text = new QLabel(role_label(problem.role) + QStringLiteral(": ") + QString::fromStdString(problem.message));
        text->setObjectName("problem_text");
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // The stretch gives the text all spare width and keeps the button at the row's right end.
        line->addWidget(text, 1);
        if (const auto offered = repair_for(problem.kind)) {
            auto* button = new QPushButton(repair_text(*offered));
            button->setObjectName("repair_button");
            // The repair and the role's id are captured by value: `offered` and the caller's list
            // may be gone by the time of a click.
            connect(button, &QPushButton::clicked, this, [this, r = *offered, id = problem.role] { emit repair(r, id); });
            line->addWidget(button);
        }
        rows_->addWidget(row);
    }
}

}  // namespace quorvel::theme_studio
