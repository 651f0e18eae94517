#pragma once

#include "text/CodePage.h"
#include "Error.h"
#include "layouts/FileKind.h"
#include "files/FileSnapshot.h"
#include "ReferenceTable.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "text/TranslationChecks.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Whether the table differs from the file it came from.
enum class ChangeState {
    Unchanged, // the table is taken to equal the file at the document's path
    Changed,   // an edit changed, added or removed an entry since the last load or save
};

// What the list marks beside an entry's text.
enum class EntryMark {
    Changed = 0x1, // differs from the file at the last load or save, or added since
    Problem = 0x2, // its last commit broke what the game relies on (TranslationChecks.h)
    Untranslated = 0x4,         // reads as the reference's entry of the same index
    MissingFromReference = 0x8, // the reference has no entry of its index
};

// What a commit's text was checked against.
enum class CheckBasis {
    Reference,   // the reference's entry of the same index
    EarlierText, // the entry's own text at the last load or save, or before the commit for an added one
};

// The problems a commit's check found in an entry.
struct CommitCheck {
    CheckBasis basis = CheckBasis::EarlierText;
    QList<TranslationProblem> problems;
};
Q_DECLARE_FLAGS(EntryMarks, EntryMark)
Q_DECLARE_OPERATORS_FOR_FLAGS(EntryMarks)

} // namespace quorvel

class QUndoStack;

// The open string table: its entries, the file they came from, the layout they were read in, the code page
// their bytes are in, and whether they changed since. Every change goes through here and is signalled, so
// the windows only follow the document: the list model, the caption, the status line and the File menu.
//
// Every edit is a step of the document's undo stack, and the change state follows the stack: undone back to
// the last load or save, the table is unchanged again.
class TableDocument : public QObject {
    Q_OBJECT

public:
    explicit TableDocument(const quorvel::CodePage& codePage = quorvel::CodePage(), QObject* parent = nullptr);

    const quorvel::StringTable& table() const { return m_table; }
    int count() const { return m_table.count(); }
    bool isEmpty() const { return m_table.isEmpty(); }
    // The file of the last load or save; empty for a table that never was in a file.
    const QString& path() const { return m_path; }
    quorvel::ChangeState changeState() const { return m_changeState; }
    bool isModified() const { return m_changeState != quorvel::ChangeState::Unchanged; }
    // The kind of file the table was last read from or written as; nothing before the first load or save.
    std::optional<quorvel::FileKind> layout() const { return m_layout; }
    const quorvel::CodePage& codePage() const { return m_codePage; }
    // What the file at path() was at the last load or save, to tell later whether another program changed
    // it; nothing for a table that was never read from or written to a file.
    const std::optional<quorvel::FileSnapshot>& diskState() const { return m_diskState; }
    // Takes the file as it stands now for the one the table equals: after a look found the same bytes under
    // a new stamp.
    void setDiskState(const quorvel::FileSnapshot& snapshot) { m_diskState = snapshot; }
    // Shows the same bytes in another code page, and takes typed text in it from now on. Changes no entry
    // and not the change state.
    void setCodePage(const quorvel::CodePage& codePage);

    // The text of entry index as the windows show it, control bytes as glyphs. Precondition:
    // 0 <= index < count().
    QString text(int index) const;

    // Whether entry index differs from what the file held at the last load or save: its bytes changed, it
    // was added since, or an undo or redo brought it back into a table saved without it. An entry that only
    // moved, as the ones after a removed entry do, keeps its state. Precondition: 0 <= index < count().
    bool isChangedSinceSave(int index) const;
    // What the check at the last commit into entry index found, kept until the next commit into it (and
    // given back by undo); nothing for an entry not committed into since the load. Precondition:
    // 0 <= index < count().
    const quorvel::CommitCheck& commitCheck(int index) const { return m_records.at(index).check; }
    // Whether any entry carries problems from its last commit.
    bool hasProblems() const { return m_entriesWithProblems > 0; }
    // Every mark of entry index. Precondition: 0 <= index < count().
    quorvel::EntryMarks marks(int index) const;
    // The first entry after entry after that carries the mark, going on from the first entry past the last
    // and stopping before after itself; -1 when there is none. after may be -1 (none selected).
    int nextEntryWith(quorvel::EntryMark mark, int after) const;

    // The reference beside the table, if one is open. A load of the table keeps it.
    const std::optional<ReferenceTable>& reference() const { return m_reference; }
    // Reads the file as the reference, in the code page; all or nothing: on failure the reference stays as
    // it was. A table with an entry longer than kMaxEditableEntryBytes is refused, as load does. recognized, when given, hears the kind once it is known and before the table is read.
    quorvel::Failure openReference(const QString& path, const quorvel::CodePage& codePage,
                                   const std::function<void(quorvel::FileKind)>& recognized = {});
    void closeReference();
    // Shows the reference's bytes in another code page; an untranslated entry is one that reads the same.
    void setReferenceCodePage(const quorvel::CodePage& codePage);
    // The reference's entry of index as the windows show it; nothing without a reference or when it has
    // no entry of that index.
    std::optional<QString> referenceText(int index) const;

