#pragma once

// "指针大小" where the user applies cursors: the sizes the program offers and
// "系统默认", opened on the size the pointer has now.

#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;

namespace quorvel {

class PointerSizeChoice : public QWidget {
    Q_OBJECT

public:
    explicit PointerSizeChoice(QWidget* parent = nullptr);

    QComboBox* combo() const { return combo_; }
    // The size chosen; nothing for "系统默认".
    std::optional<std::uint32_t> chosen() const;
    // Shows the size the pointer has now, the scheme's or else the
    // desktop's own (pointer_size_in_use). A size the list does not
    // offer gets an item of its own, so nothing is lost without a word.
    void show_current();

private:
    QComboBox* combo_ = nullptr;
};

// Writes the chosen size into the cursor scheme when choosing it changes
// anything (pointer_size_changes): stored only, for a reload that follows
// (`reload` false), or applied at once. False when it was to be written and was not; a message
// box then shows why.
bool apply_pointer_size_choice(QWidget* parent, const PointerSizeChoice& choice, bool reload);

}  // namespace quorvel
