// Whether the document has entries with problems, which the window asks after every edit, through edits,
// undo and redo, removals and loads.

#include "TableDocument.h"

#include "table/StringTable.h"

#include <QTest>
#include <QUndoStack>

namespace {

// Two entries with placeholders, which a commit can lose, and a plain one.
const QList<QByteArray> kEntries = {"%d units ready", "Sector %s taken", "Plain"};

quorvel::StringTable tableOf(const QList<QByteArray>& entries)
{
    quorvel::StringTable table;
    for (const QByteArray& entry : entries)
        table.append(entry);
    return table;
}

// What hasProblems() stands for, asked of every entry.
bool anyEntryHasProblems(const TableDocument& document)
{
    for (int index = 0; index < document.count(); ++index) {
        if (!document.commitCheck(index).problems.isEmpty())
            return true;
    }
    return false;
}

// Does one step, written "set INDEX TEXT", "remove INDEX", "append TEXT", "undo", "redo" or "load".
void doStep(TableDocument& document, const QString& step)
{
    const QStringList words = step.split(u' ');
    const QString& verb = words.at(0);
    if (verb == u"set")
        QVERIFY(document.setEntry(words.at(1).toInt(), words.sliced(2).join(u' ').toLatin1()));
    else if (verb == u"remove")
        document.removeEntry(words.at(1).toInt());
    else if (verb == u"append")
        QVERIFY(document.appendEntry(words.sliced(1).join(u' ').toLatin1()));
    else if (verb == u"undo")
        document.undoStack().undo();
    else if (verb == u"redo")
        document.undoStack().redo();
    else if (verb == u"load")
        document.reset(tableOf(kEntries), QStringLiteral("units.eng"), quorvel::FileKind::IngameStrings);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

} // namespace

class tst_TableDocumentProblems : public QObject {
    Q_OBJECT

private slots:
    void problemsFollowEveryEdit_data();
    void problemsFollowEveryEdit();
};

void tst_TableDocumentProblems::problemsFollowEveryEdit_data()
{
    QTest::addColumn<QStringList>("steps");
    // After each step, whether some entry has problems.
    QTest::addColumn<QList<bool>>("expected");

    QTest::newRow("a placeholder lost, then put back")
        << QStringList{"set 0 units ready", "set 0 %d men ready"} << QList<bool>{true, false};
    QTest::newRow("the lost placeholder undone and redone")
        << QStringList{"set 0 units ready", "undo", "redo"} << QList<bool>{true, false, true};
    QTest::newRow("the entry with the problem removed, undone, redone")
        << QStringList{"set 0 units ready", "remove 0", "undo", "redo", "undo"}
        << QList<bool>{true, false, true, false, true};
    QTest::newRow("another entry removed") << QStringList{"set 1 Sector taken", "remove 0", "undo", "remove 2"}
                                           << QList<bool>{true, true, true, true};
    QTest::newRow("two problems, fixed one by one")
        << QStringList{"set 0 units ready", "set 1 Sector taken", "set 0 %d ready", "set 1 Sector %s held"}
        << QList<bool>{true, true, true, false};
    QTest::newRow("the fix undone") << QStringList{"set 1 Sector taken", "set 1 Sector %s held", "undo"}
                                    << QList<bool>{true, false, true};
    QTest::newRow("an added entry") << QStringList{"set 0 units", "append %d more", "remove 3", "undo", "undo"}
                                    << QList<bool>{true, true, true, true, true};
    QTest::newRow("a load forgets them") << QStringList{"set 0 units", "load"} << QList<bool>{true, false};
}

void tst_TableDocumentProblems::problemsFollowEveryEdit()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, expected);

    TableDocument document;
    document.reset(tableOf(kEntries), QStringLiteral("units.eng"), quorvel::FileKind::IngameStrings);
    QVERIFY(!document.hasProblems());
    for (int n = 0; n < steps.size(); ++n) {
        doStep(document, steps.at(n));
        QVERIFY2(document.hasProblems() == expected.at(n), qPrintable(steps.at(n)));
        QCOMPARE(document.hasProblems(), anyEntryHasProblems(document));
    }
}

QTEST_GUILESS_MAIN(tst_TableDocumentProblems)
#include "tst_TableDocumentProblems.moc"
