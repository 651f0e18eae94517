#include "files/FileSnapshot.h"
#include "files/AtomicWrite.h"
#include "files/LocalPath.h"
#include "WithoutCapabilities.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

using quorvel::DiskChange;
using quorvel::FileSnapshot;

namespace {

const QByteArray kOriginal("\x04\x00\x0a\x00"
                           "Harvester\0",
                           14);
// The same length as kOriginal.
const QByteArray kSameSize("\x04\x00\x0a\x00"
                           "Barracks!\0",
                           14);

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes beside the file and renames over it, as editors and version control do: a new inode.
bool replaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString beside = path + QStringLiteral(".new");
    return writeBytes(beside, bytes) &&
           ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
}

constexpr qint64 kNsPerSecond = 1000000000;

// Sets the file's modification time, to the nanosecond: back to what it was, as a write within one tick of a
// coarse clock leaves it, or later, as touch does.
bool setModified(const QString& path, qint64 modifiedNs)
{
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(modifiedNs / kNsPerSecond), long(modifiedNs % kNsPerSecond)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class tst_FileSnapshot : public QObject {
    Q_OBJECT

private slots:
    void checkTellsWhatAnotherProgramDid_data();
    void checkTellsWhatAnotherProgramDid();
    void unreadableFileIsJudgedByItsStamp_data();
    void unreadableFileIsJudgedByItsStamp();
    void snapshotOfBytesDescribesTheFileThatHoldsThem();
    void snapshotByBlocksShowsEveryByteOnce_data();
    void snapshotByBlocksShowsEveryByteOnce();
    void saveHandsBackWhatItWrote_data();
    void saveHandsBackWhatItWrote();
    void pipeInTheFilesPlaceIsNotOpened();
    void nameThatIsNotUtf8IsWatchedToo();
};

void tst_FileSnapshot::checkTellsWhatAnotherProgramDid_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<DiskChange>("change");
    QTest::newRow("nothing") << "nothing" << DiskChange::None;
    QTest::newRow("touched") << "touch" << DiskChange::None;
    QTest::newRow("the same bytes written anew by a rename") << "same by rename" << DiskChange::None;
    QTest::newRow("other bytes of another size") << "longer" << DiskChange::Modified;
    QTest::newRow("other bytes of the same size within one clock tick") << "same stamp" << DiskChange::Modified;
    QTest::newRow("other bytes by a rename") << "other by rename" << DiskChange::Modified;
    QTest::newRow("emptied") << "emptied" << DiskChange::Modified;
    QTest::newRow("deleted") << "deleted" << DiskChange::Removed;
    QTest::newRow("a folder in its place") << "folder" << DiskChange::Modified;
    QTest::newRow("deleted and made again with the same bytes") << "made again" << DiskChange::None;
}

void tst_FileSnapshot::checkTellsWhatAnotherProgramDid()
{
    QFETCH(QString, action);
    QFETCH(DiskChange, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.eng"));
    QVERIFY(writeBytes(path, kOriginal));
    const FileSnapshot snapshot = FileSnapshot::ofBytes(path, kOriginal);
    QVERIFY(snapshot.exists());
    const qint64 modified = snapshot.stamp()->modifiedNs;

    if (action == QLatin1String("touch")) {
        QVERIFY(setModified(path, modified + 5 * kNsPerSecond));
    } else if (action == QLatin1String("same by rename")) {
        QVERIFY(replaceByRename(path, kOriginal));
    } else if (action == QLatin1String("longer")) {
        QVERIFY(writeBytes(path, kOriginal + "more"));
    } else if (action == QLatin1String("same stamp")) {
        QVERIFY(writeBytes(path, kSameSize));
        QVERIFY(setModified(path, modified));
        QCOMPARE(FileSnapshot::stampAt(path), snapshot.stamp());
    } else if (action == QLatin1String("other by rename")) {
        QVERIFY(replaceByRename(path, kSameSize));
    } else if (action == QLatin1String("emptied")) {
        QVERIFY(writeBytes(path, QByteArray()));
    } else if (action == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(path));
    } else if (action == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    } else if (action == QLatin1String("made again")) {
        QVERIFY(QFile::remove(path) && writeBytes(path, kOriginal));
    }

    const quorvel::DiskCheck check = snapshot.check(path);
    QCOMPARE(check.change, change);
    // What the check saw is what a second look sees, so that one change is told once.
    QCOMPARE(snapshot.check(path).current, check.current);
    QCOMPARE(check.current.exists(), action != QLatin1String("deleted"));
    if (check.current.exists())
        QCOMPARE(check.current.stamp(), FileSnapshot::stampAt(path));
    if (action == QLatin1String("folder"))
        QVERIFY(!check.current.stamp()->regularFile);
    // Where the bytes are the same, the new stamp goes with the same hash: the snapshot can be renewed.
    if (change == DiskChange::None)
        QCOMPARE(check.current, FileSnapshot::ofBytes(path, kOriginal));
}

