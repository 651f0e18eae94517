// The spelling of the open table: the language it is checked in (the user's choice for its file, else the
// one its extension suggests, else none), the misspelt words of the typing, and the walk to the next
// misspelt word. Every dictionary is one the test writes.

#include "TableDocument.h"

#include "support/TestDictionary.h"
#include "core/TestBytes.h"
#include "layouts/TableFile.h"
#include "spelling/SpellChecker.h"

#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using quorvel::WordSpan;

namespace {

// The languages chosen for files, kept for the test to read.
class MemoryOfTest : public SpellingMemory {
public:
    std::optional<QString> chosenSpellingLanguage(const QString& path) const override
    {
        const auto found = languages.constFind(path);
        return found == languages.constEnd() ? std::nullopt : std::optional<QString>(found.value());
    }
    void rememberSpellingLanguage(const QString& path, const QString& language) override
    {
        languages.insert(path, language);
    }

    QHash<QString, QString> languages;
};

const QStringList kWords = {"hold", "the", "ridge", "at", "dawn", "units", "für", "straße", "credits"};

QString writeTable(const QTemporaryDir& dir, const QString& name, const QList<QByteArray>& entries)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf(entries)).value());
    return path;
}

// A document that looks for dictionaries only where the test writes them.
struct SpellingDocument {
    SpellingDocument()
    {
        document.setSpellingPlaces(quorvel::test::testSpellingPlaces());
        document.setSpellingMemory(&memory);
    }
    MemoryOfTest memory;
    TableDocument document;
};

// The words of the text at the spans.
QStringList wordsAt(const QString& text, const QList<WordSpan>& spans)
{
    QStringList words;
    for (const WordSpan& span : spans)
        words.append(text.mid(span.start, span.length));
    return words;
}

} // namespace

class tst_DocumentSpelling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aLoadTakesTheLanguageOfTheRule_data();
    void aLoadTakesTheLanguageOfTheRule();
    void aChoiceIsRememberedAndSaveAsCarriesIt();
    void aLanguageThatCannotBeOpenedLeavesNone_data();
    void aLanguageThatCannotBeOpenedLeavesNone();
    void typingIsCheckedAroundItsCaret();
    void aLongTypingIsCheckedOnlyNearTheCaret();
    void ignoredAndAddedWordsAreAccepted();
    void nextMisspeltWalksAsTheOtherWalksDo_data();
    void nextMisspeltWalksAsTheOtherWalksDo();
};

void tst_DocumentSpelling::initTestCase()
{
    QVERIFY2(quorvel::test::writeTestDictionary(QStringLiteral("de_DE"), kWords), "no XDG_DATA_HOME of the test's own");
    QVERIFY(quorvel::test::writeTestDictionary(QStringLiteral("en_US"), kWords));
}

void tst_DocumentSpelling::aLoadTakesTheLanguageOfTheRule_data()
{
    QTest::addColumn<QString>("name");
    // The language the memory holds for the file: "-" for none remembered.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("expected");

    QTest::newRow("German by extension") << "CONQUER.GER"
                                         << "-"
                                         << "de_DE";
    QTest::newRow("English by extension") << "conquer.eng"
                                          << "-"
                                          << "en_US";
    QTest::newRow("American extension") << "GAME.US"
                                        << "-"
                                        << "en_US";
    // fr_FR has no dictionary in the test's places, whatever the machine has.
    QTest::newRow("French not installed") << "CONQUER.FRE"
                                          << "-"
                                          << "";
    QTest::newRow("other extension") << "CONQUER.DAT"
                                     << "-"
                                     << "";
    QTest::newRow("choice over the extension") << "CONQUER.GER"
                                               << "en_US"
                                               << "en_US";
    QTest::newRow("None chosen over the extension") << "CONQUER.GER"
                                                    << ""
                                                    << "";
    QTest::newRow("choice for any extension") << "CONQUER.DAT"
                                              << "de_DE"
                                              << "de_DE";
    QTest::newRow("choice no longer installed") << "CONQUER.GER"
                                                << "fr_FR"
                                                << "";
}

