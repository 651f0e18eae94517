/*
 * Exercises saving and loading of string tables on real files, along with the code page that turns
 * their bytes into text. Most checks run from a table of rows: a slot ending in _data names the
 * inputs and the expected outcome, and its partner runs once per row. File tests build a table or
 * raw bytes, write them into a fresh temporary directory, then read back through the loader or
 * compare the raw contents. No state passes between tests, so they can run singly or in any order.
 */
#include "text/CodePage.h"
#include "layouts/TableFile.h"
#include "TestBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

// Qt Test finds the tests as private slots and pairs each with a _data slot of the same name, so
// renaming one means renaming the other.
class tst_TableFile : public QObject {
    Q_OBJECT
private slots:
    void saveFormatByTail_data();
    void saveFormatByTail();
    void saveAndLoadEachFormat_data();
    void saveAndLoadEachFormat();
    void writtenSizeIsTheWrittenFiles_data();
    void writtenSizeIsTheWrittenFiles();
    void saveOverALongerFileLeavesNoTail();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void loadFailures_data();
    void loadFailures();
    void largeFilesReadWhole_data();
    void largeFilesReadWhole();
    void codePageKeepsEveryByte();
    void codePageMapsWindows1252();

private:
    // Helpers stay out of the slots section, or Qt Test would treat them as candidates for tests.
    static QByteArray contents(const QString& path);
    static void write(const QString& path, const QByteArray& bytes);
};

QByteArray tst_TableFile::contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from passing as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void tst_TableFile::write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failing check here returns from this helper only; the test is marked failed, but the
    // caller runs on to its next statement. The file closes when the helper returns, so the bytes
    // are on hand for the next reader.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void tst_TableFile::saveFormatByTail_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("ais") << "/t/a.ais" << int(SaveFormat::AdvIngameStrings);
    QTest::newRow("AIS upper case") << "/t/A.AIS" << int(SaveFormat::AdvIngameStrings);
    QTest::newRow("eng") << "/t/a.eng" << int(SaveFormat::IngameStrings);
    QTest::newRow("fre") << "/t/a.Fre" << int(SaveFormat::IngameStrings);
    QTest::newRow("ger") << "/t/a.ger" << int(SaveFormat::IngameStrings);
    QTest::newRow(".us") << "/t/a.us" << int(SaveFormat::IngameStrings);
    QTest::newRow(".US") << "/t/a.US" << int(SaveFormat::IngameStrings);
    QTest::newRow("txt") << "/t/a.TXT" << int(SaveFormat::Text);
    QTest::newRow("no extension") << "/t/strings" << -1;
    QTest::newRow("other extension") << "/t/a.dat" << -1;
    // The last three characters are ".uk", which differ from ".us".
    QTest::newRow("two-letter other") << "/t/a.uk" << -1;
    // Only the last three characters count, not the extension as such.
    QTest::newRow("name ending in eng") << "/t/weng" << int(SaveFormat::IngameStrings);
    // Here they are "bus": without the dot in the right place, "us" alone does not choose a
    // format.
    QTest::newRow("bus") << "/t/a.bus" << -1;
}

void tst_TableFile::saveFormatByTail()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<SaveFormat> chosen = saveFormatForPath(path);
    // An empty optional becomes -1, so rows without a format compare in the same way as the
    // others.
    QCOMPARE(chosen ? int(*chosen) : -1, format);
}

void tst_TableFile::saveAndLoadEachFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<Entries>("loaded");

    const Entries entries{"Tank", "", "Mission accomplished."};
    QTest::newRow("16-bit") << int(SaveFormat::IngameStrings) << FileKind::IngameStrings << entries;
    QTest::newRow("32-bit") << int(SaveFormat::AdvIngameStrings) << FileKind::AdvIngameStrings << entries;
    // A text file is expected to load with its entries intact but with the kind Unknown.
    QTest::newRow("text") << int(SaveFormat::Text) << FileKind::Unknown << entries;
}

void tst_TableFile::saveAndLoadEachFormat()
{
    QFETCH(int, format);
    QFETCH(FileKind, kind);
    QFETCH(Entries, loaded);
    QTemporaryDir dir;
    // Each row uses this same file name, so the kind that loadFile reports has to come from the
    // contents and not from the path.
    const QString path = dir.filePath(QStringLiteral("table.any"));
    // saveTable returns a failure that tests false on success, hence the negation.
    QVERIFY(!saveTable(path, SaveFormat(format), tableOf({"Tank", "", "Mission accomplished."})));
    const Result<LoadedTable> table = loadFile(path);
    QVERIFY(table.ok());
    QCOMPARE(table.value().kind, kind);
    QCOMPARE(table.value().table.entries(), loaded);
}

