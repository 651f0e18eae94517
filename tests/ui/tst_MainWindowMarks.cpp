#include "MainWindowFixture.h"
#include "WorkbenchSteps.h"

#include "list/StringTableModel.h"
#include "TableDocument.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QUndoStack>

using quorvel::ChangeState;
using quorvel::EntryMark;
using quorvel::EntryMarks;

namespace {

const QList<QByteArray> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

// Does one step of a sequence to the document: "set N TEXT", "add TEXT", "remove N", "save" (over its
// file, in its layout), "undo" or "redo". Answers whether the step could be done.
bool doStep(TableDocument& document, const QString& step)
{
    const QStringList words = step.split(u' ');
    const QString& verb = words.at(0);
    if (verb == QLatin1String("set") && words.size() == 3)
        return document.setEntry(words.at(1).toInt(), words.at(2).toLatin1());
    if (verb == QLatin1String("add") && words.size() == 2)
        return document.appendEntry(words.at(1).toLatin1());
    if (verb == QLatin1String("remove") && words.size() == 2) {
        document.removeEntry(words.at(1).toInt());
        return true;
    }
    if (verb == QLatin1String("save"))
        return !document.saveAs(document.path(), quorvel::SaveFormat::IngameStrings);
    QUndoStack& history = document.undoStack();
    if (verb == QLatin1String("undo") && history.canUndo()) {
        history.undo();
        return true;
    }
    if (verb == QLatin1String("redo") && history.canRedo()) {
        history.redo();
        return true;
    }
    return false;
}

// The entries F7 selects from the first entry on, until it beeps or comes back to one it selected.
QList<int> changedWalkFromFirst(MainWindowFixture& f)
{
    f.mainWindow->selectEntry(0);
    f.entryList()->setFocus();
    QList<int> selected;
    const int beeps = f.services.beeps();
    while (selected.size() <= f.mainWindow->table().count()) {
        QTest::keyClick(f.entryList(), Qt::Key_F7);
        if (f.services.beeps() != beeps || selected.contains(f.mainWindow->currentIndex()))
            break;
        selected << f.mainWindow->currentIndex();
    }
    return selected;
}

} // namespace

class tst_MainWindowMarks : public QObject {
    Q_OBJECT

private slots:
    void changeMarksFollowEditsUndoAndSaves();
    void changeMarksFollowTheSavedFileThroughUndo_data();
    void changeMarksFollowTheSavedFileThroughUndo();
    void commitChecksMarkProblemsWithoutStopping();
};

void tst_MainWindowMarks::changeMarksFollowEditsUndoAndSaves()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{});
    const QAbstractItemModel* model = f.entryList()->model();
    QVERIFY(!model->data(model->index(1, 0), Qt::BackgroundRole).isValid());

    commit(f, 1, QStringLiteral("Zulu"));
    commit(f, 3, QStringLiteral("Yankee"));
    QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Changed), (QList<int>{1, 3, 5}));
    QVERIFY(model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
    QCOMPARE(model->data(model->index(1, 0), Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("entry 1, changed"));

    // F7 walks them from the selected entry on, round past the last, and the focus stays in the list.
    f.mainWindow->selectEntry(2);
    f.entryList()->setFocus();
    QTest::keyClick(f.entryList(), Qt::Key_F7);
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    QCOMPARE(walk(f, Qt::Key_F7), (QList<int>{5, 1, 3, 5, 1, 3, 5, 1, 3, 5, 1, 3}));

    // The marks follow undo: the added entry goes, and an entry typed back to its old text is unchanged.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{1});
    commit(f, 1, QStringLiteral("Bravo"));
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{});
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{1});

    // A save takes the table for the file: nothing is changed since, and the walk beeps.
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{});
    const int beeps = f.services.beeps();
    QTest::keyClick(f.entryList(), Qt::Key_F7);
    QCOMPARE(f.services.beeps(), beeps + 1);
    // Undone past the save, the entry differs from the file once more.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{1});

    // An entry removed and brought back keeps its mark, and the entries after it move with theirs.
    f.mainWindow->selectEntry(0);
    f.services.answer(WindowServices::Answer::Yes);
    QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{0});
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Changed), QList<int>{1});
}

