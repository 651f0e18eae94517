/*
 * Puts a TableDocument through edits, loads, saves, undo and redo, and compares the resulting
 * table, path, layout, change state and remembered disk state, along with the signals sent on the
 * way. Most tests fill the document with reset(), do their setup, and only then attach a
 * SignalLog, so the log holds just the signals of the step under test. The table-driven tests take
 * their rows from the function of the same name ending in _data. Failed loads and saves are judged
 * by comparing a DocumentState copied before the attempt with one taken after it. Undo steps are
 * checked for their signals, for sharing bytes with the table, and for the captions a menu shows.
 */
#include "TableDocument.h"

#include "table/Limits.h"
#include "table/StringTable.h"
#include "core/FileContents.h"
#include "core/TestBytes.h"
#include "layouts/TableFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using quorvel::ChangeState;
using quorvel::FileKind;
using quorvel::SaveFormat;
using quorvel::StringTable;

namespace {

// The texts differ, so a logged text or a compared table shows which entry was touched. The edits
// below mostly aim at entry 1, which has a neighbour on either side that must stay as it was.
const QList<QByteArray> kThree = {"Alpha", "Bravo", "Charlie"};

// Every signal of a document in the order it came, with what the document held at that moment: the views
// rely on the table being unchanged at the "about to" signals and changed at the others.
class SignalLog {
public:
    // The document is the context object of the connections, so they end with the document and not
    // with the log. The lambdas keep a pointer to the log: it has to stay alive for as long as its
    // document is still being changed.
    explicit SignalLog(TableDocument& document)
    {
        // Reads the count when a signal arrives, not when the log is made. The lambdas below copy
        // it because they outlive this constructor; the copies still refer to the same live
        // document.
        const auto count = [&document] { return QStringLiteral(", count %1").arg(document.count()); };
        // The text comes from the table and not from the signal, which carries only the index. A
        // line such as "changed 1: Zulu" therefore shows that the new bytes were already stored
        // when the signal was sent.
        QObject::connect(&document, &TableDocument::entryChanged, &document, [this, &document](int index) {
            m_lines << QStringLiteral("changed %1: ").arg(index) + QString::fromLatin1(document.table().entry(index));
        });
        // The count tells the two halves of an insertion apart: appending to three entries must
        // log "inserting 3, count 3" and then "inserted 3, count 4". A signal sent on the wrong
        // side of the change would show the wrong count.
        QObject::connect(&document, &TableDocument::entryAboutToBeInserted, &document,
                         [this, count](int index) { m_lines << QStringLiteral("inserting %1").arg(index) + count(); });
        QObject::connect(&document, &TableDocument::entryInserted, &document,
                         [this, count](int index) { m_lines << QStringLiteral("inserted %1").arg(index) + count(); });
        QObject::connect(&document, &TableDocument::entryAboutToBeRemoved, &document,
                         [this, count](int index) { m_lines << QStringLiteral("removing %1").arg(index) + count(); });
        QObject::connect(&document, &TableDocument::entryRemoved, &document,
                         [this, count](int index) { m_lines << QStringLiteral("removed %1").arg(index) + count(); });
        QObject::connect(&document, &TableDocument::aboutToBeReset, &document,
                         [this, count] { m_lines << QStringLiteral("resetting") + count(); });
        QObject::connect(&document, &TableDocument::tableReset, &document,
                         [this, count] { m_lines << QStringLiteral("reset") + count(); });
        QObject::connect(&document, &TableDocument::pathChanged, &document,
                         [this](const QString& path) { m_lines << QStringLiteral("path ") + path; });
        // Logs the state the signal carries. Rows that start from a changed document expect no
        // such line after an edit, because the signal announces a switch of state and not the edit
        // itself.
        QObject::connect(&document, &TableDocument::changeStateChanged, &document, [this](ChangeState state) {
            m_lines << (state == ChangeState::Changed ? QStringLiteral("changed state")
                                                      : QStringLiteral("unchanged state"));
        });
    }

    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

// What a failed operation must leave as it was.
struct DocumentState {
    StringTable table;
    QString path;
    ChangeState changeState;
    std::optional<FileKind> layout;

