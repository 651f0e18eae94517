// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): a reference opened
// through the file dialog, Next untranslated, and Ctrl+Z after a commit and during typing, each with the
// activation and focus a desktop gives. What the edit box and the reference box hold is read from outside,
// as a screen reader does, through the accessibility bus.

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

// Prints the text boxes of the window whose name ends in " - Quorvel": each one's name (the reference box
// has its label's), text and whether it has the focus.
constexpr char kReadTextBoxes[] = R"(
import json, pyatspi
found = []
def walk(accessible, window):
    role = accessible.getRole()
    if role in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
        window = accessible.name
    if role == pyatspi.ROLE_TEXT and window.endswith(" - Quorvel"):
        found.append({"name": accessible.name, "text": accessible.queryText().getText(0, -1),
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

const QList<QByteArray> kOriginal = {"Mission accomplished", "%d credits", "Time %3d.%02d", "Yes"};
const QList<QByteArray> kHalfTranslated = {"Einsatz erfolgreich", "%d credits", "Zeit %3d.%02d", "Yes"};

} // namespace

class tst_WorkbenchUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void referenceNextUntranslatedAndUndoByKeys();

private:
    QString startEditor(const QString& path);
    // Whether the text box of that accessible name (empty: the edit box) comes to hold the text and, when
    // asked, to have the focus.
    bool waitForTextBox(const QString& name, const QString& text, bool focused) const;
    bool waitForEditBox(const QString& text, bool focused) const { return waitForTextBox(QString(), text, focused); }
    // The text box of that name; nothing when there is not exactly one.
    std::optional<QJsonObject> readTextBox(const QString& name) const;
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

void tst_WorkbenchUnderWindowManager::initTestCase()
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

void tst_WorkbenchUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    stopProcess(m_windowManager);
    stopProcess(m_accessibilityBus);
    stopProcess(m_sessionBus);
    m_display.stop();
}

QString tst_WorkbenchUnderWindowManager::startEditor(const QString& path)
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

std::optional<QJsonObject> tst_WorkbenchUnderWindowManager::readTextBox(const QString& name) const
{
    QByteArray output;
    if (!runTool(m_python, {QStringLiteral("-c"), QLatin1StringView(kReadTextBoxes)}, m_display.environment(), &output)
             .isEmpty())
        return std::nullopt;
    std::optional<QJsonObject> box;
    for (const QJsonValue& value : QJsonDocument::fromJson(output).array()) {
        if (value.toObject().value(QStringLiteral("name")).toString() != name)
            continue;
        if (box)
            return std::nullopt;
        box = value.toObject();
    }
    return box;
}

bool tst_WorkbenchUnderWindowManager::waitForTextBox(const QString& name, const QString& text, bool focused) const
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        const std::optional<QJsonObject> box = readTextBox(name);
        if (box && box->value(QStringLiteral("text")).toString() == text &&
            (!focused || box->value(QStringLiteral("focused")).toBool()))
            return true;
        QTest::qWait(50);
    }
    return false;
}

QString tst_WorkbenchUnderWindowManager::activeWindow() const
{
    const std::optional<QByteArray> active = m_display.xdotool({QStringLiteral("getactivewindow")});
    return active ? QString::fromLatin1(active->trimmed()) : QString();
}

void tst_WorkbenchUnderWindowManager::referenceNextUntranslatedAndUndoByKeys()
{
    const auto write = [this](const QString& name, const QList<QByteArray>& entries) {
        quorvel::StringTable table;
        for (const QByteArray& entry : entries)
            table.append(entry);
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
        return path;
    };
    const QString path = write(QStringLiteral("units.ger"), kHalfTranslated);
    const QString original = write(QStringLiteral("units.eng"), kOriginal);

    const QString mainWindow = startEditor(path);
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QVERIFY2(waitForEditBox(QStringLiteral("Einsatz erfolgreich"), false), "entry 0");

    // Ctrl+R asks for the file in a dialog of its own; once it has gone, the main window has the keys again.
    QVERIFY(key(QStringLiteral("ctrl+r")));
    const QStringList dialogName{QStringLiteral("--name"), QStringLiteral("^Open Reference$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.visibleWindows(dialogName).isEmpty() &&
                                 activeWindow() == m_display.visibleWindows(dialogName).constFirst(),
                             kStepTimeoutMs);
    QTest::qWait(300);
    QVERIFY(m_display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), original}));
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_display.visibleWindows(dialogName).isEmpty(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("Mission accomplished"), false),
             "the reference box did not show entry 0 of the original");

    // Ctrl+U goes to the first entry still as in the original; the reference box follows.
    QVERIFY(key(QStringLiteral("ctrl+u")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), false), "Next untranslated did not select entry 1");
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("%d credits"), false),
             "the reference box did not follow");

    // A translation kept with Enter, then Ctrl+Z in the list: the original text comes back.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), true), "the edit box did not take the focus");
    QVERIFY(m_display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("%d Kredite")}));
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d Kredite"), false), "Enter did not keep the text");
    QVERIFY(key(QStringLiteral("ctrl+z")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), false), "Ctrl+Z did not undo the commit");

    // Typing not yet kept: Ctrl+Z in the edit box takes back the typing and leaves the focus there.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY(m_display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Kredite")}));
    QVERIFY2(waitForEditBox(QStringLiteral("Kredite"), true), "the typing did not reach the edit box");
    QVERIFY(key(QStringLiteral("ctrl+z")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), true), "Ctrl+Z did not undo the typing");
    // Ctrl+Y, in the edit box too, redoes that typing first.
    QVERIFY(key(QStringLiteral("ctrl+y")));
    QVERIFY2(waitForEditBox(QStringLiteral("Kredite"), true), "Ctrl+Y did not redo the typing");
}

QTEST_GUILESS_MAIN(tst_WorkbenchUnderWindowManager)
#include "tst_WorkbenchUnderWindowManager.moc"
