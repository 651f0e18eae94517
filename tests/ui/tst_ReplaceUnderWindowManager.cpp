// The Replace window of the built editor under a real window manager: Xvfb with openbox, which activates,
// stacks and minimises windows as a desktop does, driven with xdotool. What the text boxes hold is read
// from outside, as a screen reader does, through the accessibility bus.

#include "core/TestBytes.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// How long a step may take to show its outcome.
constexpr int kStepTimeoutMs = 10000;
// After the windows have settled, how long the test waits before it reads the boxes again, so that
// whatever the activations queued has run.
constexpr int kSettleMs = 150;

// The main window's edit box and the Replace window's two texts.
struct TextBoxes {
    std::optional<AccessibleTextBox> editBox;
    std::optional<AccessibleTextBox> findBox;
    std::optional<AccessibleTextBox> replaceBox;

    QString describe() const
    {
        const auto of = [](const std::optional<AccessibleTextBox>& box) {
            return box ? box->describe() : QStringLiteral("none");
        };
        return QStringLiteral("edit box %1, find box %2, replace box %3").arg(of(editBox), of(findBox), of(replaceBox));
    }
};

} // namespace

class tst_ReplaceUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void findNextKeepsTheWindowInFrontAndTheHitMarked();
    void replaceAllTellsInFrontOfTheWindow();
    void findNextFromTheMainWindowLeavesTheFocusThere();
    void replaceBringsBackAMinimisedWindow();

private:
    // Writes the table, starts the editor on it, activates its main window and answers it, or an empty
    // text.
    QString startEditor(const quorvel::StringTable& table);
    // Opens the Replace window with Ctrl+H and types the texts, the second after a Tab; answers whether the
    // window came to the front with the focus in its find box.
    bool openReplace(const QString& find, const QString& replacement);
    QString replaceWindow() const;
    std::optional<TextBoxes> readTextBoxes() const;
    // Waits until the boxes, read from outside, satisfy the condition; answers them then, after letting
    // the activations settle, or nothing.
    std::optional<TextBoxes> waitForBoxes(const std::function<bool(const TextBoxes&)>& condition) const;
    bool waitForReplaceWindowInFront(bool findBoxFocused) const;

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_ReplaceUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_ReplaceUnderWindowManager::cleanup()
{
    stopProcess(m_editor);
}

void tst_ReplaceUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

QString tst_ReplaceUnderWindowManager::startEditor(const quorvel::StringTable& table)
{
    const QString path = m_folder.filePath(QStringLiteral("units.eng"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();
    const QString mainWindow = m_desktop.startEditor(m_editor, {path});
    if (mainWindow.isEmpty() ||
        !m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}))
        return QString();
    return mainWindow;
}

QString tst_ReplaceUnderWindowManager::replaceWindow() const
{
    return m_desktop.visibleWindows({QStringLiteral("--name"), QStringLiteral("^Replace$")}).value(0);
}

std::optional<TextBoxes> tst_ReplaceUnderWindowManager::readTextBoxes() const
{
    const std::optional<QList<AccessibleTextBox>> found = m_desktop.editorTextBoxes();
    if (!found)
        return std::nullopt;
    TextBoxes boxes;
    for (const AccessibleTextBox& box : *found) {
        if (box.window == QLatin1StringView("Replace")) {
            // Each is named by its label.
            if (box.name.startsWith(QLatin1StringView("Find")))
                boxes.findBox = box;
            else if (box.name.startsWith(QLatin1StringView("Replace")))
                boxes.replaceBox = box;
        } else if (box.window.endsWith(QLatin1StringView(" - Quorvel"))) {
            boxes.editBox = box;
        }
    }
    return boxes;
}

std::optional<TextBoxes>
tst_ReplaceUnderWindowManager::waitForBoxes(const std::function<bool(const TextBoxes&)>& condition) const
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        const std::optional<TextBoxes> boxes = readTextBoxes();
        if (boxes && condition(*boxes)) {
            QTest::qWait(kSettleMs);
            return readTextBoxes();
        }
        QTest::qWait(50);
    }
    return std::nullopt;
}

bool tst_ReplaceUnderWindowManager::waitForReplaceWindowInFront(bool findBoxFocused) const
{
    return waitForBoxes([this, findBoxFocused](const TextBoxes& boxes) {
               const QString replace = replaceWindow();
               return !replace.isEmpty() && m_desktop.activeWindow() == replace && boxes.findBox &&
                      (!findBoxFocused || boxes.findBox->focused);
           })
        .has_value();
}

bool tst_ReplaceUnderWindowManager::openReplace(const QString& find, const QString& replacement)
{
    if (!m_desktop.key(QStringLiteral("ctrl+h")) || !waitForReplaceWindowInFront(true))
        return false;
    return m_desktop.type(find) && m_desktop.key(QStringLiteral("Tab")) && m_desktop.type(replacement);
}

