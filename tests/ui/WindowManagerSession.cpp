#include "WindowManagerSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

#include <sys/types.h>

namespace {

// Where the accessibility bus launcher lives on Debian.
const QStringList kLibexecFolders{QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")};
// How often a wait looks again, as QTRY_VERIFY does.
constexpr int kPollMs = 50;
// How often the search for the editor's window looks again.
constexpr int kWindowPollMs = 100;
// The delay xdotool leaves between typed keys, in milliseconds.
const QString kTypingDelayMs = QStringLiteral("20");

// Prints the text boxes of the editor's windows as JSON: for each, the title of its window, its text, its
// selection (-1 for none), its caret and whether it has the focus. The list and the menus are left out:
// they hold no text box and are slow to walk.
constexpr char kReadTextBoxes[] = R"(
import json, pyatspi
found = []
def walk(accessible, window):
    role = accessible.getRole()
    if role in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
        window = accessible.name
    if role == pyatspi.ROLE_TEXT:
        text = accessible.queryText()
        start, end = text.getSelection(0) if text.getNSelections() > 0 else (-1, -1)
        found.append({"window": window, "text": text.getText(0, -1), "selectionStart": start,
                      "selectionEnd": end, "caret": text.caretOffset,
                      "focused": accessible.getState().contains(pyatspi.STATE_FOCUSED),
                      "name": accessible.name})
    if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_MENU_BAR):
        return
    for child in accessible:
        if child is not None:
            walk(child, window)
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == "Quorvel":
        walk(application, "")
print(json.dumps(found))
)";

// Waits, with the events processed, until done() holds or the timeout has passed.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    // The condition is tested before the deadline, so it runs at least once, even with a timeout
    // of zero. The deadline is not looked at while done() runs, so a slow check can make the whole
    // wait longer than timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(kPollMs);
    }
    return true;
}

} // namespace

WindowManagerSession::WindowManagerSession(Accessibility accessibility)
    : m_accessibility(accessibility)
{
}

QString WindowManagerSession::findTools()
{
    // findExecutable answers an empty string when it finds nothing, which is what the checks below
    // test. The first missing group ends the search, so a reason names only that group.
    m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (m_xvfb.isEmpty() || m_xdotool.isEmpty())
        return QStringLiteral(
            "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool): no real X display to drive here");
    m_openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (m_openbox.isEmpty())
        return QStringLiteral(
            "openbox is not installed (Debian package openbox): no window manager to activate the windows");
    // Without accessibility the bus and Python paths stay empty; start() does not use them in that
    // mode.
    if (m_accessibility == Accessibility::Off)
        return QString();
    m_sessionBusDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // Given a folder list, findExecutable searches those folders instead of PATH.
    m_busLauncher = QStandardPaths::findExecutable(QStringLiteral("at-spi-bus-launcher"), kLibexecFolders);
    if (m_sessionBusDaemon.isEmpty() || m_busLauncher.isEmpty())
        return QStringLiteral("dbus-daemon or at-spi-bus-launcher is not installed (Debian packages dbus-daemon, "
                              "at-spi2-core): the widgets cannot be read from outside");
    // pyatspi belongs to the system's Python, whatever else comes first on the path.
    m_python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Finding python3 is not enough: the import is tried for real, and a failing import makes
    // Python exit with a nonzero code, which runTool reports. It runs in the system environment
    // because the session has none of its own yet.
    if (m_python.isEmpty() || !runTool(m_python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")},
                                       QProcessEnvironment::systemEnvironment())
                                   .isEmpty())
        return QStringLiteral("python3 with pyatspi is not installed (Debian package python3-pyatspi): the widgets "
                              "cannot be read from outside");
    return QString();
}

