/*
 * Builds MIX archives in memory with the helpers of mixtest, passes them to the reader, the
 * writers and the member functions, and compares the outcome with the entries the archives were
 * built from. Reading goes from bytes through a MixSource to a MixArchive, whose index then
 * locates single entries; writing goes back from a MixArchive, or a path of ids, to new archive
 * bytes, which Lookup examines. The tests share sampleEntries, the header forms of addForms and
 * one test key, and keep no state between them. An archive with an encrypted header opens only if
 * the reader is given testPublicKey. The last two tests work on real files in a temporary
 * directory.
 */
#include "files/FileSnapshot.h"
#include "layouts/TableFile.h"
#include "mix/MixArchive.h"
#include "mix/MixEntryId.h"
#include "mix/MixMember.h"
#include "mix/MixSource.h"
#include "MixTestArchives.h"
#include "TestBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using mixtest::Build;
using mixtest::Entry;
using mixtest::Form;
using mixtest::Lookup;

// Lets addColumn and QFETCH carry a Build. The macro specialises a Qt template, so it has to stay
// outside any namespace and ahead of addForms, the first user of such a column.
Q_DECLARE_METATYPE(mixtest::Build)

namespace {

// The result is unwrapped without asking whether it is ok, so pass only entries that this format
// can hold.
QByteArray ingameTable(const Entries& entries)
{
    return writeTable(SaveFormat::IngameStrings, tableOf(entries)).value();
}

// Three entries whose body order differs from their ids' order, one id with the top bit set, so that a
// reader sorting or searching the index unsigned would miss it.
std::vector<Entry> sampleEntries()
{
    // Taken as signed numbers the ids sort 0x90000000, 0xA22515FC (CONQUER.ENG), 0x10; taken as
    // unsigned ones, 0x10 comes first. Tests also pick entries by position, 0 for the table, 1 for
    // the text and 2 for the 300 bytes, so a new entry belongs at the end.
    return {
        {mixtest::idOf("CONQUER.ENG"), ingameTable({"Harvester", "Barracks"})},
        {0x00000010u, QByteArray("some other data, kept as it is")},
        {0x90000000u, QByteArray(300, 'x')},
    };
}

const MixPublicKey& testPublicKey()
{
    // Made on the first call and shared from then on. It has to match the key that
    // mixtest::archive encrypts with, or the encrypted rows of addForms would be refused as
    // malformed.
    static const MixPublicKey key(mixtest::testKeys().modulusBigEndian(), 65537);
    return key;
}

// A source that remembers how many bytes were asked of it.
class CountingSource final : public MixSource {
public:
    explicit CountingSource(QByteArrayView bytes)
        : m_inner(bytes)
    {
    }
    qint64 size() const override { return m_inner.size(); }
    Result<QByteArray> read(qint64 offset, qint64 length) const override
    {
        // Counts what is asked for, before the inner read has answered, so a read that fails or
        // comes back short still counts in full.
        bytesRead += length;
        return m_inner.read(offset, length);
    }
    // Mutable because read() is const in the interface and still has to add to it.
    mutable qint64 bytesRead = 0;

private:
    MixBytes m_inner;
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncating matters when a shorter archive replaces a longer one, whose tail would otherwise
    // stay behind. A write of fewer bytes than given counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty array as an empty file, so the comparison
    // made by the caller has to be the one that fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addForms()
{
    // Both the reading and the replacing test take their rows from here, so a form added once is
    // covered in both directions. The arguments of flagged() are, in order, checksum, encryption,
    // the bytes put between entries and the bytes after the end.
    QTest::addColumn<Build>("build");
    QTest::newRow("Tiberian Dawn's plain header") << Build{};
    QTest::newRow("Red Alert's flags, no flag set") << mixtest::flagged();
    QTest::newRow("checksum") << mixtest::flagged(true);
    QTest::newRow("encrypted header") << mixtest::flagged(false, true);
    QTest::newRow("encrypted header and checksum") << mixtest::flagged(true, true);
    QTest::newRow("gaps between entries, bytes after the end")
        << mixtest::flagged(true, false, QByteArray("GAP!"), QByteArray("tail"));
}

} // namespace

// QTest runs each private slot as a test, except that a slot whose name ends in _data fills the
// rows for the slot of the same name without that ending. Renaming one of a pair without the other
// leaves the test without its rows.
class tst_MixArchive : public QObject {
    Q_OBJECT

private slots:
    void entryIdsFollowTheGamesRule_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("id");
        QTest::newRow("empty") << QByteArray() << 0u;
        QTest::newRow("one byte, padded") << QByteArray("A") << 0x41u;
        QTest::newRow("two bytes, little-endian") << QByteArray("AB") << 0x4241u;
        QTest::newRow("one whole word") << QByteArray("ABCD") << 0x44434241u;
        QTest::newRow("small letters are upper-cased") << QByteArray("abcd") << 0x44434241u;
        // The sum so far is rotated left by one bit before the next little-endian word is added:
        // 0x44434241 becomes 0x88868482, and the lone E, padded with zeros to 0x45, makes it
        // 0x888684C7. In the next row the second word is 0x48474645, which gives 0xD0CDCAC7.
        QTest::newRow("a word, then one byte: rotate, add") << QByteArray("ABCDE") << 0x888684C7u;
        QTest::newRow("two words") << QByteArray("ABCDEFGH") << 0xD0CDCAC7u;
        QTest::newRow("CONQUER.ENG") << QByteArray("CONQUER.ENG") << 0xA22515FCu;
        QTest::newRow("conquer.eng") << QByteArray("conquer.eng") << 0xA22515FCu;
        // In Latin-1 this byte is a small letter whose capital is 0xC4; a conversion that knew
        // about it would change the id.
        QTest::newRow("only ASCII letters change case") << QByteArray("\xe4") << 0xE4u;
    }
    void entryIdsFollowTheGamesRule()
    {
        QFETCH(QByteArray, name);
        QFETCH(quint32, id);
        QCOMPARE(mixEntryId(QByteArrayView(name)), id);
    }