    // Copies the values out of the document, so a later change to the document does not reach the
    // state kept for comparison.
    explicit DocumentState(const TableDocument& document)
        : table(document.table())
        , path(document.path())
        , changeState(document.changeState())
        , layout(document.layout())
    {
    }
    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

} // namespace

// Qt Test runs the private slots as tests, and calls a test that has a _data function once for
// each row. The class has no members, so a test finds nothing left over from the one before it and
// builds its own document.
class tst_TableDocument : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyAndUnchanged();
    void editsSignalInOrder_data();
    void editsSignalInOrder();
    void loadAndSaveSignalInOrder_data();
    void loadAndSaveSignalInOrder();
    void changeStateFollowsEditsLoadsAndSaves();
    void failedLoadOrSaveChangesNothing_data();
    void failedLoadOrSaveChangesNothing();
    void diskStateIsWhatTheLastLoadOrSaveLeft();
    void undoAndRedoSignalAsTheEditsDo();
    void undoStepsAndTheTableShareTheirBytes_data();
    void undoStepsAndTheTableShareTheirBytes();
    void historyCaptionsFollowTheIndex_data();
    void historyCaptionsFollowTheIndex();
};

void tst_TableDocument::startsEmptyAndUnchanged()
{
    TableDocument document;
    QVERIFY(document.isEmpty());
    // QString treats a null and an empty string as equal, so this holds for either.
    QCOMPARE(document.path(), QString());
    QCOMPARE(document.changeState(), ChangeState::Unchanged);
    QVERIFY(!document.isModified());
    QCOMPARE(document.layout(), std::nullopt);
    QCOMPARE(document.codePage().name(), QByteArray("windows-1252"));
    // Empty until a load or save succeeds: there is no file yet whose bytes could be compared.
    QCOMPARE(document.diskState(), std::nullopt);
}

// "done" is what setEntry or appendEntry must return. Removal rows have no return value to
// compare, but their "done" still counts towards the expected change state. The edits work on
// entry 1, except an append, which lands at 3, the old count.
void tst_TableDocument::editsSignalInOrder_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("changedBefore");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<QByteArray>>("entries");

    QTest::newRow("set an entry") << "set Zulu" << false << true << QStringList{"changed 1: Zulu", "changed state"}
                                  << QList<QByteArray>{"Alpha", "Zulu", "Charlie"};
    QTest::newRow("set an entry of a changed table") << "set Zulu" << true << true << QStringList{"changed 1: Zulu"}
                                                     << QList<QByteArray>{"Alpha", "Zulu", "Charlie"};
    // Storing the bytes an entry already has is refused: the call returns false, no signal is sent
    // and the document stays unchanged.
    QTest::newRow("set the same bytes") << "set Bravo" << false << false << QStringList{} << kThree;
    // The table stores an entry up to its first NUL.
    QTest::newRow("set bytes with a NUL")
        << "set Zu\\0lu" << false << true << QStringList{"changed 1: Zu", "changed state"}
        << QList<QByteArray>{"Alpha", "Zu", "Charlie"};
    // Cut at the NUL, the text is "Bravo", which entry 1 already holds. The comparison must use
    // the cut text; comparing the bytes as given would report an edit that changes nothing.
    QTest::newRow("set the same bytes before a NUL") << "set Bravo\\0lu" << false << false << QStringList{} << kThree;
    QTest::newRow("append") << "append Delta" << false << true
                            << QStringList{"inserting 3, count 3", "inserted 3, count 4", "changed state"}
                            << QList<QByteArray>{"Alpha", "Bravo", "Charlie", "Delta"};
    QTest::newRow("append bytes with a NUL")
        << "append De\\0lta" << false << true
        << QStringList{"inserting 3, count 3", "inserted 3, count 4", "changed state"}
        << QList<QByteArray>{"Alpha", "Bravo", "Charlie", "De"};
    QTest::newRow("remove") << "remove" << false << true
                            << QStringList{"removing 1, count 3", "removed 1, count 2", "changed state"}
                            << QList<QByteArray>{"Alpha", "Charlie"};
    QTest::newRow("remove from a changed table")
        << "remove" << true << true << QStringList{"removing 1, count 3", "removed 1, count 2"}
        << QList<QByteArray>{"Alpha", "Charlie"};
}

