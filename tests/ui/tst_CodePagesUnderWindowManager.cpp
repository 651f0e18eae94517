// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): the Code Page menu
// by its access key, Go to index through its own dialog window, and Shift+Enter in the edit box, each with
// the activation and focus a desktop gives. What the edit box holds is read from outside, as a screen reader
// does, through the accessibility bus; what was stored, from the saved file.

#include "RealDisplay.h"
#include "StringTable.h"
#include "TableFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;
// Where the accessibility bus launcher lives on Debian.
const QStringList kLibexecFolders{QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")};

// Prints the text of the main window's edit box, the one text box of a window whose name ends in
// " - Quorvel", and whether it has the focus.
constexpr char kReadEditBox[] = R"(
import json, pyatspi
found = []
def walk(accessible, window):
    role = accessible.getRole()
    if role in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
        window = accessible.name
    if role == pyatspi.ROLE_TEXT and window.endswith(" - Quorvel"):
        found.append({"text": accessible.queryText().getText(0, -1),
                      "focused": accessible.getState().contains(pyatspi.STATE_FOCUSED)})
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

const QByteArray kGerman("\x9A" "bung f\x81r Stra\xE1" "e");

} // namespace

class tst_CodePagesUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void codePageGoToAndLineBreakByKeys();

private:
    QString startEditor(const QString& path);
    // The edit box's text once it is text and, when asked, has the focus; nothing when it never does.
    bool waitForEditBox(const QString& text, bool focused) const;
    QString readEditBox(bool* focused) const;
    QString activeWindow() const;
    bool key(const QString& keys) const { return m_display.xdotool({QStringLiteral("key"), keys}).has_value(); }

    RealDisplay m_display;
    QProcess m_sessionBus;
    QProcess m_accessibilityBus;
    QProcess m_windowManager;
    QProcess m_editor;
    QTemporaryDir m_folder;
    QString m_python;
};

void tst_CodePagesUnderWindowManager::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString sessionBus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString busLauncher = QStandardPaths::findExecutable(QStringLiteral("at-spi-bus-launcher"), kLibexecFolders);
    if (xvfb.isEmpty() || xdotool.isEmpty() || openbox.isEmpty() || sessionBus.isEmpty() || busLauncher.isEmpty())
        QSKIP("Xvfb, xdotool, openbox, dbus-daemon or at-spi-bus-launcher is not installed: no desktop to drive");
    m_python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (m_python.isEmpty() || !runTool(m_python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")},
                                       QProcessEnvironment::systemEnvironment())
                                   .isEmpty())
        QSKIP("python3 with pyatspi is not installed (Debian package python3-pyatspi)");
    QVERIFY2(!qEnvironmentVariableIsEmpty("QUORVEL_BIN_DIR"), "QUORVEL_BIN_DIR names the folder of the editor");
    QVERIFY(m_folder.isValid());
    QCOMPARE(m_display.start(xvfb, xdotool), QString());

    m_sessionBus.setProcessEnvironment(m_display.environment());
    m_sessionBus.start(sessionBus,
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY2(m_sessionBus.waitForStarted(kRealDisplayTimeoutMs), "dbus-daemon did not start");
    QByteArray address;
    const QDeadlineTimer busDeadline(kRealDisplayTimeoutMs);
    while (!address.contains('\n') && !busDeadline.hasExpired() && m_sessionBus.state() == QProcess::Running) {
        m_sessionBus.waitForReadyRead(100);
        address += m_sessionBus.readAllStandardOutput();
    }
    QVERIFY2(address.contains('\n'), "dbus-daemon did not name its address");
    m_display.addEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
    m_display.addEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));

    m_accessibilityBus.setProcessEnvironment(m_display.environment());
    m_accessibilityBus.start(busLauncher, {QStringLiteral("--launch-immediately")});
    QVERIFY2(m_accessibilityBus.waitForStarted(kRealDisplayTimeoutMs), "at-spi-bus-launcher did not start");

    m_windowManager.setProcessEnvironment(m_display.environment());
    m_windowManager.start(openbox, QStringList());
    QVERIFY2(m_windowManager.waitForStarted(kRealDisplayTimeoutMs), "openbox did not start");
    QTRY_VERIFY_WITH_TIMEOUT(m_display.xdotool({QStringLiteral("get_desktop")}).has_value(), kRealDisplayTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        runTool(m_python,
                {QStringLiteral("-c"), QStringLiteral("import pyatspi; pyatspi.Registry.getDesktop(0).childCount")},
                m_display.environment())
            .isEmpty(),
        kRealDisplayTimeoutMs);
}

