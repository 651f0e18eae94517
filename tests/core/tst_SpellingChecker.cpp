/*
 * Runs the spelling checker against small dictionaries written for the run, from the choice of
 * folders and the loading of Hunspell to personal words and the list of installed languages. Tests
 * that need nothing special open the test language through one helper, which uses the default
 * places. The others build a SpellingPlaces of their own, mostly around a temporary folder, so
 * that a single folder, file or library name differs. The test dictionary is written once before
 * the first test and the personal word file of the test language is removed before each, so state
 * shared through the disk does not pass from one test to the next. Words ignored in memory have no
 * such reset, which is why the word used for that appears in one test alone.
 */
#include "spelling/SpellChecker.h"
#include "spelling/SpellingLanguages.h"
#include "spelling/SpellingWords.h"

#include "support/TestDictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Gives a null pointer when opening fails, after logging the reason. A QVERIFY in here could not
// end the calling test, as it returns only from the function it stands in, so callers check the
// pointer themselves before using it.
std::shared_ptr<SpellChecker> openTestChecker(const QString& language = kTestLanguage)
{
    auto opened = SpellChecker::open(language);
    if (!opened) {
        qWarning() << opened.error().description;
        return {};
    }
    return opened.value();
}

// A file that is missing or cannot be opened reads as empty bytes, so a comparison with expected
// content fails instead of stopping on the open.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders first, which lets a test place a personal word list in a folder
// that does not exist yet. The result of mkpath is not looked at because a missing folder makes
// the open fail. A short write counts as failure too.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_SpellingChecker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void placesFollowTheUserDataFolder_data();
    void placesFollowTheUserDataFolder();
    void rightAndWrongWords_data();
    void rightAndWrongWords();
    void suggestionsBestFirst();
    void misspeltWordsOfAnEntry();
    void ignoreLastsForTheRun();
    void personalWordsKeptAcrossANewOpen();
    void personalListReadTolerantly();
    void personalListThatIsNoFileIsEmpty();
    void addKeepsWhatAnotherCopyAdded();
    void addThatCannotWriteNamesTheFile();
    void latin1Dictionary();
    void dictionaryConvertedThroughIconv();
    void missingDictionaryNamesFoldersAndPackages();
    void missingLibraryNamesItAndThePackage();
    void installedLanguages();
};

void tst_SpellingChecker::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test runs none of the test functions. With the
    // variable unset, init() therefore never gets to delete a word list.
    QVERIFY(!qEnvironmentVariableIsEmpty("XDG_DATA_HOME"));
    QVERIFY(writeTestDictionary());
}

// Qt Test calls this before every test function and every data row. The result of the removal is
// ignored, since the file is usually not there.
void tst_SpellingChecker::init()
{
    // Every test starts without a personal word list.
    QFile::remove(personalWordFolder() + QLatin1Char('/') + kTestLanguage + QStringLiteral(".txt"));
}

void tst_SpellingChecker::placesFollowTheUserDataFolder_data()
{
    QTest::addColumn<QByteArray>("dictionaryPath"); // QUORVEL_DICTIONARY_PATH; null: unset
    QTest::addColumn<QStringList>("systemFolders");
    QTest::newRow("Debian's folders") << QByteArray() << QStringList{QStringLiteral("/usr/share/hunspell"),
                                                                     QStringLiteral("/usr/share/myspell"),
                                                                     QStringLiteral("/usr/share/myspell/dicts")};
    // Of the four entries between the colons, the relative one and the empty one are dropped. The
    // trailing slash of "/srv/more/" goes as well, which leaves "/opt/dicts" and "/srv/more" in
    // the order given.
    QTest::newRow("the folders named in their place")
        << QByteArray("/opt/dicts:relative/left/out::/srv/more/") << QStringList{QStringLiteral("/opt/dicts"),
                                                                                QStringLiteral("/srv/more")};
}

void tst_SpellingChecker::placesFollowTheUserDataFolder()
{
    QFETCH(QByteArray, dictionaryPath);
    QFETCH(QStringList, systemFolders);
    const QByteArray kept = qgetenv("QUORVEL_DICTIONARY_PATH");
    // A null array and an empty one differ here: null removes the variable, while an empty value
    // would leave it set.
    if (dictionaryPath.isNull())
        qunsetenv("QUORVEL_DICTIONARY_PATH");
    else
        qputenv("QUORVEL_DICTIONARY_PATH", dictionaryPath);
    const SpellingPlaces places = SpellingPlaces::system();
    // Put back before the comparisons, because a failed QCOMPARE returns at once and the later
    // tests would then look in this row's folders.
    qputenv("QUORVEL_DICTIONARY_PATH", kept);

    // The user's own folder comes first in both rows, so the variable replaces the system folders
    // only.
    QCOMPARE(places.dictionaryFolders, QStringList{userDictionaryFolder()} + systemFolders);
    QCOMPARE(places.personalWordFolder, personalWordFolder());
    // value(0) gives an empty string for an empty list, so that case fails the comparison rather
    // than reading out of range.
    QCOMPARE(places.libraryNames.value(0), QStringLiteral("libhunspell-1.7.so.0"));
}