void tst_TableFile::writtenSizeIsTheWrittenFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<Entries>("entries");

    const Entries some{"Tank", "", "Mission accomplished.", QByteArray("a\rb")};
    for (const auto& [name, format] : {std::pair{"16-bit", SaveFormat::IngameStrings},
                                       std::pair{"32-bit", SaveFormat::AdvIngameStrings},
                                       std::pair{"text", SaveFormat::Text}}) {
        // A table without entries and a table with one empty entry are separate cases, since an
        // empty entry can still take up bytes, such as its closing NUL.
        QTest::addRow("%s, no entry", name) << int(format) << Entries{};
        QTest::addRow("%s, one empty entry", name) << int(format) << Entries{""};
        QTest::addRow("%s, several", name) << int(format) << some;
    }
}

void tst_TableFile::writtenSizeIsTheWrittenFiles()
{
    QFETCH(int, format);
    QFETCH(Entries, entries);
    StringTable table;
    for (const QByteArray& entry : entries)
        table.append(entry);
    const Result<QByteArray> written = writeTable(SaveFormat(format), table);
    QVERIFY(written.ok());
    QCOMPARE(writtenTableSize(SaveFormat(format), table), written.value().size());
}

void tst_TableFile::saveOverALongerFileLeavesNoTail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.eng"));
    write(path, QByteArray(1000, 'z'));
    QVERIFY(!saveTable(path, SaveFormat::IngameStrings, tableOf({"A", "BC"})));
    // Two 16-bit offsets, low byte first, take 4 bytes, so "A" starts at 4 and, after its NUL,
    // "BC" starts at 6. The file has to be exactly these 9 bytes; any 'z' left from the 1000 would
    // make the comparison fail.
    QCOMPARE(contents(path), bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00}));
}

void tst_TableFile::failedSaveKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("length");
    QTest::addColumn<ErrorCode>("code");

    // With empty entries the bytes would fit: 10002 for offsets plus 5001 NULs is 15003. Only the
    // number of entries can make this row fail.
    QTest::newRow("16-bit, 5001 entries") << int(SaveFormat::IngameStrings) << 5001 << 0 << ErrorCode::IndexOutOfRange;
    // The second entry would start at byte 70005, beyond the 16-bit offsets.
    QTest::newRow("16-bit, too many bytes") << int(SaveFormat::IngameStrings) << 2 << 70000 << ErrorCode::Overflow;
    QTest::newRow("32-bit, 10001 entries")
        << int(SaveFormat::AdvIngameStrings) << 10001 << 1 << ErrorCode::IndexOutOfRange;
}

void tst_TableFile::failedSaveKeepsTheEarlierFile()
{
    QFETCH(int, format);
    QFETCH(int, entries);
    QFETCH(int, length);
    QFETCH(ErrorCode, code);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("earlier.eng"));
    const QByteArray earlier = bytes({0x02, 0x00, 'o', 'l', 'd', 0x00});
    write(path, earlier);

    const Failure failure = saveTable(path, SaveFormat(format), repeatedTable(entries, QByteArray(length, 'x')));
    QVERIFY(failure);
    QCOMPARE(failure->code, code);
    QCOMPARE(contents(path), earlier);
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("earlier.eng")});
}

void tst_TableFile::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ErrorCode>("code");

    QTest::newRow("missing file") << "missing.eng" << ErrorCode::FileNotFound;
    QTest::newRow("a folder") << "folder" << ErrorCode::InvalidPath;
    QTest::newRow("no name") << "" << ErrorCode::InvalidPath;
}

void tst_TableFile::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(ErrorCode, code);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // An empty name is passed on as an empty path. Joined to the directory it would name the
    // directory itself and repeat the folder case.
    const Result<LoadedTable> loaded = loadFile(name.isEmpty() ? QString() : dir.filePath(name));
    QVERIFY(!loaded.ok());
    QCOMPARE(loaded.error().code, code);
    QVERIFY(!loaded.error().description.isEmpty());
}