QString WindowManagerSession::start()
{
    if (qEnvironmentVariableIsEmpty("QUORVEL_BIN_DIR"))
        return QStringLiteral("QUORVEL_BIN_DIR does not name the folder of the editor");
    // Another program using displays on the machine can take the one Xvfb picked before openbox does: a
    // fresh display, a bounded number of times.
    constexpr int kStartTries = 3;
    QString failure;
    for (int attempt = 1; attempt <= kStartTries; ++attempt) {
        bool displayTaken = false;
        failure = startOnce(displayTaken);
        if (failure.isEmpty())
            return failure;
        stop();
        if (!displayTaken)
            break;
    }
    return failure;
}

QString WindowManagerSession::startOnce(bool& displayTaken)
{
    const QString display = m_display.start(m_xvfb, m_xdotool);
    if (!display.isEmpty())
        return display;

    if (m_accessibility == Accessibility::On) {
        // A session bus of its own, which the accessibility bus announces itself on.
        m_sessionBus.setProcessEnvironment(m_display.environment());
        m_sessionBus.start(m_sessionBusDaemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
        if (!m_sessionBus.waitForStarted(kRealDisplayTimeoutMs))
            return QStringLiteral("dbus-daemon did not start");
        QByteArray address;
        const QDeadlineTimer busDeadline(kRealDisplayTimeoutMs);
        while (!address.contains('\n') && !busDeadline.hasExpired() && m_sessionBus.state() == QProcess::Running) {
            m_sessionBus.waitForReadyRead(100);
            address += m_sessionBus.readAllStandardOutput();
        }
        if (!address.contains('\n'))
            return QStringLiteral("dbus-daemon did not name its address");
        m_display.addEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
        m_display.addEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));

        m_accessibilityBus.setProcessEnvironment(m_display.environment());
        m_accessibilityBus.start(m_busLauncher, {QStringLiteral("--launch-immediately")});
        if (!m_accessibilityBus.waitForStarted(kRealDisplayTimeoutMs))
            return QStringLiteral("at-spi-bus-launcher did not start");
    }

    m_windowManager.setProcessEnvironment(m_display.environment());
    m_windowManager.start(m_openbox, QStringList());
    if (!m_windowManager.waitForStarted(kRealDisplayTimeoutMs))
        return QStringLiteral("openbox did not start");
    // The current desktop is known once a window manager runs.
    if (!waitFor([this] { return xdotool({QStringLiteral("get_desktop")}).has_value(); }, kRealDisplayTimeoutMs)) {
        // Whether it ended or hangs, and what it said, tells a slow machine from a broken set-up. openbox says
        // why it stops on its standard output ("A window manager is already running"), not its error.
        const bool running = m_windowManager.state() == QProcess::Running;
        const QString said = QString::fromLocal8Bit(
            (m_windowManager.readAllStandardOutput() + m_windowManager.readAllStandardError()).trimmed());
        displayTaken = said.contains(QLatin1String("already running")) ||
                       said.contains(QLatin1String("Failed to open the display"));
        const QString state = running ? QStringLiteral("still running")
                              : m_windowManager.exitStatus() == QProcess::CrashExit
                                  ? QStringLiteral("crashed")
                                  : QStringLiteral("ended with exit code %1").arg(m_windowManager.exitCode());
        return QStringLiteral("openbox did not take the display (%1): %2")
            .arg(state, said.isEmpty() ? QStringLiteral("it said nothing") : said);
    }
    if (m_accessibility == Accessibility::On &&
        !waitFor(
            [this] {
                return runAccessibilityScript("import pyatspi; pyatspi.Registry.getDesktop(0).childCount", nullptr)
                    .isEmpty();
            },
            kRealDisplayTimeoutMs))
        return QStringLiteral("pyatspi did not reach the accessibility bus");
    return QString();
}

void WindowManagerSession::stop()
{
    // A window manager a test left paused would not hear that it is to end.
    pauseWindowManager(false);
    stopProcess(m_windowManager);
    stopProcess(m_accessibilityBus);
    stopProcess(m_sessionBus);
    m_display.stop();
}

