// Which entries differ from the file of the last load or save, and what a commit without a reference is
// checked against, through edits, undo and redo, additions, removals, saves and loads: the document keeps an
// entry's saved bytes in the entry itself until the entry changes, so every step that changes or moves an
// entry, or takes it out of the table and brings it back, must keep them.

#include "TableDocument.h"

#include "layouts/TableFile.h"
#include "core/TestBytes.h"
#include "table/StringTable.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// The entries of the file every script starts from; the first two have placeholders a commit can lose.
const QList<QByteArray> kEntries = {"%d units", "%s taken", "Plain"};

// Every entry's state, one letter each: C changed since the last load or save, - not; and after a space the
// entries with problems from their last commit, P or -.
QString marksOf(const TableDocument& document)
{
    QString changed;
    QString problems;
    for (int index = 0; index < document.count(); ++index) {
        changed += document.isChangedSinceSave(index) ? u'C' : u'-';
        problems += document.commitCheck(index).problems.isEmpty() ? u'-' : u'P';
    }
    return changed + u' ' + problems;
}

} // namespace

class tst_SavedEntries : public QObject {
    Q_OBJECT

private slots:
    void followsEveryStep_data();
    void followsEveryStep();
    void bytesOfAnEarlierFileStayAsTheyWere();
};

void tst_SavedEntries::followsEveryStep_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QList<QByteArray>>("savedEntries");

    // Steps: "set INDEX TEXT", "append TEXT", "remove INDEX", "undo", "redo", "save", "load". savedEntries is
    // what the file holds after the last step, read back from it.
    QTest::newRow("nothing done") << QStringList{} << "--- ---" << kEntries;
    QTest::newRow("an edit") << QStringList{"set 1 Sector taken"} << "-C- -P-" << kEntries;
    QTest::newRow("an edit undone") << QStringList{"set 1 Sector taken", "undo"} << "--- ---" << kEntries;
    QTest::newRow("an edit undone and redone")
        << QStringList{"set 1 Sector taken", "undo", "redo"} << "-C- -P-" << kEntries;
    QTest::newRow("two edits of one entry, back to the file's bytes")
        << QStringList{"set 2 Other", "set 2 Plain"} << "--- ---" << kEntries;
    // The second commit is checked against the file's text, not the one before it.
    QTest::newRow("two edits of one entry, the second checked against the file")
        << QStringList{"set 0 no units", "set 0 all units"} << "C-- P--" << kEntries;
    QTest::newRow("an edit saved") << QStringList{"set 1 Sector taken", "save"} << "--- -P-"
                                   << QList<QByteArray>{"%d units", "Sector taken", "Plain"};
    QTest::newRow("an edit saved, then undone") << QStringList{"set 1 Sector taken", "save", "undo"} << "-C- ---"
                                                << QList<QByteArray>{"%d units", "Sector taken", "Plain"};
    QTest::newRow("an edit undone after a save, then redone")
        << QStringList{"set 1 Sector taken", "save", "undo", "redo"} << "--- -P-"
        << QList<QByteArray>{"%d units", "Sector taken", "Plain"};
    // After the save the file has the new text: a commit is checked against it.
    QTest::newRow("an edit saved, then an edit checked against the saved text")
        << QStringList{"set 0 no units", "save", "set 0 all units"} << "C-- ---"
        << QList<QByteArray>{"no units", "%s taken", "Plain"};
    QTest::newRow("a removal") << QStringList{"remove 0"} << "-- --" << kEntries;
    QTest::newRow("a removal undone") << QStringList{"remove 0", "undo"} << "--- ---" << kEntries;
    QTest::newRow("an edited entry removed and brought back")
        << QStringList{"set 0 no units", "remove 0", "undo"} << "C-- P--" << kEntries;
    QTest::newRow("an edited entry removed and brought back, the edit undone")
        << QStringList{"set 0 no units", "remove 0", "undo", "undo"} << "--- ---" << kEntries;
    QTest::newRow("an entry removed, saved without it, brought back")
        << QStringList{"remove 1", "save", "undo"} << "-C- ---" << QList<QByteArray>{"%d units", "Plain"};
    // Brought back into a table saved without it, it is checked against the text of the save it was in.
    QTest::newRow("an entry brought back into a table saved without it, then edited")
        << QStringList{"remove 1", "save", "undo", "set 1 Sector taken"} << "-C- -P-"
        << QList<QByteArray>{"%d units", "Plain"};
    QTest::newRow("an entry brought back and saved again")
        << QStringList{"remove 1", "save", "undo", "save"} << "--- ---" << kEntries;
    QTest::newRow("the entries after a removal keep their state")
        << QStringList{"set 2 Other", "remove 0"} << "-C --" << kEntries;
    // Entry 1 is then the file's entry 2: it is compared with that one.
    QTest::newRow("an entry after a removal, edited and edited back")
        << QStringList{"remove 0", "set 1 Other", "set 1 Plain"} << "-- --" << kEntries;
    QTest::newRow("an entry after a removal, edited") << QStringList{"remove 0", "set 1 Other"} << "-C --" << kEntries;
    QTest::newRow("an addition") << QStringList{"append New"} << "---C ----" << kEntries;
    QTest::newRow("an addition saved") << QStringList{"append New", "save"} << "---- ----"
                                       << QList<QByteArray>{"%d units", "%s taken", "Plain", "New"};
    QTest::newRow("an addition saved, undone and redone")
        << QStringList{"append New", "save", "undo", "redo"} << "---- ----"
        << QList<QByteArray>{"%d units", "%s taken", "Plain", "New"};
    QTest::newRow("an edit, then a load") << QStringList{"set 1 Sector taken", "load"} << "--- ---" << kEntries;
}