void tst_FileSnapshot::unreadableFileIsJudgedByItsStamp_data()
{
    QTest::addColumn<bool>("touched");
    QTest::addColumn<DiskChange>("change");
    // Its bytes cannot be compared, so the stamp decides: the same stamp is the same file ...
    QTest::newRow("stamp unchanged") << false << DiskChange::None;
    // ... and a new one may hide other bytes, which the user should hear of.
    QTest::newRow("stamp changed") << true << DiskChange::Modified;
}

void tst_FileSnapshot::unreadableFileIsJudgedByItsStamp()
{
    QFETCH(bool, touched);
    QFETCH(DiskChange, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.eng"));
    QVERIFY(writeBytes(path, kOriginal));
    const FileSnapshot snapshot = FileSnapshot::ofBytes(path, kOriginal);
    // Another program takes the right to read it away, and may write it first.
    if (touched)
        QVERIFY(setModified(path, snapshot.stamp()->modifiedNs + 5 * kNsPerSecond));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));

    quorvel::DiskCheck check;
    {
        // Root reads any file: without these it meets the mode as every other user does.
        WithoutCapabilities asUser{CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
        if (geteuid() == 0 && !asUser.dropped())
            QSKIP("cannot give up root's right to read any file");
        const int readable = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (readable >= 0)
            ::close(readable);
        QVERIFY2(readable < 0, "the file can still be opened for reading");
        check = snapshot.check(path);
    }
    QCOMPARE(check.change, change);
    QCOMPARE(check.current.stamp(), FileSnapshot::stampAt(path));
    // Nothing was read, so there is no hash to renew the snapshot with.
    QVERIFY(check.current.contentHash().isEmpty());
}

void tst_FileSnapshot::nameThatIsNotUtf8IsWatchedToo()
{
    // A name in another encoding reaches the program as bytes, and the file's stamp must be looked up under
    // the same bytes the load read it by.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xDC" "bersetzt.eng";
    const auto write = [&name](const QByteArray& bytes) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        return ::close(fd) == 0 && written;
    };
    QVERIFY(write(kOriginal));
    const QString path = quorvel::pathFromLocalBytes(name);
    QVERIFY(FileSnapshot::stampAt(path).has_value());
    const FileSnapshot snapshot = FileSnapshot::ofBytes(path, kOriginal);
    QCOMPARE(snapshot.check(path).change, DiskChange::None);
    QVERIFY(write(kOriginal + "more"));
    QCOMPARE(snapshot.check(path).change, DiskChange::Modified);
}

void tst_FileSnapshot::snapshotOfBytesDescribesTheFileThatHoldsThem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.eng"));
    QVERIFY(!FileSnapshot::ofBytes(path, kOriginal).exists());
    QVERIFY(!FileSnapshot::stampAt(QString()));
    QVERIFY(writeBytes(path, kOriginal));
    const FileSnapshot snapshot = FileSnapshot::ofBytes(path, kOriginal);
    QCOMPARE(snapshot.stamp()->size, kOriginal.size());
    QVERIFY(snapshot.stamp()->regularFile);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(snapshot.stamp()->inode, quint64(status.st_ino));
    QCOMPARE(snapshot.stamp()->device, quint64(status.st_dev));
    QCOMPARE(snapshot.contentHash().size(), 16);
    // Bytes other than the file's make a snapshot the file does not match.
    QCOMPARE(FileSnapshot::ofBytes(path, kSameSize).check(path).change, DiskChange::Modified);
    // Through a link, the file it leads to.
    const QString link = dir.filePath(QStringLiteral("link.eng"));
    QVERIFY(QFile::link(path, link));
    QCOMPARE(FileSnapshot::stampAt(link), snapshot.stamp());
}

