#include "table/EntryLength.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_EditableEntries : public QObject {
    Q_OBJECT

private slots:
    void openRefusesEntriesTooLongToEdit_data();
    void openRefusesEntriesTooLongToEdit();
};

void tst_EditableEntries::openRefusesEntriesTooLongToEdit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    const QByteArray longest(quorvel::kMaxEntryBytes, 'w');
    const QByteArray tooLong(quorvel::kMaxEntryBytes + 1, 'w');
    QTest::newRow("a line at the limit") << QByteArray("Unit ready.\r\n" + longest + "\r\n") << QString();
    QTest::newRow("a line one character beyond it")
        << QByteArray("Unit ready.\r\n" + tooLong + "\r\n")
        << QStringLiteral("entry 1 has 65537 characters; the editor opens entries of at most 65536 characters");
    QTest::newRow("a file of one line of 1 MiB")
        << QByteArray(1024 * 1024, 'w')
        << QStringLiteral("entry 0 has 1048576 characters; the editor opens entries of at most 65536 characters");
    QTest::newRow("the first of two too long")
        << QByteArray("a\r\nb\r\n" + tooLong + "\r\n" + longest + longest + "\r\n")
        << QStringLiteral("entry 2 has 65537 characters; the editor opens entries of at most 65536 characters");
}

void tst_EditableEntries::openRefusesEntriesTooLongToEdit()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    out.close();

    TableDocument document;
    QVERIFY(document.appendEntry("Open before"));
    const quorvel::Failure failure = document.load(path);
    if (reason.isEmpty()) {
        QVERIFY(!failure);
        QCOMPARE(document.table().entry(1).size(), quorvel::kMaxEntryBytes);
        return;
    }
    QVERIFY(failure);
    QCOMPARE(failure->code, quorvel::ErrorCode::FileTooLarge);
    QCOMPARE(failure->description, reason);
    // All or nothing: the table open before stays, changed as it was.
    QCOMPARE(document.count(), 1);
    QCOMPARE(document.table().entry(0), QByteArray("Open before"));
    QVERIFY(document.isModified());
}

QTEST_MAIN(tst_EditableEntries)
#include "tst_EditableEntries.moc"