void tst_TableDocument::editsSignalInOrder()
{
    QFETCH(QString, edit);
    QFETCH(bool, changedBefore);
    QFETCH(bool, done);
    QFETCH(QStringList, expected);
    QFETCH(QList<QByteArray>, entries);
    TableDocument document;
    document.reset(tableOf(kThree), QStringLiteral("/tables/units.eng"), FileKind::IngameStrings);
    if (changedBefore) {
        // A change that the edit under test leaves as it is.
        QVERIFY(document.appendEntry("extra"));
        // The table holds its three entries again, yet the document must still count as changed.
        // The edit that follows then finds the state already Changed and must not announce it a
        // second time.
        document.removeEntry(3);
        QCOMPARE(document.changeState(), ChangeState::Changed);
    }
    // Attached after the setup, so neither the reset nor the extra entry appears in the log.
    SignalLog log(document);

    // The rows write a NUL as \0.
    const QStringList words = edit.split(QLatin1Char(' '));
    // The rows spell the NUL as a backslash and a zero because a real one would end the string
    // literal when it becomes a QString. value(1) gives an empty string for "remove", which has no
    // second word, where at(1) would be out of range.
    const QByteArray bytes = words.value(1).toLatin1().replace("\\0", QByteArray(1, '\0'));
    if (words.at(0) == QLatin1String("set"))
        QCOMPARE(document.setEntry(1, bytes), done);
    else if (words.at(0) == QLatin1String("append"))
        QCOMPARE(document.appendEntry(bytes), done);
    else
        document.removeEntry(1);

    QCOMPARE(log.lines(), expected);
    QCOMPARE(document.table(), tableOf(entries));
    QCOMPARE(document.changeState(), done || changedBefore ? ChangeState::Changed : ChangeState::Unchanged);
    // Edits leave the file's path and layout alone.
    QCOMPARE(document.path(), QStringLiteral("/tables/units.eng"));
    QCOMPARE(document.layout(), FileKind::IngameStrings);
}

// A load must finish replacing the table before it announces the path and then the state:
// "resetting" still sees the three old entries, "reset" the two new ones. A save sends no reset
// signals, since the table stays as it is.
void tst_TableDocument::loadAndSaveSignalInOrder_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<std::optional<FileKind>>("layout");

    // PATH stands for the file's path.
    QTest::newRow("load over an edited table")
        << "load" << true << QStringList{"resetting, count 3", "reset, count 2", "path PATH", "unchanged state"}
        << std::optional(FileKind::AdvIngameStrings);
    QTest::newRow("load over an unchanged table")
        << "load" << false << QStringList{"resetting, count 3", "reset, count 2", "path PATH"}
        << std::optional(FileKind::AdvIngameStrings);
    // A file saved as Text leaves the layout at FileKind::Unknown, which is a value and not the
    // empty optional of a new document.
    QTest::newRow("save an edited table")
        << "save" << true << QStringList{"path PATH", "unchanged state"} << std::optional(FileKind::Unknown);
    // Signalled all the same: the path may be a new one.
    QTest::newRow("save an unchanged table")
        << "save" << false << QStringList{"path PATH"} << std::optional(FileKind::Unknown);
}

void tst_TableDocument::loadAndSaveSignalInOrder()
{
    QFETCH(QString, operation);
    QFETCH(bool, edited);
    QFETCH(QStringList, expected);
    QFETCH(std::optional<FileKind>, layout);
    QTemporaryDir dir;
    // The name ends in .txt while the bytes written below have the AdvIngameStrings layout, so the
    // load has to recognize the layout in spite of the name. The save rows write over this same
    // file.
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    const StringTable two = tableOf({"One", "Two"});
    QVERIFY(writeFile(path, quorvel::writeTable(SaveFormat::AdvIngameStrings, two).value()));

    TableDocument document;
    document.reset(tableOf(kThree), QString(), FileKind::IngameStrings);
    if (edited)
        QVERIFY(document.setEntry(0, "Zulu"));
    const StringTable before = document.table();
    SignalLog log(document);
    QList<FileKind> recognized;
    // The callback collects the kinds in a list, so the comparison also fails if it is called
    // twice or not at all.
    if (operation == QLatin1String("load")) {
        QCOMPARE(document.load(path, [&recognized](FileKind kind) { recognized << kind; }), std::nullopt);
        QCOMPARE(recognized, QList<FileKind>{FileKind::AdvIngameStrings});
        QCOMPARE(document.table(), two);
    } else {
        QCOMPARE(document.saveAs(path, SaveFormat::Text), std::nullopt);
        QCOMPARE(document.table(), before);
        QCOMPARE(readFile(path), quorvel::writeTable(SaveFormat::Text, before).value());
    }
    // The temporary folder gets its name only when the test runs, so the rows cannot hold the real
    // path.
    expected.replaceInStrings(QStringLiteral("PATH"), path);
    QCOMPARE(log.lines(), expected);
    QCOMPARE(document.path(), path);
    QCOMPARE(document.layout(), layout);
    QCOMPARE(document.changeState(), ChangeState::Unchanged);
}

