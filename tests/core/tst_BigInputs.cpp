// Inputs far larger than any real table: each opens or is refused with a clear reason, in a child process
// whose peak resident memory is reported. The files are built in a temporary folder (sparse where the
// contents allow); the largest real one is 1 GB.

#include "table/Limits.h"
#include "layouts/TableFile.h"
#include "support/SanitizedBuild.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A runaway allocation (a reader trusting a far offset) fails the child instead of exhausting the machine.
// The sanitizers reserve terabytes of address space for themselves, so they run without this ceiling.
constexpr rlim_t kChildAddressSpace = rlim_t(6) * 1024 * kMiB;

struct Outcome {
    bool finished = false; // the child ended normally and reported
    bool loaded = false;
    FileKind kind = FileKind::Unknown;
    int entries = 0;
    ErrorCode errorCode{}; // when finished, not loaded
    QString description;
    qint64 peakRssKiB = 0;
};

// loadFile in a child process; what it gave and the child's peak resident memory.
Outcome loadInChild(const QString& path)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (!kAddressSanitizer) {
            const rlimit ceiling{kChildAddressSpace, kChildAddressSpace};
            setrlimit(RLIMIT_AS, &ceiling);
        }
        const Result<LoadedTable> loaded = loadFile(path);
        // The child is a copy of this program: the kind and the error code pass as their enumerators' values.
        QByteArray report;
        if (loaded)
            report = "ok " + QByteArray::number(int(loaded.value().kind)) + ' ' +
                     QByteArray::number(loaded.value().table.count());
        else
            report =
                "error " + QByteArray::number(int(loaded.error().code)) + ' ' + loaded.error().description.toUtf8();
        for (qsizetype sent = 0; sent < report.size();) {
            const ssize_t step = write(channel[1], report.constData() + sent, size_t(report.size() - sent));
            if (step <= 0)
                _exit(3);
            sent += step;
        }
        _exit(0);
    }
    close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return {};
    Outcome outcome;
    outcome.peakRssKiB = usage.ru_maxrss;
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !report.isEmpty();
    const QList<QByteArray> words = report.split(' ');
    if (outcome.finished && words.size() >= 3 && words[0] == "ok") {
        outcome.loaded = true;
        outcome.kind = FileKind(words[1].toInt());
        outcome.entries = words[2].toInt();
    } else if (outcome.finished && words.size() >= 3) {
        outcome.errorCode = ErrorCode(words[1].toInt());
        outcome.description = QString::fromUtf8(report.mid(words[0].size() + words[1].size() + 2));
    }
    return outcome;
}

// A file of the given size whose contents are written by fill in pieces; unwritten parts stay holes.
bool makeFile(const QString& path, qint64 size, const std::function<bool(QFile&)>& fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return false;
    return fill(file);
}

bool writeRepeated(QFile& file, qint64 at, const QByteArray& piece, qint64 count)
{
    if (!file.seek(at))
        return false;
    QByteArray block;
    const qint64 perBlock = std::max<qint64>(1, 4 * kMiB / piece.size());
    for (qint64 i = 0; i < std::min(perBlock, count); ++i)
        block += piece;
    for (qint64 done = 0; done < count; done += perBlock) {
        const qint64 pieces = std::min(perBlock, count - done);
        if (file.write(block.constData(), pieces * piece.size()) != pieces * piece.size())
            return false;
    }
    return true;
}

} // namespace

class tst_BigInputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bigInputs_data();
    void bigInputs();
    void endlessDevice();

private:
    QTemporaryDir m_dir;
};