void tst_SpellingChecker::rightAndWrongWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");

    QTest::newRow("listed") << "house" << true;
    QTest::newRow("capitalised") << "House" << true;
    QTest::newRow("upper case") << "HOUSE" << true;
    QTest::newRow("letter missing") << "hous" << false;
    QTest::newRow("plural not listed") << "tanks" << false;
    QTest::newRow("accent") << u"café"_qs << true;
    QTest::newRow("accent missing") << "cafe" << false;
    QTest::newRow("sharp s") << u"Straße"_qs << true;
    QTest::newRow("apostrophe") << "don't" << true;
    // U+2019 has to be accepted like the plain apostrophe of the row above.
    QTest::newRow("typographic apostrophe") << u"don\u2019t"_qs << true;
    QTest::newRow("hyphenated, both listed") << "well-known" << true;
    QTest::newRow("hyphenated, one wrong") << "well-knwon" << false;
    QTest::newRow("not in the dictionary") << u"żółw"_qs << false;
    // Half of a surrogate pair has no valid UTF-8 form, so the word must be reported as wrong
    // without failing in the conversion.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
    QTest::newRow("far too long") << QString(500, u'a') << false;
}

void tst_SpellingChecker::rightAndWrongWords()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);

    const auto checker = openTestChecker();
    QVERIFY(checker);
    QCOMPARE(checker->language(), kTestLanguage);
    QCOMPARE(checker->isCorrect(word), correct);
}

void tst_SpellingChecker::suggestionsBestFirst()
{
    const auto checker = openTestChecker();
    QVERIFY(checker);
    QCOMPARE(checker->suggestions(u"hous").value(0), QStringLiteral("house"));
    QCOMPARE(checker->suggestions(u"colur").value(0), QStringLiteral("colour"));
    // Only the presence of the accented word is checked, not its rank among the suggestions.
    QVERIFY(checker->suggestions(u"cafe").contains(u"café"_qs));
    QVERIFY(checker->suggestions(QString(QChar(0xD800))).isEmpty());
}

void tst_SpellingChecker::misspeltWordsOfAnEntry()
{
    const auto checker = openTestChecker();
    QVERIFY(checker);
    const QString text = u"Hous %d tanks\u21B5don't 12 colour"_qs;
    // Each span is a start and a length in UTF-16 units. "Hous" fills 0 to 3, "%d" 5 and 6,
    // "tanks" 8 to 12, and the arrow at 13 ends that word. Neither the placeholder nor the number
    // 12 is reported, and "don't" counts as one correct word.
    QCOMPARE(misspeltWords(text, *checker), (QList<WordSpan>{{0, 4}, {8, 5}}));
}

void tst_SpellingChecker::ignoreLastsForTheRun()
{
    QVERIFY(writeTestDictionary(QStringLiteral("qv_OTHER")));
    const auto checker = openTestChecker();
    QVERIFY(checker);
    QVERIFY(!checker->isCorrect(u"Ignorable"));
    checker->ignore(QStringLiteral("Ignorable"));
    QVERIFY(checker->isCorrect(u"Ignorable"));
    // Ignoring takes the word exactly as spelt, so the lower-case form is still wrong.
    QVERIFY(!checker->isCorrect(u"ignorable"));

    // A checker of the language opened again still accepts it; one of another language does not, and the
    // personal word list is not touched.
    const auto again = openTestChecker();
    QVERIFY(again);
    QVERIFY(again->isCorrect(u"Ignorable"));
    const auto other = openTestChecker(QStringLiteral("qv_OTHER"));
    QVERIFY(other);
    QVERIFY(!other->isCorrect(u"Ignorable"));
    QVERIFY(!QFile::exists(checker->personalWordFile()));
}

