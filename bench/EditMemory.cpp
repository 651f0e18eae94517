// Resident memory of the editor's document at the largest file it opens (16 MB of text: 32767 lines of 510
// bytes and CR LF), as ratios against the file's size, measured in one process from /proc/self/status:
//   open   what the open table holds, over the process before the open;
//   edit   what committing a new text into every entry once adds, each commit an undo step, over the open
//          table.
//   build-release/bin/quorvel_edit_memory

#include "TableDocument.h"
#include "table/Limits.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The largest text file the editor opens: as many lines as the list holds, each of this many bytes and CR LF.
constexpr int kLineBytes = 510;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

QByteArray lineOf(int index, char first)
{
    QByteArray line = ("Mission " + QByteArray::number(index) + ": ").leftJustified(kLineBytes, 'x');
    line[0] = first;
    return line;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("largest.txt"));
    {
        QByteArray file;
        file.reserve(qsizetype(quorvel::kMaxListEntries) * (kLineBytes + 2));
        for (int i = 0; i < quorvel::kMaxListEntries; ++i)
            file += lineOf(i, 'M') + "\r\n";
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return 1;
    }
    const qint64 fileBytes = QFile(path).size();

    TableDocument document;
    const qint64 beforeOpen = statusBytes("VmRSS");
    if (document.load(path)) {
        std::fprintf(stderr, "the table did not open\n");
        return 1;
    }
    const qint64 afterOpen = statusBytes("VmRSS");
    for (int i = 0; i < document.table().count(); ++i)
        document.setEntry(i, lineOf(i, 'm'));
    const qint64 afterEdits = statusBytes("VmRSS");

    const auto mib = [](qint64 bytes) { return double(bytes) / (1024 * 1024); };
    std::printf("file: %lld bytes, %d entries\n", qlonglong(fileBytes), int(document.table().count()));
    std::printf("open table          %7.1f MiB  %5.2fx the file\n", mib(afterOpen - beforeOpen),
                double(afterOpen - beforeOpen) / fileBytes);
    std::printf("every entry edited  %7.1f MiB  %5.2fx the file, over the open table\n", mib(afterEdits - afterOpen),
                double(afterEdits - afterOpen) / fileBytes);
    return 0;
}
