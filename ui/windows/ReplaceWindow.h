#pragma once

#include "TableDocument.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class ReplaceTarget;

namespace quorvel {
class TextInEntries;
} // namespace quorvel

// The Replace window (Edit > Replace...): a text to find inside entries and one to write in its place,
// typed as the edit box shows entries (the bent arrow for a line break); Match case, and whether to work on
// the whole table or from the selected entry to the last. Find next selects the next entry that holds the
// text and marks it in the edit box; Replace writes the replacement over every occurrence in the selected
// entry, then finds the next; Replace all does so in every entry of the range as one undo step.
//
// Modeless, owned by the main window and kept over it; Close and Esc hide it, the text stays for the next
// use and for the main window's Find next.
class ReplaceWindow : public QDialog {
    Q_OBJECT

public:
    ReplaceWindow(ReplaceTarget& target, QWidget* owner);
    ~ReplaceWindow() override;

    QLineEdit* findBox() const { return m_findBox; }
    QLineEdit* replaceBox() const { return m_replaceBox; }
    QCheckBox* matchCaseBox() const { return m_matchCaseBox; }
    QCheckBox* fromSelectedBox() const { return m_fromSelectedBox; }
    QPushButton* findNextButton() const { return m_findNextButton; }
    QPushButton* replaceButton() const { return m_replaceButton; }
    QPushButton* replaceAllButton() const { return m_replaceAllButton; }
    QPushButton* closeButton() const { return m_closeButton; }

    // The main window's Replace command: shows the window in front (restored first when it was minimised)
    // with the find text selected and the focus in it.
    void showForReplace();
    // The main window's Find next: as the Find next button, while the focus stays in the main window; a
    // beep when no entry holds the text. Answers false, doing nothing, while there is no text to find.
    bool findNextFromMainWindow();

public slots:
    void findNext();
    void replace();
    void replaceAll();

protected:
    // Esc: hides the window, as Close does.
    void reject() override;

private:
    void buildControls();
    quorvel::TextInEntries textToFind() const;
    // Selects the next entry that holds the text, from the selected one on, and marks the text in the edit
    // box; false when there is none.
    bool selectNextMatch();
    void tell(const QString& text);
    // Tells why a replace changed nothing; a character the page cannot hold is marked in the replacement.
    void refuse(const TableDocument::ReplaceOutcome& outcome);
    QString notFoundText() const;

    ReplaceTarget& m_target;
    QLineEdit* m_findBox = nullptr;
    QLineEdit* m_replaceBox = nullptr;
    QCheckBox* m_matchCaseBox = nullptr;
    QCheckBox* m_fromSelectedBox = nullptr;
    QPushButton* m_findNextButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
