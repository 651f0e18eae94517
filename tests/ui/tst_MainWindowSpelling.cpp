// Spelling in the main window, through keys and clicks: the underline of misspelt words in the edit box as
// they are typed and fixed, the context menu's suggestions, Ignore and Add to word list, Search > Next
// misspelt, the Spelling language menu with the language guessed and remembered per file and in File >
// Recent, and a language that cannot be opened. Every dictionary is one the test writes.

#include "MainWindowFixture.h"

#include "TableDocument.h"
#include "support/TestDictionary.h"
#include "platform/ProgramName.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace {

const QStringList kWords = {"hold", "the", "ridge", "at", "dawn", "units"};

using Spans = QList<EntryEditBox::MarkedSpan>;

// A window whose document looks for dictionaries only where the test writes them, shown and active.
bool prepare(MainWindowFixture& f)
{
    f.mainWindow->document().setSpellingPlaces(quorvel::test::testSpellingPlaces());
    return f.showActive();
}

// Quits and starts again on the same settings and word lists.
bool restart(MainWindowFixture& f)
{
    f.mainWindow.reset();
    f.services.clearRecords();
    f.mainWindow = std::make_unique<MainWindow>(f.services);
    return prepare(f);
}

// Opens the table through the start-up open, then makes the window active again: the status window of the
// read took the activation, and shortcuts act only in the active window.
QString openActive(MainWindowFixture& f, const QList<QByteArray>& entries, const QString& name)
{
    const QString path = f.open(entries, name);
    return f.showActive() ? path : QString();
}

QAction* action(const MainWindowFixture& f, const QString& name)
{
    return f.mainWindow->findChild<QAction*>(name);
}

// From the list into the edit box, with the caret at the end of the entry.
void intoEditBox(MainWindowFixture& f)
{
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_End);
}

// Where a position of the edit box's text lies on the box, from the caret's place at the start and the
// text's own width.
QPoint pointAt(EntryEditBox& box, int position)
{
    const int caret = box.cursorPosition();
    box.setCursorPosition(0);
    const int start = box.cursorRect().left() + 5;
    box.setCursorPosition(caret);
    return QPoint(start + qRound(QFontMetricsF(box.font()).horizontalAdvance(box.text().left(position))),
                  box.height() / 2);
}

// A right click on the edit box at the position, through the window as the platform delivers it; answers
// the context menu it opened.
QMenu* rightClick(MainWindowFixture& f, int position)
{
    EntryEditBox* box = f.editBox();
    const QPoint point = box->mapTo(f.mainWindow.get(), pointAt(*box, position));
    QTest::mouseClick(f.mainWindow->windowHandle(), Qt::RightButton, {}, point);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
        return nullptr;
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList captions(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

QString settingsFile()
{
    return QSettings(quorvel::programName(), quorvel::programName()).fileName();
}

} // namespace

class tst_MainWindowSpelling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void underlineFollowsTheTyping();
    void suggestionReplacesTheWordAndUndoBringsItBack();
    void ignoreAndAddTakeTheUnderlineOff();
    void aWordListThatCannotBeWrittenIsSaid();
    void nextMisspeltWalksToEachWord();
    void languageMenuOffersTheInstalledOnes();
    void languageIsRememberedForTheFileAndInRecent();
    void aLanguageThatCannotBeOpenedIsSaid_data();
    void aLanguageThatCannotBeOpenedIsSaid();
};

void tst_MainWindowSpelling::initTestCase()
{
    QVERIFY2(quorvel::test::writeTestDictionary(QStringLiteral("de_DE"), kWords), "no XDG_DATA_HOME of the test's own");
    QVERIFY(quorvel::test::writeTestDictionary(QStringLiteral("en_US"), kWords));
}

