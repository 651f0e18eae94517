// The Search window of the built editor under a real window manager: Xvfb with openbox, which activates,
// stacks and minimises windows as a desktop does, driven with xdotool. What the widgets hold is read from
// outside, as a screen reader does, through the accessibility bus.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// How long a find may take to show its hit and bring the Search window back.
constexpr int kStepTimeoutMs = 10000;
// After the windows have settled, how long the test waits before it reads the mark, so that whatever the
// activations queued has run.
constexpr int kSettleMs = 150;

// The two text boxes of the editor: the main window's edit box and the Search window's word box.
struct TextBoxes {
    std::optional<AccessibleTextBox> editBox;
    std::optional<AccessibleTextBox> wordBox;

    QString describe() const
    {
        return QStringLiteral("edit box %1, word box %2")
            .arg(editBox ? editBox->describe() : QStringLiteral("none"),
                 wordBox ? wordBox->describe() : QStringLiteral("none"));
    }
};

// A table of many entries; every tenth holds the word "Tank", each time at another place.
quorvel::StringTable tableWithTanks(int entries)
{
    quorvel::StringTable table;
    for (int i = 0; i < entries; ++i) {
        const QByteArray number = QByteArray::number(i);
        if (i % 10 == 7)
            table.append(QByteArray(i % 7, '.') + "Unit " + number + ": Tank of the " + number + "th company");
        else
            table.append("Unit " + number + ": Rifle squad");
    }
    return table;
}

} // namespace

class tst_SearchUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void everyFindLeavesTheWordMarked();
    void afterEndOfFileEnterSearchesFromTheTop();
    void findBringsBackAMinimisedSearchWindow();

private:
    // Writes the table, starts the editor on it and answers its main window, or an empty text.
    QString startEditor(const quorvel::StringTable& table);
    // Starts the editor on the table, opens the Search window with F3 and types the word into it; answers
    // the main window, or an empty text.
    QString startSearching(const quorvel::StringTable& table, const QString& word);
    // The Search window, or an empty text while it is not shown.
    QString searchWindow() const;
    bool searchWindowIsActive() const;
    std::optional<TextBoxes> readTextBoxes() const;
    // Waits until the Search window is the active window with the focus in its word box.
    bool waitForSearchWindowInFront() const;
    // Presses Enter in the Search window and waits for the hit to be shown and the Search window to come
    // back; answers what the text boxes then hold.
    std::optional<TextBoxes> findNext(const QByteArray& expectedEntry) const;

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_SearchUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_SearchUnderWindowManager::cleanup()
{
    stopProcess(m_editor);
}

void tst_SearchUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

QString tst_SearchUnderWindowManager::startEditor(const quorvel::StringTable& table)
{
    const QString path = m_folder.filePath(QStringLiteral("units.eng"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();
    return m_desktop.startEditor(m_editor, {path});
}

QString tst_SearchUnderWindowManager::startSearching(const quorvel::StringTable& table, const QString& word)
{
    const QString mainWindow = startEditor(table);
    if (mainWindow.isEmpty() ||
        !m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}) ||
        !m_desktop.key(QStringLiteral("F3")) || !waitForSearchWindowInFront())
        return QString();
    if (!word.isEmpty() && !m_desktop.type(word))
        return QString();
    return mainWindow;
}

QString tst_SearchUnderWindowManager::searchWindow() const
{
    return m_desktop.visibleWindows({QStringLiteral("--name"), QStringLiteral("^Search$")}).value(0);
}

bool tst_SearchUnderWindowManager::searchWindowIsActive() const
{
    const QString search = searchWindow();
    return !search.isEmpty() && m_desktop.activeWindow() == search;
}

std::optional<TextBoxes> tst_SearchUnderWindowManager::readTextBoxes() const
{
    const std::optional<QList<AccessibleTextBox>> found = m_desktop.editorTextBoxes();
    if (!found)
        return std::nullopt;
    TextBoxes boxes;
    for (const AccessibleTextBox& box : *found) {
        if (box.window == QLatin1StringView("Search"))
            boxes.wordBox = box;
        else if (box.window.endsWith(QLatin1StringView(" - Quorvel")))
            boxes.editBox = box;
    }
    return boxes;
}

bool tst_SearchUnderWindowManager::waitForSearchWindowInFront() const
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        if (searchWindowIsActive()) {
            const std::optional<TextBoxes> boxes = readTextBoxes();
            if (boxes && boxes->wordBox && boxes->wordBox->focused)
                return true;
        }
        QTest::qWait(50);
    }
    return false;
}

