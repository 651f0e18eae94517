// quorvel-cli's peak resident memory at the largest text table, each command as a whole process against
// the start of the program alone: the exchange commands that held a file's bytes, or every text, once more
// than they needed to.

#include "CliRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The largest text table the open limit admits in lines of one length: 32767 lines of 510 bytes and CR LF,
// words of a game's messages with a Latin-1 letter or a tab now and then.
constexpr int kLines = 32767;
constexpr int kLineText = 510;

QByteArray largestTable()
{
    const QList<QByteArray> words = QByteArray("the Heavy unit is ready BUILDING Power plant Tank of Allies Soviet "
                                               "Commander reinforcements have arrived mission accomplished")
                                        .split(' ');
    quint32 random = 7;
    const auto next = [&random]() {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    QByteArray table;
    table.reserve(qsizetype(kLines) * (kLineText + 2));
    QByteArray line;
    for (int i = 0; i < kLines; ++i) {
        line.clear();
        while (line.size() < kLineText) {
            line += words.at(next() % words.size());
            const quint32 odds = next() % 100;
            line += odds < 2 ? '\xE9' : odds < 3 ? '\t' : ' ';
        }
        table += line.first(kLineText);
        table += "\r\n";
    }
    return table;
}

struct Peak {
    int exitCode = -1; // -1 when the program did not end normally
    qint64 kib = 0;
    QByteArray err;
};

// The program run with arguments, its output to /dev/null and its errors to errorsPath, and its peak
// resident memory. Forked rather than spawned: a child that shares this process's memory until it runs the
// program (vfork, posix_spawn) is given this process's peak as its own, and a forked one what this process
// holds when it forks, which the caller keeps below the program's start.
Peak peakOf(const QStringList& arguments, const QString& errorsPath)
{
    const QByteArray program = QFile::encodeName(cliPath());
    QList<QByteArray> words{program};
    for (const QString& argument : arguments)
        words.append(QFile::encodeName(argument));
    QList<char*> argv;
    for (QByteArray& word : words)
        argv.append(word.data());
    argv.append(nullptr);
    const QByteArray errors = QFile::encodeName(errorsPath);
    const pid_t child = fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(err, STDERR_FILENO) < 0)
            _exit(127);
        execv(program.constData(), argv.data());
        _exit(127);
    }
    Peak peak;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return peak;
    peak.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    peak.kib = usage.ru_maxrss;
    QFile errorsFile(errorsPath);
    if (errorsFile.open(QIODevice::ReadOnly))
        peak.err = errorsFile.readAll();
    return peak;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_CliMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void peakBeyondTheStart_data();
    void peakBeyondTheStart();

private:
    QTemporaryDir m_folder;
    qint64 m_startKiB = 0;
};

void tst_CliMemory::initTestCase()
{
    if (kSanitized || qEnvironmentVariableIsSet("QUORVEL_MEMCHECK"))
        QSKIP("a sanitizer's or valgrind's memory stands beside the program's own");
    QVERIFY(m_folder.isValid());
    {
        // Freed before the runs, whose figures begin at what this process holds.
        QByteArray table = largestTable();
        QVERIFY(writeFile(m_folder.filePath("table.txt"), table));
        // Every line changed in its first letter, so that each entry of the original differs from the table's.
        table[0] = '#';
        for (qsizetype at = table.indexOf("\r\n"); at >= 0 && at + 2 < table.size(); at = table.indexOf("\r\n", at + 2))
            table[at + 2] = '#';
        QVERIFY(writeFile(m_folder.filePath("changed.txt"), table));
    }
    const QString errors = m_folder.filePath("errors");
    for (const char* form : {"table.po", "table.json"}) {
        const Peak written = peakOf({"convert", m_folder.filePath("table.txt"), m_folder.filePath(form)}, errors);
        QVERIFY2(written.exitCode == 0, written.err.constData());
    }
    const Peak start = peakOf({"identify", m_folder.filePath("table.txt")}, errors);
    QVERIFY2(start.exitCode == 0, start.err.constData());
    m_startKiB = start.kib;
}

void tst_CliMemory::peakBeyondTheStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("inputs");
    // The most the peak beyond the program's start may be, in times the inputs' size.
    QTest::addColumn<double>("most");
    // The tables held while the PO file's bytes were read back, the reference's read buffer resident to the
    // end in a hole of the heap: 2.7 times before. What is left is the load of the second table.
    QTest::newRow("PO export with a reference")
        << QStringList{"convert", "--reference", "changed.txt", "table.txt", "out.po"}
        << QStringList{"changed.txt", "table.txt"} << 1.9;
    // The table held while the PO file's bytes were read back: 2.3 times before. What is left is the load.
    QTest::newRow("PO export") << QStringList{"convert", "table.txt", "out.po"} << QStringList{"table.txt"} << 2.2;
    // Jansson's copy of every text beside the entries: 3.2 times before.
    QTest::newRow("JSON import") << QStringList{"convert", "table.json", "back.txt"} << QStringList{"table.json"}
                                 << 2.6;
    // Every msgid kept beside its entry, besides libgettextpo's own copies: 5.8 times before.
    QTest::newRow("PO import") << QStringList{"convert", "table.po", "back.txt"} << QStringList{"table.po"} << 5.3;
}

void tst_CliMemory::peakBeyondTheStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, inputs);
    QFETCH(double, most);
    for (QString& argument : arguments)
        if (argument.contains(QLatin1Char('.')))
            argument = m_folder.filePath(argument);
    qint64 inputBytes = 0;
    for (const QString& input : inputs)
        inputBytes += QFileInfo(m_folder.filePath(input)).size();
    const Peak run = peakOf(arguments, m_folder.filePath("errors"));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const double times = double(run.kib - m_startKiB) * 1024 / double(inputBytes);
    qInfo("%s: %.1f MiB, %.2f times the inputs beyond the start (%.1f MiB)", QTest::currentDataTag(),
          double(run.kib) / 1024, times, double(m_startKiB) / 1024);
    QVERIFY2(times <= most, qPrintable(QStringLiteral("%1 times the inputs beyond the start").arg(times)));
}

QTEST_GUILESS_MAIN(tst_CliMemory)
#include "tst_CliMemory.moc"