void tst_MainWindowSpelling::underlineFollowsTheTyping()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    openActive(f, {"Hold the ridge", "teh"}, QStringLiteral("units.ger"));
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QStringLiteral("de_DE"));
    intoEditBox(f);
    QCOMPARE(f.editBox()->markedSpans(), Spans());

    QTest::keyClicks(f.editBox(), QStringLiteral(" at dwan"));
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{18, 4}}));
    // Placeholders and numbers are no words.
    QTest::keyClicks(f.editBox(), QStringLiteral(" %d 250 %3d.%02d"));
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{18, 4}}));
    // Fixed, the underline goes.
    f.editBox()->setCursorPosition(22);
    QTest::keyClick(f.editBox(), Qt::Key_Backspace);
    QTest::keyClick(f.editBox(), Qt::Key_Backspace);
    QTest::keyClick(f.editBox(), Qt::Key_Backspace);
    QTest::keyClicks(f.editBox(), QStringLiteral("awn"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Hold the ridge at dawn %d 250 %3d.%02d"));
    QCOMPARE(f.editBox()->markedSpans(), Spans());

    // Another entry shows its own words underlined, the list's entry is not.
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_Down);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{0, 3}}));
    // Without a language nothing is underlined.
    action(f, QStringLiteral("menuLanguageNone"))->trigger();
    QCOMPARE(f.editBox()->markedSpans(), Spans());
}

void tst_MainWindowSpelling::suggestionReplacesTheWordAndUndoBringsItBack()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    openActive(f, {"Hold the"}, QStringLiteral("units.ger"));
    intoEditBox(f);
    QTest::keyClicks(f.editBox(), QStringLiteral(" rigde at dawn"));
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{9, 5}}));

    QMenu* menu = rightClick(f, 11);
    QVERIFY(menu);
    const QStringList items = captions(menu);
    QVERIFY2(items.size() > 4, qPrintable(items.join(u'|')));
    QCOMPARE(items.constFirst(), QStringLiteral("ridge"));
    QVERIFY2(items.contains(QStringLiteral("&Ignore")) && items.contains(QStringLiteral("A&dd to word list")),
             qPrintable(items.join(u'|')));
    // The edit box's own items follow.
    QVERIFY2(items.indexOf(QStringLiteral("A&dd to word list")) < items.indexOf(QStringLiteral("&Undo\tCtrl+Z")),
             qPrintable(items.join(u'|')));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.editBox()->text(), QStringLiteral("Hold the ridge at dawn"));
    QCOMPARE(f.editBox()->markedSpans(), Spans());
    // Typing, not yet in the table.
    QCOMPARE(f.mainWindow->document().table().entry(0), QByteArray("Hold the"));

    // One undo takes the suggestion back, and the word is underlined again.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Hold the rigde at dawn"));
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{9, 5}}));
    QTest::keyClick(f.editBox(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Hold the ridge at dawn"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->document().table().entry(0), QByteArray("Hold the ridge at dawn"));

    // A word spelt right gets no suggestions, only the box's own items.
    menu = rightClick(f, 2);
    QVERIFY(menu);
    QVERIFY(!captions(menu).contains(QStringLiteral("&Ignore")));
    menu->close();
}

void tst_MainWindowSpelling::ignoreAndAddTakeTheUnderlineOff()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    const QString table = openActive(f, {"Nod harvester tiberium"}, QStringLiteral("units.ger"));
    intoEditBox(f);
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{0, 3}, {4, 9}, {14, 8}}));

    QMenu* menu = rightClick(f, 1);
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_I);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{4, 9}, {14, 8}}));
    menu = rightClick(f, 6);
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_D);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{14, 8}}));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Nod harvester tiberium"));
    QCOMPARE(f.services.messages().size(), 0);

    // After a restart, whose checker reads the word list anew, the added word is still accepted; the
    // ignored one is for the rest of the run.
    QVERIFY(restart(f));
    f.mainWindow->startUp({table});
    QVERIFY(f.mainWindow->document().spellChecker());
    intoEditBox(f);
    QCOMPARE(f.editBox()->markedSpans(), (Spans{{14, 8}}));
}