void tst_TableDocument::changeStateFollowsEditsLoadsAndSaves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.eng"));
    TableDocument document;
    QVERIFY(document.appendEntry("Alpha"));
    QVERIFY(document.isModified());
    // A successful save makes the current table the unchanged one and takes over both the path and
    // the layout of the format written.
    QCOMPARE(document.saveAs(path, SaveFormat::IngameStrings), std::nullopt);
    QVERIFY(!document.isModified());
    QCOMPARE(document.path(), path);
    QCOMPARE(document.layout(), FileKind::IngameStrings);

    // An edit that stores the same bytes is no change.
    QVERIFY(!document.setEntry(0, "Alpha"));
    QVERIFY(!document.isModified());
    QVERIFY(document.setEntry(0, "Bravo"));
    QVERIFY(document.isModified());
    // The load takes the file as it was saved, with its layout.
    QCOMPARE(document.load(path), std::nullopt);
    QVERIFY(!document.isModified());
    // "Bravo" was never saved, so the load brings back "Alpha".
    QCOMPARE(document.table(), tableOf({"Alpha"}));
    QCOMPARE(document.text(0), QStringLiteral("Alpha"));

    // Reset takes a table as read, unchanged.
    document.removeEntry(0);
    QVERIFY(document.isModified());
    document.reset(tableOf({"\xe9t\xe9"}), QStringLiteral("/other.ais"), FileKind::AdvIngameStrings);
    QVERIFY(!document.isModified());
    // The byte E9 reads as é because the document uses windows-1252 unless told otherwise; text()
    // decodes, while the table keeps the bytes.
    QCOMPARE(document.text(0), QString::fromUtf8("\u00e9t\u00e9"));

    // A full table takes no more entries and stays unchanged.
    document.reset(repeatedTable(quorvel::kMaxListEntries, "entry"), path, FileKind::Unknown);
    SignalLog log(document);
    // Refused before anything is announced: the empty log shows that not even the "about to"
    // signal was sent.
    QVERIFY(!document.appendEntry("one too many"));
    QCOMPARE(document.count(), quorvel::kMaxListEntries);
    QVERIFY(!document.isModified());
    QVERIFY(log.lines().isEmpty());
}

// "entries" is the size of the table in the document before the attempt, and "target" is a name
// inside the test's temporary folder. An empty target stands for no path at all.
void tst_TableDocument::failedLoadOrSaveChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("entries");
    QTest::newRow("load a missing file") << "load"
                                         << "missing.eng" << 3;
    QTest::newRow("load a folder") << "load"
                                   << "folder" << 3;
    // The file is 20 bytes long: five 16-bit offsets, low byte first, of 10, 12, 14, 100 and 18,
    // then five one-letter texts with their NULs. The offset 100 lies past the end.
    QTest::newRow("load offsets past the end") << "load"
                                               << "broken.eng" << 3;
    QTest::newRow("save into a missing folder") << "save"
                                                << "no/such/folder/out.eng" << 3;
    // The document itself takes this many entries, as its table comes from the AdvIngameStrings
    // layout; it is the write as IngameStrings that must fail. The target already exists, so the
    // row also shows whether a refused save damages it.
    QTest::newRow("save more entries than the 16-bit layout holds") << "save"
                                                                    << "existing.eng" << 5001;
    QTest::newRow("save without a path") << "save" << QString() << 3;
}

