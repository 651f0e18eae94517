#pragma once

class EntryEditBox;
class TableDocument;
class WindowServices;

// What the Replace window works on: the document, its selected entry, the edit box that shows it and the
// window services. The main window implements it.
class ReplaceTarget {
public:
    virtual TableDocument& document() const = 0;
    // The selected entry, or -1 when none is.
    virtual int currentIndex() const = 0;
    // Selects the entry and runs the selection effects, as a click on it does.
    virtual void selectEntry(int index) = 0;
    virtual EntryEditBox* editBox() const = 0;
    virtual WindowServices& services() const = 0;
    // Keeps the typing not yet kept as Enter would; false, having told the user why, when it cannot be.
    virtual bool keepTypingFirst() = 0;

protected:
    ReplaceTarget() = default;
    ReplaceTarget(const ReplaceTarget&) = delete;
    ReplaceTarget& operator=(const ReplaceTarget&) = delete;
    ~ReplaceTarget() = default;
};