    void knownNamesAndIdTexts()
    {
        QCOMPARE(knownMixEntryName(0xA22515FCu), std::optional<QString>(QStringLiteral("CONQUER.ENG")));
        QVERIFY(knownMixEntryName(mixEntryId(QByteArrayView("DEBUG.ENG"))).has_value());
        QVERIFY(knownMixEntryName(mixEntryId(QByteArrayView("CONQUER.GER"))).has_value());
        QVERIFY(!knownMixEntryName(0x12345678u).has_value());
        QCOMPARE(mixEntryIdText(0x0000ABCDu), QStringLiteral("0000ABCD"));
        // Eight hex digits are an id as they stand, and 0x introduces a shorter one. Plain ABCD
        // has to be refused although its letters are hex digits, because it may just as well be
        // the name of a member.
        QCOMPARE(parseMixEntryId(QStringLiteral("0000abcd")), std::optional<quint32>(0xABCDu));
        QCOMPARE(parseMixEntryId(QStringLiteral("0xabcd")), std::optional<quint32>(0xABCDu));
        QVERIFY(!parseMixEntryId(QStringLiteral("ABCD")).has_value());
        QVERIFY(!parseMixEntryId(QStringLiteral("CONQUER.ENG")).has_value());
        QVERIFY(!parseMixEntryId(QStringLiteral("0x")).has_value());
    }

    void gamesKeyBlockIsEightyBytes()
    {
        // Two blocks of 40 bytes, each opening to 39, carry the 56-byte Blowfish key.
        QCOMPARE(MixPublicKey::games().plainBlockBytes(), 39);
        // One block opens to 39 bytes, too few for 56, while two open to 78; hence 2 * 40 = 80
        // bytes in the file. The test key has to come to the same length, so that archives made
        // with it have the layout of the games' own.
        QCOMPARE(MixPublicKey::games().keyBlockBytes(), 80);
        QCOMPARE(testPublicKey().keyBlockBytes(), 80);
    }

