// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): a real right click
// on a misspelt word in the edit box opens its context menu with the suggestions first, a suggestion chosen
// with the keys replaces the word as typing, and Ctrl+Z brings the word back; the Menu key asks about the
// word at the caret. The dictionary is one the test writes where the editor looks first; what the edit box
// holds is read from outside, as a screen reader does, through the accessibility bus.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"
#include "support/TestDictionary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;
// The status line's and the edit box's heights at 96 dots an inch (255 and 285 twips): the edit box's
// middle lies this far above the window's bottom edge.
constexpr int kEditBoxMiddleAboveBottom = 17 + 19 / 2;

} // namespace

class tst_SpellingUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rightClickOffersSuggestionsChosenWithKeys();

private:
    bool waitForEditBox(const QString& text, bool focused) const
    {
        return waitForMainWindowTextBox(m_desktop, kEditBoxName, text, focused, kStepTimeoutMs);
    }
    bool key(const QString& keys) const { return m_desktop.key(keys); }

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_SpellingUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_SpellingUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

void tst_SpellingUnderWindowManager::rightClickOffersSuggestionsChosenWithKeys()
{
    QVERIFY2(quorvel::test::writeTestDictionary(
                 QStringLiteral("de_DE"), {QStringLiteral("hold"), QStringLiteral("ridge"), QStringLiteral("dawn")}),
             "no XDG_DATA_HOME of the test's own");
    quorvel::StringTable table;
    table.append("Rigde hold dwan");
    const QString path = m_folder.filePath(QStringLiteral("units.ger"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();

    const QString mainWindow = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QVERIFY2(waitForEditBox(QStringLiteral("Rigde hold dwan"), false), "entry 0");
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Rigde hold dwan"), true), "the edit box did not take the focus");
    QVERIFY(key(QStringLiteral("End")));

    // A right click on the first word, near the box's left edge.
    const QRect window = m_desktop.windowGeometry(mainWindow);
    QVERIFY(window.isValid());
    QVERIFY(m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow,
                               QStringLiteral("--sync"), QStringLiteral("14"),
                               QString::number(window.height() - kEditBoxMiddleAboveBottom)}));
    QVERIFY(m_desktop.xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    // The menu is a window of its own, with the keyboard.
    const QStringList editorWindows{QStringLiteral("--pid"), QString::number(m_editor.processId())};
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(editorWindows).size() > 1, kStepTimeoutMs);
    QTest::qWait(300);
    QVERIFY(key(QStringLiteral("Down")));
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Ridge hold dwan"), true), "the suggestion did not replace the word");

    // Undo takes the suggestion back as a step of typing.
    QVERIFY(key(QStringLiteral("ctrl+z")));
    QVERIFY2(waitForEditBox(QStringLiteral("Rigde hold dwan"), true), "Ctrl+Z did not bring the word back");
    QVERIFY(key(QStringLiteral("ctrl+y")));
    QVERIFY2(waitForEditBox(QStringLiteral("Ridge hold dwan"), true), "Ctrl+Y did not redo the suggestion");

    // The Menu key asks about the word at the caret.
    QVERIFY(key(QStringLiteral("End")));
    QVERIFY(key(QStringLiteral("Menu")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(editorWindows).size() > 1, kStepTimeoutMs);
    QTest::qWait(300);
    QVERIFY(key(QStringLiteral("Down")));
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Ridge hold dawn"), true),
             "the Menu key's suggestion did not replace the word");
    stopProcess(m_editor);
}

QTEST_GUILESS_MAIN(tst_SpellingUnderWindowManager)
#include "tst_SpellingUnderWindowManager.moc"