void tst_MainWindowSpelling::aWordListThatCannotBeWrittenIsSaid()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    // The word lists' folder would lie inside a plain file: no list can be made there, root or not.
    quorvel::SpellingPlaces places = quorvel::test::testSpellingPlaces();
    places.personalWordFolder = f.writeFile(QStringLiteral("plain"), "x") + QStringLiteral("/words");
    f.mainWindow->document().setSpellingPlaces(places);
    openActive(f, {"Gdi"}, QStringLiteral("units.ger"));
    intoEditBox(f);
    QMenu* menu = rightClick(f, 1);
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_D);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.services.messages().size(), 1);
    const QString message = f.services.messages().constFirst().text;
    QVERIFY2(message.startsWith(QStringLiteral("The word could not be added to the word list.")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("plain")), qPrintable(message));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Gdi"));
}

void tst_MainWindowSpelling::nextMisspeltWalksToEachWord()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    openActive(f, {"Hold the ridge", "%d units at 250", "Hold teh ridge at dwan", "%3d.%02d", "dawn"},
               QStringLiteral("units.ger"));
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(action(f, QStringLiteral("menuNextMisspelt"))->shortcut(), QKeySequence(Qt::Key_F9));

    QTest::keyClick(f.entryList(), Qt::Key_F9);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QVERIFY(f.editBox()->hasFocus());
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("teh"));
    QTest::keyClick(f.editBox(), Qt::Key_F9);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("dwan"));
    QCOMPARE(f.editBox()->selectionStart(), 18);
    // No other word is misspelt: a beep, as the other walks give, and the word stays selected.
    QTest::keyClick(f.editBox(), Qt::Key_F9);
    QCOMPARE(f.services.beeps(), 1);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("dwan"));

    // Typed over, the walk goes on from the typing: past the last entry to the first.
    QTest::keyClicks(f.editBox(), QStringLiteral("dawn"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_Up);
    QTest::keyClick(f.entryList(), Qt::Key_End);
    QCOMPARE(f.mainWindow->currentIndex(), 4);
    QTest::keyClick(f.entryList(), Qt::Key_F9);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("teh"));
}

void tst_MainWindowSpelling::languageMenuOffersTheInstalledOnes()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    openActive(f, {"Hold teh ridge"}, QStringLiteral("units.ger"));
    auto* menu = f.mainWindow->findChild<QMenu*>(QStringLiteral("menuSpellingLanguage"));
    QVERIFY(menu);
    // Search > Spelling language by its keys.
    QTest::keyClick(f.mainWindow.get(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_L);
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QCOMPARE(captions(menu),
             (QStringList{QStringLiteral("&None"), QStringLiteral("-"), QStringLiteral("Deutsch (de_DE)"),
                          QStringLiteral("American English (en_US)")}));
    QVERIFY(action(f, QStringLiteral("menuLanguagede_DE"))->isChecked());
    QVERIFY(!action(f, QStringLiteral("menuLanguageNone"))->isChecked());
    // None, by its key: the underline goes, Next misspelt has nothing to walk.
    QTest::keyClick(menu, Qt::Key_N);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QString());
    QVERIFY(action(f, QStringLiteral("menuLanguageNone"))->isChecked());
    QVERIFY(!action(f, QStringLiteral("menuNextMisspelt"))->isEnabled());
    QCOMPARE(f.editBox()->markedSpans(), Spans());

    // A dictionary installed while the editor runs is offered the next time the menu opens.
    QVERIFY(quorvel::test::writeTestDictionary(QStringLiteral("fr_FR"), kWords));
    QTest::keyClick(f.mainWindow.get(), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_L);
    QVERIFY(captions(menu).contains(QStringLiteral("français (fr_FR)")));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QFile::remove(quorvel::test::userDictionaryFolder() + QStringLiteral("/fr_FR.aff"));
    QFile::remove(quorvel::test::userDictionaryFolder() + QStringLiteral("/fr_FR.dic"));
}

