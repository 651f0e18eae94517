/*
 * Opens a string table by a path that runs through a MIX archive, edits it and saves it, then
 * checks the archive's bytes on disk. Each test builds its archives in a fresh temporary folder,
 * drives a TableDocument through load, setEntry and save, and reads the result back with mixtest's
 * Lookup rather than through the document. The tests also cover leaving the archive by saveAs, a
 * change made by another program, the cost of opening and a damaged archive.
 */
#include "OutsideChangeWatch.h"
#include "TableDocument.h"
#include "core/FileContents.h"
#include "core/MixTestArchives.h"
#include "core/TestBytes.h"
#include "layouts/TableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mixtest::Lookup;
using quorvel::SaveFormat;

namespace {

QByteArray ingameTable(const Entries& entries)
{
    return quorvel::writeTable(SaveFormat::IngameStrings, tableOf(entries)).value();
}

const QByteArray kConquer = ingameTable({"Harvester", "Barracks"});
const QByteArray kOther("rules, kept byte for byte");

QByteArray localArchive()
{
    // The second entry is a neighbour that no test edits, so a save that disturbs the rest of the
    // archive shows up. The flagged header gives the archive a checksum.
    return mixtest::archive({{mixtest::idOf("CONQUER.ENG"), kConquer}, {0x90000010u, kOther}}, mixtest::flagged(true));
}

// REDALERT.MIX holding LOCAL.MIX, as the games' discs keep the text, in a folder of its own.
struct ArchiveFolder {
    // Declared before the two paths, because their initialisers call dir.filePath() and members
    // are initialised in declaration order.
    QTemporaryDir dir;
    QString local = dir.filePath(QStringLiteral("LOCAL.MIX"));
    QString outer = dir.filePath(QStringLiteral("REDALERT.MIX"));
    bool write()
    {
        return writeFile(local, localArchive()) &&
               writeFile(outer, mixtest::archive({{0x44u, "movie"}, {mixtest::idOf("LOCAL.MIX"), localArchive()}}));
    }
    // The entry the path leads to in the file as it is now, found by the games' lookup.
    QByteArray conquerIn(const QString& path, bool nested) const
    {
        const Lookup top(readFile(path));
        if (!nested)
            return top.find(mixtest::idOf("CONQUER.ENG")).value_or(QByteArray());
        // A missing LOCAL.MIX becomes an empty archive and a missing table an empty array, so the
        // caller's comparison with a real table fails instead of an empty optional being read.
        return Lookup(top.find(mixtest::idOf("LOCAL.MIX")).value_or(QByteArray()))
            .find(mixtest::idOf("CONQUER.ENG"))
            .value_or(QByteArray());
    }
};

// Bytes this process has read through read() and its kin so far (Linux's count in /proc/self/io).
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray counts = io.readAll();
    const qsizetype at = counts.indexOf("rchar:");
    // Takes what stands between the six characters of "rchar:" and the line's end: with "rchar:
    // 4096\n" at 0 the newline is at 11, so mid(6, 5) gives " 4096", trimmed to 4096. A result of
    // -1 means the count could not be had.
    return at < 0 ? -1 : counts.mid(at + 6, counts.indexOf('\n', at) - at - 6).trimmed().toLongLong();
}

} // namespace

