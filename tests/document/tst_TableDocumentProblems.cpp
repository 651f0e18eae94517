// Whether the document has entries with problems, which the window asks after every edit, through edits,
// undo and redo, removals and loads.

#include "TableDocument.h"

#include "core/TestBytes.h"
#include "table/StringTable.h"

#include "layouts/TableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// Two entries with placeholders, which a commit can lose, and a plain one.
const QList<QByteArray> kEntries = {"%d units ready", "Sector %s taken", "Plain"};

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
    void everyEntryIsCheckedAgainstTheReferenceOpenNow();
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

// Which entries carry problems, and against what they were found.
QList<int> entriesWithProblems(const TableDocument& document, quorvel::CheckBasis basis)
{
    QList<int> found;
    for (int index = 0; index < document.count(); ++index) {
        const quorvel::CommitCheck& check = document.commitCheck(index);
        if (!check.problems.isEmpty() && check.basis == basis)
            found << index;
    }
    return found;
}

void tst_TableDocumentProblems::everyEntryIsCheckedAgainstTheReferenceOpenNow()
{
    using quorvel::CheckBasis;
    QTemporaryDir dir;
    const auto reference = [&dir](const QString& name, const QList<QByteArray>& entries) {
        const QString path = dir.filePath(name);
        QFile file(path);
        const QByteArray bytes = quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf(entries)).value();
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    };
    // Entry 1 of the table lost its placeholder before this session, against the first original.
    const QString first = reference(QStringLiteral("first.eng"), {"%d units ready", "Sector %s taken", "Plain"});
    const QString second = reference(QStringLiteral("second.eng"), {"%d units ready", "Sector taken", "%s plain"});
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    const QList<QByteArray> table = {"%d units ready", "Sector taken", "Plain"};

    TableDocument document;
    document.reset(tableOf(table), QStringLiteral("units.eng"), quorvel::FileKind::IngameStrings);
    QVERIFY(!document.hasProblems());
    // Found at once, without a commit.
    QCOMPARE(document.openReference(first, quorvel::CodePage()), std::nullopt);
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), QList<int>{1});
    // Another original: the marks speak of it alone.
    QCOMPARE(document.openReference(second, quorvel::CodePage()), std::nullopt);
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), QList<int>{2});

    // An edit, and its undo and redo, are checked against the reference open when they are made.
    QVERIFY(document.setEntry(0, "units ready"));
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), (QList<int>{0, 2}));
    QCOMPARE(document.openReference(first, quorvel::CodePage()), std::nullopt);
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), (QList<int>{0, 1}));
    document.undoStack().undo();
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), QList<int>{1});
    document.undoStack().redo();
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), (QList<int>{0, 1}));

    // Without a reference, the edit is held against the file's text, and nothing else is marked.
    document.closeReference();
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), QList<int>{});
    QCOMPARE(entriesWithProblems(document, CheckBasis::EarlierText), QList<int>{0});

    // A table read again with a reference open is checked against it at once.
    QCOMPARE(document.openReference(first, quorvel::CodePage()), std::nullopt);
    document.reset(tableOf(table), QStringLiteral("units.eng"), quorvel::FileKind::IngameStrings);
    QCOMPARE(entriesWithProblems(document, CheckBasis::Reference), QList<int>{1});
    QVERIFY(document.hasProblems());
}

QTEST_GUILESS_MAIN(tst_TableDocumentProblems)
#include "tst_TableDocumentProblems.moc"