void tst_DocumentSpelling::aLoadTakesTheLanguageOfTheRule()
{
    QFETCH(QString, name);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = writeTable(dir, name, {"Hold the ridge"});
    SpellingDocument d;
    if (remembered != QStringLiteral("-"))
        d.memory.languages.insert(path, remembered);
    QSignalSpy changed(&d.document, &TableDocument::spellingChanged);
    QVERIFY(!d.document.load(path));
    QCOMPARE(d.document.spellingLanguage(), expected);
    QCOMPARE(d.document.spellChecker() != nullptr, !expected.isEmpty());
    if (d.document.spellChecker())
        QCOMPARE(d.document.spellChecker()->language(), expected);
    QCOMPARE(changed.size(), expected.isEmpty() ? 0 : 1);
    // A load decides, it chooses nothing: the memory holds what it held.
    QCOMPARE(d.memory.languages.value(path, QStringLiteral("-")), remembered);

    // The same language at the next load keeps its checker open.
    const std::shared_ptr<quorvel::SpellChecker> before = d.document.spellChecker();
    QVERIFY(!d.document.load(path));
    QCOMPARE(d.document.spellChecker(), before);
    QCOMPARE(changed.size(), expected.isEmpty() ? 0 : 1);
}

void tst_DocumentSpelling::aChoiceIsRememberedAndSaveAsCarriesIt()
{
    QTemporaryDir dir;
    const QString path = writeTable(dir, QStringLiteral("CONQUER.DAT"), {"Hold the ridge"});
    SpellingDocument d;
    QVERIFY(!d.document.load(path));
    QCOMPARE(d.document.spellingLanguage(), QString());
    QVERIFY(!d.document.chooseSpellingLanguage(QStringLiteral("de_DE")));
    QCOMPARE(d.document.spellingLanguage(), QStringLiteral("de_DE"));
    QCOMPARE(d.memory.languages.value(path), QStringLiteral("de_DE"));

    const QString copy = dir.filePath(QStringLiteral("COPY.ENG"));
    QVERIFY(!d.document.saveAs(copy, quorvel::SaveFormat::IngameStrings));
    QCOMPARE(d.memory.languages.value(copy), QStringLiteral("de_DE"));
    // Opened again, the copy keeps the choice over its extension's English.
    QVERIFY(!d.document.load(copy));
    QCOMPARE(d.document.spellingLanguage(), QStringLiteral("de_DE"));

    // None is a choice too, kept as such.
    QVERIFY(!d.document.chooseSpellingLanguage(QString()));
    QCOMPARE(d.document.spellChecker(), nullptr);
    QCOMPARE(d.memory.languages.value(copy, QStringLiteral("-")), QString());
    QVERIFY(!d.document.load(copy));
    QCOMPARE(d.document.spellingLanguage(), QString());

    // A guess is no choice: Save As of a guessed table leaves the new file to its own extension.
    MemoryOfTest untouched;
    d.document.setSpellingMemory(&untouched);
    const QString german = writeTable(dir, QStringLiteral("UNITS.GER"), {"Hold"});
    QVERIFY(!d.document.load(german));
    QCOMPARE(d.document.spellingLanguage(), QStringLiteral("de_DE"));
    QVERIFY(!d.document.saveAs(dir.filePath(QStringLiteral("UNITS.ENG")), quorvel::SaveFormat::IngameStrings));
    QVERIFY(untouched.languages.isEmpty());
}

void tst_DocumentSpelling::aLanguageThatCannotBeOpenedLeavesNone_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withLibrary");
    // What the message must name, for the user to act on it.
    QTest::addColumn<QString>("named");

    QTest::newRow("dictionary missing") << "fr_FR" << true << "hunspell";
    QTest::newRow("library missing") << "de_DE" << false << "libhunspell-1.7-0";
}

void tst_DocumentSpelling::aLanguageThatCannotBeOpenedLeavesNone()
{
    QFETCH(QString, language);
    QFETCH(bool, withLibrary);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = writeTable(dir, QStringLiteral("CONQUER.ENG"), {"Hold the ridge"});
    SpellingDocument d;
    QVERIFY(!d.document.load(path));
    QCOMPARE(d.document.spellingLanguage(), QStringLiteral("en_US"));
    if (!withLibrary) {
        quorvel::SpellingPlaces places = quorvel::test::testSpellingPlaces();
        places.libraryNames = QStringList{QStringLiteral("libquorvel-no-such-hunspell.so.0")};
        d.document.setSpellingPlaces(places);
    }
    QSignalSpy changed(&d.document, &TableDocument::spellingChanged);
    const quorvel::Failure failure = d.document.chooseSpellingLanguage(language);
    QVERIFY(failure);
    QVERIFY2(failure->description.contains(named), qPrintable(failure->description));
    QCOMPARE(d.document.spellingLanguage(), QString());
    QCOMPARE(d.document.spellChecker(), nullptr);
    QCOMPARE(changed.size(), 1);
    // The failed choice is not remembered; the table still loads, checked in none.
    QVERIFY(!d.memory.languages.contains(path));
    if (!withLibrary) {
        QVERIFY(!d.document.load(path));
        QCOMPARE(d.document.spellingLanguage(), QString());
        QCOMPARE(d.document.count(), 1);
    }
}