// A table opened where the games keep it, inside an archive, and saved back into it.
class tst_TableDocumentArchive : public QObject {
    Q_OBJECT

private slots:
    void opensAndSavesBackIntoTheArchive_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<QString>("member");
        QTest::newRow("by name") << false << QStringLiteral(":CONQUER.ENG");
        // The same entry addressed by its id in hexadecimal. The checks look it up by
        // idOf("CONQUER.ENG"), so the row passes only while both name one entry.
        QTest::newRow("by id") << false << QStringLiteral(":A22515FC");
        // The lower-case name must reach the entry stored under the id of the upper-case one.
        QTest::newRow("inside an archive inside another") << true << QStringLiteral(":LOCAL.MIX:conquer.eng");
    }
    void opensAndSavesBackIntoTheArchive()
    {
        QFETCH(bool, nested);
        QFETCH(QString, member);
        ArchiveFolder folder;
        QVERIFY(folder.write());
        const QString archive = nested ? folder.outer : folder.local;
        const QString path = archive + member;
        TableDocument document;
        // An empty Failure means success; a refusal holds a value with a code and a description.
        QCOMPARE(document.load(path), quorvel::Failure());
        QCOMPARE(document.table(), tableOf({"Harvester", "Barracks"}));
        QCOMPARE(document.layout(), std::optional(quorvel::FileKind::IngameStrings));
        QCOMPARE(document.path(), path);
        QCOMPARE(document.diskPath(), archive);

        // Two saves in a row: the second must not take the first one's new archive for an outside
        // change. The texts have 13 and 7 characters against the 9 of "Harvester", so the entry's
        // text grows and then shrinks.
        for (const QByteArray& text : {QByteArray("Erntemaschine"), QByteArray("Sammler")}) {
            QVERIFY(document.setEntry(0, text));
            QCOMPARE(document.save(), quorvel::Failure());
            QVERIFY(!document.isModified());
            QVERIFY(!document.savedArchiveHeaderPlain());
            QCOMPARE(folder.conquerIn(archive, nested), ingameTable({text, "Barracks"}));
        }
        const Lookup top(readFile(archive));
        // Dereferencing the lookup relies on the loop above, which has already found the table
        // inside LOCAL.MIX.
        const Lookup local(nested ? *top.find(mixtest::idOf("LOCAL.MIX")) : readFile(archive));
        // The body has changed, so the stored checksum must have been computed anew.
        QVERIFY(local.checksumMatches());
        QCOMPARE(local.find(0x90000010u), std::optional(kOther));
        if (nested)
            QCOMPARE(top.find(0x44u), std::optional(QByteArray("movie")));
        // Written beside the archive and renamed over it: nothing of the save is left in the folder.
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("LOCAL.MIX"), QStringLiteral("REDALERT.MIX")}));
    }

    void saveAsWritesALooseFile()
    {
        ArchiveFolder folder;
        QVERIFY(folder.write());
        TableDocument document;
        QCOMPARE(document.load(folder.local + QStringLiteral(":CONQUER.ENG")), quorvel::Failure());
        QVERIFY(document.setEntry(1, "Kaserne"));
        const QString loose = folder.dir.filePath(QStringLiteral("CONQUER.GER"));
        QCOMPARE(document.saveAs(loose, SaveFormat::IngameStrings), quorvel::Failure());
        QCOMPARE(readFile(loose), ingameTable({"Harvester", "Kaserne"}));
        // The edit went to the loose file alone; the archive still equals a freshly built one,
        // byte for byte.
        QCOMPARE(readFile(folder.local), localArchive());
        QCOMPARE(document.path(), loose);
        QCOMPARE(document.diskPath(), loose);
    }

    void anotherProgramsChangeToTheArchiveIsKept()
    {
        ArchiveFolder folder;
        QVERIFY(folder.write());
        TableDocument document;
        OutsideChangeWatch watch(document);
        const QString path = folder.local + QStringLiteral(":CONQUER.ENG");
        QCOMPARE(document.load(path), quorvel::Failure());
        QCOMPARE(watch.look(), std::optional<OutsideChangeWatch::Notice>());
        // The archive was not hashed at the open; looked at again unchanged, it is no change.
        QCOMPARE(document.diskState()->check(document.diskPath()).change, quorvel::DiskChange::None);
        // Another tool puts a new file into the archive: the archive is another file now.
        const QByteArray theirs = mixtest::archive(
            {{mixtest::idOf("CONQUER.ENG"), kConquer}, {0x90000010u, kOther}, {0x5u, "new"}}, mixtest::flagged(true));
        QVERIFY(writeFile(folder.local + QStringLiteral(".new"), theirs));
        // QFile::rename does not replace an existing file, so the old archive has to be removed
        // first.
        QVERIFY(QFile::remove(folder.local) && QFile::rename(folder.local + QStringLiteral(".new"), folder.local));
        QCOMPARE(watch.look(), std::optional(OutsideChangeWatch::Notice::Changed));
        QVERIFY(document.setEntry(0, "Mine"));
        const quorvel::Failure refused = document.save();
        QVERIFY(refused.has_value());
        QCOMPARE(refused->code, quorvel::ErrorCode::ChangedOutside);
        // A refused save must leave the other program's archive untouched.
        QCOMPARE(readFile(folder.local), theirs);
        // Asked and agreed to, the save goes into the archive as the other program left it.
        QVERIFY(watch.overwriteNeedsQuestion(path));
        // The same save that was refused above; only overwriteNeedsQuestion() was called in
        // between.
        QCOMPARE(document.save(), quorvel::Failure());
        const Lookup now(readFile(folder.local));
        // Entry 5 was not there at the load, so finding it shows that the save started from the
        // archive on disk, not from what was read at the open.
        QCOMPARE(now.find(0x5u), std::optional(QByteArray("new")));
        QCOMPARE(now.find(mixtest::idOf("CONQUER.ENG")), std::optional(ingameTable({"Mine", "Barracks"})));
    }

    void openReadsTheIndexAndTheEntryOnly()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("BIG.MIX"));
        // A large archive without a checksum, whose table is small: the open reads a few kilobytes.
        QVERIFY(writeFile(
            archive, mixtest::archive({{0x7u, QByteArray(32 << 20, 'm')}, {mixtest::idOf("CONQUER.ENG"), kConquer}})));
        TableDocument document;
        // Taken after the archive is written, so that only the load and the reading of the counter
        // itself fall between the two figures.
        const qint64 before = bytesReadSoFar();
        QCOMPARE(document.load(archive + QStringLiteral(":CONQUER.ENG")), quorvel::Failure());
        const qint64 read = bytesReadSoFar() - before;
        // The shift binds before the comparison: the limit is 1048576 bytes, against 33554432 in
        // the big entry.
        QVERIFY2(read < 1 << 20, qPrintable(QString::number(read)));
        QCOMPARE(document.count(), 2);
    }

    void aDamagedArchiveIsRefused()
    {
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("table.eng"));
        QVERIFY(writeFile(table, kConquer));
        QByteArray damaged = localArchive();
        // Flips the lowest bit of the last byte, which leaves the archive's size as it was.
        damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
        const QString archive = dir.filePath(QStringLiteral("LOCAL.MIX"));
        QVERIFY(writeFile(archive, damaged));
        TableDocument document;
        // A good table is loaded first, so that the last check can show the refused load left the
        // document's path alone.
        QCOMPARE(document.load(table), quorvel::Failure());
        const quorvel::Failure refused = document.load(archive + QStringLiteral(":CONQUER.ENG"));
        QVERIFY(refused.has_value());
        QCOMPARE(refused->description, QStringLiteral("the archive is damaged: the checksum does not match the body"));
        QCOMPARE(document.path(), table);
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_TableDocumentArchive)
#include "tst_TableDocumentArchive.moc"
