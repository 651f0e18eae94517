// quorvel-cli against the system: output that cannot be written, nodes that are not files, names whose
// bytes are not UTF-8, and a save that cannot keep the owner. The program runs from fork and exec rather
// than QProcess, which can neither pass such bytes nor leave SIGPIPE ignored.

#include "CliRunner.h"
#include "RealFiles.h"
#include "TestBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the child's standard output goes. Its standard error is captured in every case, since that
// is where the write errors are reported.
enum class StandardOutputTo {
    Captured,
    DevFull,    // every write fails with ENOSPC
    ClosedPipe, // a pipe whose reading end is closed: EPIPE, or SIGPIPE
};

// What the child does on SIGPIPE. It has to be set before exec, which hands an ignored signal on
// as ignored and a default one as default.
enum class Sigpipe { Default, Ignored };

// Result of one run. Either exitCode or signal is filled in, depending on how the child ended, and
// the other keeps its initial value. A run whose pipes could not be made returns with both
// untouched.
struct RawRun {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    QByteArray out;
    QByteArray err;
};

// Reads both pipes to their ends, without either filling up while the other is read.
void readAll(int outFd, int errFd, RawRun& run)
{
    // poll skips an entry with a negative descriptor and reports no events for it. runCliRaw can
    // therefore pass -1 for an output it does not capture.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    QByteArray* targets[2] = {&run.out, &run.err};
    // Counts the descriptors still to be read to their end. With standard output uncaptured this
    // starts at 1, and the loop ends once standard error is closed.
    int open = (outFd >= 0) + (errFd >= 0);
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        for (int i = 0; i < 2; ++i) {
            // A hang-up counts as readable, because bytes may still be waiting in the pipe after
            // the child has closed its end. Only a read that returns nothing ends that pipe.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            // Takes at most 4096 bytes a round, then goes back to poll so that the other pipe gets
            // its turn. An output of 9000 bytes needs at least three such rounds, and one more to
            // see the end.
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, got);
                continue;
            }
            ::close(fds[i].fd);
            // Makes poll and the test above pass over this pipe from now on, while the other one
            // is read to its end.
            fds[i].fd = -1;
            --open;
        }
    }
}

struct RunOptions {
    StandardOutputTo output = StandardOutputTo::Captured;
    Sigpipe sigpipe = Sigpipe::Default;
    bool withoutChown = false; // root without the right to give files away, across exec
};

