// Long entries in the main window: a keystroke in the edit box, painted, with entries of several lengths
// (compare each length with the short one), and the start-up open of a one-line file of 1 MiB against its
// baseline, QLineEdit::setText of the same text plus the open of a one-entry file.

#include "MainWindow.h"
#include "ScriptedWindowServices.h"
#include "StringTable.h"
#include "TableDocument.h"
#include "TableFile.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A typical entry, and the entry lengths the keystroke is measured at.
constexpr int kShortEntry = 40;
constexpr int kMediumEntry = 2000;
constexpr int kLongEntry = 20000;
// The one line of the large file.
constexpr int kOneLineFileBytes = 1024 * 1024;

// Words of ordinary length, so that the tooltip wraps as it does for real text.
QByteArray entryOfLength(int length)
{
    static const QByteArray kWords = "Hold the ridge until the convoy arrives; then fall back to the river. ";
    QByteArray entry;
    entry.reserve(length);
    while (entry.size() < length)
        entry.append(kWords.left(length - entry.size()));
    return entry;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// One key typed into the selected entry and painted, then taken back with Backspace and painted: two
// keystrokes an iteration. The caret stays where the selection put it, at the start of the entry, with the
// tooltip up as it is for a long entry.
void typeIntoEntry(benchmark::State& state)
{
    ScriptedWindowServices services;
    MainWindow window(services);
    quorvel::StringTable table;
    table.append("Unit ready.");
    table.append(entryOfLength(static_cast<int>(state.range(0))));
    window.document().reset(table, QStringLiteral("bench.txt"), quorvel::FileKind::Unknown);
    window.show();
    window.activateWindow();
    window.selectEntry(1);
    QLineEdit* editBox = window.editBox();
    editBox->setFocus();
    editBox->setCursorPosition(0);
    services.setCursorPos(window.geometry().center());
    settle();
    for (auto _ : state) {
        sendKey(editBox, Qt::Key_A, QStringLiteral("a"));
        settle();
        sendKey(editBox, Qt::Key_Backspace, QString());
        settle();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(typeIntoEntry)->Arg(kShortEntry)->Arg(kMediumEntry)->Arg(kLongEntry)->Unit(benchmark::kMicrosecond);

// The same in a bare QLineEdit of the main window's edit box size: what Qt's line edit itself costs.
void typeIntoBareLineEdit(benchmark::State& state)
{
    QLineEdit bare;
    bare.setMaxLength(std::numeric_limits<int>::max());
    bare.resize(466, 19);
    bare.show();
    bare.activateWindow();
    bare.setText(QString::fromLatin1(entryOfLength(static_cast<int>(state.range(0)))));
    bare.setFocus();
    bare.setCursorPosition(0);
    settle();
    for (auto _ : state) {
        sendKey(&bare, Qt::Key_A, QStringLiteral("a"));
        settle();
        sendKey(&bare, Qt::Key_Backspace, QString());
        settle();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(typeIntoBareLineEdit)->Arg(kShortEntry)->Arg(kMediumEntry)->Arg(kLongEntry)->Unit(benchmark::kMicrosecond);

QString writeTable(const QTemporaryDir& dir, const QString& name, const quorvel::StringTable& table)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(quorvel::writeTable(quorvel::SaveFormat::Text, table).value());
    return path;
}

// The start-up open of a file of one line of 1 MiB, up to the painted window.
void openOneLineFile(benchmark::State& state)
{
    QTemporaryDir dir;
    quorvel::StringTable table;
    table.append(entryOfLength(kOneLineFileBytes));
    const QString path = writeTable(dir, QStringLiteral("one-line.txt"), table);
    for (auto _ : state) {
        ScriptedWindowServices services;
        MainWindow window(services);
        window.show();
        window.startUp({path});
        settle();
    }
}
BENCHMARK(openOneLineFile)->Unit(benchmark::kMillisecond);

// Its baseline: the same text set into a bare QLineEdit, plus the start-up open of a one-entry file.
void openOneLineFile_Baseline(benchmark::State& state)
{
    QTemporaryDir dir;
    quorvel::StringTable table;
    table.append("Unit ready.");
    const QString path = writeTable(dir, QStringLiteral("one-entry.txt"), table);
    const QString text = QString::fromLatin1(entryOfLength(kOneLineFileBytes));
    for (auto _ : state) {
        {
            ScriptedWindowServices services;
            MainWindow window(services);
            window.show();
            window.startUp({path});
            settle();
        }
        QLineEdit bare;
        bare.setMaxLength(std::numeric_limits<int>::max());
        bare.show();
        bare.setText(text);
        bare.setCursorPosition(0);
        settle();
    }
}
BENCHMARK(openOneLineFile_Baseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
