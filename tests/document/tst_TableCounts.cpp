// The document's counts of translated, untranslated, missing, problem and changed entries, kept through
// every edit, undo, redo, load, save, code page and reference as a walk over every entry's marks finds them.

#include "TableDocument.h"

#include "layouts/TableFile.h"
#include "core/TestBytes.h"
#include "table/StringTable.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// The original: entry 1 has a placeholder a translation can lose, entry 3 is past the table's end, and
// entry 2 holds é (E9 in code page 1252).
const QList<QByteArray> kReference = {"Ready", "Sector %s taken", "Caf\xe9", "Retreat"};
// Entry 0 translated, entry 1 not yet; entry 2 is the original's é in code page 437 (82), so it reads as
// the original only when the table is read in 437.
const QList<QByteArray> kTable = {"Bereit", "Sector %s taken", "Caf\x82"};

// The counts as "T1 U2 M0 P0 C0" (translated, untranslated, missing from the reference, with problems,
// changed since the save), or "P0 C0" without a reference.
QString written(const TableCounts& counts)
{
    const QString common = QStringLiteral("P%1 C%2").arg(counts.withProblems).arg(counts.changedSinceSave);
    if (!counts.withReference)
        return common;
    return QStringLiteral("T%1 U%2 M%3 ")
               .arg(counts.translated)
               .arg(counts.untranslated)
               .arg(counts.missingFromReference) +
           common;
}

// The counts as every entry's marks give them, one entry after the other.
TableCounts walked(const TableDocument& document)
{
    using quorvel::EntryMark;
    TableCounts counts;
    counts.entries = document.count();
    counts.withReference = document.reference().has_value();
    for (int index = 0; index < document.count(); ++index) {
        const quorvel::EntryMarks marks = document.marks(index);
        counts.withProblems += int(marks.testFlag(EntryMark::Problem));
        counts.changedSinceSave += int(marks.testFlag(EntryMark::Changed));
        if (!counts.withReference)
            continue;
        if (marks.testFlag(EntryMark::MissingFromReference))
            ++counts.missingFromReference;
        else if (marks.testFlag(EntryMark::Untranslated))
            ++counts.untranslated;
        else
            ++counts.translated;
    }
    return counts;
}

} // namespace

class tst_TableCounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void countsFollowEveryChange_data();
    void countsFollowEveryChange();

private:
    // Does one step: "set INDEX TEXT", "append TEXT", "remove INDEX", "undo", "redo", "save", "load",
    // "reference", "close reference", "page NAME" (the table's) or "reference page NAME".
    void doStep(TableDocument& document, const QString& step);

    QTemporaryDir m_dir;
    QString m_referencePath;
};