void tst_SpellingChecker::personalWordsKeptAcrossANewOpen()
{
    const auto checker = openTestChecker();
    QVERIFY(checker);
    QCOMPARE(checker->personalWordFile(),
             personalWordFolder() + QLatin1Char('/') + kTestLanguage + QStringLiteral(".txt"));
    QVERIFY(!QDir(personalWordFolder()).exists() || !QFile::exists(checker->personalWordFile()));
    QVERIFY(!checker->isCorrect(u"Quorvel"));

    // A default Failure stands for success; one that holds an error converts to true and carries a
    // description.
    QCOMPARE(checker->addToPersonalWords(QStringLiteral("Quorvel")), Failure());
    QVERIFY(checker->isCorrect(u"Quorvel"));
    QCOMPARE(checker->addToPersonalWords(u"Panzerjäger"_qs), Failure());
    // Adding a word twice keeps one line of it.
    QCOMPARE(checker->addToPersonalWords(QStringLiteral("Quorvel")), Failure());
    // One UTF-8 word to a line, in the order of adding, with a line end after the last.
    QCOMPARE(fileBytes(checker->personalWordFile()), u"Quorvel\nPanzerjäger\n"_qs.toUtf8());

    // The new checker is opened after the adds, and its answers are expected to come from the
    // saved list as well as the dictionary.
    const auto reopened = openTestChecker();
    QVERIFY(reopened);
    QVERIFY(reopened->isCorrect(u"Quorvel"));
    // Hunspell takes the added word's upper-case form as it does its own words'.
    QVERIFY(reopened->isCorrect(u"QUORVEL"));
    QVERIFY(reopened->isCorrect(u"Panzerjäger"));
    QVERIFY(!reopened->isCorrect(u"Quorvell"));
    // Personal words are offered as suggestions too, not merely accepted.
    QCOMPARE(reopened->suggestions(u"Quorvell").value(0), QStringLiteral("Quorvel"));
}

void tst_SpellingChecker::personalListReadTolerantly()
{
    const QString path = personalWordFolder() + QLatin1Char('/') + kTestLanguage + QStringLiteral(".txt");
    // A byte order mark, Windows line ends, blank lines, spaces around a word and no final line end.
    QVERIFY(writeFile(path, "\xEF\xBB\xBF"
                            "Alpha\r\n\n  Bravo  \r\nCharlie"));
    const auto checker = openTestChecker();
    QVERIFY(checker);
    QVERIFY(checker->isCorrect(u"Alpha"));
    QVERIFY(checker->isCorrect(u"Bravo"));
    QVERIFY(checker->isCorrect(u"Charlie"));

    // An Add keeps the lines as they were and puts the word on a line of its own.
    QCOMPARE(checker->addToPersonalWords(QStringLiteral("Delta")), Failure());
    // "Charlie" had no line end, so one is written before "Delta"; otherwise the two would join
    // into a single word. The literal is split after the mark because a hex escape runs on through
    // every hex digit and would swallow the A of "Alpha".
    QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "Alpha\r\n\n  Bravo  \r\nCharlie\nDelta\n"));
}

void tst_SpellingChecker::personalListThatIsNoFileIsEmpty()
{
    // A FIFO where the list should be, held open for writing: reading it would wait for as long as the
    // writer stays, so the checker must not read it at all.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("qv_TEST.txt"));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    // On Linux, opening a FIFO for reading and writing succeeds without a peer, whereas a
    // non-blocking open for writing alone fails while nobody reads. This descriptor also keeps a
    // reader from seeing the end of the file.
    const int writer = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(writer >= 0);
    SpellingPlaces places = SpellingPlaces::system();
    places.personalWordFolder = dir.path();
    // Runs on a thread of its own so that the wait can time out. The lambda holds places by
    // reference, which stays valid on an early return: the future is declared later, so it is
    // destroyed first, and its destructor waits for the thread.
    auto opening = std::async(std::launch::async, [&places] { return SpellChecker::open(kTestLanguage, places); });
    const bool finished = opening.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Closing the writer ends a read that did start, so the test ends either way.
    ::close(writer);
    QVERIFY2(finished, "opening the checker waits on a FIFO");
    auto opened = opening.get();
    QVERIFY(opened);

    // Nor does an Add replace it with a file of its own.
    const Failure failed = opened.value()->addToPersonalWords(QStringLiteral("Quorvel"));
    QVERIFY(failed);
    QVERIFY2(failed->description.contains(dir.filePath("qv_TEST.txt")), qPrintable(failed->description));
    QVERIFY(!QFileInfo(dir.filePath("qv_TEST.txt")).isFile());
}

