#pragma once

#include "files/FileSnapshot.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <optional>

class TableDocument;

// Watches the document's file for another program's changes and decides what of them the user hears: each
// change once, and nothing of the program's own loads and saves (what they read or wrote is the document's
// diskState). The windows ask the questions and choose when; this only decides.
//
// The file is watched through its folder too, so that a file replaced by a rename, or deleted and made
// again, stays watched.
class OutsideChangeWatch : public QObject {
    Q_OBJECT

public:
    // The document must outlive the watch.
    explicit OutsideChangeWatch(TableDocument& document, QObject* parent = nullptr);

    // What the user is to hear of a change.
    enum class Notice {
        Changed,  // the file holds other bytes now: offer to read it again
        Removed,  // the file is gone
        NotAFile, // a folder, pipe or device took its place
    };

    // Looks at the document's file now: the notice to give, or nothing when nothing happened that the user
    // has not heard of. A look that finds the same bytes under a new stamp takes the file for the table's
    // again. Without a report of the file itself from the file system (none, or one of its folder alone),
    // the bytes are read only when the stamp moved.
    std::optional<Notice> look();
    // Watches what the document's path names now; called again before every look, since the file the
    // watch sat on may have been replaced.
    void followFile();

    // Asked before the table is written to path: whether the user must first be asked to overwrite, because
    // path names the document's file and another program has changed its bytes since the last load or save.
    // That change then counts as told. A file that is gone is written again without a question (nothing of
    // anyone's is lost), nor is anything asked when a folder, pipe or device took its place: the save
    // reports that itself.
    bool overwriteNeedsQuestion(const QString& path);

signals:
    // The file system reported a change to the file, or one to its folder that moved the file's stamp, and
    // the writer has had time to finish: a look is due.
    void lookWanted();

private:
    // Whether the file's stamp differs from the one of the state the user last heard of (or the table's):
    // false where there is no state to compare with.
    bool stampMoved() const;

    TableDocument& m_document;
    QFileSystemWatcher m_watcher;
    // Runs only after the file system reported something, until the look it leads to.
    QTimer m_settleTimer;
    struct WatchedFile {
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const WatchedFile&, const WatchedFile&) = default;
    };
    // The file the watch on the document's path sits on.
    std::optional<WatchedFile> m_watchedFile;
    // The state of the file the user was last told or asked about, so that one change is told once.
    std::optional<quorvel::FileSnapshot> m_told;
    // What the file system reported since the last look, the file's own report counting over its folder's.
    enum class Report {
        None,
        Folder, // something in the folder changed: the file's stamp tells whether the file did
        // The file itself was written, touched, renamed or removed: its bytes are read even when the stamp
        // looks the same, since a write within one tick of the file system's clock leaves the stamp as it
        // was. The watch sits on the file the table was read from or saved to (followFile, called at every
        // load and save), so the save's own rename of a new file over the earlier one reports only the
        // earlier file, whose watch is gone by then, and the folder.
        File,
    };
    Report m_reported = Report::None;
};
