#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

// The row above the edit box that shows the reference's entry of the selected index, read-only, after a
// label. It never takes the keyboard focus, so the keys and the menu's shortcuts work as without it; the
// mouse can still select its text for a copy.
class ReferenceBox : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceBox(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QLineEdit* textBox() const { return m_text; }

    // Shows the reference's text, from its start; nothing shows that the reference has no such entry.
    void showReference(const std::optional<QString>& text);
    // The font of the text, which follows the edit box's.
    void setTextFont(const QFont& font);

private:
    QLabel* m_label = nullptr;
    QLineEdit* m_text = nullptr;
};