void tst_TableDocument::failedLoadOrSaveChangesNothing()
{
    QFETCH(QString, operation);
    QFETCH(QString, target);
    QFETCH(int, entries);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The fourth of five offsets points past the end: the 16-bit layout is recognized and its reader fails.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("broken.eng")), QByteArray("\x0a\x00\x0c\x00\x0e\x00\x64\x00\x12\x00"
                                                                             "a\0b\0c\0d\0e\0",
                                                                             20)));
    const QByteArray earlier("an earlier file");
    QVERIFY(writeFile(dir.filePath(QStringLiteral("existing.eng")), earlier));
    // An empty target has to stay an empty path; joined to the folder it would name the folder
    // itself.
    const QString path = target.isEmpty() ? QString() : dir.filePath(target);

    TableDocument document;
    StringTable table;
    for (int i = 0; i < entries; ++i)
        table.append("entry " + QByteArray::number(i));
    document.reset(table, QStringLiteral("/tables/units.ais"), FileKind::AdvIngameStrings);
    // Leaves the document changed, so a failed operation that marks it unchanged is noticed. Its
    // path and layout also differ from those of the attempts, so taking over either one too early
    // would show up in the comparison.
    QVERIFY(document.setEntry(0, "edited"));
    const DocumentState before(document);
    SignalLog log(document);

    bool recognized = false;
    const quorvel::Failure failure = operation == QLatin1String("load")
                                         ? document.load(path, [&recognized](FileKind) { recognized = true; })
                                         : document.saveAs(path, SaveFormat::IngameStrings);
    // A Failure tests true when something went wrong and false on success, so this line requires
    // the operation to fail.
    QVERIFY(failure);
    QVERIFY(!failure->description.isEmpty());
    QVERIFY(log.lines().isEmpty());
    QVERIFY(DocumentState(document) == before);
    // Only a file that was read is recognized.
    QCOMPARE(recognized, target == QLatin1String("broken.eng"));
    // The earlier file must keep its bytes: a table that cannot be written may not empty or
    // replace what is there.
    if (target == QLatin1String("existing.eng"))
        QCOMPARE(readFile(path), earlier);
    if (operation == QLatin1String("save") && target != QLatin1String("existing.eng"))
        QVERIFY(!QFile::exists(path));
}

void tst_TableDocument::diskStateIsWhatTheLastLoadOrSaveLeft()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("table.txt"));
    QVERIFY(writeFile(text, "Alpha\r\nBravo"));
    TableDocument document;
    QVERIFY(!document.load(text));
    QVERIFY(document.diskState());
    QCOMPARE(document.diskState()->check(text).change, quorvel::DiskChange::None);

    // Saved in each layout, the file is what the document remembers, not what it read.
    const struct {
        const char* name;
        SaveFormat format;
    } saves[] = {{"table.txt", SaveFormat::IngameStrings},
                 {"table.ais", SaveFormat::AdvIngameStrings},
                 {"other.txt", SaveFormat::Text}};
    for (const auto& save : saves) {
        const QString path = dir.filePath(QLatin1StringView(save.name));
        // The file name makes each text a new one, which setEntry needs to return true, and makes
        // the bytes differ from the save before. The first round writes over the loaded file in
        // another layout, so a snapshot left from the load would no longer match.
        QVERIFY(document.setEntry(0, "Edited " + QByteArray(save.name)));
        QVERIFY(!document.saveAs(path, save.format));
        QVERIFY(document.diskState());
        QCOMPARE(document.diskState()->check(path).change, quorvel::DiskChange::None);
        // Compares with a snapshot built from the bytes actually on disk, so remembering anything
        // other than what was written fails here.
        QCOMPARE(*document.diskState(), quorvel::FileSnapshot::ofBytes(path, readFile(path)));
    }

    // A failed save keeps what the last good one left.
    const std::optional<quorvel::FileSnapshot> before = document.diskState();
    // Expects a failure: the folder does not exist.
    QVERIFY(document.saveAs(dir.filePath(QStringLiteral("missing/table.eng")), SaveFormat::IngameStrings));
    QCOMPARE(document.diskState(), before);
    // A table taken from elsewhere has no file behind it yet.
    document.reset(tableOf(kThree), text, FileKind::Unknown);
    // The path given to reset() names a file that exists, but its bytes were not read for this
    // table, so there must be nothing to compare with.
    QCOMPARE(document.diskState(), std::nullopt);
}

