#include "OutsideChangeWatch.h"

#include "TableDocument.h"
#include "core/FileContents.h"
#include "core/TestBytes.h"
#include "layouts/TableFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using Notice = OutsideChangeWatch::Notice;
using quorvel::SaveFormat;

namespace {

const QByteArray kFile = quorvel::writeTable(SaveFormat::IngameStrings, tableOf({"Alpha", "Bravo"})).value();
const QByteArray kOtherFile = quorvel::writeTable(SaveFormat::IngameStrings, tableOf({"Other", "Bytes!"})).value();

// A document read from table.eng in a folder of its own, with a watch on it.
struct WatchedDocument {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("table.eng"));
    TableDocument document;
    OutsideChangeWatch watch{document};

    bool open() { return writeFile(path, kFile) && !document.load(path); }
};

// Bytes this process has read through read() and its kin so far (Linux's count in /proc/self/io).
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray counts = io.readAll();
    const qsizetype at = counts.indexOf("rchar:");
    return at < 0 ? -1 : counts.mid(at + 6, counts.indexOf('\n', at) - at - 6).trimmed().toLongLong();
}

// Other bytes of the same size written into the file, its time of change put back: the stamp stays.
bool writeKeepingTheStamp(const QString& path, const QByteArray& bytes)
{
    const std::optional<quorvel::FileStamp> before = quorvel::FileSnapshot::stampAt(path);
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(before->modifiedNs / 1000000000), long(before->modifiedNs % 1000000000)}};
    return before && writeFile(path, bytes) &&
           ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0 &&
           quorvel::FileSnapshot::stampAt(path) == before;
}

} // namespace

// What another program's change to the open file means, decided without a window.
class tst_OutsideChangeWatch : public QObject {
    Q_OBJECT

private slots:
    void eachChangeIsToldOnce_data();
    void eachChangeIsToldOnce();
    void theSameBytesWrittenAgainAreNoChange();
    void theProgramsOwnSaveIsNoChange();
    void aReportOfTheFileSystemWantsALook();
    void aLookReadsTheFileOnlyWhereItMayHaveChanged_data();
    void aLookReadsTheFileOnlyWhereItMayHaveChanged();
    void aSaveOverAChangedFileAsksFirst_data();
    void aSaveOverAChangedFileAsksFirst();
    void aSaveOverwritesOnlyWhatWasAskedAbout_data();
    void aSaveOverwritesOnlyWhatWasAskedAbout();
};

void tst_OutsideChangeWatch::eachChangeIsToldOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Notice>("notice");

    QTest::newRow("other bytes") << QStringLiteral("write") << Notice::Changed;
    QTest::newRow("deleted") << QStringLiteral("delete") << Notice::Removed;
    QTest::newRow("a folder in its place") << QStringLiteral("folder") << Notice::NotAFile;
}

void tst_OutsideChangeWatch::eachChangeIsToldOnce()
{
    QFETCH(QString, change);
    QFETCH(Notice, notice);

    WatchedDocument f;
    QVERIFY(f.open());
    QCOMPARE(f.watch.look(), std::nullopt);
    if (change == QLatin1String("write")) {
        QVERIFY(writeFile(f.path, kOtherFile));
    } else {
        QVERIFY(QFile::remove(f.path));
        if (change == QLatin1String("folder"))
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("table.eng")));
    }
    QCOMPARE(f.watch.look(), std::optional<Notice>(notice));
    QCOMPARE(f.watch.look(), std::nullopt);
    // The table stays as it was read.
    QCOMPARE(f.document.table(), tableOf({"Alpha", "Bravo"}));
}