// Starts the program with the arguments as raw bytes, collects its output and waits for it to end.
// All descriptors are opened close-on-exec, and dup2 clears that flag on its copies, so of these
// the program inherits just its standard output and standard error. The parent reads before it
// waits: a child with more output than a pipe holds would block in its write and never exit if the
// parent waited first.
RawRun runCliRaw(const QList<QByteArray>& arguments, const RunOptions& options = {})
{
    const QByteArray program = QFile::encodeName(cliPath());
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    int childOut = -1;
    switch (options.output) {
    case StandardOutputTo::Captured:
    case StandardOutputTo::ClosedPipe:
        if (::pipe2(outPipe, O_CLOEXEC) != 0)
            return {};
        childOut = outPipe[1];
        // The reading end is closed before the fork, so neither process holds one and the child's
        // first write already finds the pipe broken. The -1 tells readAll that there is nothing to
        // read.
        if (options.output == StandardOutputTo::ClosedPipe) {
            ::close(outPipe[0]);
            outPipe[0] = -1;
        }
        break;
    case StandardOutputTo::DevFull:
        // Opening the device works and just the writes fail, so the program starts normally.
        // outPipe keeps its -1 values.
        childOut = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        break;
    }

    const pid_t child = ::fork();
    if (child == 0) {
        // Set in both cases, since the child would otherwise inherit whatever the test process was
        // started with.
        std::signal(SIGPIPE, options.sigpipe == Sigpipe::Ignored ? SIG_IGN : SIG_DFL);
        // Capabilities that root gains at exec are limited by the bounding set, so the program
        // runs as root but without CAP_CHOWN. For an ordinary user the call fails and changes
        // nothing, as that user lacks the right anyway.
        if (options.withoutChown)
            ::prctl(PR_CAPBSET_DROP, CAP_CHOWN, 0, 0, 0);
        ::dup2(childOut, STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        // execv takes pointers to non-const characters, hence the casts. The pointers refer to the
        // buffers of program and arguments, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(program.constData())};
        for (const QByteArray& argument : arguments)
            argv.push_back(const_cast<char*>(argument.constData()));
        // execv needs the closing null pointer and returns only when it fails. The child then
        // leaves through _exit with 127, so that it does not run on into the tests or through the
        // exit handlers copied from the parent.
        argv.push_back(nullptr);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    ::close(childOut);
    ::close(errPipe[1]);
    // The parent has to have closed its own writing ends by now. While one stayed open, read would
    // never report the end of the pipe and readAll would not return.
    RawRun run;
    readAll(outPipe[0], errPipe[0], run);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A status holds an exit code or a signal, never both. For a child ended by SIGPIPE exitCode
    // stays -1 and signal is SIGPIPE.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

} // namespace

// Lets the enum be stored in a QVariant, which the test data columns need. The macro has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(Sigpipe)

class tst_CliSystemFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void outputToFullDevice_data();
    void outputToFullDevice();
    void outputToClosedPipe_data();
    void outputToClosedPipe();
    void fifoRefusedAtOnce();
    void namesAsTheirBytes();
    void convertWarnsWhenOwnerIsLost();
    void convertNamesInterruptedSaveCopies();

private:
    QByteArray fixture(const QByteArray& name, const QByteArray& bytes);

    // Made anew by init and dropped by cleanup, so that no test row sees the files of another.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the folder in the bytes of the file system. Names that are not UTF-8 can be appended
    // to it without passing through QString.
    QByteArray m_folder;
};

void tst_CliSystemFiles::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
}

// Runs before every test function, and before every row of those with data. Should a run of the
// program hang, the alarm ends this test process, as SIGALRM does by default. The alarm is not
// handed on to the forked child.
void tst_CliSystemFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = QFile::encodeName(m_dir->path());
    alarm(kHangSeconds);
}

// Cancels the alarm first, so that it cannot go off between tests. The files are unlinked by their
// raw names before the folder is removed, since a folder with entries left in it would stay
// behind.
void tst_CliSystemFiles::cleanup()
{
    alarm(0);
    // Names that are not UTF-8 QTemporaryDir cannot remove.
    for (const QByteArray& name : folderNames(m_folder))
        ::unlink((m_folder + '/' + name).constData());
    m_dir.reset();
}

// Writes a file through open and write, so that the name reaches the system byte for byte. An
// existing file of that name is emptied first. A failed or short write stops the whole test
// program, because no result after it would mean anything.
QByteArray tst_CliSystemFiles::fixture(const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray path = m_folder + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), bytes.size()) != bytes.size())
        qFatal("cannot write the fixture %s", path.constData());
    ::close(fd);
    return path;
}

void tst_CliSystemFiles::outputToFullDevice_data()
{
    // TABLE and OTHER stand for paths that are not known yet here, as each row gets a new folder.
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("exitCode");
    // Every command that prints, with output short enough to sit in a buffer until the end.
    QTest::newRow("identify") << QList<QByteArray>{"identify", "TABLE"} << 1;
    QTest::newRow("dump") << QList<QByteArray>{"dump", "TABLE"} << 1;
    QTest::newRow("dump --json") << QList<QByteArray>{"dump", "--json", "TABLE"} << 1;
    QTest::newRow("count") << QList<QByteArray>{"count", "TABLE", "a*"} << 1;
    QTest::newRow("find") << QList<QByteArray>{"find", "TABLE", "a*"} << 1;
    QTest::newRow("convert to standard output, a layout")
        << QList<QByteArray>{"convert", "--as", "ais", "TABLE", "-"} << 1;
    QTest::newRow("convert to standard output, an exchange form")
        << QList<QByteArray>{"convert", "--as", "po", "TABLE", "-"} << 1;
    QTest::newRow("--help") << QList<QByteArray>{"--help"} << 1;
    QTest::newRow("--version") << QList<QByteArray>{"--version"} << 1;
    // Their 1 is an answer, "the tables differ" or "problems were found", which output never written does
    // not give: trouble is 2.
    QTest::newRow("diff") << QList<QByteArray>{"diff", "TABLE", "OTHER"} << 2;
    QTest::newRow("diff --json") << QList<QByteArray>{"diff", "--json", "TABLE", "OTHER"} << 2;
    QTest::newRow("check") << QList<QByteArray>{"check", "OTHER", "--reference", "TABLE"} << 2;
}

