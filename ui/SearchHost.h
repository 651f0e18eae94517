#pragma once

#include <QPointer>

class QLineEdit;
class QString;
class Search;
class WindowServices;

namespace quorvel {
class CodePage;
class StringTable;
} // namespace quorvel

// What the Search window needs of the main window: the table, its selection, the edit box that shows the
// selected entry, the status window and the window services. The main window implements it; tests use a
// small fake.
//
// The host also keeps the one Search window: created on first use, hidden or shown by the host, and gone
// after its close box, so that the next use creates a fresh one.
class SearchHost {
public:
    virtual const quorvel::StringTable& table() const = 0;
    // The selected entry, or -1 when none is.
    virtual int currentIndex() const = 0;
    // Selects the entry and runs the selection effects, which hide the Search window (hideSearch()).
    virtual void selectEntry(int index) = 0;
    // The edit box that shows the selected entry.
    virtual QLineEdit* Te() const = 0;
    // Puts up / takes down the status window.
    virtual void ShowMSG(const QString& text) = 0;
    virtual void CloseMSG() = 0;
    virtual WindowServices& services() const = 0;
    // The code page of the table's bytes.
    virtual const quorvel::CodePage& codePage() const = 0;

    // Hides the Search window; the first time, creates it hidden and centred. The selection effects and a
    // click on the edit box call this.
    void hideSearch();
    // The Find command: shows the Search window (created first if need be) with its word selected.
    void showSearch();
    // The Search window, or null when there is none (not yet used, or closed with its close box).
    Search* searchWindow() const;

protected:
    SearchHost() = default;
    SearchHost(const SearchHost&) = delete;
    SearchHost& operator=(const SearchHost&) = delete;
    // Deletes the Search window, which has no parent.
    virtual ~SearchHost();

private:
    Search* ensureSearch();

    QPointer<Search> m_search;
};