    void readsEveryEntryOfBothForms_data() { addForms(); }
    void readsEveryEntryOfBothForms()
    {
        QFETCH(Build, build);
        const QByteArray bytes = mixtest::archive(sampleEntries(), build);
        const MixBytes source(bytes);
        const Result<MixArchive> archive = readMixArchive(source, testPublicKey());
        QVERIFY2(archive.ok(), qPrintable(archive ? QString() : archive.error().description));
        QCOMPARE(archive.value().form, build.form == Form::Plain ? MixHeaderForm::Plain : MixHeaderForm::Flagged);
        QCOMPARE(archive.value().checksummed(), build.checksum);
        QCOMPARE(archive.value().encrypted(), build.encrypted);
        QCOMPARE(archive.value().entries.size(), sampleEntries().size());
        for (const Entry& entry : sampleEntries()) {
            // find() turns an id into a position in the entries, and readMixEntry wants that
            // position, not the id. The archive holds the index only, so the source is needed
            // again to fetch the bytes.
            const std::optional<std::size_t> index = archive.value().find(entry.id);
            QVERIFY(index.has_value());
            QCOMPARE(readMixEntry(source, archive.value(), *index).value(), entry.bytes);
        }
    }

    void encryptedHeaderNeedsTheRightKey()
    {
        // Opened with the games' key instead of the one it was made with, the index is noise: refused,
        // never read as entries.
        const QByteArray bytes = mixtest::archive(sampleEntries(), mixtest::flagged(false, true));
        const Result<MixArchive> archive = readMixArchive(MixBytes(bytes));
        QVERIFY(!archive.ok());
        QCOMPARE(archive.error().code, ErrorCode::MalformedFile);
    }

