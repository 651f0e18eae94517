#include "MainWindowFixture.h"

#include "StringTableModel.h"
#include "TableDocument.h"

#include <QAction>
#include <QTest>

using quorvel::ChangeState;
using quorvel::EntryMark;
using quorvel::EntryMarks;

namespace {

const QList<QByteArray> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

EntryMarks marksOf(const MainWindowFixture& f, int row)
{
    const QAbstractItemModel* model = f.entryList()->model();
    return model->data(model->index(row, 0), StringTableModel::EntryMarksRole).value<EntryMarks>();
}

// The rows that carry the mark, in order.
QList<int> rowsWith(const MainWindowFixture& f, EntryMark mark)
{
    QList<int> rows;
    for (int row = 0; row < f.entryList()->model()->rowCount(); ++row)
        if (marksOf(f, row).testFlag(mark))
            rows << row;
    return rows;
}

// Commits text into entry index through the keys: selected, typed over, Enter.
void commit(MainWindowFixture& f, int index, const QString& text)
{
    f.mainWindow->selectEntry(index);
    f.entryList()->setFocus();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), text);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
}

// The entries a walk with the key selects from the current one on, until it beeps or has gone round twice.
QList<int> walk(MainWindowFixture& f, Qt::Key key)
{
    QList<int> selected;
    const int beeps = f.services.beeps();
    for (int step = 0; step < 2 * f.mainWindow->table().count() && f.services.beeps() == beeps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key);
        if (f.services.beeps() == beeps)
            selected << f.mainWindow->currentIndex();
    }
    return selected;
}

} // namespace

class tst_MainWindowMarks : public QObject {
    Q_OBJECT

private slots:
    void changeMarksFollowEditsUndoAndSaves();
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
    QCOMPARE(model->data(model->index(1, 0), Qt::AccessibleDescriptionRole).toString(), QStringLiteral("changed"));

    // F7 walks them from the selected entry on, round past the last.
    f.mainWindow->selectEntry(2);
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

QTEST_MAIN(tst_MainWindowMarks)
#include "tst_MainWindowMarks.moc"
