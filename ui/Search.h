#pragma once

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SearchHost;

// The Search window: a word (Word), Search (Ok) for the next matching entry after the selected one, Count
// (GetCount) for the number of matching entries, and the options Match Case (Match) and Start at beginning
// (Start, the wrap-around switch: off after every find, on after "End of file.").
//
// Modeless, with no owner, in the task bar, not resizable. Cancel and Esc hide it; its close box deletes it
// (the host then creates a fresh one). Create it through SearchHost, which keeps it.
class Search : public QDialog {
    Q_OBJECT

public:
    explicit Search(SearchHost& host);
    ~Search() override;

    QLineEdit* Word() const { return m_word; }
    QPushButton* Ok() const { return m_ok; }
    QPushButton* GetCount() const { return m_getCount; }
    QPushButton* Cancel() const { return m_cancel; }
    QGroupBox* Frame() const { return m_frame; }
    QCheckBox* Match() const { return m_match; }
    QCheckBox* Start() const { return m_start; }

    // The working values of the last Search and Count: the index Search began at; the word as the entries
    // were compared with it (lower-cased unless Match Case is on); the last entry compared, prepared alike.
    int startIndex() const { return m_startIndex; }
    const QByteArray& preparedWord() const { return m_preparedWord; }
    const QByteArray& preparedEntry() const { return m_preparedEntry; }

    // Whether the close box closed the window; it deletes itself at the next turn of the event loop.
    bool isClosed() const { return m_closed; }

    // The main window's Find command: selects the whole word, shows the window in front and puts the focus
    // into the word.
    void findCommand();

public slots:
    // Ok: the next matching entry is selected in the main window and the word marked in its edit box.
    void search();
    // GetCount: reports how many entries match.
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

    SearchHost& m_host;
    QLineEdit* m_word = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_getCount = nullptr;
    QPushButton* m_cancel = nullptr;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_match = nullptr;
    QCheckBox* m_start = nullptr;

    int m_startIndex = 0;
    QByteArray m_preparedWord;
    QByteArray m_preparedEntry;
    bool m_closed = false;
    bool m_running = false;
    bool m_closeRequested = false;
};