void tst_TableCounts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_referencePath = m_dir.filePath(QStringLiteral("original.eng"));
    QFile file(m_referencePath);
    const QByteArray bytes = quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf(kReference)).value();
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void tst_TableCounts::doStep(TableDocument& document, const QString& step)
{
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
        QCOMPARE(document.saveAs(m_dir.filePath(QStringLiteral("table.eng")), quorvel::SaveFormat::IngameStrings),
                 std::nullopt);
    else if (verb == u"load")
        document.reset(tableOf(kTable), QStringLiteral("table.eng"), quorvel::FileKind::IngameStrings);
    else if (step == u"reference")
        QCOMPARE(document.openReference(m_referencePath, quorvel::CodePage()), std::nullopt);
    else if (step == u"close reference")
        document.closeReference();
    else if (verb == u"page")
        document.setCodePage(quorvel::CodePage(words.at(1).toLatin1()));
    else if (verb == u"reference" && words.at(1) == u"page")
        document.setReferenceCodePage(quorvel::CodePage(words.at(2).toLatin1()));
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

void tst_TableCounts::countsFollowEveryChange_data()
{
    QTest::addColumn<QStringList>("steps");
    // The counts after each step, as written() writes them.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("without a reference: changed and with problems")
        << QStringList{"set 1 Sector taken", "set 0 Fertig", "set 1 Sektor %s erobert", "undo", "undo", "redo"}
        << QStringList{"P1 C1", "P1 C2", "P0 C2", "P1 C2", "P1 C1", "P1 C2"};
    QTest::newRow("an edit translates, its undo takes it back")
        << QStringList{"reference", "set 1 Sektor %s erobert", "undo", "redo", "set 1 Sector %s taken"}
        << QStringList{"T2 U1 M0 P0 C0", "T3 U0 M0 P0 C1", "T2 U1 M0 P0 C0", "T3 U0 M0 P0 C1", "T2 U1 M0 P0 C0"};
    QTest::newRow("entries past the reference's end")
        << QStringList{"reference", "append Neu", "append Noch", "remove 4", "undo", "undo", "undo"}
        << QStringList{"T2 U1 M0 P0 C0", "T3 U1 M0 P0 C1", "T3 U1 M1 P0 C2", "T3 U1 M0 P0 C1",
                       "T3 U1 M1 P0 C2", "T3 U1 M0 P0 C1", "T2 U1 M0 P0 C0"};
    // Removing entry 0 brings every later entry against another original ("Sector %s taken" against
    // "Ready"); the entries only moved, so none of them is changed, and each keeps its check.
    QTest::newRow("a removal moves the later entries")
        << QStringList{"reference", "remove 0", "undo", "redo"}
        << QStringList{"T2 U1 M0 P0 C0", "T2 U0 M0 P0 C0", "T2 U1 M0 P0 C0", "T2 U0 M0 P0 C0"};
    QTest::newRow("a problem against the reference")
        << QStringList{"reference", "set 1 Sektor erobert", "set 1 Sektor %s erobert"}
        << QStringList{"T2 U1 M0 P0 C0", "T3 U0 M0 P1 C1", "T3 U0 M0 P0 C1"};
    // An entry added and taken back before the save was never in the file, so it is changed when it comes
    // back; an entry changed in the save is changed again when its edit is undone past it.
    QTest::newRow("a save takes the changes, steps past it bring them back")
        << QStringList{"set 0 Fertig", "append Neu", "undo", "save", "redo", "undo", "undo"}
        << QStringList{"P0 C1", "P0 C2", "P0 C1", "P0 C0", "P0 C1", "P0 C0", "P0 C1"};
    QTest::newRow("a load starts again, keeping the reference")
        << QStringList{"reference", "set 0 Ready", "append Neu", "append Noch", "load"}
        << QStringList{"T2 U1 M0 P0 C0", "T1 U2 M0 P0 C1", "T2 U2 M0 P0 C2", "T2 U2 M1 P0 C3", "T2 U1 M0 P0 C0"};
    QTest::newRow("the reference opened and closed") << QStringList{"set 0 Ready", "reference", "close reference"}
                                                     << QStringList{"P0 C1", "T1 U2 M0 P0 C1", "P0 C1"};
    // In two pages, the same text is other bytes: the table's é is 82 (437), the reference's E9 (1252),
    // which reads as a theta in 437.
    QTest::newRow("the pages decide what reads the same")
        << QStringList{"reference", "page IBM437", "set 0 Ready", "reference page IBM437"}
        << QStringList{"T2 U1 M0 P0 C0", "T1 U2 M0 P0 C0", "T0 U3 M0 P0 C1", "T1 U2 M0 P0 C1"};
}

void tst_TableCounts::countsFollowEveryChange()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QCOMPARE(steps.size(), expected.size());

    TableDocument document;
    document.reset(tableOf(kTable), QStringLiteral("table.eng"), quorvel::FileKind::IngameStrings);
    QCOMPARE(written(document.counts()), QStringLiteral("P0 C0"));
    QSignalSpy told(&document, &TableDocument::countsChanged);
    for (int n = 0; n < steps.size(); ++n) {
        const TableCounts before = document.counts();
        told.clear();
        doStep(document, steps.at(n));
        const TableCounts after = document.counts();
        QVERIFY2(written(after) == expected.at(n), qPrintable(steps.at(n) + QStringLiteral(": ") + written(after)));
        QCOMPARE(written(after), written(walked(document)));
        QCOMPARE(after.entries, document.count());
        // Told exactly when they changed, once.
        QCOMPARE(told.count(), before == after ? 0 : 1);
    }
}

QTEST_GUILESS_MAIN(tst_TableCounts)
#include "tst_TableCounts.moc"