void tst_SpellingChecker::addKeepsWhatAnotherCopyAdded()
{
    // Both checkers are opened before either adds a word, so the second one loaded its list
    // without "Alpha". The final content holds both words only if an Add takes in what is in the
    // file at that moment.
    const auto first = openTestChecker();
    const auto second = openTestChecker();
    QVERIFY(first && second);
    QCOMPARE(first->addToPersonalWords(QStringLiteral("Alpha")), Failure());
    QCOMPARE(second->addToPersonalWords(QStringLiteral("Bravo")), Failure());
    QCOMPARE(fileBytes(first->personalWordFile()), QByteArray("Alpha\nBravo\n"));
}

void tst_SpellingChecker::addThatCannotWriteNamesTheFile()
{
    // A regular file where the word list's folder would be: no folder can be made, even by root.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("blocker"), "x"));
    SpellingPlaces places = SpellingPlaces::system();
    places.personalWordFolder = dir.filePath("blocker/words");
    auto opened = SpellChecker::open(kTestLanguage, places);
    QVERIFY(opened);
    const auto checker = opened.value();

    const Failure failed = checker->addToPersonalWords(QStringLiteral("Quorvel"));
    QVERIFY(failed);
    QVERIFY2(failed->description.contains(dir.filePath("blocker/words/qv_TEST.txt")), qPrintable(failed->description));
    // A word that is not kept is not taken as added either.
    QVERIFY(!checker->isCorrect(u"Quorvel"));
    // The file in the way must come through the failed Add unchanged.
    QCOMPARE(fileBytes(dir.filePath("blocker")), QByteArray("x"));

    QVERIFY(checker->addToPersonalWords(QStringLiteral("two\nlines")));
}

void tst_SpellingChecker::latin1Dictionary()
{
    // Most of Debian's older dictionaries: the words in Latin-1, and no SET line means Latin-1 as well.
    for (const QByteArray& encoding : {QByteArray("ISO8859-1"), QByteArray()}) {
        // The second pass has an empty encoding and writes an affix file without a SET line.
        const QByteArray set = encoding.isEmpty() ? QByteArray() : "SET " + encoding + '\n';
        QTemporaryDir dir;
        QFile affix(dir.filePath("qv_LATIN.aff"));
        QFile dictionary(dir.filePath("qv_LATIN.dic"));
        QVERIFY(affix.open(QIODevice::WriteOnly) && dictionary.open(QIODevice::WriteOnly));
        // The a is written as \x61 because a plain a after \xe9 would be read as another hex digit
        // of that escape. The e of "Straße" below is written as \x65 for the same reason.
        affix.write(set + "TRY e\xe9\x61\n");
        dictionary.write("2\ncaf\xe9\nStra\xdf\x65\n");
        // Closing writes out the buffered bytes, which must be on disk before the checker opens
        // the files.
        affix.close();
        dictionary.close();

        // A personal word list begun with a byte order mark: the mark is no part of the first word, which
        // Latin-1 could not hold with it.
        QVERIFY(writeFile(dir.filePath("words/qv_LATIN.txt"), "\xEF\xBB\xBF"
                                                              "Alpha\n"));
        SpellingPlaces places = SpellingPlaces::system();
        places.dictionaryFolders = {dir.path()};
        places.personalWordFolder = dir.filePath("words");
        auto opened = SpellChecker::open(QStringLiteral("qv_LATIN"), places);
        // The message can be evaluated even when the check passes, so error() is asked for only
        // when opening failed.
        QVERIFY2(opened, opened ? "" : qPrintable(opened.error().description));
        const auto checker = opened.value();
        QVERIFY(checker->isCorrect(u"café"));
        QVERIFY(checker->isCorrect(u"Straße"));
        QVERIFY(checker->isCorrect(u"Alpha"));
        QVERIFY(checker->isCorrect(u"ALPHA"));
        // Characters Latin-1 lacks make a word misspelt, not a wrong byte.
        QVERIFY(!checker->isCorrect(u"caf\u0119"));
        QVERIFY(checker->suggestions(u"caf\u0119").isEmpty());
        QCOMPARE(checker->suggestions(u"cafe").value(0), u"café"_qs);
    }
}

