/*
 * Puts what an OutsideChangeWatch finds before the user as message boxes, and asks before a save
 * would go over another program's change. The watch's signal or an activation of the window queues
 * a look. When its turn comes, the look either takes a notice from the watch and tells it, or
 * records that a look is still owed. The end of the last Hold, the end of a notice and the next
 * activation queue an owed look again.
 */
#include "windows/OutsideChangeGuard.h"

#include "TableDocument.h"
#include "platform/WindowServices.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// QT_TRANSLATE_NOOP only marks the text for translation; tr() looks it up where it is shown, as a
// constant initialised at start-up would miss a translator installed later.
const char* const kOverwriteQuestion = QT_TRANSLATE_NOOP(
    "OutsideChangeGuard", "The file has been changed by another program since it was opened. Overwrite it?");

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString changedNotice(const QString& path)
{
    return OutsideChangeGuard::tr("The file %1 has been changed by another program.").arg(quoted(path)) + kCrLf +
           kCrLf + OutsideChangeGuard::tr("Reload it?");
}

QString removedNotice(const QString& path)
{
    return OutsideChangeGuard::tr("The file %1 has been deleted or moved by another program.").arg(quoted(path)) +
           kCrLf + kCrLf + OutsideChangeGuard::tr("The table stays open here; saving it writes the file again.");
}

QString notAFileNotice(const QString& path)
{
    return OutsideChangeGuard::tr(
               "The file %1 has been replaced by another program with something that is not a regular file.")
               .arg(quoted(path)) +
           kCrLf + kCrLf + OutsideChangeGuard::tr("The table stays open here.");
}

const char* const kReloadDropsEdits = QT_TRANSLATE_NOOP(
    "OutsideChangeGuard", "Reloading the file drops the changes you have not saved. Reload it anyway?");

} // namespace

OutsideChangeGuard::OutsideChangeGuard(TableDocument& document, WindowServices& services, QWidget& window,
                                       std::function<void()> reload)
    : QObject(&window)
    , m_document(document)
    , m_services(services)
    , m_window(window)
    , m_reload(std::move(reload))
    , m_watch(document)
{
    connect(&m_watch, &OutsideChangeWatch::lookWanted, this, &OutsideChangeGuard::scheduleLook);
    // The filter brings the window's activations to eventFilter without the window having to call
    // the guard.
    m_window.installEventFilter(this);
}

bool OutsideChangeGuard::mayOverwrite(const QString& path)
{
    if (!m_watch.overwriteNeedsQuestion(path))
        return true;
    // Anything but Yes keeps the file as it is.
    return m_services.messageBox(tr(kOverwriteQuestion), WindowServices::Buttons::YesNoDefaultNo,
                                 WindowServices::Icon::Question, &m_window) == WindowServices::Answer::Yes;
}

OutsideChangeGuard::Hold::Hold(OutsideChangeGuard& guard)
    : m_guard(guard)
{
    // A count, not a flag, lets holds overlap: with two alive, the end of one takes 2 to 1 and
    // queues nothing.
    ++m_guard.m_holds;
}

OutsideChangeGuard::Hold::~Hold()
{
    // The look is queued rather than made here, so that no box opens from inside a destructor.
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

void OutsideChangeGuard::scheduleLook()
{
    // If three reasons come before the event loop turns, the first sets the flag and the other two
    // end here, so lookNow runs once.
    if (m_lookScheduled)
        return;
    m_lookScheduled = true;
    // Never inside the file system's notice or the activation itself: a question opened there would run
    // its own event loop in the middle of them.
    QMetaObject::invokeMethod(this, &OutsideChangeGuard::lookNow, Qt::QueuedConnection);
}

bool OutsideChangeGuard::mayTellNow() const
{
    // A box runs its own event loop, so a look can come due while tell() is still on the stack;
    // m_telling keeps it from opening a second box.
    return m_holds == 0 && !m_telling && m_window.isVisible() && QApplication::activeWindow() == &m_window &&
           QApplication::activeModalWidget() == nullptr;
}

void OutsideChangeGuard::lookNow()
{
    // Cleared first: were it still set during tell(), the scheduleLook() at the end of tell()
    // would return at once and the owed look would be lost.
    m_lookScheduled = false;
    m_watch.followFile();
    if (!mayTellNow()) {
        // The watch is not asked for its notice here, since nobody could be told of it yet.
        m_lookWaiting = true;
        return;
    }
    // Cleared before telling, because a look that comes due while the box is open sets it again
    // for tell() to find.
    m_lookWaiting = false;
    if (const std::optional<OutsideChangeWatch::Notice> notice = m_watch.look())
        tell(*notice);
}

void OutsideChangeGuard::tell(OutsideChangeWatch::Notice notice)
{
    m_telling = true;
    const QString path = m_document.path();
    switch (notice) {
    case OutsideChangeWatch::Notice::Removed:
        m_services.messageBox(removedNotice(path), WindowServices::Buttons::Ok, WindowServices::Icon::Warning,
                              &m_window);
        break;
    case OutsideChangeWatch::Notice::NotAFile:
        m_services.messageBox(notAFileNotice(path), WindowServices::Buttons::Ok, WindowServices::Icon::Warning,
                              &m_window);
        break;
    case OutsideChangeWatch::Notice::Changed:
        // The second question and the reload run with m_telling still set, so looks that come due
        // meanwhile are put off.
        if (m_services.messageBox(changedNotice(path), WindowServices::Buttons::YesNo, WindowServices::Icon::Question,
                                  &m_window) == WindowServices::Answer::Yes)
            offerReload();
        break;
    }
    m_telling = false;
    // What changed while the user was being told is looked at next.
    if (m_lookWaiting)
        scheduleLook();
}

void OutsideChangeGuard::offerReload()
{
    // With nothing unsaved the second question is skipped and the reload follows at once.
    if (m_document.holdsUnsavedWork() &&
        m_services.messageBox(tr(kReloadDropsEdits), WindowServices::Buttons::YesNoDefaultNo,
                              WindowServices::Icon::Question, &m_window) != WindowServices::Answer::Yes)
        return;
    m_reload();
}