void tst_TableDocument::undoAndRedoSignalAsTheEditsDo()
{
    TableDocument document;
    document.reset(tableOf(kThree), QStringLiteral("/tables/units.eng"), FileKind::IngameStrings);
    QVERIFY(document.setEntry(1, "Zulu"));
    document.removeEntry(0);
    QVERIFY(document.appendEntry("Delta"));
    // The three edits leave Zulu, Charlie, Delta. Undoing them takes out Delta at 2 (count 3 to
    // 2), puts Alpha back at 0 (count 2 to 3) and sets entry 1 to Bravo again. Only the last of
    // these reaches the state of the reset, so "unchanged state" comes once, at the end.
    SignalLog log(document);
    QSignalSpy stepped(&document, &TableDocument::historyStepped);
    QUndoStack& history = document.undoStack();
    QCOMPARE(history.count(), 3);
    // The edits themselves select nothing: their windows do.
    QCOMPARE(stepped.count(), 0);

    history.undo();
    history.undo();
    history.undo();
    QCOMPARE(document.table(), tableOf(kThree));
    QCOMPARE(log.lines(), (QStringList{"removing 2, count 3", "removed 2, count 2", "inserting 0, count 2",
                                       "inserted 0, count 3", "changed 1: Bravo", "unchanged state"}));
    // historyStepped carries the index of the entry a step touched, in the order the steps were
    // undone: 2, 0, 1.
    QCOMPARE(stepped.count(), 3);
    QCOMPARE(stepped.at(0).at(0).toInt(), 2);
    QCOMPARE(stepped.at(1).at(0).toInt(), 0);
    QCOMPARE(stepped.at(2).at(0).toInt(), 1);
    // Includes entry 0, which was removed and brought back: it must return with its saved bytes
    // and not as a new entry.
    for (int index = 0; index < document.count(); ++index)
        QVERIFY(!document.isChangedSinceSave(index));

    log.clear();
    history.redo();
    QCOMPARE(log.lines(), (QStringList{"changed 1: Zulu", "changed state"}));
    QVERIFY(document.isChangedSinceSave(1));
    // A new edit after an undo drops the steps undone.
    history.undo();
    QVERIFY(document.setEntry(2, "Yankee"));
    QVERIFY(!history.canRedo());
    QCOMPARE(history.undoText(), QStringLiteral("Edit of 2"));
}

namespace {

enum class TableEdit { Set, Append, Remove };

} // namespace

// Lets the test columns carry the enum. The macro specializes a Qt template and so has to stand
// outside any namespace, which is why the unnamed one is closed above it.
Q_DECLARE_METATYPE(TableEdit)

void tst_TableDocument::undoStepsAndTheTableShareTheirBytes_data()
{
    QTest::addColumn<TableEdit>("edit");
    QTest::addColumn<int>("index");
    QTest::newRow("set") << TableEdit::Set << 1;
    QTest::newRow("append") << TableEdit::Append << 3;
    QTest::newRow("remove") << TableEdit::Remove << 1;
}

void tst_TableDocument::undoStepsAndTheTableShareTheirBytes()
{
    // An edit's bytes are held once, by its undo step and the table together, so that editing every entry
    // of a large table does not keep each new text twice. Copies of the table's entries taken along the way
    // hold on to the bytes they saw: an entry the table copied at an undo or redo would lie elsewhere.
    QFETCH(TableEdit, edit);
    QFETCH(int, index);
    TableDocument document;
    document.reset(tableOf(kThree), QString(), FileKind::IngameStrings);
    QUndoStack& history = document.undoStack();
    // Equal constData() pointers mean one shared buffer, not merely equal text. Holding this copy
    // also keeps the buffer alive, so its address cannot be given to another one before it is
    // compared.
    const QByteArray before = document.table().entry(1);
    switch (edit) {
    case TableEdit::Set:
        QVERIFY(document.setEntry(index, "Zulu"));
        break;
    case TableEdit::Append:
        QVERIFY(document.appendEntry("Delta"));
        break;
    case TableEdit::Remove:
        document.removeEntry(index);
        break;
    }
    // After a removal there is no new text to follow, and the index now belongs to the next entry,
    // Charlie.
    const QByteArray done = edit == TableEdit::Remove ? QByteArray() : document.table().entry(index);

    history.undo();
    // An append leaves entry 1 alone, so the check would say nothing about it. After a set or a
    // removal, undo must put back the very buffer the entry had before.
    if (edit != TableEdit::Append)
        QVERIFY(document.table().entry(1).constData() == before.constData());
    history.redo();
    // Redo must likewise bring back the buffer of the first edit and not a fresh copy of its text.
    if (edit != TableEdit::Remove)
        QVERIFY(document.table().entry(index).constData() == done.constData());
    history.undo();
    QCOMPARE(document.table(), tableOf(kThree));
}

