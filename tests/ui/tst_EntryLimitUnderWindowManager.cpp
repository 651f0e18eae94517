// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): a paste that would
// make the entry longer than an entry may be is refused in a message box of its own, and once Enter has
// closed it the edit box has the keys again with the typing, its caret and its selection as they were; Enter
// and Ctrl+S then keep and save only that typing. What the edit box holds is read from outside, as a screen
// reader does, through the accessibility bus.

#include "table/Limits.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;
// More than half the longest entry, so that the entry pasted after itself is too long.
constexpr int kLongEntry = int(quorvel::kMaxEntryBytes / 2 + 1);

} // namespace

class tst_EntryLimitUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedPasteGivesTheKeysBackToTheTyping();

private:
    // The main window's edit box; nothing when there is not exactly one.
    std::optional<AccessibleTextBox> readEditBox() const { return readMainWindowTextBox(m_desktop, kEditBoxName); }
    // Whether the edit box comes to hold the text and to have the focus or not.
    bool waitForEditBox(const QString& text, bool focused) const
    {
        return waitForMainWindowTextBox(m_desktop, kEditBoxName, text, focused, kStepTimeoutMs);
    }
    bool key(const QString& keys) const { return m_desktop.key(keys); }

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_EntryLimitUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_EntryLimitUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

void tst_EntryLimitUnderWindowManager::refusedPasteGivesTheKeysBackToTheTyping()
{
    const QByteArray longEntry(kLongEntry, 'w');
    quorvel::StringTable table;
    table.append("Alpha");
    table.append(longEntry);
    const QString path = m_folder.filePath(QStringLiteral("long.ais"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quorvel::writeTable(quorvel::SaveFormat::AdvIngameStrings, table).value());
    file.close();

    const QString mainWindow = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QVERIFY2(waitForEditBox(QStringLiteral("Alpha"), false), "entry 0");

    // Into the long entry, whole, to the clipboard; then typing at its end.
    QVERIFY(key(QStringLiteral("Down")));
    QVERIFY(key(QStringLiteral("Return")));
    const QString entry = QString::fromLatin1(longEntry);
    QVERIFY2(waitForEditBox(entry, true), "the edit box did not take the focus with entry 1");
    // Ctrl+C is the Font menu's; Ctrl+Insert copies in the edit box as in a line edit.
    QVERIFY(key(QStringLiteral("ctrl+Insert")));
    QVERIFY(key(QStringLiteral("End")));
    QVERIFY(m_desktop.type(QStringLiteral("!")));
    const QString typed = entry + u'!';
    QVERIFY2(waitForEditBox(typed, true), "the typing did not reach the edit box");

    // The entry after itself would be twice as long: the message comes up in front, active.
    QVERIFY(key(QStringLiteral("ctrl+v")));
    const QStringList messageName{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(messageName).isEmpty() &&
                                 m_desktop.activeWindow() == m_desktop.visibleWindows(messageName).constFirst(),
                             kStepTimeoutMs);
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(messageName).isEmpty(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY2(waitForEditBox(typed, true), "the edit box did not get the keys back with the typing");
    const std::optional<AccessibleTextBox> box = readEditBox();
    QVERIFY(box);
    QCOMPARE(box->caret, kLongEntry + 1);
    QCOMPARE(box->selectionStart, -1);

    // Typed on, the keys go on where they were; Enter and Ctrl+S keep and write that.
    QVERIFY(m_desktop.type(QStringLiteral("?")));
    QVERIFY2(waitForEditBox(typed + u'?', true), "the next key did not reach the edit box");
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(typed + u'?', false), "Enter did not keep the typing");
    QVERIFY(key(QStringLiteral("ctrl+s")));
    const QByteArray saved = longEntry + "!?";
    const auto savedEntry = [&path] {
        const quorvel::Result<quorvel::LoadedTable> loaded = quorvel::loadFile(path);
        return loaded && loaded.value().table.count() == 2 ? loaded.value().table.entry(1) : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(savedEntry().size(), saved.size(), kStepTimeoutMs);
    QCOMPARE(savedEntry(), saved);
    stopProcess(m_editor);
}

QTEST_GUILESS_MAIN(tst_EntryLimitUnderWindowManager)
#include "tst_EntryLimitUnderWindowManager.moc"
