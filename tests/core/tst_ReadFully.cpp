#include "files/ReadFully.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

using quorvel::FullRead;
using quorvel::readFully;
using quorvel::readFullyAt;

namespace {

const QByteArray kFileBytes("0123456789");

// How long the writer of a pipe waits between its steps, long enough that the reader is blocked in read(2).
constexpr auto kPipeStep = std::chrono::milliseconds(30);

std::atomic<int> g_signalsCaught{0};

void countSignal(int)
{
    ++g_signalsCaught;
}

struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    Pipe()
    {
        int ends[2];
        if (::pipe(ends) == 0) {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }
    ~Pipe()
    {
        closeWriteEnd();
        if (readEnd >= 0)
            ::close(readEnd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeWriteEnd()
    {
        if (writeEnd >= 0)
            ::close(writeEnd);
        writeEnd = -1;
    }
};

} // namespace

class tst_ReadFully : public QObject {
    Q_OBJECT

private slots:
    void readsUntilFullOrEnd_data();
    void readsUntilFullOrEnd();
    void gathersShortReads();
    void retriesAfterASignal();
    void reportsTheFailure();
};

void tst_ReadFully::readsUntilFullOrEnd_data()
{
    QTest::addColumn<qint64>("offset"); // -1: readFully from the file's own offset
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("the whole file") << qint64(-1) << qint64(10) << kFileBytes;
    QTest::newRow("the file ends first") << qint64(-1) << qint64(64) << kFileBytes;
    QTest::newRow("nothing asked") << qint64(-1) << qint64(0) << QByteArray();
    QTest::newRow("at an offset") << qint64(3) << qint64(4) << QByteArray("3456");
    QTest::newRow("at an offset, the file ends first") << qint64(7) << qint64(64) << QByteArray("789");
    QTest::newRow("at the end") << qint64(10) << qint64(4) << QByteArray();
}

void tst_ReadFully::readsUntilFullOrEnd()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    QFETCH(QByteArray, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("bytes"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kFileBytes), kFileBytes.size());
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QByteArray bytes(size, '\xAA');
    const FullRead read = offset < 0 ? readFully(fd, bytes.data(), size) : readFullyAt(fd, bytes.data(), size, offset);
    // pread leaves the descriptor's offset alone; read moves it past what it read.
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    ::close(fd);

    QCOMPARE(read.error, 0);
    QCOMPARE(read.bytes, expected.size());
    QCOMPARE(bytes.first(read.bytes), expected);
    QCOMPARE(qint64(position), offset < 0 ? expected.size() : 0);
}

// A pipe gives what has been written so far: one read(2) returns the first piece alone.
void tst_ReadFully::gathersShortReads()
{
    Pipe pipe;
    QVERIFY(pipe.readEnd >= 0);
    std::thread writer([&pipe] {
        for (const char* piece : {"abc", "defg", "h"}) {
            std::this_thread::sleep_for(kPipeStep);
            if (::write(pipe.writeEnd, piece, std::strlen(piece)) < 0)
                return;
        }
        pipe.closeWriteEnd();
    });
    QByteArray bytes(16, '\0');
    const FullRead read = readFully(pipe.readEnd, bytes.data(), bytes.size());
    writer.join();

    QCOMPARE(read.error, 0);
    QCOMPARE(bytes.first(read.bytes), QByteArray("abcdefgh"));
}

// A signal whose handler does not ask for SA_RESTART makes a blocked read(2) fail with EINTR; that is no
// failure of the file, and the read goes on.
void tst_ReadFully::retriesAfterASignal()
{
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = countSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    QCOMPARE(::sigaction(SIGUSR1, &action, &previous), 0);
    g_signalsCaught = 0;

    Pipe pipe;
    QVERIFY(pipe.readEnd >= 0);
    const pthread_t reader = ::pthread_self();
    std::thread writer([&pipe, reader] {
        // Several signals, so that at least one lands while the reader waits.
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(kPipeStep);
            ::pthread_kill(reader, SIGUSR1);
        }
        std::this_thread::sleep_for(kPipeStep);
        const ssize_t written = ::write(pipe.writeEnd, "late", 4);
        Q_UNUSED(written);
    });
    QByteArray bytes(4, '\0');
    const FullRead read = readFully(pipe.readEnd, bytes.data(), bytes.size());
    writer.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    QVERIFY(g_signalsCaught > 0);
    QCOMPARE(read.error, 0);
    QCOMPARE(bytes.first(read.bytes), QByteArray("late"));
}

void tst_ReadFully::reportsTheFailure()
{
    Pipe pipe;
    QVERIFY(pipe.writeEnd >= 0);
    char byte = 0;
    // The write end of a pipe cannot be read; a pipe cannot be read at an offset.
    QCOMPARE(readFully(pipe.writeEnd, &byte, 1).error, EBADF);
    const FullRead atOffset = readFullyAt(pipe.readEnd, &byte, 1, 0);
    QCOMPARE(atOffset.error, ESPIPE);
    QCOMPARE(atOffset.bytes, 0);
}

QTEST_GUILESS_MAIN(tst_ReadFully)
#include "tst_ReadFully.moc"
