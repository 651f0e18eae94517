// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): the warnings an
// exchange file brings come up in front of the main window, active, and Enter gives the main window the keys
// again: a PO file's fuzzy translations at the start-up open, and a CSV's reference column that no longer is
// the original when the original is opened as the reference through its dialog.

#include "exchange/PoTable.h"
#include "layouts/TableFile.h"
#include "core/TestBytes.h"
#include "table/StringTable.h"
#include "text/CodePage.h"
#include "EditorUnderWindowManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;

} // namespace

class tst_ExchangeUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fuzzyTranslationsAreToldInFrontAtStartUp();
    void aChangedReferenceColumnIsToldInFront();

private:
    QString write(const QString& name, const QByteArray& bytes) const;
    // The two visible windows named "Quorvel"-something, the smaller (the message) first.
    QStringList messageAndMainWindow(const QString& namePattern) const;
    bool key(const QString& keys) const { return m_desktop.key(keys); }

    WindowManagerSession m_desktop;
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_ExchangeUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_ExchangeUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

QString tst_ExchangeUnderWindowManager::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QStringList tst_ExchangeUnderWindowManager::messageAndMainWindow(const QString& namePattern) const
{
    QStringList windows = m_desktop.visibleWindows({QStringLiteral("--name"), namePattern});
    const auto area = [this](const QString& window) {
        const QRect geometry = m_desktop.windowGeometry(window);
        return geometry.width() * geometry.height();
    };
    std::sort(windows.begin(), windows.end(), [&](const QString& a, const QString& b) { return area(a) < area(b); });
    return windows;
}

void tst_ExchangeUnderWindowManager::fuzzyTranslationsAreToldInFrontAtStartUp()
{
    const quorvel::StringTable original = tableOf({"Ready", "Build"});
    QByteArray po =
        quorvel::writePoTable(tableOf({"Bereit", "Bauen"}), quorvel::CodePage(), &original, "game.eng").value();
    po.replace("#: game.eng:1\n", "#: game.eng:1\n#, fuzzy\n");
    const QString path = write(QStringLiteral("german.po"), po);

    QProcess editor;
    const QString pattern = QStringLiteral("Quorvel$");
    QVERIFY2(!m_desktop.startEditor(editor, {path}, pattern).isEmpty(), "the editor did not show a window");
    QTRY_COMPARE_WITH_TIMEOUT(messageAndMainWindow(pattern).size(), 2, kStepTimeoutMs);
    const QStringList windows = messageAndMainWindow(pattern);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), windows.constFirst(), kStepTimeoutMs);

    QVERIFY(key(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(messageAndMainWindow(pattern), QStringList{windows.constLast()}, kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), windows.constLast(), kStepTimeoutMs);
    QCOMPARE(editor.state(), QProcess::Running);
    stopProcess(editor);
}

void tst_ExchangeUnderWindowManager::aChangedReferenceColumnIsToldInFront()
{
    const QString original =
        write(QStringLiteral("units.eng"),
              quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({"One\rline", "Two"})).value());
    // As a spreadsheet saves it again: the CR of the reference field an LF.
    const QString sheet =
        write(QStringLiteral("sheet.csv"), "#quorvel codepage=windows-1252\r\nindex,text,reference\r\n"
                                           "0,Eins,\"One\nline\"\r\n1,Zwei,Two\r\n");

    const QString mainWindow = m_desktop.startEditor(m_editor, {sheet});
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));

    QVERIFY(key(QStringLiteral("ctrl+r")));
    const QStringList dialogName{QStringLiteral("--name"), QStringLiteral("^Open Reference$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(dialogName).isEmpty() &&
                                 m_desktop.activeWindow() == m_desktop.visibleWindows(dialogName).constFirst(),
                             kStepTimeoutMs);
    QTest::qWait(300);
    QVERIFY(m_desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), original}));
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(dialogName).isEmpty(), kStepTimeoutMs);

    // The warning stands in front of the main window, with the keys, until Enter closes it.
    const QString pattern = QStringLiteral("Quorvel$");
    QTRY_COMPARE_WITH_TIMEOUT(messageAndMainWindow(pattern).size(), 2, kStepTimeoutMs);
    const QString message = messageAndMainWindow(pattern).constFirst();
    QVERIFY(message != mainWindow);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), message, kStepTimeoutMs);
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(messageAndMainWindow(pattern), QStringList{mainWindow}, kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
}

QTEST_GUILESS_MAIN(tst_ExchangeUnderWindowManager)
#include "tst_ExchangeUnderWindowManager.moc"