// The two tables differ in entry 1, where the second has an extra %d. That gives diff and check
// something to print, and with it a write that can fail. The exact comparison of standard error
// also shows that the failure is reported once.
void tst_CliSystemFiles::outputToFullDevice()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, exitCode);
    const QByteArray table = fixture("table.txt", "alpha\r\nbeta\r\nalpine");
    const QByteArray other = fixture("other.txt", "alpha\r\nbeta %d\r\nalpine");
    // Replaces an argument only when it equals the placeholder as a whole.
    for (QByteArray& argument : arguments) {
        if (argument == "TABLE")
            argument = table;
        else if (argument == "OTHER")
            argument = other;
    }
    const RawRun run = runCliRaw(arguments, {StandardOutputTo::DevFull});
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, QByteArray("quorvel-cli: write error: No space left on device\n"));
}

void tst_CliSystemFiles::outputToClosedPipe_data()
{
    QTest::addColumn<Sigpipe>("sigpipe");
    // As in `quorvel-cli dump T | head -1` from a shell that ignores SIGPIPE: the write fails with EPIPE.
    QTest::newRow("SIGPIPE ignored") << Sigpipe::Ignored;
    // The usual pipe: the signal ends the program, as for any other.
    QTest::newRow("SIGPIPE at its default") << Sigpipe::Default;
}