void tst_DocumentSpelling::typingIsCheckedAroundItsCaret()
{
    SpellingDocument d;
    d.document.reset(tableOf({"Hold the ridge"}), QStringLiteral("UNITS.GER"), quorvel::FileKind::IngameStrings);
    QCOMPARE(d.document.spellingLanguage(), QStringLiteral("de_DE"));
    d.document.setTypingEntry(0);
    const QString typed = QStringLiteral("Hold teh %d ridge 250 at %3d.%02d dwan 2nd für strase");
    d.document.typing().setText(typed, 0);
    QCOMPARE(wordsAt(typed, d.document.misspeltInTyping()),
             (QStringList{QStringLiteral("teh"), QStringLiteral("dwan"), QStringLiteral("strase")}));
    QCOMPARE(d.document.misspeltInTypingAt(5), (WordSpan{5, 3}));
    QCOMPARE(d.document.misspeltInTypingAt(8), (WordSpan{5, 3}));
    QCOMPARE(d.document.misspeltInTypingAt(2), std::nullopt);

    // A fix takes the word off.
    d.document.typing().select(5, 8);
    d.document.typing().insert(QStringLiteral("the"));
    QCOMPARE(wordsAt(d.document.typing().text(), d.document.misspeltInTyping()),
             (QStringList{QStringLiteral("dwan"), QStringLiteral("strase")}));

    // Without a language nothing is misspelt.
    QVERIFY(!d.document.chooseSpellingLanguage(QString()));
    QVERIFY(d.document.misspeltInTyping().isEmpty());
    QCOMPARE(d.document.misspeltInTypingAt(40), std::nullopt);
}

void tst_DocumentSpelling::aLongTypingIsCheckedOnlyNearTheCaret()
{
    SpellingDocument d;
    d.document.reset(tableOf({"x"}), QStringLiteral("UNITS.GER"), quorvel::FileKind::IngameStrings);
    d.document.setTypingEntry(0);
    // A megabyte of words, every one of them misspelt.
    const QString typed = QStringLiteral("hodl ").repeated(200000);
    const qsizetype stretch = TableDocument::kSpellingStretch;
    for (const qsizetype caret : {qsizetype(0), typed.size() / 2 + 2, typed.size()}) {
        d.document.typing().setText(typed, int(caret));
        const QList<WordSpan> misspelt = d.document.misspeltInTyping();
        QVERIFY(!misspelt.isEmpty());
        // Whole words only, never a part cut at the stretch's ends, and all of them near the caret.
        for (const WordSpan& word : misspelt) {
            QCOMPARE(typed.mid(word.start, word.length), QStringLiteral("hodl"));
            QVERIFY(word.start >= caret - stretch && word.start + word.length <= caret + stretch);
        }
        // Every word within what a box around the caret shows is there.
        const qsizetype near = std::min<qsizetype>(stretch / 2, caret);
        QVERIFY(misspelt.constFirst().start <= caret - near + 5);
        QVERIFY(misspelt.constLast().start + 4 >= std::min(caret + stretch / 2, typed.size()) - 5);
        // A caret moved a little finds the same words without a check; one moved far, the words there.
        d.document.typing().moveCaret(int(std::min(caret + 10, typed.size())), false);
        QCOMPARE(d.document.misspeltInTyping(), misspelt);
    }
    d.document.typing().moveCaret(0, false);
    QCOMPARE(d.document.misspeltInTyping().constFirst(), (WordSpan{0, 4}));
}