    // The edits of the table since the last load, for undo and redo; owned by the document. A load clears
    // it and a save marks its current step as the one the file holds.
    QUndoStack& undoStack() const { return *m_undoStack; }

    // Edits; each one that changes the table marks the document changed.
    // Replaces the bytes of entry index, cut at the first NUL as the table stores them; false when they
    // equal the entry's. The new bytes are checked (commitCheck): against the reference's entry when there
    // is one, else their placeholders against the entry's earlier text. Precondition: 0 <= index < count().
    bool setEntry(int index, QByteArrayView bytes);
    // False, changing nothing, when the table is full.
    bool appendEntry(QByteArrayView bytes);
    // Precondition: 0 <= index < count().
    void removeEntry(int index);

    // Reads the file and takes its table, path and layout, unchanged; all or nothing: on failure the
    // document stays as it was. recognized, when given, hears the kind once it is known and before the
    // table is read. A table with an entry longer than kMaxEditableEntryBytes is refused.
    quorvel::Failure load(const QString& path, const std::function<void(quorvel::FileKind)>& recognized = {});
    // Writes the table to path in the format; on success path becomes the document's and the table counts
    // as unchanged. On failure the document stays as it was and the file at path too. lost, when given,
    // hears what of the replaced file's owner, group, mode, ACL and attributes could not be kept.
    quorvel::Failure save(const QString& path, quorvel::SaveFormat format, quorvel::MetadataLosses* lost = nullptr);
    // Takes a table as if it had been read from path in the layout, unchanged; what the file holds is not
    // known then (no diskState).
    void reset(quorvel::StringTable table, const QString& path, quorvel::FileKind layout);

signals:
    void entryChanged(int index);
    void entryAboutToBeInserted(int index);
    void entryInserted(int index);
    void entryAboutToBeRemoved(int index);
    void entryRemoved(int index);
    void aboutToBeReset();
    void tableReset();
    // After every load and save; the path may be the same as before.
    void pathChanged(const QString& path);
    void changeStateChanged(quorvel::ChangeState state);
    // After an undo or redo of an edit: the entry it changed. For an entry it took away, the index the
    // entry had, which may now be one past the last entry.
    void historyStepped(int index);
    // Entries from first to last changed their marks without changing their text. A change of text
    // (entryChanged) may change the entry's marks too, unsignalled.
    void marksChanged(int first, int last);
    // Every entry now reads differently, although no byte changed.
    void codePageChanged();
    // A reference was opened or closed, or reads differently; the marks of every entry may have changed
    // with it (marksChanged follows).
    void referenceChanged();

public:
    // What the document keeps beside each entry, moving with it.
    struct EntryRecord {
        // The entry's bytes at the load or save numbered savedAt; nothing for an entry added since.
        std::optional<QByteArray> savedBytes;
        // The undo steps keep the records of the entries they take out and bring them back whole: one out
        // of the table across a save was not written, so its savedBytes are the file's only while savedAt is
        // the number of the last load or save.
        quint64 savedAt = 0;
        quorvel::CommitCheck check;
    };

private:
    // The edits themselves, done and undone by the steps of the undo stack (TableEditCommands.h).
    friend class TableEditCommand;
    void replaceEntry(int index, const QByteArray& bytes, const quorvel::CommitCheck& check);
    quorvel::CommitCheck checkCommit(int index, QByteArrayView bytes) const;
    void insertEntry(int index, const QByteArray& bytes, const EntryRecord& record);
    EntryRecord takeEntry(int index);
    void stepped(int index) { emit historyStepped(index); }

    void setChangeState(quorvel::ChangeState state);
    void setPath(const QString& path);
    // Takes the entries as they are now for what the file holds.
    void recordSavedEntries();
    // What the file at the last load or save holds for entry index; nothing when it does not hold the entry.
    const QByteArray* savedBytes(int index) const;
    bool isUntranslated(int index) const;
    void markAllEntries();

    quorvel::CodePage m_codePage;
    quorvel::StringTable m_table;
    QString m_path;
    std::optional<quorvel::FileKind> m_layout;
    std::optional<quorvel::FileSnapshot> m_diskState;
    quorvel::ChangeState m_changeState = quorvel::ChangeState::Unchanged;
    // One record for each entry of m_table, in the same order.
    QList<EntryRecord> m_records;
    // Counts the loads and saves: the number of the one the file now holds, for EntryRecord::savedAt.
    quint64 m_savedAt = 0;
    // How many of m_records carry problems: asked after every edit, which must not look at every entry.
    int m_entriesWithProblems = 0;
    QUndoStack* m_undoStack = nullptr;
    std::optional<ReferenceTable> m_reference;
};

// A record holds no pointer into itself, so the list moves records with memmove as it moves the entries'
// QByteArrays: an entry taken out of the middle of the largest table then moves the records after it in one
// step rather than one by one.
Q_DECLARE_TYPEINFO(TableDocument::EntryRecord, Q_RELOCATABLE_TYPE);
