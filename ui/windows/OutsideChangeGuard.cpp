#include "windows/OutsideChangeGuard.h"

#include "TableDocument.h"
#include "platform/WindowServices.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QWidget>

using quorvel::DiskChange;
using quorvel::DiskCheck;
using quorvel::FileSnapshot;

namespace {

// Another program's write often comes in steps (emptied, then written; written beside, then renamed): a
// look this long after the file system's first report sees the outcome rather than a half-written file.
constexpr int kWriteSettleMs = 100;

const QString kCrLf = QStringLiteral("\r\n");

const QString kOverwriteQuestion =
    QStringLiteral("The file has been changed by another program since it was opened. Overwrite it?");

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString changedNotice(const QString& path)
{
    return QStringLiteral("The file ") + quoted(path) + QStringLiteral(" has been changed by another program.") +
           kCrLf + kCrLf + QStringLiteral("Reload it?");
}

QString removedNotice(const QString& path)
{
    return QStringLiteral("The file ") + quoted(path) +
           QStringLiteral(" has been deleted or moved by another program.") + kCrLf + kCrLf +
           QStringLiteral("The table stays open here; saving it writes the file again.");
}

QString notAFileNotice(const QString& path)
{
    return QStringLiteral("The file ") + quoted(path) +
           QStringLiteral(" has been replaced by another program with something that is not a regular file.") + kCrLf +
           kCrLf + QStringLiteral("The table stays open here.");
}

const QString kReloadDropsEdits =
    QStringLiteral("Reloading the file drops the changes you have not saved. Reload it anyway?");

// Whether two paths, as typed or chosen, name one file: the same path once made absolute and clean, or the
// same file once links are followed.
bool namesSameFile(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QFileInfo one(first);
    const QFileInfo other(second);
    if (QDir::cleanPath(one.absoluteFilePath()) == QDir::cleanPath(other.absoluteFilePath()))
        return true;
    const QString canonical = one.canonicalFilePath();
    return !canonical.isEmpty() && canonical == other.canonicalFilePath();
}

} // namespace

OutsideChangeGuard::OutsideChangeGuard(TableDocument& document, WindowServices& services, QWidget& window,
                                       std::function<void()> reload, std::function<bool()> holdsTyping)
    : QObject(&window)
    , m_document(document)
    , m_services(services)
    , m_window(window)
    , m_reload(std::move(reload))
    , m_holdsTyping(std::move(holdsTyping))
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kWriteSettleMs);
    connect(&m_settleTimer, &QTimer::timeout, this, &OutsideChangeGuard::scheduleLook);
    // The timer is not started again by the reports that follow, so that a file written without pause is
    // still looked at.
    const auto reported = [this] {
        m_reported = true;
        if (!m_settleTimer.isActive())
            m_settleTimer.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, reported);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, reported);
    // After every load and save the file is the one the table came from or went to.
    connect(&m_document, &TableDocument::pathChanged, this, [this] {
        m_told.reset();
        watchDocumentFile();
    });
    m_window.installEventFilter(this);
}

bool OutsideChangeGuard::mayOverwrite(const QString& path)
{
    const std::optional<FileSnapshot>& remembered = m_document.diskState();
    if (!remembered || !namesSameFile(path, m_document.path()))
        return true;
    const DiskCheck check = remembered->check(m_document.path());
    // Nor when a folder, pipe or device took the file's place: no bytes of anyone's to lose there, and what
    // the save can do with it, it reports itself.
    if (check.change != DiskChange::Modified || !check.current.stamp()->regularFile)
        return true;
    // Asked about, this change is not told again afterwards.
    m_told = check.current;
    return m_services.messageBox(kOverwriteQuestion, WindowServices::Buttons::YesNoDefaultNo,
                                 WindowServices::Icon::Question, &m_window) == WindowServices::Answer::Yes;
}

OutsideChangeGuard::Hold::Hold(OutsideChangeGuard& guard)
    : m_guard(guard)
{
    ++m_guard.m_holds;
}

OutsideChangeGuard::Hold::~Hold()
{
    if (--m_guard.m_holds == 0 && m_guard.m_lookWaiting)
        m_guard.scheduleLook();
}

bool OutsideChangeGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Also where the file system cannot report changes (some network file systems), coming back to the
    // window looks at the file's stamp.
    if (watched == &m_window && event->type() == QEvent::WindowActivate)
        scheduleLook();
    return QObject::eventFilter(watched, event);
}

void OutsideChangeGuard::watchDocumentFile()
{
    const QString path = m_document.path();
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

void OutsideChangeGuard::scheduleLook()
{
    if (m_lookScheduled)
        return;
    m_lookScheduled = true;
    // Never inside the file system's notice or the activation itself: a question opened there would run
    // its own event loop in the middle of them.
    QMetaObject::invokeMethod(this, &OutsideChangeGuard::lookNow, Qt::QueuedConnection);
}

bool OutsideChangeGuard::mayTellNow() const
{
    return m_holds == 0 && !m_telling && m_window.isVisible() && QApplication::activeWindow() == &m_window &&
           QApplication::activeModalWidget() == nullptr;
}

void OutsideChangeGuard::lookNow()
{
    m_lookScheduled = false;
    watchDocumentFile();
    if (!mayTellNow()) {
        m_lookWaiting = true;
        return;
    }
    m_lookWaiting = false;
    const std::optional<FileSnapshot>& remembered = m_document.diskState();
    if (!remembered) {
        m_reported = false;
        return;
    }
    const QString path = m_document.path();
    // Coming back to the window with nothing reported reads the file only when its stamp moved.
    if (!m_reported && FileSnapshot::stampAt(path) == (m_told ? m_told->stamp() : remembered->stamp()))
        return;
    m_reported = false;
    const DiskCheck check = remembered->check(path);
    if (check.change == DiskChange::None) {
        m_told.reset();
        // Touched, or written anew with the same bytes: the new stamp saves reading it the next time. A file
        // that could not be read keeps the stamp it had.
        if (!check.current.contentHash().isEmpty() && check.current != *remembered)
            m_document.setDiskState(check.current);
        return;
    }
    if (m_told && *m_told == check.current)
        return;
    m_told = check.current;
    tell(check);
}

void OutsideChangeGuard::tell(const DiskCheck& check)
{
    m_telling = true;
    const QString path = m_document.path();
    if (check.change == DiskChange::Removed) {
        m_services.messageBox(removedNotice(path), WindowServices::Buttons::Ok, WindowServices::Icon::Warning,
                              &m_window);
    } else if (check.current.stamp() && !check.current.stamp()->regularFile) {
        // Nothing to reload from a pipe or a device.
        m_services.messageBox(notAFileNotice(path), WindowServices::Buttons::Ok, WindowServices::Icon::Warning,
                              &m_window);
    } else if (m_services.messageBox(changedNotice(path), WindowServices::Buttons::YesNo,
                                     WindowServices::Icon::Question, &m_window) == WindowServices::Answer::Yes) {
        offerReload();
    }
    m_telling = false;
    // What changed while the user was being told is looked at next.
    if (m_lookWaiting)
        scheduleLook();
}

void OutsideChangeGuard::offerReload()
{
    if ((m_document.isModified() || m_holdsTyping()) &&
        m_services.messageBox(kReloadDropsEdits, WindowServices::Buttons::YesNoDefaultNo,
                              WindowServices::Icon::Question, &m_window) != WindowServices::Answer::Yes)
        return;
    m_reload();
}