void tst_SpellingChecker::dictionaryConvertedThroughIconv()
{
    // A Polish word in ISO 8859-2 (ż BF, ó F3, ł B3), which neither UTF-8 nor Latin-1 reads.
    QTemporaryDir dir;
    QVERIFY(writeDictionary(dir.path(), QStringLiteral("qv_LATIN2"), "ISO8859-2", "TRY \xbf\xf3\xb3zolw\n",
                            {"\xbf\xf3\xb3w"}));
    SpellingPlaces places = SpellingPlaces::system();
    places.dictionaryFolders = {dir.path()};
    auto opened = SpellChecker::open(QStringLiteral("qv_LATIN2"), places);
    QVERIFY2(opened, opened ? "" : qPrintable(opened.error().description));
    const auto checker = opened.value();
    QVERIFY(checker->isCorrect(u"żółw"));
    QVERIFY(!checker->isCorrect(u"zółw"));
    // ñ has no byte in ISO 8859-2.
    QVERIFY(!checker->isCorrect(u"żółwñ"));
    QCOMPARE(checker->suggestions(u"zółw").value(0), u"żółw"_qs);

    // A SET name that no converter knows makes the opening itself fail, with the name in the
    // message.
    QVERIFY(writeDictionary(dir.path(), QStringLiteral("qv_UNKNOWN"), "NO-SUCH-ENCODING", "", {"word"}));
    auto unknown = SpellChecker::open(QStringLiteral("qv_UNKNOWN"), places);
    QVERIFY(!unknown);
    QVERIFY2(unknown.error().description.contains("NO-SUCH-ENCODING"), qPrintable(unknown.error().description));
}

void tst_SpellingChecker::missingDictionaryNamesFoldersAndPackages()
{
    // A language with no dictionary, a name that climbs out of its folder and an empty name must
    // all end in the same error. Joined to "/usr/share/hunspell", the second would lead back into
    // that same folder.
    for (const QString& language : {QStringLiteral("qv_NONE"), QStringLiteral("../hunspell/qv_TEST"), QString()}) {
        auto opened = SpellChecker::open(language);
        QVERIFY(!opened);
        QCOMPARE(opened.error().code, ErrorCode::FileNotFound);
        const QString description = opened.error().description;
        QVERIFY2(description.contains(language + QStringLiteral(".dic")), qPrintable(description));
        for (const QString& folder : SpellingPlaces::system().dictionaryFolders)
            QVERIFY2(description.contains(folder), qPrintable(description));
        QVERIFY2(description.contains("hunspell-"), qPrintable(description));
    }
}

void tst_SpellingChecker::missingLibraryNamesItAndThePackage()
{
    SpellingPlaces places = SpellingPlaces::system();
    places.libraryNames = {QStringLiteral("libquorvel-no-such-hunspell.so.0")};
    auto opened = SpellChecker::open(kTestLanguage, places);
    QVERIFY(!opened);
    const QString description = opened.error().description;
    QVERIFY2(description.contains("libquorvel-no-such-hunspell.so.0"), qPrintable(description));
    QVERIFY2(description.contains("libhunspell-1.7-0"), qPrintable(description));

    // A library that loads but is not Hunspell's is passed over for the next name.
    places.libraryNames = {QStringLiteral("libz.so.1"), QStringLiteral("libhunspell-1.7.so.0")};
    QVERIFY(SpellChecker::open(kTestLanguage, places));
}

void tst_SpellingChecker::installedLanguages()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(writeDictionary(first.path(), QStringLiteral("fr_FR"), "UTF-8", "", {"char"}));
    QVERIFY(writeDictionary(first.path(), QStringLiteral("de_DE"), "UTF-8", "", {"Panzer"}));
    QVERIFY(writeDictionary(second.path(), QStringLiteral("de_DE"), "UTF-8", "", {"Panzer"}));
    QVERIFY(writeDictionary(second.path(), QStringLiteral("en_US"), "UTF-8", "", {"tank"}));
    // An affix file without its word list, and a word list without its affix file, are no language.
    QVERIFY(QFile::remove(second.filePath("en_US.dic")));
    QVERIFY(writeFile(second.filePath("it_IT.dic"), "1\ncarro\n"));

    SpellingPlaces places;
    // The last folder does not exist and must simply add nothing.
    places.dictionaryFolders = {first.path(), second.path(), first.filePath("missing")};
    // "de_DE" is in both folders but is listed once, and the result is sorted although "fr_FR" was
    // written first.
    QCOMPARE(installedSpellingLanguages(places), (QStringList{"de_DE", "fr_FR"}));
    // Without an argument the default places are searched, where initTestCase() put the test
    // dictionary.
    QVERIFY(installedSpellingLanguages().contains(kTestLanguage));
}

// The guiless main creates a QCoreApplication, so the tests need no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(tst_SpellingChecker)
#include "tst_SpellingChecker.moc"