bool WindowManagerSession::pauseWindowManager(bool paused)
{
    const qint64 id = m_windowManager.processId();
    return id > 0 && ::kill(pid_t(id), paused ? SIGSTOP : SIGCONT) == 0;
}

QString WindowManagerSession::startEditor(QProcess& editor, const QStringList& arguments, const QString& caption,
                                          const std::function<bool(const QString&)>& accept) const
{
    // The copy carries DISPLAY, and the bus address when accessibility is on, so start() must have
    // succeeded before.
    editor.setProcessEnvironment(m_display.environment());
    editor.start(QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel")), arguments);
    if (!editor.waitForStarted(kRealDisplayTimeoutMs))
        return QString();
    const QDeadlineTimer deadline(kRealDisplayTimeoutMs);
    // An editor that exits early ends the wait without using up the timeout. On an empty answer it
    // may still be running, and stopping it is up to the caller.
    while (!deadline.hasExpired() && editor.state() == QProcess::Running) {
        const QStringList found = visibleWindows({QStringLiteral("--name"), caption});
        // Only the first match is offered to accept; when it is refused, the search runs again
        // after the pause, so a window that is not ready yet gets another chance.
        if (!found.isEmpty() && (!accept || accept(found.constFirst())))
            return found.constFirst();
        QTest::qWait(kWindowPollMs);
    }
    return QString();
}

QString AccessibleTextBox::describe() const
{
    // A focused box holding abc, all selected, gives 'abc' selection 0..3 caret 3 focused; without
    // a selection the range reads -1..-1.
    return QStringLiteral("'%1' selection %2..%3 caret %4%5")
        .arg(text)
        .arg(selectionStart)
        .arg(selectionEnd)
        .arg(caret)
        .arg(focused ? QStringLiteral(" focused") : QString());
}

std::optional<QList<AccessibleTextBox>> WindowManagerSession::editorTextBoxes() const
{
    QByteArray output;
    // Nothing means that the script failed; a script that ran but found no text box gives an empty
    // list instead.
    if (!runAccessibilityScript(kReadTextBoxes, &output).isEmpty())
        return std::nullopt;
    QList<AccessibleTextBox> boxes;
    for (const QJsonValue& value : QJsonDocument::fromJson(output).array()) {
        const QJsonObject object = value.toObject();
        // The values fill AccessibleTextBox by position, so they must keep the order of its
        // fields: window, text, selection start and end, caret, focus, name.
        boxes.append({object.value(QStringLiteral("window")).toString(),
                      object.value(QStringLiteral("text")).toString(),
                      object.value(QStringLiteral("selectionStart")).toInt(),
                      object.value(QStringLiteral("selectionEnd")).toInt(),
                      object.value(QStringLiteral("caret")).toInt(), object.value(QStringLiteral("focused")).toBool(),
                      object.value(QStringLiteral("name")).toString()});
    }
    return boxes;
}

QString WindowManagerSession::runAccessibilityScript(const char* script, QByteArray* output) const
{
    // The display's environment is what leads the script to this session's accessibility bus. With
    // a null output, what the script prints is dropped and only success or failure counts.
    return runTool(m_python, {QStringLiteral("-c"), QString::fromUtf8(script)}, m_display.environment(), output);
}

QString WindowManagerSession::activeWindow() const
{
    const std::optional<QByteArray> active = xdotool({QStringLiteral("getactivewindow")});
    // Trimming removes the line end xdotool prints, so the number can be compared with those from
    // visibleWindows.
    return active ? QString::fromLatin1(active->trimmed()) : QString();
}

bool WindowManagerSession::key(const QString& keys) const
{
    // True means that xdotool succeeded, not that the window has already handled the keys; a test
    // has to wait for the effect.
    return xdotool({QStringLiteral("key"), keys}).has_value();
}

bool WindowManagerSession::type(const QString& text) const
{
    // The run falls under runTool's limit of 20000 ms: at 20 ms a key, about 1000 characters would
    // use it up and make this answer false.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), kTypingDelayMs, text}).has_value();
}