// Sizes around the ones where a read buffer changes its layout (huge pages from 8 MiB on, rounded up to whole
// pages of 2 MiB with room for the closing NUL), up to the open limit.
void tst_TableFile::largeFilesReadWhole_data()
{
    QTest::addColumn<qint64>("size");
    constexpr qint64 kMiB = 1024 * 1024;
    QTest::newRow("8 MiB less one byte") << 8 * kMiB - 1;
    QTest::newRow("8 MiB") << 8 * kMiB;
    // With its NUL this size fills exactly five pages of 2 MiB; one byte more needs a sixth.
    QTest::newRow("10 MiB less one byte: the NUL ends the last page") << 10 * kMiB - 1;
    QTest::newRow("10 MiB: the NUL starts a page") << 10 * kMiB;
    QTest::newRow("the open limit") << kMaxOpenFileBytes;
}

void tst_TableFile::largeFilesReadWhole()
{
    QFETCH(qint64, size);
    // Lines that each tell their number, so that bytes read to a wrong place show.
    constexpr int kLineBytes = 600;
    QByteArray text;
    text.reserve(size);
    // Line n starts at byte n * 600: 598 characters of padded number, then CR and LF. The loop may
    // run past the size by part of a line, which the truncation removes.
    for (int line = 0; text.size() < size; ++line)
        text += QByteArray::number(line).leftJustified(kLineBytes - 2, '.') + "\r\n";
    text.truncate(size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    write(path, text);

    Result<QByteArray> read = readFileBytes(path);
    QVERIFY(read.ok());
    // A reference, so the edits below act on the very buffer that was read and not on a copy. The
    // name hides the bytes() helper within this function.
    QByteArray& bytes = read.value();
    QCOMPARE(bytes.size(), size);
    QVERIFY(bytes == text);
    // Reads one past the last byte, where QByteArray promises a NUL.
    QCOMPARE(bytes.constData()[size], '\0');
    // The buffer grows and is written as any other.
    bytes += "more";
    bytes[0] = '#';
    QCOMPARE(bytes.size(), size + 4);
    QVERIFY(bytes.endsWith(text.right(100) + "more"));

    // Loads from disk again, so the edits made in memory above do not matter.
    const Result<LoadedTable> loaded = loadFile(path);
    QVERIFY(loaded.ok());
    const StringTable& table = loaded.value().table;
    // Rounds up to count a cut last line: 8 MiB is 8388608 bytes, or 13981 whole lines and 8
    // bytes, giving 13982 entries.
    QCOMPARE(table.count(), int((size + kLineBytes - 1) / kLineBytes));
    // Samples the first, a middle and the last line sure to be whole; the final one may be cut and
    // is compared separately.
    for (const int line : {0, table.count() / 2, table.count() - 2})
        QCOMPARE(table.entry(line), QByteArray::number(line).leftJustified(kLineBytes - 2, '.'));
    // The last line, cut where the size ends, perhaps within its line end.
    QByteArray last = text.sliced(qsizetype(table.count() - 1) * kLineBytes);
    // LF has to go first, since a complete line end hides its CR behind it.
    if (last.endsWith('\n'))
        last.chop(1);
    if (last.endsWith('\r'))
        last.chop(1);
    QCOMPARE(table.entry(table.count() - 1), last);
}

void tst_TableFile::codePageKeepsEveryByte()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const CodePage codePage;
    QVERIFY(codePage.isValid());
    const QString text = codePage.toText(all);
    // One character per byte, including 0x00 and the values Windows-1252 leaves undefined. Two
    // bytes sharing a character would break the way back.
    QCOMPARE(text.size(), 256);
    QCOMPARE(codePage.fromText(text), all);
    QVERIFY(codePage.canEncode(text));
}

void tst_TableFile::codePageMapsWindows1252()
{
    const CodePage codePage;
    // 0x80 and 0x9F tell Windows-1252 from Latin-1, which has control characters there; 0xE9 is
    // the same in both.
    QCOMPARE(codePage.toText(bytes({0x44, 0xE9, 0x80, 0x9F})), QStringLiteral("D\u00E9\u20AC\u0178"));
    QCOMPARE(codePage.fromText(QStringLiteral("\u20AC")), bytes({0x80}));
    // A character the code page cannot hold.
    QCOMPARE(codePage.fromText(QStringLiteral("\u4E2D")), QByteArray("?"));
    // The '?' alone cannot be told from a real question mark, so canEncode is what reveals the
    // loss.
    QVERIFY(!codePage.canEncode(QStringLiteral("\u4E2D")));
    QVERIFY(!CodePage("no-such-code-page").isValid());
}

// Supplies a main with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_TableFile)
#include "tst_TableFile.moc"