void tst_CodePagesUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    stopProcess(m_windowManager);
    stopProcess(m_accessibilityBus);
    stopProcess(m_sessionBus);
    m_display.stop();
}

QString tst_CodePagesUnderWindowManager::startEditor(const QString& path)
{
    m_editor.setProcessEnvironment(m_display.environment());
    m_editor.start(QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel")), {path});
    if (!m_editor.waitForStarted(kRealDisplayTimeoutMs))
        return QString();
    const QDeadlineTimer deadline(kRealDisplayTimeoutMs);
    while (!deadline.hasExpired() && m_editor.state() == QProcess::Running) {
        const QStringList found = m_display.visibleWindows({QStringLiteral("--name"), QStringLiteral(" - Quorvel$")});
        if (!found.isEmpty())
            return found.constFirst();
        QTest::qWait(100);
    }
    return QString();
}

QString tst_CodePagesUnderWindowManager::readEditBox(bool* focused) const
{
    QByteArray output;
    if (!runTool(m_python, {QStringLiteral("-c"), QLatin1StringView(kReadEditBox)}, m_display.environment(), &output)
             .isEmpty())
        return QString();
    const QJsonArray boxes = QJsonDocument::fromJson(output).array();
    if (boxes.size() != 1)
        return QString();
    *focused = boxes.at(0).toObject().value(QStringLiteral("focused")).toBool();
    return boxes.at(0).toObject().value(QStringLiteral("text")).toString();
}

bool tst_CodePagesUnderWindowManager::waitForEditBox(const QString& text, bool focused) const
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        bool hasFocus = false;
        if (readEditBox(&hasFocus) == text && (!focused || hasFocus))
            return true;
        QTest::qWait(50);
    }
    return false;
}

QString tst_CodePagesUnderWindowManager::activeWindow() const
{
    const std::optional<QByteArray> active = m_display.xdotool({QStringLiteral("getactivewindow")});
    return active ? QString::fromLatin1(active->trimmed()) : QString();
}

void tst_CodePagesUnderWindowManager::codePageGoToAndLineBreakByKeys()
{
    quorvel::StringTable table;
    table.append(kGerman);
    for (int i = 1; i < 722; ++i)
        table.append("entry " + QByteArray::number(i));
    const QString path = m_folder.filePath(QStringLiteral("german.ger"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();

    const QString mainWindow = startEditor(path);
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QVERIFY2(waitForEditBox(QStringLiteral("\u0161bung f\u0081r Stra\u00E1e"), false), "entry 0 in 1252");

    // Alt+C opens the Code Page menu on its first item, Windows Western 1252; the next is DOS 437.
    QVERIFY(key(QStringLiteral("alt+c")));
    QTest::qWait(300);
    QVERIFY(key(QStringLiteral("Down")));
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("\u00DCbung f\u00FCr Stra\u00DFe"), false), "entry 0 in 437");

    // Ctrl+G asks in a window of its own, in front; the main window comes back once it has gone.
    QVERIFY(key(QStringLiteral("ctrl+g")));
    const QStringList dialogName{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.visibleWindows(dialogName).isEmpty() &&
                                 activeWindow() == m_display.visibleWindows(dialogName).constFirst(),
                             kStepTimeoutMs);
    QVERIFY(key(QStringLiteral("ctrl+a")));
    QVERIFY(m_display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                               QStringLiteral("500")}));
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_display.visibleWindows(dialogName).isEmpty(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500"), false), "Go to did not select entry 500");

    // Into the edit box, a line break typed with Shift+Enter, then Enter keeps the text.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500"), true), "the edit box did not take the focus");
    QVERIFY(key(QStringLiteral("End")));
    QVERIFY(key(QStringLiteral("shift+Return")));
    QVERIFY(m_display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                               QStringLiteral("x")}));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500\u21B5x"), true), "Shift+Enter typed no line break");
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500\u21B5x"), false), "Enter did not keep the text");

    QVERIFY(key(QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(quorvel::loadFile(path).ok() &&
                                 quorvel::loadFile(path).value().table.entry(500) == QByteArray("entry 500\rx"),
                             kStepTimeoutMs);
    QCOMPARE(quorvel::loadFile(path).value().table.entry(0), kGerman);
}

QTEST_GUILESS_MAIN(tst_CodePagesUnderWindowManager)
#include "tst_CodePagesUnderWindowManager.moc"