void tst_FileSnapshot::snapshotByBlocksShowsEveryByteOnce_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("one byte") << qsizetype(1);
    QTest::newRow("a few blocks and a part") << qsizetype(3 * 16384 + 17);
    QTest::newRow("a byte short of whole blocks") << qsizetype(65535);
    QTest::newRow("whole blocks") << qsizetype(65536);
    QTest::newRow("a byte past whole blocks") << qsizetype(65537);
    QTest::newRow("the largest table") << qsizetype(16776704);
}

// The hash that is handed the bytes a block at a time is the hash of them at once, and what the caller is
// shown of them are all the bytes, in order.
void tst_FileSnapshot::snapshotByBlocksShowsEveryByteOnce()
{
    QFETCH(qsizetype, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.txt"));
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype at = 0; at < size; ++at)
        bytes[at] = char((at * 7919) >> 3);
    QVERIFY(writeBytes(path, bytes));
    const std::optional<quorvel::FileStamp> stamp = FileSnapshot::stampAt(path);
    QVERIFY(stamp);

    QByteArray shown;
    const FileSnapshot byBlocks = FileSnapshot::of(stamp, bytes, [&](QByteArrayView block) { shown += block; });
    QCOMPARE(shown, bytes);
    QCOMPARE(byBlocks, FileSnapshot::of(stamp, bytes));
    QCOMPARE(byBlocks.check(path).change, DiskChange::None);
    // Without a stamp there is no file to describe, but the bytes are shown all the same.
    shown.clear();
    QVERIFY(!FileSnapshot::of(std::nullopt, bytes, [&](QByteArrayView block) { shown += block; }).exists());
    QCOMPARE(shown, bytes);
}

void tst_FileSnapshot::saveHandsBackWhatItWrote_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("a new file") << "none";
    QTest::newRow("renamed over the earlier file") << "file";
    QTest::newRow("rewritten in place, the file having a second name") << "hard link";
}

void tst_FileSnapshot::saveHandsBackWhatItWrote()
{
    QFETCH(QString, before);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.eng"));
    if (before != QLatin1String("none"))
        QVERIFY(writeBytes(path, kOriginal));
    if (before == QLatin1String("hard link"))
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(dir.filePath(QStringLiteral("second.eng"))).constData()) == 0);
    const std::optional<quorvel::FileStamp> earlier = FileSnapshot::stampAt(path);

    FileSnapshot written;
    QCOMPARE(quorvel::writeFileAtomically(path, kSameSize, nullptr, &written), std::nullopt);
    // The file as a later look finds it: its stamp and the hash of its bytes, though nothing read it back.
    QCOMPARE(written, FileSnapshot::ofBytes(path, kSameSize));
    QCOMPARE(written.check(path).change, DiskChange::None);
    if (before == QLatin1String("file"))
        QVERIFY(written.stamp()->inode != earlier->inode);
    if (before == QLatin1String("hard link"))
        QCOMPARE(written.stamp()->inode, earlier->inode);
    // The overload that expects a state hands it back too.
    FileSnapshot again;
    QCOMPARE(quorvel::writeFileAtomically(path, kOriginal, written, nullptr, &again), std::nullopt);
    QCOMPARE(again, FileSnapshot::ofBytes(path, kOriginal));
}

void tst_FileSnapshot::pipeInTheFilesPlaceIsNotOpened()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.eng"));
    QVERIFY(writeBytes(path, kOriginal));
    const FileSnapshot snapshot = FileSnapshot::ofBytes(path, kOriginal);
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // No program writes into the pipe: opening it for reading would wait for one for good.
    QElapsedTimer took;
    took.start();
    const quorvel::DiskCheck check = snapshot.check(path);
    QCOMPARE(check.change, DiskChange::Modified);
    QVERIFY(!check.current.stamp()->regularFile);
    QVERIFY(took.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(tst_FileSnapshot)
#include "tst_FileSnapshot.moc"
