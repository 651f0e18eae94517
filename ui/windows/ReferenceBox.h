#pragma once

#include <QWidget>

#include <optional>

class EntryEditBox;
class QLabel;

// The row above the edit box that shows the reference's entry of the selected index, read-only, after a
// label. Its text box is an edit box of the program's own, read-only, so that it lays out only the part of
// an original it shows: it takes the focus by Tab and by a click, its caret moves and selects, and a copy
// puts the selection on the clipboard; typing, paste, cut, delete and undo change nothing.
class ReferenceBox : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceBox(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    EntryEditBox* textBox() const { return m_text; }

    // Shows the reference's text, from its start; nothing shows that the reference has no such entry.
    void showReference(const std::optional<QString>& text);
    // The font of the text, which follows the edit box's.
    void setTextFont(const QFont& font);

private:
    QLabel* m_label = nullptr;
    EntryEditBox* m_text = nullptr;
};