    void refusesDamagedArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray plain = mixtest::archive(sampleEntries());
        const QByteArray checked = mixtest::archive(sampleEntries(), mixtest::flagged(true));
        // Takes the bytes by value, so each row damages a copy and the archive it starts from
        // stays whole for the rows after it. The offsets used below follow the plain layout: six
        // bytes of header (a 16-bit count, a 32-bit body size), then rows of 12 bytes with the id
        // at 0, the offset at 4 and the size at 8.
        const auto withWord = [](QByteArray bytes, qsizetype at, quint32 value) {
            qToLittleEndian(value, bytes.data() + at);
            return bytes;
        };
        QTest::newRow("shorter than a header") << QByteArray("\x01\x00\x00", 3) << "shorter than a header";
        // Sixteen rows of 12 bytes would take 192 bytes, but the file ends right after its
        // six-byte header. The count has to be checked against the file's size before the index is
        // read.
        QTest::newRow("count the file cannot hold")
            << bytes({0x10, 0x00, 0x00, 0x00, 0x00, 0x00}) << "cannot hold the index of 16 entries";
        // The count is a signed 16-bit number, so 0xFFFF is -1 and not 65535 entries.
        QTest::newRow("negative count") << bytes({0xff, 0xff, 0, 0, 0, 0}) << "negative";
        QTest::newRow("body past the end") << plain.left(plain.size() - 1) << "runs past the end of the file";
        // The first index row's size (at 6 + 8) made larger than the body.
        QTest::newRow("entry past the body") << withWord(plain, 6 + 8, 100000) << "lies past the end of its body";
        // The second row's offset moved onto the first row's entry.
        QTest::newRow("overlapping entries")
            << withWord(plain, 6 + 12 + 4, mixtest::get32(plain, 6 + 4) + 1) << "overlap";
        QByteArray badSum = checked;
        badSum[badSum.size() - 1] = char(badSum.back() ^ 1);
        QTest::newRow("checksum does not match") << badSum << "checksum does not match";
        // The changed byte belongs to the body, while header, index and stored checksum stay as
        // they were. No check of sizes or offsets can notice it, only the checksum worked out
        // anew.
        QByteArray badBody = checked;
        badBody[badBody.size() - 30] = char(badBody[badBody.size() - 30] ^ 1);
        QTest::newRow("body changed under its checksum") << badBody << "checksum does not match";
        QTest::newRow("checksum cut off") << checked.left(checked.size() - 5) << "checksum its header flags";
        // A first word of zero announces the flags word, and the 2 in it stands for an encrypted
        // header. Three bytes follow where a key block of 80 is due.
        QTest::newRow("key block cut short") << bytes({0, 0, 2, 0, 1, 2, 3}) << "key block";
    }
    void refusesDamagedArchives()
    {
        QFETCH(QByteArray, bytes);
        // Part of the message the reader gives. Every row expects the same error code, so this
        // text alone shows that the intended check refused the file; rewording a message in the
        // reader means changing its row too.
        QFETCH(QString, reason);
        const Result<MixArchive> archive = readMixArchive(MixBytes(bytes), testPublicKey());
        QVERIFY(!archive.ok());
        QCOMPARE(archive.error().code, ErrorCode::MalformedFile);
        QVERIFY2(archive.error().description.contains(reason), qPrintable(archive.error().description));
    }

    void emptyPlainArchiveReads()
    {
        // Tiberian Dawn's count of zero starts like Red Alert's flags word.
        const Result<MixArchive> archive = readMixArchive(MixBytes(mixtest::archive({})));
        // The archive's bytes were a temporary and are gone by now, so only what the MixArchive
        // itself holds may be looked at here.
        QVERIFY(archive.ok());
        QVERIFY(archive.value().entries.empty());
    }

    void readsTheIndexAndTheEntryOnly()
    {
        std::vector<Entry> entries = sampleEntries();
        entries.push_back({0x20u, QByteArray(1 << 20, 'b')});
        // Built in the plain form on purpose: a checksum could be verified only by reading the
        // whole body, the large entry included.
        const QByteArray bytes = mixtest::archive(entries);
        const CountingSource source(bytes);
        const Result<QByteArray> member = readMixMember(source, {QStringLiteral("conquer.eng")});
        QCOMPARE(member.value(), entries.front().bytes);
        // The header's first word and its six bytes, the index, the entry: not the megabyte beside it.
        const qint64 index = 6 + 12 * qint64(entries.size());
        // With four entries the index term is 6 + 48 = 54, so the bound is 62 bytes plus the
        // wanted entry. It is an upper limit that lets the reader ask for less, yet it lies far
        // below the 1048576 bytes of the large entry.
        QVERIFY2(source.bytesRead <= 2 + 6 + index + entries.front().bytes.size(),
                 qPrintable(QString::number(source.bytesRead)));
    }

    void findsMembersByNameOrId_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("name") << QStringLiteral("CONQUER.ENG") << sampleEntries()[0].bytes;
        QTest::newRow("name in small letters") << QStringLiteral("conquer.eng") << sampleEntries()[0].bytes;
        QTest::newRow("id as listed") << QStringLiteral("90000000") << sampleEntries()[2].bytes;
        QTest::newRow("id with 0x") << QStringLiteral("0x10") << sampleEntries()[1].bytes;
        // The empty array marks a member that must not be found. A row for a member that exists
        // but has no bytes would therefore be taken for a failure.
        QTest::newRow("unknown") << QStringLiteral("CONQUER.FRE") << QByteArray();
    }
    void findsMembersByNameOrId()
    {
        QFETCH(QString, member);
        QFETCH(QByteArray, expected);
        const QByteArray bytes = mixtest::archive(sampleEntries());
        const Result<QByteArray> found = readMixMember(MixBytes(bytes), {member});
        if (expected.isEmpty()) {
            QVERIFY(!found.ok());
            QCOMPARE(found.error().code, ErrorCode::FileNotFound);
            // The message has to repeat the member as the user typed it, not the id worked out
            // from it.
            QVERIFY(found.error().description.contains(member));
        } else {
            QCOMPARE(found.value(), expected);
        }
    }

    void replaceKeepsEveryOtherEntry_data() { addForms(); }
    void replaceKeepsEveryOtherEntry()
    {
        QFETCH(Build, build);
        const QByteArray before = mixtest::archive(sampleEntries(), build);
        const Result<MixArchive> archive = readMixArchive(MixBytes(before), testPublicKey());
        QVERIFY(archive.ok());
        // One replacement longer than the old entry, one shorter and one of equal size, so the
        // entries behind it have to move back, move forward or stay. Each is put into the same
        // unchanged archive, not into the result of the one before.
        const QList<QByteArray> replacements{ingameTable({"Harvester", "Barracks", "a longer table now"}),
                                             ingameTable({"H"}), QByteArray(sampleEntries()[0].bytes.size(), 'z')};
        for (const QByteArray& replacement : replacements) {
            const Result<WrittenMixArchive> written =
                replaceMixEntry(before, archive.value(), mixtest::idOf("CONQUER.ENG"), replacement);
            QVERIFY(written.ok());
            // Encryption is the one property that doesn't survive a rewrite, and the flag tells
            // the caller so. It has to stay false for the forms that had a plain header already.
            QCOMPARE(written.value().madeHeaderPlain, build.encrypted);
            const Lookup lookup(written.value().bytes);
            QCOMPARE(lookup.count, qint16(sampleEntries().size()));
            QCOMPARE(lookup.find(mixtest::idOf("CONQUER.ENG")), std::optional(replacement));
            for (const Entry& other : sampleEntries())
                if (other.id != mixtest::idOf("CONQUER.ENG"))
                    QCOMPARE(lookup.find(other.id), std::optional(other.bytes));
            // The flags as they were, but for the encryption: the header is written plain.
            QCOMPARE(lookup.flags, quint16((build.checksum ? 1 : 0)));
            if (build.checksum)
                QVERIFY(lookup.checksumMatches());
            // Rows without trailing bytes pass here of themselves, since every array ends with the
            // empty one; only the last row of addForms puts this to the test.
            QVERIFY(written.value().bytes.endsWith(build.trailing));
            // The last row has one gap for each of the three entries. The count is exact because
            // neither the entries nor the replacements contain the text of the gap.
            if (!build.gap.isEmpty())
                QCOMPARE(written.value().bytes.count(build.gap), qsizetype(sampleEntries().size()));
            // The program reads back what it wrote.
            QVERIFY(readMixArchive(MixBytes(written.value().bytes)).ok());
        }
    }

    void sameSizeReplacementChangesOnlyThatEntry()
    {
        // Flagged but without a checksum, which would change along with the entry and spoil the
        // comparison byte for byte.
        const QByteArray before = mixtest::archive(sampleEntries(), mixtest::flagged());
        const Result<MixArchive> archive = readMixArchive(MixBytes(before));
        const QByteArray replacement(sampleEntries()[1].bytes.size(), '#');
        const QByteArray after = replaceMixEntry(before, archive.value(), 0x10u, replacement).value().bytes;
        const std::size_t index = *archive.value().find(0x10u);
        // Offsets in the index count from the start of the body, not of the file, so bodyStart has
        // to be added to get a position in the bytes.
        const qsizetype at = archive.value().bodyStart + archive.value().entries[index].offset;
        QByteArray expected = before;
        expected.replace(at, replacement.size(), replacement);
        QCOMPARE(after, expected);
    }

    void indexIsSortedAsSignedIds()
    {
        // As signed numbers these ids are 1, -1, 2147483647 and -2147483648, and the index has to
        // run -2147483648, -1, 1, 2147483647. An unsigned sort would put 1 first and 0xFFFFFFFF
        // last. The lookups at the end show that each id kept its own bytes when the rows were
        // reordered.
        const std::vector<NewMixEntry> entries{
            {0x00000001u, "one"}, {0xFFFFFFFFu, "minus one"}, {0x7FFFFFFFu, "largest"}, {0x80000000u, "smallest"}};
        const QByteArray created = createMixArchive(entries).value();
        const Lookup lookup(created);
        QCOMPARE(lookup.idAt(0), 0x80000000u);
        QCOMPARE(lookup.idAt(1), 0xFFFFFFFFu);
        QCOMPARE(lookup.idAt(2), 0x00000001u);
        QCOMPARE(lookup.idAt(3), 0x7FFFFFFFu);
        for (const NewMixEntry& entry : entries)
            QCOMPARE(lookup.find(entry.id), std::optional(entry.bytes));
    }

    void createRefusesAnIdGivenTwice()
    {
        // Lookup goes by id alone, so with two entries of one id it could not be said which is
        // meant. The message names the id in the eight-digit form of mixEntryIdText.
        const Result<QByteArray> created = createMixArchive({{0x5u, "a"}, {0x5u, "b"}});
        QVERIFY(!created.ok());
        QVERIFY(created.error().description.contains(QStringLiteral("00000005")));
    }

    void createWithChecksum()
    {
        const QByteArray created = createMixArchive({{0x5u, "a"}, {0x6u, "bc"}}, true).value();
        const Lookup lookup(created);
        QCOMPARE(lookup.flags, quint16(1));
        QVERIFY(lookup.checksumMatches());
        QCOMPARE(lookup.find(0x6u), std::optional(QByteArray("bc")));
    }

    void nestedArchivesReadAndWriteBack()
    {
        // Three levels of different form: the outer archive has a checksum, LOCAL.MIX is plain,
        // and INNER.MIX has both an encrypted header and a checksum.
        const QByteArray innermost = mixtest::archive(sampleEntries(), mixtest::flagged(true, true));
        const QByteArray local = mixtest::archive({{mixtest::idOf("INNER.MIX"), innermost}, {0x33u, "sound"}});
        const QByteArray outer =
            mixtest::archive({{0x44u, "movie"}, {mixtest::idOf("LOCAL.MIX"), local}}, mixtest::flagged(true));
        const QStringList path{QStringLiteral("LOCAL.MIX"), QStringLiteral("INNER.MIX"), QStringLiteral("CONQUER.ENG")};
        std::vector<quint32> ids;
        // Reading by names also hands out the id found at each step, here three. Those ids, not
        // the names, are the path that replaceMixMember follows to write the table back.
        QCOMPARE(readMixMember(MixBytes(outer), path, &ids, testPublicKey()).value(), sampleEntries()[0].bytes);
        QCOMPARE(ids.size(), std::size_t(3));

        const QByteArray replacement = ingameTable({"Mähdrescher"});
        const Result<WrittenMixArchive> written = replaceMixMember(outer, ids, replacement, testPublicKey());
        QVERIFY(written.ok());
        // Only the innermost header was encrypted, yet the caller hears of it: the flag speaks for
        // every level that was rewritten, not just for the outer archive.
        QVERIFY(written.value().madeHeaderPlain);
        const Lookup top(written.value().bytes);
        // A new table changes the bytes of each archive around it, so the outer checksum has to be
        // worked out again although the edit was two levels further down.
        QVERIFY(top.checksumMatches());
        QCOMPARE(top.find(0x44u), std::optional(QByteArray("movie")));
        const Lookup middle(*top.find(mixtest::idOf("LOCAL.MIX")));
        QCOMPARE(middle.find(0x33u), std::optional(QByteArray("sound")));
        const Lookup inner(*middle.find(mixtest::idOf("INNER.MIX")));
        QVERIFY(inner.checksumMatches());
        QCOMPARE(inner.find(mixtest::idOf("CONQUER.ENG")), std::optional(replacement));
        for (const Entry& other : sampleEntries())
            if (other.id != mixtest::idOf("CONQUER.ENG"))
                QCOMPARE(inner.find(other.id), std::optional(other.bytes));
    }

    void listNamesTablesAndArchives()
    {
        const QByteArray inner = mixtest::archive({{0x1u, "x"}});
        std::vector<Entry> entries = sampleEntries();
        entries.push_back({mixtest::idOf("INNER.MIX"), inner});
        entries.push_back({mixtest::idOf("MYTEXT.ENG"), ingameTable({"typed name"})});
        entries.push_back({0x77u, writeTable(SaveFormat::AdvIngameStrings, tableOf({"a", "b", "c"})).value()});
        const QByteArray bytes = mixtest::archive(entries);
        const MixBytes source(bytes);
        const MixArchive archive = readMixArchive(source).value();
        // Ids can't be turned back into text, so the names given here are hashed and matched with
        // the index. They are given in mixed case and come back in capitals. CONQUER.ENG isn't
        // among them and is named from the known names.
        const auto listed =
            listMixArchive(source, archive, {QStringLiteral("inner.mix"), QStringLiteral("MyText.eng")});
        QVERIFY(listed.ok());
        const auto entryOf = [&listed](quint32 id) {
            // The search result is dereferenced without a look at end(), so ask only for ids that
            // were put into the archive above.
            return *std::find_if(listed.value().begin(), listed.value().end(),
                                 [id](const MixListedEntry& item) { return item.entry.id == id; });
        };
        const MixListedEntry conquer = entryOf(mixtest::idOf("CONQUER.ENG"));
        QCOMPARE(conquer.name, std::optional<QString>(QStringLiteral("CONQUER.ENG")));
        QCOMPARE(conquer.tableKind, std::optional(FileKind::IngameStrings));
        QCOMPARE(conquer.tableEntries, 2);
        QVERIFY(!entryOf(0x10u).tableKind.has_value());
        QVERIFY(!entryOf(0x10u).name.has_value());
        QVERIFY(entryOf(mixtest::idOf("INNER.MIX")).archive);
        QCOMPARE(entryOf(mixtest::idOf("INNER.MIX")).name, std::optional<QString>(QStringLiteral("INNER.MIX")));
        QCOMPARE(entryOf(mixtest::idOf("MYTEXT.ENG")).name, std::optional<QString>(QStringLiteral("MYTEXT.ENG")));
        // A table of no known name is offered by its contents.
        QCOMPARE(entryOf(0x77u).tableKind, std::optional(FileKind::AdvIngameStrings));
        QCOMPARE(entryOf(0x77u).tableEntries, 3);
    }

    void memberPathsSplitAfterAnArchiveFile()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("LOCAL.MIX"));
        QVERIFY(writeFile(archive, mixtest::archive({})));
        // A colon may be part of a file's real name. Such a file exists as a whole and has to be
        // left unsplit, although its name reads like an archive followed by a member.
        const QString colonFile = dir.filePath(QStringLiteral("odd.mix:name"));
        QVERIFY(writeFile(colonFile, "a real file"));
        QCOMPARE(splitMixMemberPath(archive + QStringLiteral(":CONQUER.ENG")),
                 std::optional(MixMemberPath{archive, {QStringLiteral("CONQUER.ENG")}}));
        QCOMPARE(splitMixMemberPath(archive + QStringLiteral(":B.MIX:0x10")),
                 std::optional(MixMemberPath{archive, {QStringLiteral("B.MIX"), QStringLiteral("0x10")}}));
        // No split without a member: neither the archive's bare path nor a colon with nothing
        // after it counts. The part before the colon must also be a file that exists, which is why
        // missing.mix is refused.
        QVERIFY(!splitMixMemberPath(archive).has_value());
        QVERIFY(!splitMixMemberPath(colonFile).has_value());
        QVERIFY(!splitMixMemberPath(dir.filePath(QStringLiteral("missing.mix:CONQUER.ENG"))).has_value());
        QVERIFY(!splitMixMemberPath(archive + QStringLiteral(":")).has_value());
        QCOMPARE(mixMemberCaption(MixMemberPath{archive, {QStringLiteral("CONQUER.ENG")}}),
                 QStringLiteral("LOCAL.MIX \u203A CONQUER.ENG"));
    }

    void saveWritesTheArchiveFileAnew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOCAL.MIX"));
        QVERIFY(writeFile(path, mixtest::archive(sampleEntries(), mixtest::flagged(true))));
        const MixMemberPath member{path, {QStringLiteral("CONQUER.ENG")}};
        // Filled while the archive is read and handed to the save as the state the file is
        // expected to be in still.
        FileSnapshot opened;
        QVERIFY(readMixArchiveFile(path, &opened).ok());
        const QByteArray replacement = ingameTable({"saved"});
        FileSnapshot written;
        // Starts as true so that the check below proves the save sets it; the archive has no
        // encrypted header, so it must come back false.
        bool madePlain = true;
        QCOMPARE(saveMixMember(member, replacement, &madePlain, nullptr, &opened, &written), Failure());
        QVERIFY(!madePlain);
        const Lookup lookup(fileBytes(path));
        QVERIFY(lookup.checksumMatches());
        QCOMPARE(lookup.find(mixtest::idOf("CONQUER.ENG")), std::optional(replacement));
        QCOMPARE(lookup.find(0x10u), std::optional(sampleEntries()[1].bytes));
        // The snapshot handed back describes the file just written, so the next save can take it
        // as its expected state without reading the archive again.
        QCOMPARE(written.contentHash(), FileSnapshot::ofBytes(path, fileBytes(path)).contentHash());
        // The archive has to be the only file left in the directory: a save may leave no temporary
        // or backup file beside it.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("LOCAL.MIX")});

        // Another program's change since the last save is kept, not overwritten.
        QVERIFY(writeFile(path, mixtest::archive(sampleEntries())));
        // Expects the state after the first save, but the file was rewritten in between. The save
        // has to refuse before it writes anything, as the comparison with the other program's
        // bytes shows.
        const Failure refused = saveMixMember(member, ingameTable({"again"}), nullptr, nullptr, &written);
        QVERIFY(refused.has_value());
        QCOMPARE(refused->code, ErrorCode::ChangedOutside);
        QCOMPARE(fileBytes(path), mixtest::archive(sampleEntries()));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file has to be included below because
// the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_MixArchive)
#include "tst_MixArchive.moc"