void tst_DocumentSpelling::ignoredAndAddedWordsAreAccepted()
{
    QVERIFY(quorvel::test::writeTestDictionary(QStringLiteral("en_GB"), kWords));
    SpellingDocument d;
    d.document.reset(tableOf({"x"}), QStringLiteral("UNITS.DAT"), quorvel::FileKind::IngameStrings);
    QVERIFY(!d.document.chooseSpellingLanguage(QStringLiteral("en_GB")));
    d.document.setTypingEntry(0);
    const QString typed = QStringLiteral("Nod tiberium harvester");
    d.document.typing().setText(typed, 0);
    QCOMPARE(wordsAt(typed, d.document.misspeltInTyping()),
             (QStringList{QStringLiteral("Nod"), QStringLiteral("tiberium"), QStringLiteral("harvester")}));

    QSignalSpy changed(&d.document, &TableDocument::spellingChanged);
    d.document.ignoreWord(QStringLiteral("Nod"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!d.document.addToPersonalWords(QStringLiteral("tiberium")));
    QCOMPARE(changed.size(), 2);
    // The typing did not change, its words are checked again all the same.
    QCOMPARE(wordsAt(typed, d.document.misspeltInTyping()), QStringList{QStringLiteral("harvester")});

    // A checker opened anew reads the word list; the ignore holds for the rest of the run.
    QVERIFY(!d.document.chooseSpellingLanguage(QString()));
    QVERIFY(d.document.misspeltInTyping().isEmpty());
    QVERIFY(!d.document.chooseSpellingLanguage(QStringLiteral("en_GB")));
    QCOMPARE(wordsAt(typed, d.document.misspeltInTyping()), QStringList{QStringLiteral("harvester")});
}

void tst_DocumentSpelling::nextMisspeltWalksAsTheOtherWalksDo_data()
{
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("from");
    // The typing of entry when not empty, in place of its stored text.
    QTest::addColumn<QString>("typed");
    // The entry, start and length found; an entry of -1 for none.
    QTest::addColumn<int>("expectedEntry");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedLength");

    const QList<QByteArray> three = {"Hold the ridge", "%d units at 250", "Hold teh ridge at dwan"};
    QTest::newRow("next entry with one") << three << 0 << 0 << "" << 2 << 5 << 3;
    QTest::newRow("later word of the same entry") << three << 2 << 6 << "" << 2 << 18 << 4;
    QTest::newRow("a word at from is found") << three << 2 << 5 << "" << 2 << 5 << 3;
    QTest::newRow("wraps past the last entry")
        << QList<QByteArray>{"teh", "hold", "ridge"} << 1 << 0 << "" << 0 << 0 << 3;
    QTest::newRow("stops before the entry itself")
        << QList<QByteArray>{"hold teh", "ridge"} << 0 << 8 << "" << -1 << 0 << 0;
    QTest::newRow("none selected starts at the first") << three << -1 << 0 << "" << 2 << 5 << 3;
    QTest::newRow("placeholders numbers and words with digits are no words")
        << QList<QByteArray>{"hold", "%3d.%02d %-5s %1$s 250 2nd 1.5", "dwan"} << 0 << 0 << "" << 2 << 0 << 4;
    QTest::newRow("a line break's glyph ends a word")
        << QList<QByteArray>{"hold", "hold\rrigde"} << 0 << 0 << "" << 1 << 5 << 5;
    QTest::newRow("read in the table's page") << QList<QByteArray>{"hold", "f\xFCr stra\xDF"
                                                                           "e credts"}
                                              << 0 << 0 << "" << 1 << 11 << 6;
    QTest::newRow("the typing in place of its entry") << three << 0 << 0 << "hold dwan" << 0 << 5 << 4;
    QTest::newRow("the typing fixed") << three << 2 << 0 << "Hold the ridge" << -1 << 0 << 0;
}

void tst_DocumentSpelling::nextMisspeltWalksAsTheOtherWalksDo()
{
    QFETCH(QList<QByteArray>, entries);
    QFETCH(int, entry);
    QFETCH(int, from);
    QFETCH(QString, typed);
    QFETCH(int, expectedEntry);
    SpellingDocument d;
    d.document.reset(tableOf(entries), QStringLiteral("UNITS.GER"), quorvel::FileKind::IngameStrings);
    // The edit box shows the entry, or what was typed into it.
    d.document.setTypingEntry(entry);
    if (entry >= 0)
        d.document.typing().setText(typed.isEmpty() ? d.document.text(entry) : typed, 0);
    const std::optional<TableDocument::MisspeltWord> found = d.document.nextMisspelt(entry, from);
    if (expectedEntry < 0) {
        QCOMPARE(found, std::nullopt);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->entry, expectedEntry);
    QTEST(int(found->word.start), "expectedStart");
    QTEST(int(found->word.length), "expectedLength");
}

QTEST_MAIN(tst_DocumentSpelling)
#include "tst_DocumentSpelling.moc"
