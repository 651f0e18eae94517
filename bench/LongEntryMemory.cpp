// The window's memory with one long entry shown: the main window holding a table of a short entry and one of
// the length given (in characters, words of ordinary length), the long one selected, the focus in the edit
// box and the pointer over the window, as for a user reading it, one key typed into it and taken back, each
// painted; prints the process's peak resident memory. Run it for a short entry and for long ones, each in a
// process of its own, and divide the difference by the difference in characters:
//   build-release/bin/quorvel_long_entry_memory 40
//   build-release/bin/quorvel_long_entry_memory 4194304
// With "reference" after the length, the same table is also open as the reference (read from a text file of
// both entries, which must be a file the editor opens), shown in the reference box above the edit box.

#include "editbox/EntryEditBox.h"
#include "windows/MainWindow.h"
#include "ScriptedWindowServices.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray entryOfLength(qsizetype length)
{
    static const QByteArray kWords = "Hold the ridge until the convoy arrives; then fall back to the river. ";
    QByteArray entry;
    entry.reserve(length);
    while (entry.size() < length)
        entry.append(kWords.left(length - entry.size()));
    return entry;
}

// The peak resident memory in KiB, from the kernel's account of the process.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype length = argc > 1 ? QByteArray(argv[1]).toLongLong() : 40;
    const bool withReference = argc > 2 && QByteArray(argv[2]) == "reference";
    QTemporaryDir dir;
    ScriptedWindowServices services;
    MainWindow window(services);
    quorvel::StringTable table;
    table.append("Unit ready.");
    table.append(entryOfLength(length));
    // Longer than the editor opens from a file: taken into the document directly.
    window.document().reset(table, dir.filePath(QStringLiteral("long.txt")), quorvel::FileKind::Unknown);
    if (withReference) {
        const QString path = dir.filePath(QStringLiteral("reference.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(quorvel::writeTable(quorvel::SaveFormat::Text, table).value()) < 0)
            return 1;
        file.close();
        window.openReference(path);
        // A file of both entries is larger than a file that opens once the long one nears the limit.
        if (!window.document().referenceText(1)) {
            std::fprintf(stderr, "the reference of %lld characters did not open\n", static_cast<long long>(length));
            return 1;
        }
    }
    window.show();
    window.activateWindow();
    window.selectEntry(1);
    window.editBox()->setFocus();
    services.setCursorPos(window.geometry().center());
    settle();
    sendKey(window.editBox(), Qt::Key_A, QStringLiteral("a"));
    settle();
    sendKey(window.editBox(), Qt::Key_Backspace, QString());
    settle();
    window.grab();
    std::printf("%lld characters%s: peak %ld KiB\n", static_cast<long long>(length),
                withReference ? ", reference open" : "", peakResidentKiB());
    return 0;
}
