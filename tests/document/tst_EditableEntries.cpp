#include "table/EntryLength.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

class tst_EditableEntries : public QObject {
    Q_OBJECT

private slots:
    void openRefusesEntriesTooLongToEdit_data();
    void openRefusesEntriesTooLongToEdit();
    void editsRefuseEntriesPastTheLimit_data();
    void editsRefuseEntriesPastTheLimit();
    void typingRefusesInsertionsPastTheLimit_data();
    void typingRefusesInsertionsPastTheLimit();
};

void tst_EditableEntries::openRefusesEntriesTooLongToEdit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    // Where the table opens: the length of its last entry.
    QTest::addColumn<qsizetype>("lastLength");

    const QByteArray longest(quorvel::kMaxEntryBytes, 'w');
    const QByteArray tooLong(quorvel::kMaxEntryBytes + 1, 'w');
    const QString name = QStringLiteral("long.txt");
    // An entry may be as long as the largest file: a table's file of one line opens whatever its length.
    QTest::newRow("a file of one line at the limit") << name << longest << QString() << quorvel::kMaxEntryBytes;
    QTest::newRow("a file of one line of 1 MiB")
        << name << QByteArray(1024 * 1024, 'w') << QString() << qsizetype(1024 * 1024);
    // A longer line makes a file larger than any that opens, refused for its size.
    QTest::newRow("a line one character beyond it")
        << name << tooLong
        << QStringLiteral("the file has 16777217 bytes (16.00 MiB); the editor opens files of at most 16.00 MiB "
                          "(16777216 bytes)")
        << qsizetype(0);
    // A PO, JSON or CSV file may be larger than a table's own file, as the command line takes it: an entry
    // it holds beyond the limit is refused as such.
    QTest::newRow("an exchange file with an entry beyond it")
        << QStringLiteral("long.csv") << QByteArray("index,text\r\n0," + tooLong + "\r\n")
        << QStringLiteral("entry 0 has 16777217 characters; the editor opens entries of at most 16777216 characters")
        << qsizetype(0);
    QTest::newRow("an exchange file with an entry at the limit")
        << QStringLiteral("longest.csv") << QByteArray("index,text\r\n0," + longest + "\r\n") << QString()
        << quorvel::kMaxEntryBytes;
}

void tst_EditableEntries::openRefusesEntriesTooLongToEdit()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QFETCH(qsizetype, lastLength);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    out.close();

    TableDocument document;
    QVERIFY(document.appendEntry("Open before"));
    const quorvel::Failure failure = document.load(path);
    if (reason.isEmpty()) {
        QVERIFY2(!failure, qPrintable(failure ? failure->description : QString()));
        QCOMPARE(document.table().entry(document.count() - 1).size(), lastLength);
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

void tst_EditableEntries::editsRefuseEntriesPastTheLimit_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray longest(quorvel::kMaxEntryBytes, 'w');
    const QByteArray tooLong(quorvel::kMaxEntryBytes + 1, 'w');
    for (const bool append : {false, true}) {
        const char* edit = append ? "append" : "set";
        QTest::addRow("%s, at the limit", edit) << append << longest << longest;
        QTest::addRow("%s, one beyond it", edit) << append << tooLong << QByteArray();
        // The table stores the bytes up to the first NUL: what follows it does not count.
        QTest::addRow("%s, beyond it after a NUL", edit)
            << append << QByteArray("Unit lost.\0", 11) + tooLong << QByteArray("Unit lost.");
    }
}

void tst_EditableEntries::editsRefuseEntriesPastTheLimit()
{
    QFETCH(bool, append);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, stored);

    TableDocument document;
    document.reset(quorvel::StringTable::fromEntries({"Unit ready."}), QString(), quorvel::FileKind::Unknown);
    const bool taken = append ? document.appendEntry(bytes) : document.setEntry(0, bytes);
    QCOMPARE(taken, !stored.isNull());
    if (stored.isNull()) {
        // Nothing changed, and there is no step to undo.
        QCOMPARE(document.table(), quorvel::StringTable::fromEntries({"Unit ready."}));
        QVERIFY(!document.isModified());
        QVERIFY(!document.undoStack().canUndo());
        return;
    }
    QCOMPARE(document.table().entry(append ? 1 : 0), stored);
    QVERIFY(quorvel::checkEntryLengths(document.table()) == std::nullopt);
}

void tst_EditableEntries::typingRefusesInsertionsPastTheLimit_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<bool>("taken");

    const int limit = int(quorvel::kMaxEntryBytes);
    QTest::newRow("a paste up to the limit") << 10 << 0 << limit - 10 << true;
    QTest::newRow("a paste one beyond it") << 10 << 0 << limit - 9 << false;
    QTest::newRow("a key at the limit") << limit << 0 << 1 << false;
    QTest::newRow("a key over a selection at the limit") << limit << 1 << 1 << true;
    // What the insertion replaces makes room for it.
    QTest::newRow("a paste over a selection, up to the limit") << 10 << 4 << limit - 6 << true;
    QTest::newRow("a paste over a selection, one beyond it") << 10 << 4 << limit - 5 << false;
}

void tst_EditableEntries::typingRefusesInsertionsPastTheLimit()
{
    QFETCH(int, typed);
    QFETCH(int, selected);
    QFETCH(int, inserted);
    QFETCH(bool, taken);

    TableDocument document;
    document.reset(quorvel::StringTable::fromEntries({"Unit ready."}), QString(), quorvel::FileKind::Unknown);
    document.setTypingEntry(0);
    EditBoxText& typing = document.typing();
    QCOMPARE(typing.maxLength(), quorvel::kMaxEntryBytes);
    typing.setText(QString(), 0);
    // Typed, so that there is a typing history to keep.
    QVERIFY(typing.insert(QString(typed, u't')));
    typing.select(typed - selected, typed);
    const EditBoxText before = typing;

    QCOMPARE(typing.insert(QString(inserted, u'p')), taken);
    if (taken) {
        QCOMPARE(typing.text().size(), typed - selected + inserted);
        return;
    }
    QCOMPARE(typing.text(), before.text());
    QCOMPARE(typing.caret(), before.caret());
    QCOMPARE(typing.anchor(), before.anchor());
    QCOMPARE(typing.revision(), before.revision());
    // The typing history is as it was: Undo takes back the typing, not a refused step.
    typing.undo();
    QCOMPARE(typing.text(), QString());
    QVERIFY(!typing.canUndo());
}

QTEST_MAIN(tst_EditableEntries)
#include "tst_EditableEntries.moc"