void tst_OutsideChangeWatch::theSameBytesWrittenAgainAreNoChange()
{
    WatchedDocument f;
    QVERIFY(f.open());
    const quorvel::FileSnapshot before = *f.document.diskState();
    // Another size first, so that the stamp surely moves, then the table's bytes again.
    QVERIFY(writeFile(f.path, kFile + kFile));
    QVERIFY(writeFile(f.path, kFile));
    QCOMPARE(f.watch.look(), std::nullopt);
    // Taken for the table's file under its new stamp, so the next look need not read it.
    QCOMPARE(f.document.diskState()->contentHash(), before.contentHash());
    QCOMPARE(f.document.diskState()->stamp(), quorvel::FileSnapshot::stampAt(f.path));
}

void tst_OutsideChangeWatch::theProgramsOwnSaveIsNoChange()
{
    WatchedDocument f;
    QVERIFY(f.open());
    QVERIFY(f.document.setEntry(0, "Able"));
    QCOMPARE(f.document.save(), std::nullopt);
    QCOMPARE(f.watch.look(), std::nullopt);
    QVERIFY(!f.watch.overwriteNeedsQuestion(f.path));
}

void tst_OutsideChangeWatch::aReportOfTheFileSystemWantsALook()
{
    WatchedDocument f;
    QVERIFY(f.open());
    QSignalSpy wanted(&f.watch, &OutsideChangeWatch::lookWanted);
    QVERIFY(writeFile(f.path, kOtherFile));
    QVERIFY(wanted.wait(5000));
    QCOMPARE(f.watch.look(), std::optional<Notice>(Notice::Changed));
    // Once looked at, nothing keeps running: with the file left alone, no look is wanted again (an idle
    // editor must not wake up).
    QTest::qWait(300);
    const qsizetype settled = wanted.count();
    QTest::qWait(500);
    QCOMPARE(wanted.count(), settled);
}

void tst_OutsideChangeWatch::aLookReadsTheFileOnlyWhereItMayHaveChanged_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<std::optional<Notice>>("notice");

    // Another program's files coming and going beside the table cost a look at its stamp: no look is
    // wanted, and a look (coming back to the window) reads nothing.
    QTest::newRow("another file renamed in the folder")
        << QStringLiteral("rename beside") << false << std::optional<Notice>();
    // The save's rename of the new file over the earlier one is no change of another program's.
    QTest::newRow("the program's own save") << QStringLiteral("save") << false << std::optional<Notice>();
    // A report of the file itself reads it, since a write within one tick of the clock keeps the stamp.
    QTest::newRow("the file written, its stamp kept")
        << QStringLiteral("write keeping the stamp") << true << std::optional<Notice>(Notice::Changed);
}

void tst_OutsideChangeWatch::aLookReadsTheFileOnlyWhereItMayHaveChanged()
{
    QFETCH(QString, event);
    QFETCH(bool, reads);
    QFETCH(std::optional<Notice>, notice);

    // Large enough that a read of it stands out of whatever else the process reads meanwhile.
    constexpr int kEntries = 4000;
    QList<QByteArray> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.append("Mission " + QByteArray::number(i) + QByteArray(240, 'x'));
    const QByteArray large = quorvel::writeTable(SaveFormat::AdvIngameStrings, tableOf(entries)).value();
    WatchedDocument f;
    QVERIFY(writeFile(f.path, large));
    QCOMPARE(f.document.load(f.path), std::nullopt);
    QSignalSpy wanted(&f.watch, &OutsideChangeWatch::lookWanted);

    if (event == QLatin1String("rename beside")) {
        const QString beside = f.dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(beside, "notes"));
        QVERIFY(QFile::rename(beside, f.dir.filePath(QStringLiteral("notes.old"))));
    } else if (event == QLatin1String("save")) {
        QVERIFY(f.document.setEntry(0, "Able"));
        QCOMPARE(f.document.save(), std::nullopt);
    } else {
        QByteArray other = large;
        other[other.size() - 2] = 'y';
        QVERIFY(writeKeepingTheStamp(f.path, other));
    }
    if (reads)
        QVERIFY(wanted.wait(5000));
    else
        QVERIFY(!wanted.wait(500));
    const qint64 readBefore = bytesReadSoFar();
    QVERIFY(readBefore >= 0);
    f.watch.followFile();
    QCOMPARE(f.watch.look(), notice);
    // A read of the file takes all of it; what else the process reads meanwhile is a few bytes.
    QCOMPARE(bytesReadSoFar() - readBefore >= large.size() / 2, reads);
}