// The table has 20000 lines, about 229 kB, so the output is far longer than the few lines of the
// full device test.
void tst_CliSystemFiles::outputToClosedPipe()
{
    QFETCH(Sigpipe, sigpipe);
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    const QByteArray table = fixture("lines.txt", lines);
    const RawRun run = runCliRaw({"dump", table}, {StandardOutputTo::ClosedPipe, sigpipe});
    // The signal ends the program inside its write, before it could print anything, so standard
    // error has to be empty.
    if (sigpipe == Sigpipe::Default) {
        QCOMPARE(run.signal, SIGPIPE);
        QCOMPARE(run.err, QByteArray());
        return;
    }
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("quorvel-cli: write error: Broken pipe\n"));
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and here
// nothing does. The program has to find out what kind of file it is without such a wait, or the
// alarm of init ends the test.
void tst_CliSystemFiles::fifoRefusedAtOnce()
{
    const QByteArray fifo = m_folder + "/pipe.eng";
    QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
    for (const QByteArray& command : {QByteArray("identify"), QByteArray("dump")}) {
        const RawRun run = runCliRaw({command, fifo});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "quorvel-cli: " + fifo + ": \"" + fifo + "\" is not a regular file\n");
    }
    const QByteArray table = fixture("table.txt", "A\r\n");
    const RawRun convert = runCliRaw({"convert", table, fifo});
    QCOMPARE(convert.exitCode, 1);
    QVERIFY2(convert.err.endsWith("is not a regular file\n"), convert.err.constData());
    // The refusal must also leave the target alone. lstat still seeing a FIFO shows that convert
    // did not put a regular file in its place.
    struct stat status {};
    QCOMPARE(::lstat(fifo.constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// In UTF-8 the byte 0xE9 opens a sequence of three bytes, and the full stop or letter after it
// cannot continue one. A name decoded and encoded again on its way through the program could
// therefore come out different and miss the file.
void tst_CliSystemFiles::namesAsTheirBytes()
{
    // windows-1252 names, as an old archive unpacks them: not UTF-8.
    const QByteArray in = fixture("caf\xE9.txt", "Tank\r\nJeep");
    const RawRun dump = runCliRaw({"dump", in});
    QVERIFY2(dump.exitCode == 0, dump.err.constData());
    QCOMPARE(dump.out, QByteArray("Tank\nJeep\n"));

    const QByteArray out = m_folder + "/r\xE9sum\xE9.eng";
    const RawRun convert = runCliRaw({"convert", in, out});
    QVERIFY2(convert.exitCode == 0, convert.err.constData());
    // Compares the whole folder, so the test fails on an output name with altered bytes and also
    // on a temporary file left over from the save.
    QCOMPARE(folderNames(m_folder), (QList<QByteArray>{"caf\xE9.txt", "r\xE9sum\xE9.eng"}));
    const RawRun identify = runCliRaw({"identify", out});
    QCOMPARE(identify.out, QByteArray("Ingame Strings\n"));

    // Differs from the existing file in one byte, 0xE8 for 0xE9. If both were turned into the same
    // replacement character, the two names could no longer be told apart.
    const RawRun missing = runCliRaw({"dump", m_folder + "/caf\xE8.txt"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.contains("does not exist"));
}

void tst_CliSystemFiles::convertWarnsWhenOwnerIsLost()
{
    // Giving a file to another owner is reserved to root, so for other users the test is skipped
    // and not failed.
    if (geteuid() != 0)
        QSKIP("a file of another owner, which this user may replace, needs root to set up");
    const QByteArray in = fixture("table.txt", "Tank\r\n");
    const QByteArray out = fixture("theirs.eng", "earlier");
    QCOMPARE(::chown(out.constData(), kOtherUser, kOtherGroup), 0);
    // The last option takes the right to change owners from the child alone. The test process
    // keeps it, and has used it just above.
    const RawRun run = runCliRaw({"convert", in, out}, {StandardOutputTo::Captured, Sigpipe::Default, true});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The numbers are written out here, while the chown above uses kOtherUser and kOtherGroup, so
    // the two must be changed together. The exit code is 0, as the text itself is saved.
    QCOMPARE(run.err, "quorvel-cli: warning: " + out +
                          ": saved, but could not keep the owner 12345 (Operation not "
                          "permitted); the group 23456 (Operation not permitted)\n");
    QFile written(QString::fromLocal8Bit(out));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes({0x02, 0x00, 'T', 'a', 'n', 'k', 0x00}));
}

// A copy is named after its file: a dot, the file name, .quorvel-backup- and six more characters.
// convert looks for such copies beside both its input and its output, warns of each, and still
// does its work.
void tst_CliSystemFiles::convertNamesInterruptedSaveCopies()
{
    const QByteArray in = fixture("table.txt", "Tank\r\n");
    const QByteArray out = fixture("table.eng", "earlier");
    // As rewrites in place that were killed leave them beside each file, and one of another file's.
    const QByteArray inCopy = fixture(".table.txt.quorvel-backup-Qw3rTy", "earlier text");
    const QByteArray outCopy = fixture(".table.eng.quorvel-backup-Ab3dE9", "earlier");
    // The name begins with .table.eng like the copy before it, but belongs to table.eng2. A search
    // by that beginning alone would report it as well.
    fixture(".table.eng2.quorvel-backup-Zx9cVb", "another file's");
    const RawRun run = runCliRaw({"convert", in, out}, {StandardOutputTo::Captured, Sigpipe::Default, true});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray warning = ": a save of this file was cut short before it ended; what the file held before that "
                               "save is kept in \"";
    // Exact text and order: the input's copy is named first, then the output's, and the copy of
    // table.eng2 not at all.
    QCOMPARE(run.err, "quorvel-cli: warning: " + in + warning + inCopy + "\"\n" + "quorvel-cli: warning: " + out +
                          warning + outCopy + "\"\n");
    QFile written(QString::fromLocal8Bit(out));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes({0x02, 0x00, 'T', 'a', 'n', 'k', 0x00}));
    // The copies are the user's to remove.
    QVERIFY(QFile::exists(QString::fromLocal8Bit(inCopy)) && QFile::exists(QString::fromLocal8Bit(outCopy)));
}

QTEST_GUILESS_MAIN(tst_CliSystemFiles)
#include "tst_CliSystemFiles.moc"
