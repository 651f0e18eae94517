/*
 * Brings up the desktop the editor runs on, then watches the editor's text boxes from outside,
 * taking a fresh reading each round until one matches.
 */
#include "EditorUnderWindowManager.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

void startDesktopOrSkip(WindowManagerSession& desktop, const QTemporaryDir& folder)
{
    // Has to come before start(), which launches the programs at the paths stored here.
    const QString missing = desktop.findTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(folder.isValid());
    const QString failure = desktop.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

std::optional<AccessibleTextBox> readMainWindowTextBox(const WindowManagerSession& desktop, const QString& name)
{
    const std::optional<QList<AccessibleTextBox>> boxes = desktop.editorTextBoxes();
    if (!boxes)
        return std::nullopt;
    std::optional<AccessibleTextBox> box;
    for (const AccessibleTextBox& candidate : *boxes) {
        if (!candidate.window.endsWith(QLatin1StringView(" - Quorvel")) || candidate.name != name)
            continue;
        // A second match is ambiguous, so the answer is nothing rather than the first box.
        if (box)
            return std::nullopt;
        box = candidate;
    }
    return box;
}

bool waitForMainWindowTextBox(const WindowManagerSession& desktop, const QString& name, const QString& text,
                              std::optional<bool> focused, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A timeout of 0 has already expired here, giving false without a single reading.
    while (!deadline.hasExpired()) {
        const std::optional<AccessibleTextBox> box = readMainWindowTextBox(desktop, name);
        // !focused tests for an absent condition; a given false demands a box without focus.
        if (box && box->text == text && (!focused || box->focused == *focused))
            return true;
        QTest::qWait(50);
    }
    return false;
}