void tst_ReplaceUnderWindowManager::findNextKeepsTheWindowInFrontAndTheHitMarked()
{
    QVERIFY(!startEditor(tableOf({"Rifle squad", "Medium tank", "Jeep", "Tank trap"})).isEmpty());
    QVERIFY2(openReplace(QStringLiteral("tank"), QStringLiteral("Panzer")),
             "Ctrl+H did not bring the Replace window to the front with the focus in its find box");

    // Enter is Find next: the hit shows in the main window, marked, and the Replace window stays in front
    // for the next key.
    for (const auto& [entry, at] :
         {std::pair{QStringLiteral("Medium tank"), 7}, std::pair{QStringLiteral("Tank trap"), 0}}) {
        QVERIFY(m_desktop.key(QStringLiteral("Return")));
        // A copy: clang 14 cannot capture a structured binding in a lambda.
        const std::optional<TextBoxes> boxes = waitForBoxes([this, expected = entry](const TextBoxes& found) {
            return found.editBox && found.editBox->text == expected && m_desktop.activeWindow() == replaceWindow();
        });
        QVERIFY2(boxes, qPrintable(QStringLiteral("Find next did not show '%1' with the Replace window in front: %2")
                                       .arg(entry, readTextBoxes() ? readTextBoxes()->describe() : QString())));
        QCOMPARE(m_desktop.activeWindow(), replaceWindow());
        QVERIFY2(boxes->editBox->selectionStart == at && boxes->editBox->selectionEnd == at + 4,
                 qPrintable(boxes->describe()));
        QVERIFY2(boxes->replaceBox && boxes->replaceBox->focused, qPrintable(boxes->describe()));
    }

    // Alt+R replaces in the selected entry and goes round to the next.
    QVERIFY(m_desktop.key(QStringLiteral("alt+r")));
    const std::optional<TextBoxes> boxes = waitForBoxes([](const TextBoxes& found) {
        return found.editBox && found.editBox->text == QLatin1StringView("Medium tank");
    });
    QVERIFY2(boxes, "Replace did not go on to the next match");
    QCOMPARE(m_desktop.activeWindow(), replaceWindow());
}

void tst_ReplaceUnderWindowManager::replaceAllTellsInFrontOfTheWindow()
{
    QVERIFY(!startEditor(tableOf({"Medium tank", "Jeep", "Tank trap"})).isEmpty());
    QVERIFY2(openReplace(QStringLiteral("tank"), QStringLiteral("Panzer")),
             "Ctrl+H did not bring the Replace window to the front with the focus in its find box");
    QVERIFY(m_desktop.key(QStringLiteral("alt+a")));
    // The box that tells the count comes up in front, and Enter closes it.
    const QStringList boxName{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(boxName).isEmpty() &&
                                 m_desktop.activeWindow() == m_desktop.visibleWindows(boxName).constFirst(),
                             kStepTimeoutMs);
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(boxName).isEmpty(), kStepTimeoutMs);

    // The Replace window the user was in is back in front, and the selected entry shows its new text.
    QVERIFY2(waitForReplaceWindowInFront(false),
             qPrintable(QStringLiteral("after the box closed the active window is %1, the Replace window %2")
                            .arg(m_desktop.activeWindow(), replaceWindow())));
    const std::optional<TextBoxes> boxes = readTextBoxes();
    QVERIFY(boxes && boxes->editBox);
    QCOMPARE(boxes->editBox->text, QStringLiteral("Medium Panzer"));
    QVERIFY2(boxes->replaceBox && boxes->replaceBox->focused, qPrintable(boxes->describe()));
}

void tst_ReplaceUnderWindowManager::findNextFromTheMainWindowLeavesTheFocusThere()
{
    const QString mainWindow = startEditor(tableOf({"Medium tank", "Jeep", "Heavy tank"}));
    QVERIFY(!mainWindow.isEmpty());
    QVERIFY2(openReplace(QStringLiteral("tank"), QString()),
             "Ctrl+H did not bring the Replace window to the front with the focus in its find box");
    // Escape hides the window; the main window is active again.
    QVERIFY(m_desktop.key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(replaceWindow().isEmpty(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);

    QVERIFY(m_desktop.key(QStringLiteral("shift+F3")));
    const std::optional<TextBoxes> boxes = waitForBoxes(
        [](const TextBoxes& found) { return found.editBox && found.editBox->text == QLatin1StringView("Heavy tank"); });
    QVERIFY2(boxes, "Shift+F3 did not select the next entry holding the text");
    QCOMPARE(m_desktop.activeWindow(), mainWindow);
    QVERIFY(replaceWindow().isEmpty());
    QVERIFY2(boxes->editBox->focused && boxes->editBox->selectionStart == 6 && boxes->editBox->selectionEnd == 10,
             qPrintable(boxes->describe()));
}

void tst_ReplaceUnderWindowManager::replaceBringsBackAMinimisedWindow()
{
    const QString mainWindow = startEditor(tableOf({"Medium tank", "Jeep"}));
    QVERIFY(!mainWindow.isEmpty());
    QVERIFY2(openReplace(QStringLiteral("jeep"), QString()),
             "Ctrl+H did not bring the Replace window to the front with the focus in its find box");
    const QString replace = replaceWindow();
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), replace}));
    QTRY_VERIFY_WITH_TIMEOUT(replaceWindow().isEmpty(), kStepTimeoutMs);
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);

    QVERIFY(m_desktop.key(QStringLiteral("ctrl+h")));
    QVERIFY2(waitForReplaceWindowInFront(true),
             qPrintable(QStringLiteral("after Ctrl+H the Replace window is '%1' and the active window %2")
                            .arg(replaceWindow(), m_desktop.activeWindow())));
    QCOMPARE(replaceWindow(), replace);
    const std::optional<TextBoxes> boxes = readTextBoxes();
    QVERIFY(boxes && boxes->findBox);
    QCOMPARE(boxes->findBox->text, QStringLiteral("jeep"));
    QVERIFY2(boxes->findBox->selectionStart == 0 && boxes->findBox->selectionEnd == 4, qPrintable(boxes->describe()));
}

QTEST_GUILESS_MAIN(tst_ReplaceUnderWindowManager)
#include "tst_ReplaceUnderWindowManager.moc"