// With four steps the stack's index runs from 0 to 4. At index N the undo text names step N and
// the redo text step N + 1, counted from 1, and an end without a step gives an empty text. At 2,
// for example, they are "Edit of 1" and "Remove".
void tst_TableDocument::historyCaptionsFollowTheIndex_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QString>("redoText");
    // Each move is "undo", "redo", "to N" (the stack's index set at once, as a history view does) or "edit"
    // (a new text for entry 2), after the edits "Edit of 0", "Edit of 1", "Remove", "Replace in 2 entries".
    QTest::newRow("after the edits") << QStringList{} << "Replace in 2 entries"
                                     << "";
    QTest::newRow("one undo") << QStringList{"undo"} << "Remove"
                              << "Replace in 2 entries";
    QTest::newRow("two undos") << QStringList{"undo", "undo"} << "Edit of 1"
                               << "Remove";
    QTest::newRow("to the start") << QStringList{"to 0"} << ""
                                  << "Edit of 0";
    QTest::newRow("to the start and one redo") << QStringList{"to 0", "redo"} << "Edit of 0"
                                               << "Edit of 1";
    QTest::newRow("to the start and back to the end") << QStringList{"to 0", "to 4"} << "Replace in 2 entries"
                                                      << "";
    QTest::newRow("to the middle from the start") << QStringList{"to 0", "to 2"} << "Edit of 1"
                                                  << "Remove";
    // At index 1 only "Edit of 0" is still done. The new edit drops the three undone steps and
    // becomes the second and last one, so nothing is left to redo.
    QTest::newRow("an edit over undone steps") << QStringList{"to 1", "edit"} << "Edit of 2"
                                               << "";
    QTest::newRow("an edit over undone steps, undone") << QStringList{"to 1", "edit", "undo"} << "Edit of 0"
                                                       << "Edit of 2";
}

void tst_TableDocument::historyCaptionsFollowTheIndex()
{
    // The Edit menu names the steps Undo and Redo take by the stack's undo and redo texts, and follows them
    // through the stack's signal: both must name the right step wherever the index went.
    QFETCH(QStringList, moves);
    QFETCH(QString, undoText);
    QFETCH(QString, redoText);
    TableDocument document;
    // Bravo stands at 1, 3 and 4. The second edit overwrites the first of them and the removal of
    // Charlie moves the others to 2 and 3, so the replacement finds two entries, the number in its
    // caption. Both changes form a single step.
    document.reset(tableOf({"Alpha", "Bravo", "Charlie", "Bravo", "Bravo"}), QString(), FileKind::IngameStrings);
    QUndoStack& history = document.undoStack();
    // The spies start before the edits, so they have recorded signals even in the row without
    // moves; constLast() needs at least one.
    QSignalSpy undoTextSignals(&history, &QUndoStack::undoTextChanged);
    QSignalSpy redoTextSignals(&history, &QUndoStack::redoTextChanged);
    QVERIFY(document.setEntry(0, "Zulu"));
    QVERIFY(document.setEntry(1, "Yankee"));
    document.removeEntry(2);
    QCOMPARE(document
                 .replaceText(document.textInEntries(QStringLiteral("Bravo"), true), QStringLiteral("X-ray"), 0,
                              document.count() - 1)
                 .entries,
             2);
    // Moves other than the three words are read as "to N": mid(3) leaves the number, so "to 4"
    // sets the index to 4.
    for (const QString& move : moves) {
        if (move == u"undo")
            history.undo();
        else if (move == u"redo")
            history.redo();
        else if (move == u"edit")
            QVERIFY(document.setEntry(2, "Whiskey"));
        else
            history.setIndex(move.mid(3).toInt());
    }
    QCOMPARE(history.undoText(), undoText);
    QCOMPARE(history.redoText(), redoText);
    // A menu that listens only to the signals shows the last text it was sent, so that text must
    // equal the stack's current one.
    QCOMPARE(undoTextSignals.constLast().at(0).toString(), undoText);
    QCOMPARE(redoTextSignals.constLast().at(0).toString(), redoText);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TableDocument)
#include "tst_TableDocument.moc"
