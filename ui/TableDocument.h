#pragma once

#include "CodePage.h"
#include "Error.h"
#include "FileKind.h"
#include "FileSnapshot.h"
#include "StringTable.h"
#include "TableFile.h"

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

} // namespace quorvel

// The open string table: its entries, the file they came from, the layout they were read in, the code page
// their bytes are in, and whether they changed since. Every change goes through here and is signalled, so
// the windows only follow the document: the list model, the caption, the status line and the File menu.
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

    // Edits; each one that changes the table marks the document changed.
    // Replaces the bytes of entry index, cut at the first NUL as the table stores them; false when they
    // equal the entry's. Precondition: 0 <= index < count().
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
    // Every entry now reads differently, although no byte changed.
    void codePageChanged();

private:
    void setChangeState(quorvel::ChangeState state);
    void setPath(const QString& path);

    quorvel::CodePage m_codePage;
    quorvel::StringTable m_table;
    QString m_path;
    std::optional<quorvel::FileKind> m_layout;
    std::optional<quorvel::FileSnapshot> m_diskState;
    quorvel::ChangeState m_changeState = quorvel::ChangeState::Unchanged;
};
