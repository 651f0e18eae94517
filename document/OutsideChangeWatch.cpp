#include "OutsideChangeWatch.h"

#include "SaveTarget.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

using quorvel::DiskChange;
using quorvel::DiskCheck;
using quorvel::FileSnapshot;

namespace {

// Another program's write often comes in steps (emptied, then written; written beside, then renamed): a
// look this long after the file system's first report sees the outcome rather than a half-written file.
constexpr int kWriteSettleMs = 100;

// The file at path with its bytes hashed, for a save to expect: a check leaves them unread where the stamp
// alone told of the change. looked where the file cannot be read.
FileSnapshot readSnapshot(const QString& path, const FileSnapshot& looked)
{
    const std::optional<quorvel::FileStamp> stamp = FileSnapshot::stampAt(path);
    const quorvel::Result<QByteArray> bytes = quorvel::readFileBytes(path);
    return bytes ? FileSnapshot::of(stamp, bytes.value()) : looked;
}

} // namespace

OutsideChangeWatch::OutsideChangeWatch(TableDocument& document, QObject* parent)
    : QObject(parent)
    , m_document(document)
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kWriteSettleMs);
    connect(&m_settleTimer, &QTimer::timeout, this, &OutsideChangeWatch::lookWanted);
    // The timer is not started again by the reports that follow, so that a file written without pause is
    // still looked at.
    const auto reported = [this](Report report) {
        m_reported = std::max(m_reported, report);
        if (!m_settleTimer.isActive())
            m_settleTimer.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [reported] { reported(Report::File); });
    // Most reports of a busy folder are of other files: where the file's stamp shows it as the last look left
    // it, the look would find nothing, so none is wanted and the editor is not woken again for one.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this, reported] {
        if (!stampMoved())
            return;
        reported(Report::Folder);
    });
    // After every load and save the file is the one the table came from or went to.
    connect(&m_document, &TableDocument::pathChanged, this, [this] {
        m_told.reset();
        followFile();
    });
}

bool OutsideChangeWatch::overwriteNeedsQuestion(const QString& path)
{
    m_document.setOverwriteAsked(std::nullopt);
    const std::optional<FileSnapshot>& remembered = m_document.diskState();
    if (!remembered || !namesSameFile(path, m_document.path()))
        return false;
    const DiskCheck check = remembered->check(m_document.diskPath());
    if (check.change != DiskChange::Modified || !check.current.stamp()->regularFile)
        return false;
    // Asked about, this change is not told again afterwards, and a save the user then agrees to may
    // overwrite it (but nothing written after this look).
    m_told = check.current;
    m_document.setOverwriteAsked(
        check.current.contentHash().isEmpty() ? readSnapshot(m_document.diskPath(), check.current) : check.current);
    return true;
}

void OutsideChangeWatch::followFile()
{
    const QString path = m_document.diskPath();
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    for (const QString& watched : m_watcher.files())
        if (watched != path)
            m_watcher.removePath(watched);
    for (const QString& watched : m_watcher.directories())
        if (watched != folder)
            m_watcher.removePath(watched);
    if (path.isEmpty())
        return;
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);

    // The watch sits on the file the path named when it was set: a file replaced by a rename, or deleted and
    // made again, is another one. A watch still on the right file stays, since setting it anew would drop
    // the changes it has seen and not yet reported.
    const std::optional<quorvel::FileStamp> stamp = FileSnapshot::stampAt(path);
    const std::optional<WatchedFile> now =
        stamp ? std::optional<WatchedFile>(WatchedFile{stamp->device, stamp->inode}) : std::nullopt;
    const bool watching = m_watcher.files().contains(path);
    if (watching && now == m_watchedFile)
        return;
    if (watching)
        m_watcher.removePath(path);
    m_watchedFile = now;
    if (now)
        m_watcher.addPath(path);
}

bool OutsideChangeWatch::stampMoved() const
{
    const std::optional<FileSnapshot>& remembered = m_document.diskState();
    return remembered &&
           FileSnapshot::stampAt(m_document.diskPath()) != (m_told ? m_told->stamp() : remembered->stamp());
}

std::optional<OutsideChangeWatch::Notice> OutsideChangeWatch::look()
{
    const std::optional<FileSnapshot>& remembered = m_document.diskState();
    const Report reported = std::exchange(m_reported, Report::None);
    if (!remembered)
        return std::nullopt;
    const QString path = m_document.diskPath();
    // Coming back to the window, or a report of the folder alone (another file in it came, went or was
    // renamed), reads the file only when its stamp moved: whatever replaces or removes the file itself gives
    // it another stamp or a report of its own. A busy folder so costs a look at the stamp, not a read.
    if (reported != Report::File && !stampMoved())
        return std::nullopt;
    const DiskCheck check = remembered->check(path);
    if (check.change == DiskChange::None) {
        m_told.reset();
        // Touched, or written anew with the same bytes: the new stamp saves reading it the next time. A file
        // that could not be read keeps the stamp it had.
        if (!check.current.contentHash().isEmpty() && check.current != *remembered)
            m_document.setDiskState(check.current);
        return std::nullopt;
    }
    if (m_told && *m_told == check.current)
        return std::nullopt;
    m_told = check.current;
    if (check.change == DiskChange::Removed)
        return Notice::Removed;
    // Nothing to read again from a pipe or a device.
    if (check.current.stamp() && !check.current.stamp()->regularFile)
        return Notice::NotAFile;
    return Notice::Changed;
}
