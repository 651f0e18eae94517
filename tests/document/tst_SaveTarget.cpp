#include "TableDocument.h"

#include "core/FileContents.h"
#include "core/TestBytes.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using quorvel::FileKind;
using quorvel::SaveFormat;

namespace {

const quorvel::StringTable kTable = tableOf({"Alpha", "Bravo"});

} // namespace

// Where Save writes, and in which format, is the document's to decide: the file and layout of the last load
// or save, whatever the windows do.
class tst_SaveTarget : public QObject {
    Q_OBJECT

private slots:
    void aLoadSetsTheTarget_data();
    void aLoadSetsTheTarget();
    void saveAsMovesTheTarget_data();
    void saveAsMovesTheTarget();
    void aLayoutWithNoWriterLeavesSaveToSaveAs();
    void aTableNeverInAFileHasNoTarget();
};

void tst_SaveTarget::aLoadSetsTheTarget_data()
{
    QTest::addColumn<SaveFormat>("writtenAs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileKind>("layout");

    QTest::newRow("16-bit") << SaveFormat::IngameStrings << QStringLiteral("table.eng") << FileKind::IngameStrings;
    QTest::newRow("32-bit") << SaveFormat::AdvIngameStrings << QStringLiteral("table.ais")
                            << FileKind::AdvIngameStrings;
    QTest::newRow("text") << SaveFormat::Text << QStringLiteral("table.txt") << FileKind::Unknown;
}

void tst_SaveTarget::aLoadSetsTheTarget()
{
    QFETCH(SaveFormat, writtenAs);
    QFETCH(QString, name);
    QFETCH(FileKind, layout);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, quorvel::writeTable(writtenAs, kTable).value()));
    TableDocument document;
    QCOMPARE(document.load(path), std::nullopt);
    QCOMPARE(document.saveTarget().path, path);
    QCOMPARE(document.saveTarget().layout, std::optional<FileKind>(layout));

    // Save writes there in the layout the file was read in.
    QCOMPARE(document.saveTarget().saveFormat(), std::optional<SaveFormat>(writtenAs));
    QVERIFY(document.setEntry(0, "Able"));
    QCOMPARE(document.save(), std::nullopt);
    QCOMPARE(readFile(path), quorvel::writeTable(writtenAs, document.table()).value());
    QVERIFY(!document.isModified());
    QCOMPARE(document.saveTarget().path, path);
}

void tst_SaveTarget::saveAsMovesTheTarget_data()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<FileKind>("layout");

    QTest::newRow("16-bit") << SaveFormat::IngameStrings << FileKind::IngameStrings;
    QTest::newRow("32-bit") << SaveFormat::AdvIngameStrings << FileKind::AdvIngameStrings;
    QTest::newRow("text") << SaveFormat::Text << FileKind::Unknown;
}

void tst_SaveTarget::saveAsMovesTheTarget()
{
    QFETCH(SaveFormat, format);
    QFETCH(FileKind, layout);

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.eng"));
    QVERIFY(writeFile(first, quorvel::writeTable(SaveFormat::IngameStrings, kTable).value()));
    TableDocument document;
    QCOMPARE(document.load(first), std::nullopt);

    const QString second = dir.filePath(QStringLiteral("second"));
    QCOMPARE(document.saveAs(second, format), std::nullopt);
    QCOMPARE(document.saveTarget().path, second);
    QCOMPARE(document.saveTarget().layout, std::optional<FileKind>(layout));
    QCOMPARE(readFile(second), quorvel::writeTable(format, kTable).value());

    // The next Save goes to the new file, and the first stays as it was.
    QVERIFY(document.appendEntry("Charlie"));
    QCOMPARE(document.save(), std::nullopt);
    QCOMPARE(readFile(second), quorvel::writeTable(format, document.table()).value());
    QCOMPARE(readFile(first), quorvel::writeTable(SaveFormat::IngameStrings, kTable).value());
}

void tst_SaveTarget::aLayoutWithNoWriterLeavesSaveToSaveAs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.bin"));
    // NUL-separated: a header of four bytes, then the entries, each ended by a NUL, of at least the bytes
    // recognition looks at.
    QByteArray file("HEAD");
    for (int entry = 0; entry < 20; ++entry)
        file += QByteArray("Entry") + QByteArray::number(entry) + '\0';
    QVERIFY(writeFile(path, file));
    TableDocument document;
    QCOMPARE(document.load(path), std::nullopt);
    QCOMPARE(document.layout(), std::optional<FileKind>(FileKind::Binary));
    QCOMPARE(document.saveTarget().saveFormat(), std::nullopt);
    QVERIFY(document.setEntry(0, "Able"));
    // Nothing writes that layout: Save fails and keeps the file and the edits, for Save As to choose.
    QVERIFY(document.save());
    QCOMPARE(readFile(path), file);
    QVERIFY(document.isModified());
}

void tst_SaveTarget::aTableNeverInAFileHasNoTarget()
{
    TableDocument document;
    QCOMPARE(document.saveTarget().path, QString());
    QCOMPARE(document.saveTarget().layout, std::nullopt);
    QCOMPARE(document.saveTarget().saveFormat(), std::nullopt);
    QVERIFY(document.appendEntry("Alpha"));
    // Nowhere to write: Save fails and keeps the edits.
    QVERIFY(document.save());
    QVERIFY(document.isModified());
    QCOMPARE(document.count(), 1);
}

QTEST_GUILESS_MAIN(tst_SaveTarget)
#include "tst_SaveTarget.moc"
