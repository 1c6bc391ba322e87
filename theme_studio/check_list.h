#pragma once

#include "engine/theme_checks.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace quorvel::theme_studio {

// The repairs the studio offers, each one click on one role's copy.
enum class Repair { align_hot_spots, add_missing_sizes, fill_from_role };

// The repair for a problem of `kind`, if there is one.
std::optional<Repair> repair_for(ProblemKind kind);

// What the checks find in the theme, one line per problem with the role's
// name, and beside each the button of its repair where there is one.
class CheckList : public QWidget {
    Q_OBJECT

public:
    explicit CheckList(QWidget* parent = nullptr);

    void show_problems(const std::vector<ThemeProblem>& problems);

signals:
    void repair(Repair repair, std::uint32_t role);

private:
    QVBoxLayout* rows_ = nullptr;
};

}  // namespace quorvel::theme_studio