void tst_SavedEntries::followsEveryStep()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, marks);
    QFETCH(QList<QByteArray>, savedEntries);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("units.eng"));
    QCOMPARE(quorvel::saveTable(path, quorvel::SaveFormat::IngameStrings, tableOf(kEntries)), std::nullopt);
    TableDocument document;
    QCOMPARE(document.load(path), std::nullopt);

    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        const QString& verb = words.at(0);
        if (verb == u"set")
            QVERIFY(document.setEntry(words.at(1).toInt(), words.sliced(2).join(u' ').toLatin1()));
        else if (verb == u"append")
            QVERIFY(document.appendEntry(words.sliced(1).join(u' ').toLatin1()));
        else if (verb == u"remove")
            document.removeEntry(words.at(1).toInt());
        else if (verb == u"undo")
            document.undoStack().undo();
        else if (verb == u"redo")
            document.undoStack().redo();
        else if (verb == u"save")
            QCOMPARE(document.save(), std::nullopt);
        else if (verb == u"load")
            QCOMPARE(document.load(path), std::nullopt);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

    QCOMPARE(marksOf(document), marks);
    QCOMPARE(document.counts().changedSinceSave, int(marks.section(u' ', 0, 0).count(u'C')));
    QCOMPARE(document.counts().withProblems, int(marks.section(u' ', 1, 1).count(u'P')));
    const quorvel::Result<quorvel::LoadedTable> saved = quorvel::loadFile(path);
    QVERIFY(saved);
    QCOMPARE(saved.value().table.entries(), savedEntries);
}

void tst_SavedEntries::bytesOfAnEarlierFileStayAsTheyWere()
{
    // The entries of a load are compared with the file's bytes as they were read: a second document open on
    // the same file, and a table kept from the first load, see no change from the other's edits.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("units.eng"));
    QCOMPARE(quorvel::saveTable(path, quorvel::SaveFormat::IngameStrings, tableOf(kEntries)), std::nullopt);
    TableDocument first;
    TableDocument second;
    QCOMPARE(first.load(path), std::nullopt);
    QCOMPARE(second.load(path), std::nullopt);
    const quorvel::StringTable kept = first.table();

    QVERIFY(first.setEntry(0, "no units"));
    QVERIFY(first.setEntry(0, "%d units"));
    QVERIFY(first.setEntry(1, "Sector taken"));
    QCOMPARE(marksOf(first), QStringLiteral("-C- -P-"));
    QCOMPARE(marksOf(second), QStringLiteral("--- ---"));
    QCOMPARE(kept.entries(), kEntries);
    QVERIFY(second.setEntry(1, "Sector taken"));
    QCOMPARE(marksOf(second), QStringLiteral("-C- -P-"));
}

QTEST_GUILESS_MAIN(tst_SavedEntries)
#include "tst_SavedEntries.moc"
