#pragma once

class EntryEditBox;
class QString;
class WindowServices;

namespace quorvel {
class CodePage;
class StringTable;
} // namespace quorvel

// What the Search window works on: the table, its selection, the edit box that shows the selected entry,
// the status window and the window services. The main window implements it; tests use a small fake.
class SearchTarget {
public:
    virtual const quorvel::StringTable& table() const = 0;
    // The selected entry, or -1 when none is.
    virtual int currentIndex() const = 0;
    // Selects the entry and runs the selection effects, which hide the Search window.
    virtual void selectEntry(int index) = 0;
    // The edit box that shows the selected entry.
    virtual EntryEditBox* editBox() const = 0;
    // Puts up / takes down the status window.
    virtual void showStatus(const QString& text) = 0;
    virtual void closeStatus() = 0;
    virtual WindowServices& services() const = 0;
    // The code page of the table's bytes.
    virtual const quorvel::CodePage& codePage() const = 0;

protected:
    SearchTarget() = default;
    SearchTarget(const SearchTarget&) = delete;
    SearchTarget& operator=(const SearchTarget&) = delete;
    ~SearchTarget() = default;
};