void tst_MainWindowSpelling::languageIsRememberedForTheFileAndInRecent()
{
    MainWindowFixture f;
    QVERIFY(prepare(f));
    const QString table = openActive(f, {"Hold the ridge"}, QStringLiteral("units.ger"));
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QStringLiteral("de_DE"));
    action(f, QStringLiteral("menuLanguageen_US"))->trigger();
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QStringLiteral("en_US"));

    // The next start opens the file in the language chosen for it, not the one its name suggests.
    QVERIFY(restart(f));
    f.mainWindow->startUp({table});
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QStringLiteral("en_US"));
    QVERIFY(action(f, QStringLiteral("menuLanguageen_US"))->isChecked());

    // File > Recent gives the language back by itself, even where the file's own memory is gone.
    QVERIFY(restart(f));
    {
        QSettings settings(quorvel::programName(), quorvel::programName());
        settings.remove(QStringLiteral("SpellingLanguages"));
    }
    QTest::keyClick(f.mainWindow.get(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_1);
    QTRY_COMPARE(f.mainWindow->document().path(), table);
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QStringLiteral("en_US"));
    QVERIFY2(MainWindowFixture::readFile(settingsFile()).contains("spelling=en_US"), qPrintable(settingsFile()));
}

void tst_MainWindowSpelling::aLanguageThatCannotBeOpenedIsSaid_data()
{
    QTest::addColumn<bool>("dictionaryGoes");
    // What the message must name, for the user to act on it.
    QTest::addColumn<QString>("named");
    QTest::newRow("dictionary removed") << true << "hunspell";
    QTest::newRow("library missing") << false << "libhunspell-1.7-0";
}

void tst_MainWindowSpelling::aLanguageThatCannotBeOpenedIsSaid()
{
    QFETCH(bool, dictionaryGoes);
    QFETCH(QString, named);
    MainWindowFixture f;
    QVERIFY(prepare(f));
    QVERIFY(quorvel::test::writeTestDictionary(QStringLiteral("fr_FR"), kWords));
    const QString table = openActive(f, {"Hold teh ridge"}, QStringLiteral("units.ger"));
    // The menu as it opens offers fr_FR; it goes before it is chosen, or the library cannot be found.
    QMetaObject::invokeMethod(f.mainWindow->findChild<QMenu*>(QStringLiteral("menuSpellingLanguage")), "aboutToShow");
    QVERIFY(action(f, QStringLiteral("menuLanguagefr_FR")));
    QFile::remove(quorvel::test::userDictionaryFolder() + QStringLiteral("/fr_FR.aff"));
    QFile::remove(quorvel::test::userDictionaryFolder() + QStringLiteral("/fr_FR.dic"));
    if (!dictionaryGoes) {
        QVERIFY(quorvel::test::writeTestDictionary(QStringLiteral("fr_FR"), kWords));
        quorvel::SpellingPlaces places = quorvel::test::testSpellingPlaces();
        places.libraryNames = QStringList{QStringLiteral("libquorvel-no-such-hunspell.so.0")};
        f.mainWindow->document().setSpellingPlaces(places);
    }
    action(f, QStringLiteral("menuLanguagefr_FR"))->trigger();
    QCOMPARE(f.services.messages().size(), 1);
    const QString message = f.services.messages().constFirst().text;
    QVERIFY2(message.startsWith(QStringLiteral("Spelling cannot be checked in fr_FR.")), qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
    // Checked in none, the menu says so, and the editor goes on: the table is there to edit.
    QCOMPARE(f.mainWindow->document().spellingLanguage(), QString());
    QVERIFY(action(f, QStringLiteral("menuLanguageNone"))->isChecked());
    // Chosen again from none, the failure changes no language, and the check stays on None all the same.
    action(f, QStringLiteral("menuLanguagefr_FR"))->trigger();
    QCOMPARE(f.services.messages().size(), 2);
    QVERIFY(action(f, QStringLiteral("menuLanguageNone"))->isChecked());
    QVERIFY(!action(f, QStringLiteral("menuLanguagefr_FR"))->isChecked());
    intoEditBox(f);
    QCOMPARE(f.editBox()->markedSpans(), Spans());
    QTest::keyClicks(f.editBox(), QStringLiteral("!"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->document().table().entry(0), QByteArray("Hold teh ridge!"));
    QFile::remove(quorvel::test::userDictionaryFolder() + QStringLiteral("/fr_FR.aff"));
    QFile::remove(quorvel::test::userDictionaryFolder() + QStringLiteral("/fr_FR.dic"));
    Q_UNUSED(table);
}

QTEST_MAIN(tst_MainWindowSpelling)
#include "tst_MainWindowSpelling.moc"
