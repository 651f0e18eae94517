// The translator's progress in the main window: the counts beside the status line, current after every
// edit, undo, save, reload and reference given by its keys; and Edit > Copy original (Ctrl+B), which puts
// the reference's entry into the edit box as typing.

#include "MainWindowFixture.h"
#include "WorkbenchSteps.h"

#include "TableDocument.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Entry 0 translated, 1 and 3 still the original, 2 translated without the original's arrow (byte 10), 4
// beyond the original's end.
const QList<QByteArray> kOriginal = {"Mission accomplished", "%d credits", "Next \x10", "Yes"};
const QList<QByteArray> kTranslation = {"Einsatz erf\xfcllt", "%d credits", "Weiter", "Yes", "Extra"};

// Wide enough for the counts and the status line's text side by side.
constexpr int kWideWindow = 1600;

QString withReference(int translated, int untranslated, int missing, int problems, int changed)
{
    return QStringLiteral("Translated: %1, untranslated: %2, missing from the reference: %3, with problems: %4, "
                          "changed: %5")
        .arg(translated)
        .arg(untranslated)
        .arg(missing)
        .arg(problems)
        .arg(changed);
}

QString withoutReference(int changed, int problems)
{
    return QStringLiteral("Changed: %1, with problems: %2").arg(changed).arg(problems);
}

// Opens the translation and, through Ctrl+R and the dialog, the original as its reference; answers the
// translation's path, or an empty one when the window could not be made active.
QString openBoth(MainWindowFixture& f)
{
    const QString translation = f.open(kTranslation, QStringLiteral("units.ger"));
    const QString original = f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(kOriginal)).value());
    if (!f.showActive())
        return QString();
    f.mainWindow->resize(kWideWindow, f.mainWindow->height());
    f.services.choose(original);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    // The status window of the read took the activation.
    return f.showActive() ? translation : QString();
}

QAction* copyOriginalAction(const MainWindowFixture& f)
{
    return f.mainWindow->findChild<QAction*>(QStringLiteral("menuCopyOriginal"));
}

} // namespace

class tst_MainWindowProgress : public QObject {
    Q_OBJECT

private slots:
    void countsFollowTheTableThroughTheKeys();
    void countsSitBesideTheStatusText_data();
    void countsSitBesideTheStatusText();
    void copyOriginalPutsTheOriginalIntoTheEditBox();
    void copyOriginalIsTypingThatUndoTakesBack();
    void copyOriginalOnlyWhereTheReferenceHasTheEntry();
};

