#pragma once

#include "platform/WindowServices.h"

#include <QByteArray>
#include <QDialog>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SearchTarget;

namespace quorvel {
class EntryMatcher;
} // namespace quorvel

// The Search window: a word box, Search for the next matching entry after the selected one, Count for the
// number of matching entries, and the options Match Case and Start at beginning (the wrap-around switch:
// off after every find, on after "End of file.").
//
// Modeless, with no owner, in the task bar, not resizable. Cancel and Esc hide it; its close box deletes it.
// A SearchWindowOwner keeps it.
class SearchWindow : public QDialog {
    Q_OBJECT

public:
    explicit SearchWindow(SearchTarget& target);
    ~SearchWindow() override;

    QLineEdit* wordBox() const { return m_wordBox; }
    QPushButton* searchButton() const { return m_searchButton; }
    QPushButton* countButton() const { return m_countButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QGroupBox* optionsGroup() const { return m_optionsGroup; }
    QCheckBox* matchCaseBox() const { return m_matchCaseBox; }
    QCheckBox* fromStartBox() const { return m_fromStartBox; }

    // The working values of the last Search and Count: the index Search began at; the word as the entries
    // were compared with it (lower-cased unless Match Case is on); the last entry compared, prepared alike.
    int startIndex() const { return m_startIndex; }
    const QByteArray& preparedWord() const { return m_preparedWord; }
    const QByteArray& preparedEntry() const { return m_preparedEntry; }

    // Whether the close box closed the window; it deletes itself at the next turn of the event loop.
    bool isClosed() const { return m_closed; }

    // The main window's Find command: selects the whole word, shows the window in front (restored first when
    // it was minimised) and puts the focus into the word.
    void showForFind();

public slots:
    // Search: the next matching entry is selected in the main window and the word marked in its edit box.
    void search();
    // Count: reports how many entries match.
    void count();

protected:
    // Esc: hides the window, as Cancel does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Marks a running Search or Count; a close request that came meanwhile goes through when it ends.
    class Running;

    void buildControls();
    void placeAtCreation();
    void focusWord();
    // A message box with an OK button, owned by this window; the focus goes back to the word after it.
    void tell(const QString& text, WindowServices::Icon icon);
    // The word prepared for one command, or nothing (after telling the user) when it is not a valid pattern.
    std::optional<quorvel::EntryMatcher> prepareWord(const QString& word, bool matchCase);

    SearchTarget& m_target;
    QLineEdit* m_wordBox = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_countButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QGroupBox* m_optionsGroup = nullptr;
    QCheckBox* m_matchCaseBox = nullptr;
    QCheckBox* m_fromStartBox = nullptr;

    int m_startIndex = 0;
    QByteArray m_preparedWord;
    QByteArray m_preparedEntry;
    bool m_closed = false;
    bool m_running = false;
    bool m_closeRequested = false;
};