std::optional<TextBoxes> tst_SearchUnderWindowManager::findNext(const QByteArray& expectedEntry) const
{
    if (!m_desktop.key(QStringLiteral("Return")))
        return std::nullopt;
    const QString expected = QString::fromLatin1(expectedEntry);
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        const std::optional<TextBoxes> boxes = readTextBoxes();
        if (boxes && boxes->editBox && boxes->editBox->text == expected && boxes->wordBox && boxes->wordBox->focused &&
            searchWindowIsActive()) {
            QTest::qWait(kSettleMs);
            return readTextBoxes();
        }
        QTest::qWait(50);
    }
    return std::nullopt;
}

void tst_SearchUnderWindowManager::everyFindLeavesTheWordMarked()
{
    // The main window is activated while the Search window hides for the hit and deactivated again when it
    // comes back; whichever comes first, the edit box keeps the found word marked.
    const quorvel::StringTable table = tableWithTanks(300);
    QVERIFY2(!startSearching(table, QStringLiteral("tank")).isEmpty(),
             "the editor did not show the Search window in front after F3");

    QStringList unmarked;
    int finds = 0;
    for (int i = 0; i < table.count(); ++i) {
        const QByteArray entry = table.entry(i);
        const qsizetype at = entry.indexOf("Tank");
        if (at < 0)
            continue;
        ++finds;
        const std::optional<TextBoxes> boxes = findNext(entry);
        QVERIFY2(
            boxes && boxes->editBox && boxes->wordBox,
            qPrintable(
                QStringLiteral("find %1 did not show entry %2 with the Search window in front").arg(finds).arg(i)));
        QCOMPARE(boxes->wordBox->text, QStringLiteral("tank"));
        QVERIFY2(boxes->wordBox->focused, qPrintable(boxes->describe()));
        if (boxes->editBox->selectionStart != at || boxes->editBox->selectionEnd != at + 4)
            unmarked << QStringLiteral("find %1 (%2)").arg(finds).arg(boxes->describe());
    }
    QVERIFY2(unmarked.isEmpty(), qPrintable(QStringLiteral("the word was not marked after %1 of %2 finds: %3")
                                                .arg(unmarked.size())
                                                .arg(finds)
                                                .arg(unmarked.join(QStringLiteral("; ")))));
}

void tst_SearchUnderWindowManager::afterEndOfFileEnterSearchesFromTheTop()
{
    const quorvel::StringTable table = tableWithTanks(30);
    QVERIFY2(!startSearching(table, QStringLiteral("tank")).isEmpty(),
             "the editor did not show the Search window in front after F3");
    for (const int hit : {7, 17, 27})
        QVERIFY2(findNext(table.entry(hit)), qPrintable(QStringLiteral("entry %1 was not found").arg(hit)));

    // The fourth Enter reaches the end: the box comes up in front, and Enter closes it.
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    const QStringList boxName{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(boxName).isEmpty() &&
                                 m_desktop.activeWindow() == m_desktop.visibleWindows(boxName).constFirst(),
                             kStepTimeoutMs);
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(boxName).isEmpty(), kStepTimeoutMs);

    // The Search window the user was in is back in front, so the next Enter begins again at the top.
    QVERIFY2(waitForSearchWindowInFront(),
             qPrintable(QStringLiteral("after the box closed the active window is %1, the Search window %2")
                            .arg(m_desktop.activeWindow(), searchWindow())));
    const std::optional<TextBoxes> boxes = findNext(table.entry(7));
    QVERIFY2(boxes && boxes->editBox, "Enter after \"End of file.\" did not find the first entry again");
    QCOMPARE(boxes->editBox->selectionStart, int(table.entry(7).indexOf("Tank")));
}

void tst_SearchUnderWindowManager::findBringsBackAMinimisedSearchWindow()
{
    const QString mainWindow = startSearching(tableWithTanks(20), QString());
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show the Search window in front after F3");
    const QString search = searchWindow();
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), search}));
    QTRY_VERIFY_WITH_TIMEOUT(searchWindow().isEmpty(), kStepTimeoutMs);
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);

    // F3 in the main window: the Search window is mapped again (a minimised one is not), in front, with the
    // focus in its word box.
    QVERIFY(m_desktop.key(QStringLiteral("F3")));
    QVERIFY2(waitForSearchWindowInFront(),
             qPrintable(QStringLiteral("after F3 the Search window is '%1' and the active window %2")
                            .arg(searchWindow(), m_desktop.activeWindow())));
    QCOMPARE(searchWindow(), search);
}

QTEST_GUILESS_MAIN(tst_SearchUnderWindowManager)
#include "tst_SearchUnderWindowManager.moc"