void tst_OutsideChangeWatch::aSaveOverAChangedFileAsksFirst_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("otherPath");
    QTest::addColumn<bool>("asks");

    QTest::newRow("unchanged") << QString() << false << false;
    QTest::newRow("other bytes") << QStringLiteral("write") << false << true;
    // Nothing of anyone's to lose, and the save reports what it cannot replace itself.
    QTest::newRow("deleted") << QStringLiteral("delete") << false << false;
    QTest::newRow("a folder in its place") << QStringLiteral("folder") << false << false;
    QTest::newRow("Save As elsewhere") << QStringLiteral("write") << true << false;
}

void tst_OutsideChangeWatch::aSaveOverAChangedFileAsksFirst()
{
    QFETCH(QString, change);
    QFETCH(bool, otherPath);
    QFETCH(bool, asks);

    WatchedDocument f;
    QVERIFY(f.open());
    if (change == QLatin1String("write")) {
        QVERIFY(writeFile(f.path, kOtherFile));
    } else if (!change.isEmpty()) {
        QVERIFY(QFile::remove(f.path));
        if (change == QLatin1String("folder"))
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("table.eng")));
    }
    const QString target = otherPath ? f.dir.filePath(QStringLiteral("other.eng")) : f.path;
    QCOMPARE(f.watch.overwriteNeedsQuestion(target), asks);
    // A change asked about is not told again afterwards.
    if (asks)
        QCOMPARE(f.watch.look(), std::nullopt);
}

void tst_OutsideChangeWatch::aSaveOverwritesOnlyWhatWasAskedAbout_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("writtenAfterTheQuestion");
    QTest::addColumn<bool>("saves");
    // A save that no question went before leaves another program's change, whoever calls it.
    QTest::newRow("not asked") << false << false << false;
    QTest::newRow("asked") << true << false << true;
    // What the user agreed to overwrite is the change they were asked about, no later one.
    QTest::newRow("written again after the question") << true << true << false;
}

void tst_OutsideChangeWatch::aSaveOverwritesOnlyWhatWasAskedAbout()
{
    QFETCH(bool, asked);
    QFETCH(bool, writtenAfterTheQuestion);
    QFETCH(bool, saves);

    WatchedDocument f;
    QVERIFY(f.open());
    QVERIFY(writeFile(f.path, kOtherFile));
    if (asked)
        QVERIFY(f.watch.overwriteNeedsQuestion(f.path));
    const QByteArray lastWrite = quorvel::writeTable(SaveFormat::IngameStrings, tableOf({"Last"})).value();
    if (writtenAfterTheQuestion)
        QVERIFY(writeFile(f.path, lastWrite));
    f.document.appendEntry("Charlie");

    const quorvel::Failure failure = f.document.save();
    if (saves) {
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QCOMPARE(quorvel::readFileBytes(f.path).value(),
                 quorvel::writeTable(SaveFormat::IngameStrings, tableOf({"Alpha", "Bravo", "Charlie"})).value());
        QVERIFY(!f.document.isModified());
        return;
    }
    QVERIFY(failure);
    QCOMPARE(failure->code, quorvel::ErrorCode::ChangedOutside);
    QCOMPARE(quorvel::readFileBytes(f.path).value(), writtenAfterTheQuestion ? lastWrite : kOtherFile);
    QVERIFY(f.document.isModified());
}

QTEST_GUILESS_MAIN(tst_OutsideChangeWatch)
#include "tst_OutsideChangeWatch.moc"
