#pragma once

#include "files/FileSnapshot.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;
class TableDocument;
class WindowServices;

// Keeps another program's changes to the document's file from being lost or going unseen. Before a save
// over that file it asks whether to overwrite a change made since the last load or save. While the window
// is active it tells the user, once for each change, that the file changed or went, and offers to reload a
// changed one; a change seen while the window is inactive, hidden, under a modal dialog or busy with the
// file itself is told when the window is next active and free.
//
// The file is watched through its folder too, so that a file replaced by a rename, or deleted and made
// again, stays watched. The program's own saves and loads are not changes: what they read or wrote is the
// document's diskState.
class OutsideChangeGuard : public QObject {
    Q_OBJECT

public:
    // reload opens the document's file again, as Open does once its questions are answered, keeping the
    // document when that fails. holdsTyping answers whether the window holds typing not yet committed into
    // the table, which a reload drops as it drops unsaved edits. Questions and notices are owned by window,
    // whose child the guard is; the document and the services must last as long as the window.
    OutsideChangeGuard(TableDocument& document, WindowServices& services, QWidget& window, std::function<void()> reload,
                       std::function<bool()> holdsTyping);

    // Asked before the table is written to path. When path names the document's file and another program
    // has changed it since the last load or save, asks whether to overwrite it. Answers whether to write.
    // A file that is gone is written again without a question: nothing of anyone's is lost then. Nor is
    // anything asked when a folder, pipe or device took the file's place: the save reports that itself.
    bool mayOverwrite(const QString& path);

    // While one exists the window is reading or writing the file itself: notices wait until the last goes.
    class Hold {
    public:
        explicit Hold(OutsideChangeGuard& guard);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        OutsideChangeGuard& m_guard;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches what the document's path names now, and its folder.
    void watchDocumentFile();
    // Looks at the file on a later turn of the event loop, once for any number of reasons gathered until then.
    void scheduleLook();
    void lookNow();
    bool mayTellNow() const;
    void tell(const quorvel::DiskCheck& check);
    void offerReload();

    TableDocument& m_document;
    WindowServices& m_services;
    QWidget& m_window;
    std::function<void()> m_reload;
    std::function<bool()> m_holdsTyping;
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
    int m_holds = 0;
    bool m_telling = false;
    bool m_lookScheduled = false;
    // A look that could not tell yet; it is made again when the window is next active and free.
    bool m_lookWaiting = false;
    // The file system reported a change to the file or its folder: the bytes are read even when the stamp
    // looks the same, since a write within one tick of the file system's clock leaves the stamp as it was,
    // and the stamp may have been taken after another program's write.
    bool m_reported = false;
};