void tst_BigInputs::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_BigInputs::bigInputs_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<std::function<bool(QFile&)>>("fill");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<int>("entries");
    QTest::addColumn<ErrorCode>("code");
    QTest::addColumn<QString>("reason");

    const auto nothing = [](QFile&) { return true; };
    QTest::newRow("sparse 2 GB") << 2048 * kMiB << std::function<bool(QFile&)>(nothing) << false << FileKind::Unknown
                                 << 0 << ErrorCode::FileTooLarge << QStringLiteral("the file has 2147483648 bytes");

    const auto oneLine = [](QFile& file) { return writeRepeated(file, 0, QByteArray(4096, 'A'), 1024 * 1024 / 4); };
    QTest::newRow("1 GB of one line") << 1024 * kMiB << std::function<bool(QFile&)>(oneLine) << false
                                      << FileKind::Unknown << 0 << ErrorCode::FileTooLarge
                                      << QStringLiteral("the file has 1073741824 bytes");

    // The largest file the editor opens, and one byte more.
    const auto limitLine = [](QFile& file) {
        return writeRepeated(file, 0, QByteArray(4096, 'B'), kMaxOpenFileBytes / 4096);
    };
    QTest::newRow("one line at the size limit") << kMaxOpenFileBytes << std::function<bool(QFile&)>(limitLine) << true
                                                << FileKind::Unknown << 1 << ErrorCode::IoError << QString();
    QTest::newRow("sparse, one byte over the limit")
        << kMaxOpenFileBytes + 1 << std::function<bool(QFile&)>(nothing) << false << FileKind::Unknown << 0
        << ErrorCode::FileTooLarge << QStringLiteral("the editor opens files of at most 16.00 MiB (16777216 bytes)");

    // Offset tables that pass recognition (the first three cells rise within the file, the last one lies
    // inside it) with a cell between them far beyond the end.
    const auto farCells16 = [](QFile& file) {
        const QByteArray cells("\x0a\x00\x0b\x00\x0c\x00\xff\x7f\x0d\x00", 10);
        return file.write(cells) == cells.size();
    };
    QTest::newRow("16-bit, cells far beyond the end")
        << qint64(20) << std::function<bool(QFile&)>(farCells16) << false << FileKind::Unknown << 0
        << ErrorCode::ReadPastEnd << QStringLiteral("entry 2 would end at byte 32767, beyond the file of 20 bytes");
    const auto farCells32 = [](QFile& file) {
        const QByteArray cells("\x14\x00\x00\x00\x15\x00\x00\x00\x16\x00\x00\x00\xff\xff\xff\x7f\x17\x00\x00\x00", 20);
        return file.write(cells) == cells.size();
    };
    QTest::newRow("32-bit, a cell at 2 GB, sparse")
        << kMaxOpenFileBytes << std::function<bool(QFile&)>(farCells32) << false << FileKind::Unknown << 0
        << ErrorCode::ReadPastEnd << QStringLiteral("entry 2 would end at byte 2147483647");

    // The most lines the list holds, as long as a file at the size limit allows, and one line more; then
    // the same number of lines ten times as long.
    constexpr int kShortLine = 510; // 32768 lines of 510 bytes and CR LF fit the size limit
    static_assert(qint64(kMaxListEntries + 1) * (kShortLine + 2) <= kMaxOpenFileBytes);
    const auto mostLines = [](QFile& file) {
        return writeRepeated(file, 0, QByteArray(kShortLine, 'x') + "\r\n", kMaxListEntries);
    };
    QTest::newRow("32767 lines of 510 bytes")
        << qint64(kMaxListEntries) * (kShortLine + 2) << std::function<bool(QFile&)>(mostLines) << true
        << FileKind::Unknown << kMaxListEntries << ErrorCode::IoError << QString();
    const auto oneLineTooMany = [](QFile& file) {
        return writeRepeated(file, 0, QByteArray(kShortLine, 'x') + "\r\n", kMaxListEntries + 1);
    };
    QTest::newRow("32768 lines of 510 bytes")
        << qint64(kMaxListEntries + 1) * (kShortLine + 2) << std::function<bool(QFile&)>(oneLineTooMany) << false
        << FileKind::Unknown << 0 << ErrorCode::TooManyEntries
        << QStringLiteral("the file holds 32768 entries; the list holds at most 32767");
    const auto longLines = [](QFile& file) {
        return writeRepeated(file, 0, QByteArray(10000, 'x') + "\r\n", kMaxListEntries);
    };
    QTest::newRow("32767 lines of 10000 bytes")
        << qint64(kMaxListEntries) * 10002 << std::function<bool(QFile&)>(longLines) << false << FileKind::Unknown << 0
        << ErrorCode::FileTooLarge << QStringLiteral("the file has 327735534 bytes (312.55 MiB)");
}

void tst_BigInputs::bigInputs()
{
    QFETCH(qint64, size);
    QFETCH(std::function<bool(QFile&)>, fill);
    QFETCH(bool, opens);
    QFETCH(FileKind, kind);
    QFETCH(int, entries);
    QFETCH(ErrorCode, code);
    QFETCH(QString, reason);

    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    if (!makeFile(path, size, fill)) {
        QFile::remove(path);
        QSKIP("the temporary folder has no room for this input");
    }
    QCOMPARE(QFileInfo(path).size(), size);

    const Outcome outcome = loadInChild(path);
    QFile::remove(path);
    qInfo("%s: %s, peak RSS %lld MiB", QTest::currentDataTag(),
          outcome.loaded ? qPrintable(QStringLiteral("opens, %1 entries").arg(outcome.entries))
                         : qPrintable(QStringLiteral("refused: ") + outcome.description),
          outcome.peakRssKiB / 1024);
    QVERIFY2(outcome.finished, "the loading process did not finish (killed, or out of memory)");
    QCOMPARE(outcome.loaded, opens);
    if (opens) {
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.entries, entries);
    } else {
        QCOMPARE(outcome.errorCode, code);
        QVERIFY2(outcome.description.contains(reason), qPrintable(outcome.description));
    }
}

// A device that never ends (the open dialog lets one be chosen) is refused before a byte is read.
void tst_BigInputs::endlessDevice()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
        QSKIP("no /dev/zero here");
    const Outcome outcome = loadInChild(QStringLiteral("/dev/zero"));
    qInfo("/dev/zero: %s, peak RSS %lld MiB", qPrintable(outcome.description), outcome.peakRssKiB / 1024);
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.loaded);
    QCOMPARE(outcome.errorCode, ErrorCode::NotRegularFile);
    QVERIFY2(outcome.description.contains(QLatin1StringView("is not a regular file")), qPrintable(outcome.description));
}

QTEST_GUILESS_MAIN(tst_BigInputs)
#include "tst_BigInputs.moc"