void tst_MainWindowProgress::countsFollowTheTableThroughTheKeys()
{
    MainWindowFixture f;
    QLabel* counts = f.mainWindow->countsLine();
    QVERIFY(counts);
    // Nothing to count in the empty window.
    QCOMPARE(counts->text(), QString());
    const QString path = f.open(kTranslation, QStringLiteral("units.ger"));
    QVERIFY(f.showActive());
    f.mainWindow->resize(kWideWindow, f.mainWindow->height());
    QTRY_COMPARE(counts->text(), withoutReference(0, 0));

    // Without a reference: the changes, and the problems against the earlier text.
    commit(f, 1, QStringLiteral("Kredite"));
    QCOMPARE(counts->text(), withoutReference(1, 1));
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(counts->text(), withoutReference(0, 0));

    // A reference opened.
    f.services.choose(f.path(QStringLiteral("units.eng")));
    f.writeFile(QStringLiteral("units.eng"),
                quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(kOriginal)).value());
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    // Entry 2 lacks the original's arrow: a problem at once.
    QCOMPARE(counts->text(), withReference(2, 2, 1, 1, 0));

    // Edits, Add and Save.
    commit(f, 3, QStringLiteral("Ja"));
    QCOMPARE(counts->text(), withReference(3, 1, 1, 1, 1));
    commit(f, 1, QStringLiteral("Kredite"));
    QCOMPARE(counts->text(), withReference(4, 0, 1, 2, 2));
    QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(counts->text(), withReference(4, 0, 2, 2, 3));
    QTest::keyClick(f.editBox(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QCOMPARE(counts->text(), withReference(4, 0, 2, 2, 0));

    // An edit left unsaved, then the file read again without it.
    commit(f, 0, QStringLiteral("Mission accomplished"));
    QCOMPARE(counts->text(), withReference(3, 1, 2, 2, 1));
    f.services.choose(path);
    f.services.answer(WindowServices::Answer::No);
    QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QCOMPARE(f.mainWindow->document().text(0), QStringLiteral("Einsatz erf\u00fcllt"));
    // Read again, the placeholder lost in the save is found against the reference at once.
    QCOMPARE(counts->text(), withReference(4, 0, 2, 2, 0));

    // The reference closed.
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCloseReference"))->trigger();
    QCOMPARE(counts->text(), withoutReference(0, 0));
}

void tst_MainWindowProgress::countsSitBesideTheStatusText_data()
{
    // The room the status line's text leaves in the row, in pixels; -1 for a window wide enough for all.
    QTest::addColumn<int>("room");

    QTest::newRow("room for all") << -1;
    QTest::newRow("cut short") << 150;
    QTest::newRow("no room") << 0;
}

void tst_MainWindowProgress::countsSitBesideTheStatusText()
{
    QFETCH(int, room);
    MainWindowFixture f;
    QVERIFY(!openBoth(f).isEmpty());
    const QLabel* counts = f.mainWindow->countsLine();
    const QLabel* status = f.mainWindow->statusLine();
    const int statusText = status->fontMetrics().horizontalAdvance(status->text() + QStringLiteral("   "));
    if (room >= 0) {
        QWidget* client = f.mainWindow->centralWidget();
        const int width = statusText + room;
        f.mainWindow->resize(width + f.mainWindow->width() - client->width(), f.mainWindow->height());
        QTRY_COMPARE(client->width(), width);
    }

    // In the status line's row, from its left edge to three spaces before its text, which stays whole; the
    // counts are shown cut short where the row has too little room, but their text stays whole, for a
    // screen reader.
    const QRect row = status->geometry();
    QCOMPARE(counts->geometry(), QRect(row.left(), row.top(), std::max(0, row.width() - statusText), row.height()));
    if (room >= 0)
        QCOMPARE(counts->width(), room);
    QCOMPARE(counts->text(), withReference(2, 2, 1, 1, 0));

    // The pointer over the counts is over the status line, as before.
    QVERIFY(counts->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void tst_MainWindowProgress::copyOriginalPutsTheOriginalIntoTheEditBox()
{
    MainWindowFixture f;
    QVERIFY(!openBoth(f).isEmpty());
    QAction* action = copyOriginalAction(f);
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Copy &original"));
    QVERIFY(f.mainWindow->menuBar()->findChild<QMenu*>(QStringLiteral("menuEdit"))->actions().contains(action));
    // Ctrl+B is no other command's.
    for (const QAction* other : f.mainWindow->findChildren<QAction*>())
        QVERIFY2(other == action || !other->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_B)),
                 qPrintable(other->objectName()));

    // From the list: the original in the edit box, ready to edit, not yet in the table.
    f.mainWindow->selectEntry(2);
    f.entryList()->setFocus();
    QTest::keyClick(f.entryList(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), f.mainWindow->document().referenceText(2).value());
    QVERIFY(f.editBox()->hasFocus());
    QCOMPARE(f.editBox()->cursorPosition(), int(f.editBox()->text().size()));
    QCOMPARE(f.mainWindow->document().table().entry(2), QByteArray("Weiter"));
    QVERIFY(f.mainWindow->document().holdsTyping());
    QCOMPARE(f.mainWindow->countsLine()->text(), withReference(2, 2, 1, 1, 0));

    // Edited and kept with Enter: the original's bytes, its arrow among them, with the typing after it.
    QTest::keyClicks(f.editBox(), QStringLiteral("!"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->document().table().entry(2), QByteArray("Next \x10!"));
    QCOMPARE(f.mainWindow->countsLine()->text(), withReference(2, 2, 1, 0, 1));

    // From the edit box, over typing: the whole text is the original's.
    f.mainWindow->selectEntry(0);
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), QStringLiteral("Auftrag"));
    QTest::keyClick(f.editBox(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Mission accomplished"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->document().table().entry(0), QByteArray("Mission accomplished"));
    QCOMPARE(f.mainWindow->countsLine()->text(), withReference(1, 3, 1, 0, 2));
}

void tst_MainWindowProgress::copyOriginalIsTypingThatUndoTakesBack()
{
    MainWindowFixture f;
    QVERIFY(!openBoth(f).isEmpty());
    f.mainWindow->selectEntry(0);
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), QStringLiteral("Auftrag"));
    QTest::keyClick(f.editBox(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Mission accomplished"));
    QCOMPARE(f.mainWindow->document().nextUndo(), TableDocument::HistoryStep::Typing);

    // Undo gives back the typing the copy replaced, then the entry's own text; the table never changed.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Auftrag"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Einsatz erf\u00fcllt"));
    QVERIFY(!f.mainWindow->document().holdsTyping());
    QVERIFY(!f.mainWindow->document().isModified());

    // Escape drops the copy as it drops any typing.
    QTest::keyClick(f.editBox(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Escape);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Einsatz erf\u00fcllt"));
    QCOMPARE(f.mainWindow->document().table().entry(0), QByteArray("Einsatz erf\xfcllt"));
}

void tst_MainWindowProgress::copyOriginalOnlyWhereTheReferenceHasTheEntry()
{
    MainWindowFixture f;
    f.open(kTranslation, QStringLiteral("units.ger"));
    QVERIFY(f.showActive());
    QAction* action = copyOriginalAction(f);
    f.mainWindow->selectEntry(0);
    // Without a reference there is nothing to copy: the key changes no text.
    QVERIFY(!action->isEnabled());
    QTest::keyClick(f.entryList(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Einsatz erf\u00fcllt"));
    QVERIFY(!f.mainWindow->document().holdsTyping());

    f.mainWindow->resize(kWideWindow, f.mainWindow->height());
    f.services.choose(f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(kOriginal)).value()));
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QVERIFY(action->isEnabled());
    // Past the reference's end.
    QTest::keyClick(f.entryList(), Qt::Key_End);
    QCOMPARE(f.mainWindow->currentIndex(), 4);
    QVERIFY(!action->isEnabled());
    QTest::keyClick(f.entryList(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Extra"));
    QVERIFY(!f.mainWindow->document().holdsTyping());
    QTest::keyClick(f.entryList(), Qt::Key_Up);
    QVERIFY(action->isEnabled());

    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCloseReference"))->trigger();
    QVERIFY(!action->isEnabled());
}

QTEST_MAIN(tst_MainWindowProgress)
#include "tst_MainWindowProgress.moc"