void tst_MainWindowMarks::changeMarksFollowTheSavedFileThroughUndo_data()
{
    // Steps on the five entries Alpha to Echo, opened from their file; then what is in the table, the
    // entries marked changed against the file as the last save left it, and F7's walk from the first entry.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QList<int>>("walk");

    const QList<QByteArray> withoutBravo = {"Alpha", "Charlie", "Delta", "Echo"};
    const QList<QByteArray> withFoxtrot = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"};
    QTest::newRow("removed, saved, brought back: the file lacks it")
        << QStringList{"remove 1", "save", "undo"} << kFive << QList<int>{1} << QList<int>{1};
    QTest::newRow("removed, saved, brought back, removed again")
        << QStringList{"remove 1", "save", "undo", "redo"} << withoutBravo << QList<int>{} << QList<int>{};
    QTest::newRow("removed, saved, brought back, saved, removed and brought back")
        << QStringList{"remove 1", "save", "undo", "save", "redo", "undo"} << kFive << QList<int>{} << QList<int>{};
    QTest::newRow("edited, removed, saved, brought back and its edit undone")
        << QStringList{"set 1 Zulu", "remove 1", "save", "undo", "undo"} << kFive << QList<int>{1} << QList<int>{1};
    QTest::newRow("edited, removed, saved, brought back with its edit")
        << QStringList{"set 3 Zulu", "remove 3", "save", "undo"}
        << QList<QByteArray>{"Alpha", "Bravo", "Charlie", "Zulu", "Echo"} << QList<int>{3} << QList<int>{3};
    QTest::newRow("added, saved, taken back, added again: the file has it")
        << QStringList{"add Foxtrot", "save", "undo", "redo"} << withFoxtrot << QList<int>{} << QList<int>{};
    QTest::newRow("added, taken back, saved, added again: the file lacks it")
        << QStringList{"add Foxtrot", "undo", "save", "redo"} << withFoxtrot << QList<int>{5} << QList<int>{5};
    QTest::newRow("added, saved, edited, all undone and redone")
        << QStringList{"add Foxtrot", "save", "set 5 Golf", "undo", "undo", "redo", "redo"}
        << QList<QByteArray>{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Golf"} << QList<int>{5} << QList<int>{5};
    QTest::newRow("removed and added, saved, both undone")
        << QStringList{"remove 1", "add Foxtrot", "set 0 Zulu", "save", "undo", "undo", "undo"} << kFive
        << QList<int>{0, 1} << QList<int>{1, 0};
    QTest::newRow("removed and added, saved, both undone and redone")
        << QStringList{"remove 1", "add Foxtrot", "save", "undo", "undo", "redo", "redo"}
        << QList<QByteArray>{"Alpha", "Charlie", "Delta", "Echo", "Foxtrot"} << QList<int>{} << QList<int>{};
    QTest::newRow("two removed, saved, the later one brought back")
        << QStringList{"remove 1", "remove 2", "save", "undo", "set 0 Zulu"}
        << QList<QByteArray>{"Zulu", "Charlie", "Delta", "Echo"} << QList<int>{0, 2} << QList<int>{2, 0};
}

void tst_MainWindowMarks::changeMarksFollowTheSavedFileThroughUndo()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QList<int>, changed);
    QFETCH(QList<int>, walk);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    TableDocument& document = f.mainWindow->document();
    for (const QString& step : steps)
        QVERIFY2(doStep(document, step), qPrintable(step));

    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(entries));
    QCOMPARE(rowsWith(f, EntryMark::Changed), changed);
    QCOMPARE(changedWalkFromFirst(f), walk);
}

void tst_MainWindowMarks::commitChecksMarkProblemsWithoutStopping()
{
    MainWindowFixture f;
    f.open({"%d credits", "Time %3d.%02d", "Plain"});
    QVERIFY(f.showActive());
    QVERIFY(!f.mainWindow->checkLine());
    const int editTop = f.editBox()->y();
    const int listHeight = f.entryList()->height();

    commit(f, 0, QStringLiteral("Credits"));
    // Taken all the same, told without a box, and the work goes on in the list.
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Credits"));
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    QCOMPARE(rowsWith(f, EntryMark::Problem), QList<int>{0});
    const QAbstractItemModel* model = f.entryList()->model();
    QVERIFY(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    QVERIFY(!model->data(model->index(1, 0), Qt::ForegroundRole).isValid());
    QVERIFY(f.mainWindow->checkLine());
    QCOMPARE(f.mainWindow->checkLine()->text(),
             QStringLiteral(
                 "Against the earlier text: the placeholders differ: the original has %d, the translation none."));
    // The line takes its room from the list; the edit box keeps its height and the status line its place.
    const int checkHeight = f.mainWindow->checkLine()->height();
    QCOMPARE(f.editBox()->y(), editTop - checkHeight);
    QCOMPARE(f.entryList()->height(), listHeight - checkHeight);
    QCOMPARE(f.mainWindow->checkLine()->y(), f.editBox()->geometry().bottom() + 1);
    QCOMPARE(f.mainWindow->statusLine()->y(), f.mainWindow->checkLine()->geometry().bottom() + 1);

    // A second commit is checked against the file's text, not the broken one before it.
    commit(f, 0, QStringLiteral("Kredite"));
    QCOMPARE(rowsWith(f, EntryMark::Problem), QList<int>{0});
    commit(f, 1, QStringLiteral("Zeit %3d"));
    QCOMPARE(rowsWith(f, EntryMark::Problem), (QList<int>{0, 1}));
    QVERIFY(
        f.mainWindow->checkLine()->text().contains(QStringLiteral("the original has %3d %02d, the translation %3d")));

    // The line tells of the selected entry only; F8 walks the marked ones.
    f.mainWindow->selectEntry(2);
    QCOMPARE(f.mainWindow->checkLine()->text(), QString());
    QTest::keyClick(f.entryList(), Qt::Key_F8);
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QVERIFY(f.mainWindow->checkLine()->text().contains(QStringLiteral("the original has %d")));
    QCOMPARE(walk(f, Qt::Key_F8), (QList<int>{1, 0, 1, 0, 1, 0}));

    // Mended, the mark goes; undone, it comes back with the broken text; the line goes with the last mark.
    commit(f, 1, QStringLiteral("Zeit %3d.%02d"));
    QCOMPARE(rowsWith(f, EntryMark::Problem), QList<int>{0});
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Problem), (QList<int>{0, 1}));
    for (int undo = 0; undo < 3; ++undo)
        QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"%d credits", "Time %3d.%02d", "Plain"}));
    QCOMPARE(rowsWith(f, EntryMark::Problem), QList<int>{});
    QVERIFY(!f.mainWindow->checkLine());
    QCOMPARE(f.editBox()->y(), editTop);
    QCOMPARE(f.entryList()->height(), listHeight);
}

QTEST_MAIN(tst_MainWindowMarks)
#include "tst_MainWindowMarks.moc"
