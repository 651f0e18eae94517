#include "MainWindowFixture.h"

#include "list/EntryItemDelegate.h"
#include "platform/ProgramName.h"
#include "tooltip/LongLineTooltip.h"
#include "text/OfferedCodePages.h"
#include "windows/SearchWindow.h"
#include "TableDocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTest>

using quorvel::ChangeState;

namespace {

// A German and French translation as the games store it, in code page 437: the arrows of the options screens,
// a message broken in two lines, and a long entry the tooltip shows whole.
const QByteArray kGerman("\x9A"
                         "bung f\x81r Stra\xE1"
                         "e");
// The literals are split because a hex escape takes in each hex digit that follows it: without the
// break, the "a" of "ais" would join \x87. Before "j", a space or "r" no break is needed.
const QByteArray kFrench("Fran\x87"
                         "ais: d\x82j\x85 vu");
// The spaces keep the four control bytes apart, so each glyph can be checked at its own place:
// page 437 draws triangles for them, a Windows page the control pictures.
const QByteArray kArrows("\x10 \x11 \x1E \x1F");
const QByteArray kBrokenLine("Connection error!\rCheck your cables.");
const QString kGermanText = QStringLiteral("\u00DCbung f\u00FCr Stra\u00DFe");

// Repeats the 16 bytes of kGerman and a space until at least 600 are reached. The size is tested
// before each round, so the last one runs over: 35 rounds give 595 bytes, the 36th gives 612.
QByteArray longDosEntry()
{
    QByteArray entry;
    while (entry.size() < 600)
        entry += kGerman + ' ';
    return entry;
}

// Finds the menu entry by its object name, "menuCodePage437" for "437". A name without an action
// gives null. The callers that trigger the result use it unchecked, so a short name they pass has
// to be one of the offered pages.
QAction* codePageAction(const MainWindowFixture& f, const char* shortName)
{
    return f.mainWindow->findChild<QAction*>(QStringLiteral("menuCodePage") + QLatin1StringView(shortName));
}

// Sends the character as the event's text with an unknown key code, so letters that have no key of
// their own arrive too. It goes one UTF-16 unit at a time, so a character beyond U+FFFF would come
// as two halves; the strings used here hold none.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The bytes 0x01 to 0xFF spread over entries of 16, none of them a text file's line end.
QList<QByteArray> everyByteEntries(bool textFile)
{
    // Both variants give 17 entries. The 255 bytes of the binary layouts fill 15 entries and leave
    // 15 bytes over; without CR and LF there are 253, which leave 13. Zero is not among them
    // because it ends an entry.
    QList<QByteArray> entries;
    QByteArray entry;
    for (int value = 1; value < 256; ++value) {
        // Either byte would end the line in a text file, and the table read back would hold more
        // entries than were written.
        if (textFile && (value == '\r' || value == '\n'))
            continue;
        entry.append(static_cast<char>(value));
        if (entry.size() == 16) {
            entries.append(entry);
            entry.clear();
        }
    }
    // The rest is not empty for either count, 15 or 13 bytes, so no empty entry slips in here.
    entries.append(entry);
    // A text file's last line is written in quotes; a plain one keeps them off the bytes above.
    entries.append("end");
    return entries;
}

// Grabs what the list really painted between two x positions of a row, toX excluded, in the
// coordinates of the viewport. The row has to be scrolled into view, since pixels outside the
// viewport were not painted.
QImage rowImage(QListView* list, int row, int fromX, int toX)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return list->viewport()->grab(QRect(fromX, rect.top(), toX - fromX, rect.height())).toImage();
}

} // namespace

// The code page, the glyphs of the control bytes, the Insert menu, Go to index and the list's rows, driven
// through the window's menus and real key events.
class tst_MainWindowCodePages : public QObject {
    Q_OBJECT

private slots:
    void startsInTheDefaultPageChecked();
    void opensInThePageFoundAndRemembersTheChoice();
    void choosingAPageShowsTheSameBytesAnew();
    void typingSurvivesAPageChange();
    void typedTextIsStoredInTheChosenPage_data();
    void typedTextIsStoredInTheChosenPage();
    void aCharacterThePageLacksIsRefusedNamingThePage_data();
    void aCharacterThePageLacksIsRefusedNamingThePage();
    void shiftEnterInsertsALineBreak();
    void insertFromTheKeyboardReplacesTheSelection();
    void pastedControlCharactersShowAsGlyphs_data();
    void pastedControlCharactersShowAsGlyphs();
    void insertMenuTypesTheGamesBytes_data();
    void insertMenuTypesTheGamesBytes();
    void insertMenuOffersEveryControlByte_data();
    void insertMenuOffersEveryControlByte();
    void untouchedEntriesSurviveEveryPage_data();
    void untouchedEntriesSurviveEveryPage();
    void searchFollowsThePage();
    void goToIndexSelectsTheEntry();
    void goToIndexRefusesAnythingElse_data();
    void goToIndexRefusesAnythingElse();
    void goToIndexOnAnEmptyTable();
    void rowsShowTheirIndexInAGutter();
    void longEntriesAreCutNotElided();
};

void tst_MainWindowCodePages::startsInTheDefaultPageChecked()
{
    MainWindowFixture f;
    QCOMPARE(f.mainWindow->codePage().name(), QByteArray("windows-1252"));
    QStringList captions;
    // Walks the offered pages instead of a fixed list, so a page added there is checked here as
    // well. The comparison demands the check mark on windows-1252 and its absence on the others.
    for (const quorvel::OfferedCodePage& page : quorvel::offeredCodePages()) {
        QAction* action = codePageAction(f, page.shortName);
        QVERIFY(action);
        QVERIFY(action->isCheckable());
        QCOMPARE(action->isChecked(), page.converterName == QByteArrayView("windows-1252"));
        captions << action->text();
    }
    QVERIFY(captions.contains(QStringLiteral("DOS 437 (the games' own)")));
}

void tst_MainWindowCodePages::opensInThePageFoundAndRemembersTheChoice()
{
    const auto statusPage = [](const MainWindowFixture& f) {
        return f.mainWindow->statusLine()->text().section(QStringLiteral(" : "), -1);
    };
    MainWindowFixture f;
    const QString german = f.open({kGerman, kFrench});
    QVERIFY(f.showActive());
    // The games' German opens in 437 without being told, and the window says so.
    QCOMPARE(f.entryList()->model()->index(0, 0).data().toString(), kGermanText);
    QCOMPARE(f.editBox()->text(), kGermanText);
    QCOMPARE(statusPage(f), QStringLiteral("code page 437"));
    QVERIFY(codePageAction(f, "437")->isChecked());

    // A table of 7-bit bytes opens in the default page, whatever the one before was in.
    f.open({"Unit ready.", "\x10 Next"}, QStringLiteral("english.eng"));
    QCOMPARE(statusPage(f), QStringLiteral("code page 1252"));
    QVERIFY(codePageAction(f, "1252")->isChecked());

    f.open({kGerman, kFrench});
    codePageAction(f, "850")->trigger();
    QCOMPARE(statusPage(f), QStringLiteral("code page 850"));
    // Kept in the test's own configuration folder, never the user's.
    QVERIFY(QSettings(quorvel::programName(), quorvel::programName())
                .fileName()
                .startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + u'/'));

    // Another window, as at the next start: the file opens in the page chosen for it.
    MainWindowFixture later;
    later.mainWindow->startUp({german});
    QCOMPARE(later.mainWindow->codePage().name(), QByteArray("IBM850"));
    QCOMPARE(statusPage(later), QStringLiteral("code page 850"));
    QVERIFY(codePageAction(later, "850")->isChecked());
    QCOMPARE(later.entryList()->model()->index(0, 0).data().toString(), kGermanText);
}

void tst_MainWindowCodePages::typingSurvivesAPageChange()
{
    // Typing not yet kept with Enter stays, as the same bytes read in the new page.
    MainWindowFixture f;
    f.open({kGerman, kFrench});
    QVERIFY(f.showActive());
    // The table opens in 437, which its bytes read right in; the typing starts in 1252.
    codePageAction(f, "1252")->trigger();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    typeText(f.editBox(), QStringLiteral("Zulu \u00FC"));
    codePageAction(f, "437")->trigger();
    // 0xFC, the 1252 byte of \u00FC, is \u207F in 437.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu \u207F"));
    QCOMPARE(f.mainWindow->table().entry(0), kGerman);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu \xFC"));
}

void tst_MainWindowCodePages::choosingAPageShowsTheSameBytesAnew()
{
    MainWindowFixture f;
    f.open({kGerman, kFrench, kArrows, kBrokenLine, longDosEntry()});
    QVERIFY(f.showActive());
    // The table opens in 437, which its bytes read right in; this starts from 1252.
    codePageAction(f, "1252")->trigger();
    f.mainWindow->selectEntry(4);
    const QString windowsLong = f.editBox()->text();
    QCOMPARE(f.mainWindow->tooltip()->text(), windowsLong);

    codePageAction(f, "437")->trigger();

    const QAbstractItemModel* model = f.entryList()->model();
    QCOMPARE(model->index(0, 0).data().toString(), kGermanText);
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Fran\u00E7ais: d\u00E9j\u00E0 vu"));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("\u25BA \u25C4 \u25B2 \u25BC"));
    QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("Connection error!\u21B5Check your cables."));
    // The edit box is filled again, and the tooltip follows it.
    QVERIFY(f.editBox()->text().startsWith(kGermanText + u' ' + kGermanText));
    QCOMPARE(f.mainWindow->tooltip()->text(), f.editBox()->text());
    QVERIFY(codePageAction(f, "437")->isChecked());
    QVERIFY(!codePageAction(f, "1252")->isChecked());
    // No byte changed, and nothing counts as changed.
    QCOMPARE(f.mainWindow->table().entry(0), kGerman);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // Back again: the same bytes read as before.
    codePageAction(f, "1252")->trigger();
    QCOMPARE(f.editBox()->text(), windowsLong);
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("\u25BA \u25C4 \u25B2 \u25BC"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

void tst_MainWindowCodePages::typedTextIsStoredInTheChosenPage_data()
{
    // The page names are wrapped in QByteArray in the rows below because Qt Test stores a bare
    // literal as a QString, which would not match this column's type.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("437 u umlaut") << QByteArray("437") << QStringLiteral("\u00FC") << QByteArray("\x81");
    QTest::newRow("437 German") << QByteArray("437") << kGermanText << kGerman;
    QTest::newRow("1252 u umlaut") << QByteArray("1252") << QStringLiteral("\u00FC") << QByteArray("\xFC");
    QTest::newRow("866 be") << QByteArray("866") << QStringLiteral("\u0411") << QByteArray("\x81");
    QTest::newRow("437 arrow glyph") << QByteArray("437") << QStringLiteral("\u25BA") << QByteArray("\x10");
    QTest::newRow("1252 control picture") << QByteArray("1252") << QStringLiteral("\u2410") << QByteArray("\x10");
}

void tst_MainWindowCodePages::typedTextIsStoredInTheChosenPage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    MainWindowFixture f;
    f.open({"Alpha", "Bravo"});
    QVERIFY(f.showActive());
    // The page is chosen before anything is typed, so this test covers encoding alone;
    // typingSurvivesAPageChange covers the other order.
    codePageAction(f, page.constData())->trigger();
    f.mainWindow->selectEntry(1);
    // Any key in the list goes to the edit box with the whole text selected; the typing replaces it.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    // Checked on its own, because typeText() addresses the edit box directly and would reach it
    // without the focus.
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    typeText(f.editBox(), typed);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().entry(1), stored);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    // The edit box shows the committed entry decoded again, so this compares the full way from
    // text to byte and back.
    QCOMPARE(f.editBox()->text(), typed);
}

void tst_MainWindowCodePages::aCharacterThePageLacksIsRefusedNamingThePage_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("pageName");
    QTest::newRow("euro typed") << QByteArray("437") << QStringLiteral("5 \u20AC") << false << QStringLiteral("\u20AC")
                                << QStringLiteral("IBM437");
    // What DOS draws for a control byte is a character of its own: typed, it is no control byte.
    QTest::newRow("section sign typed") << QByteArray("437") << QStringLiteral("\u00A7 3") << false
                                        << QStringLiteral("\u00A7") << QStringLiteral("IBM437");
    QTest::newRow("arrow pasted") << QByteArray("437") << QStringLiteral("go \u2192 on") << true
                                  << QStringLiteral("\u2192") << QStringLiteral("IBM437");
    QTest::newRow("smiley pasted") << QByteArray("437") << QStringLiteral("hi \u263A") << true
                                   << QStringLiteral("\u263A") << QStringLiteral("IBM437");
    QTest::newRow("bullet under 1252") << QByteArray("1252") << QStringLiteral("\u25CB a") << false
                                       << QStringLiteral("\u25CB") << QStringLiteral("windows-1252");
}

void tst_MainWindowCodePages::aCharacterThePageLacksIsRefusedNamingThePage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, refused);
    QFETCH(QString, pageName);
    MainWindowFixture f;
    f.open({"Alpha", "Bravo"});
    QVERIFY(f.showActive());
    codePageAction(f, page.constData())->trigger();
    f.mainWindow->selectEntry(1);
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    if (pasted) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(f.editBox(), typed);
    }
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text,
             QStringLiteral("The character '%1' cannot be stored: the file holds only the characters of code "
                            "page %2.")
                 .arg(refused, pageName));
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Bravo"));
    QCOMPARE(f.editBox()->selectedText(), refused);
}

void tst_MainWindowCodePages::shiftEnterInsertsALineBreak()
{
    MainWindowFixture f;
    f.open({"Connection error!", "Other"});
    QVERIFY(f.showActive());
    codePageAction(f, "437")->trigger();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    // Return has just selected the whole text. Without End the line break would replace the entry
    // instead of following it.
    QTest::keyClick(f.editBox(), Qt::Key_End);
    QTest::keyClick(f.editBox(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.editBox(), "Check");
    // Shift+Enter only typed the break: the entry is not committed yet, and the focus stays.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Connection error!\u21B5Check"));
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Connection error!"));
    // The Enter key of the keypad comes as another key code and with its own modifier. Together
    // with Shift it has to type a break too, which is the second \r of the stored entry.
    QTest::keyClick(f.editBox(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Connection error!\rCheck\r"));
    // The plain Return commits, and with the commit the focus goes back to the list.
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    // The break shows in the list.
    QCOMPARE(f.entryList()->model()->index(0, 0).data().toString(),
             QStringLiteral("Connection error!\u21B5Check\u21B5"));
}

void tst_MainWindowCodePages::pastedControlCharactersShowAsGlyphs_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("437 break and arrow") << QByteArray("437") << QStringLiteral("a\rb\x10")
                                         << QStringLiteral("a\u21B5b\u25BA") << QByteArray("a\rb\x10");
    // 437's table reads the byte 0x1A as U+001A and 0x1C as U+001C: each shows as the picture of its byte.
    QTest::newRow("437 substitute control")
        << QByteArray("437") << QStringLiteral("\x1A") << QStringLiteral("\u241A") << QByteArray("\x1A");
    QTest::newRow("437 file separator control")
        << QByteArray("437") << QStringLiteral("\x1C") << QStringLiteral("\u241C") << QByteArray("\x1C");
    QTest::newRow("1252 break") << QByteArray("1252") << QStringLiteral("a\rb") << QStringLiteral("a\u21B5b")
                                << QByteArray("a\rb");
    QTest::newRow("1252 letters stay") << QByteArray("1252") << QStringLiteral("caf\u00E9")
                                       << QStringLiteral("caf\u00E9") << QByteArray("caf\xE9");
    // A long text is looked through in blocks: a control character first or last in a block, or in the
    // characters after the last whole block, shows as its glyph all the same.
    const QString words(62, u'w');
    const QByteArray stored(62, 'w');
    QTest::newRow("1252 breaks across a long paste")
        << QByteArray("1252")
        << (u'\r' + words + QStringLiteral("\r\r") + words + u'\r' + QString(64, u'w') + QStringLiteral("\r\x7F"))
        << (u'\u21B5' + words + QStringLiteral("\u21B5\u21B5") + words + u'\u21B5' + QString(64, u'w') +
            QStringLiteral("\u21B5\u2421"))
        << ('\r' + stored + "\r\r" + stored + '\r' + QByteArray(64, 'w') + "\r\x7F");
}

void tst_MainWindowCodePages::pastedControlCharactersShowAsGlyphs()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    MainWindowFixture f;
    f.open({"Alpha", "Bravo"});
    QVERIFY(f.showActive());
    codePageAction(f, page.constData())->trigger();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    // The clipboard is shared by the rows, so each sets its own text right before pasting. Return
    // has selected "Alpha", which the paste then replaces.
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    // Compared before Enter, because the glyphs have to appear with the paste and not first when
    // the entry is committed.
    QCOMPARE(f.editBox()->text(), shown);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(0), stored);
}

void tst_MainWindowCodePages::insertFromTheKeyboardReplacesTheSelection()
{
    // Alt+E, I, L: the menu bar takes the keyboard, and the edit box's selection must still be there for
    // the line break to replace, as it is when the item is clicked.
    MainWindowFixture f;
    f.open({"Volume", "Other"});
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    f.editBox()->setSelection(1, 3);
    QTest::keyClick(f.mainWindow.get(), Qt::Key_E, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    QVERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_L);
    QTRY_COMPARE(QApplication::focusWidget(), f.editBox());
    QCOMPARE(f.editBox()->text(), QStringLiteral("V\u21B5me"));
    QCOMPARE(f.editBox()->cursorPosition(), 2);
}

void tst_MainWindowCodePages::insertMenuTypesTheGamesBytes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    // The byte is the expected value in the table, independent of the glyph in the caption, so a
    // menu entry with the right picture and the wrong byte fails.
    QTest::addColumn<char>("byte");
    QTest::newRow("line break") << "menuInsertLineBreak" << QStringLiteral("&Line break (\u21B5)\tShift+Enter") << '\r';
    QTest::newRow("right") << "menuInsertRightArrow" << QStringLiteral("&Right arrow (\u25BA)") << '\x10';
    QTest::newRow("left") << "menuInsertLeftArrow" << QStringLiteral("L&eft arrow (\u25C4)") << '\x11';
    QTest::newRow("up") << "menuInsertUpArrow" << QStringLiteral("&Up arrow (\u25B2)") << '\x1E';
    QTest::newRow("down") << "menuInsertDownArrow" << QStringLiteral("&Down arrow (\u25BC)") << '\x1F';
}

void tst_MainWindowCodePages::insertMenuTypesTheGamesBytes()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(char, byte);
    MainWindowFixture f;
    f.open({"Volume", "Other"});
    QVERIFY(f.showActive());
    codePageAction(f, "437")->trigger();
    QAction* insert = f.mainWindow->findChild<QAction*>(action);
    QVERIFY(insert);
    QCOMPARE(insert->text(), caption);
    // From the list: the edit box takes the focus and the byte at its caret, before the text.
    insert->trigger();
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray(1, byte) + "Volume");

    // A Windows page shows the same glyphs.
    codePageAction(f, "1252")->trigger();
    QCOMPARE(insert->text(), caption);
}

void tst_MainWindowCodePages::insertMenuOffersEveryControlByte_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<char>("byte");
    QTest::newRow("first") << QByteArray("437") << 0 << QStringLiteral("0x01 Start of heading (\u2401)")
                           << QStringLiteral("\u2401") << '\x01';
    // Under 437 DOS draws 0x15 as a section sign; the menu, as the list, shows its picture.
    QTest::newRow("0x15 under 437") << QByteArray("437") << 0x14 << QStringLiteral("0x15 Negative acknowledge (\u2415)")
                                    << QStringLiteral("\u2415") << '\x15';
    QTest::newRow("up arrow under 1252") << QByteArray("1252") << 0x1D
                                         << QStringLiteral("0x1E Record separator, the up arrow (\u25B2)")
                                         << QStringLiteral("\u25B2") << '\x1E';
    QTest::newRow("delete, the last") << QByteArray("850") << 0x1F << QStringLiteral("0x7F Delete (\u2421)")
                                      << QStringLiteral("\u2421") << '\x7F';
}

void tst_MainWindowCodePages::insertMenuOffersEveryControlByte()
{
    QFETCH(QByteArray, page);
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, glyph);
    QFETCH(char, byte);
    MainWindowFixture f;
    f.open({"Volume", "Other"});
    QVERIFY(f.showActive());
    codePageAction(f, page.constData())->trigger();
    auto* controlBytes = f.mainWindow->findChild<QMenu*>(QStringLiteral("menuInsertControlByte"));
    QVERIFY(controlBytes);
    // Every byte an entry shows as a glyph, in order, each once.
    const QList<QAction*> items = controlBytes->actions();
    QCOMPARE(items.size(), 32);
    QCOMPARE(items.at(row)->text(), caption);

    // Alt+E, I, C, then down the submenu to the item, by the keys alone.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_End);
    QTest::keyClick(f.mainWindow.get(), Qt::Key_E, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    QTRY_COMPARE(QApplication::activePopupWidget(), controlBytes);
    QCOMPARE(controlBytes->activeAction(), items.at(0));
    for (int down = 0; down < row; ++down)
        QTest::keyClick(controlBytes, Qt::Key_Down);
    QCOMPARE(controlBytes->activeAction(), items.at(row));
    QTest::keyClick(controlBytes, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), f.editBox());
    QCOMPARE(f.editBox()->text(), QStringLiteral("Volume") + glyph);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Volume") + byte);
}

void tst_MainWindowCodePages::untouchedEntriesSurviveEveryPage_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("format");
    const struct {
        const char* name;
        quorvel::SaveFormat format;
    } shapes[] = {{"16-bit", quorvel::SaveFormat::IngameStrings},
                  {"32-bit", quorvel::SaveFormat::AdvIngameStrings},
                  {"text", quorvel::SaveFormat::Text}};
    // Crosses the offered pages with the three layouts and names each row after both, such as "437
    // 16-bit", so a failure tells page and layout at once.
    for (const quorvel::OfferedCodePage& page : quorvel::offeredCodePages())
        for (const auto& shape : shapes)
            QTest::addRow("%s %s", page.shortName, shape.name)
                << QByteArray(page.shortName) << static_cast<int>(shape.format);
}

void tst_MainWindowCodePages::untouchedEntriesSurviveEveryPage()
{
    QFETCH(QByteArray, page);
    QFETCH(int, format);
    const auto saveFormat = static_cast<quorvel::SaveFormat>(format);
    MainWindowFixture f;
    const QList<QByteArray> entries = everyByteEntries(saveFormat == quorvel::SaveFormat::Text);
    const QString file = f.openTable(MainWindowFixture::tableOf(entries), QStringLiteral("every.byte"), saveFormat);
    const quorvel::StringTable loaded = MainWindowFixture::tableOf(entries);
    QCOMPARE(f.mainWindow->table(), loaded);
    QVERIFY(f.showActive());
    codePageAction(f, page.constData())->trigger();

    // Every entry through the edit box and back with Enter: the shown text gives the same bytes again.
    for (int i = 0; i < entries.size(); ++i) {
        f.mainWindow->selectEntry(i);
        f.editBox()->setFocus();
        QTest::keyClick(f.editBox(), Qt::Key_Return);
        QVERIFY2(f.services.messages().isEmpty(), qPrintable(QStringLiteral("entry %1").arg(i)));
    }
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QCOMPARE(f.mainWindow->table(), loaded);
    const QString copy = f.path(QStringLiteral("copy.byte"));
    QVERIFY(!f.mainWindow->document().saveAs(copy, saveFormat));
    QCOMPARE(MainWindowFixture::readFile(copy), MainWindowFixture::readFile(file));
}

void tst_MainWindowCodePages::searchFollowsThePage()
{
    MainWindowFixture f;
    f.open({"Alpha", kFrench, kGerman});
    QVERIFY(f.showActive());
    codePageAction(f, "437")->trigger();
    // Capitals of the page match its small letters: "ÜBUNG" finds the entry with 0x81.
    QTest::keyClick(f.mainWindow.get(), Qt::Key_F3);
    SearchWindow* search = f.mainWindow->searchWindow();
    QVERIFY(search);
    // The window system activates a window some time after it is shown, so the test waits instead
    // of checking once.
    QTRY_VERIFY(search->isActiveWindow());
    auto* word = search->findChild<QLineEdit*>(QStringLiteral("wordBox"));
    QVERIFY(word);
    typeText(word, QStringLiteral("\u00FCBUNG"));
    QTest::keyClick(word, Qt::Key_Return);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    // The selection shows the entry's spelling, not the typed one: the search leaves the text as
    // it is.
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("\u00DCbung"));
}

void tst_MainWindowCodePages::goToIndexSelectsTheEntry()
{
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::numberedTable(722), QStringLiteral("big.ais"),
                                     quorvel::SaveFormat::AdvIngameStrings);
    QVERIFY(f.showActive());
    f.services.type(QStringLiteral("500"));
    QTest::keyClick(f.entryList(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(f.services.textRequests().size(), 1);
    QCOMPARE(f.services.textRequests().at(0).prompt, QStringLiteral("Index of the entry, from 0 to 721:"));
    QCOMPARE(f.mainWindow->currentIndex(), 500);
    QCOMPARE(f.editBox()->text(), QStringLiteral("entry 500"));
    QCOMPARE(f.mainWindow->statusLine()->text(), file + QStringLiteral(" : 501 / 722 : code page 1252"));
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    QVERIFY(f.services.messages().isEmpty());

    // From the edit box too, the menu's shortcut first; the question starts at the current index.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    f.services.type(QStringLiteral(" 0 "));
    QTest::keyClick(f.editBox(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(f.services.textRequests().at(1).initialText, QStringLiteral("500"));
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(f.mainWindow->statusLine()->text(), file + QStringLiteral(" : 1 / 722 : code page 1252"));
}

void tst_MainWindowCodePages::goToIndexRefusesAnythingElse_data()
{
    // An optional, since a cancelled question and an empty answer differ: the empty text gets a
    // message, the cancelled question none.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("message");
    // Two kinds of refusal: text that is no whole number, and a whole number outside 0 to 721.
    // "5.5" falls under the first, "-1" under the second.
    const QString noIndex = QStringLiteral("'%1' is not an index. Type the number of an entry, from 0 to 721.");
    const QString noEntry = QStringLiteral("There is no entry %1. The entries are numbered from 0 to 721.");
    QTest::newRow("word") << std::optional<QString>(QStringLiteral("abc")) << noIndex.arg(QStringLiteral("abc"));
    QTest::newRow("empty") << std::optional<QString>(QString()) << noIndex.arg(QString());
    QTest::newRow("fraction") << std::optional<QString>(QStringLiteral("5.5")) << noIndex.arg(QStringLiteral("5.5"));
    QTest::newRow("negative") << std::optional<QString>(QStringLiteral("-1")) << noEntry.arg(-1);
    QTest::newRow("the count") << std::optional<QString>(QStringLiteral("722")) << noEntry.arg(722);
    // The number does not fit in 32 bits and still has to come back whole in the message, so it
    // must not wrap around or count as no number.
    QTest::newRow("huge") << std::optional<QString>(QStringLiteral("99999999999")) << noEntry.arg(99999999999LL);
    QTest::newRow("cancelled") << std::optional<QString>() << QString();
}

void tst_MainWindowCodePages::goToIndexRefusesAnythingElse()
{
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, message);
    MainWindowFixture f;
    f.openTable(MainWindowFixture::numberedTable(722), QStringLiteral("big.ais"),
                quorvel::SaveFormat::AdvIngameStrings);
    QVERIFY(f.showActive());
    // Index 3 is neither the first nor the last entry, so a jump that was clamped to either end
    // would be noticed.
    f.mainWindow->selectEntry(3);
    f.services.type(typed);
    QTest::keyClick(f.entryList(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    // Zero means that no question came beyond the one with an answer queued, so the refused number
    // is not asked for again.
    QCOMPARE(f.services.unanswered(), 0);
    if (message.isEmpty()) {
        QVERIFY(f.services.messages().isEmpty());
        return;
    }
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, message);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Warning);
}

void tst_MainWindowCodePages::goToIndexOnAnEmptyTable()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_G, Qt::ControlModifier);
    // With no entry there is no range to name in the question, so the message comes in its place.
    QVERIFY(f.services.textRequests().isEmpty());
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, QStringLiteral("The table has no entries to go to."));
    QCOMPARE(f.mainWindow->currentIndex(), -1);
}

void tst_MainWindowCodePages::rowsShowTheirIndexInAGutter()
{
    MainWindowFixture f;
    f.open(QList<QByteArray>(12, "Same text"));
    QVERIFY(f.showActive());
    // Selects the last row, so the two rows compared below are painted without the selection's
    // colours.
    f.mainWindow->selectEntry(11);
    QListView* list = f.entryList();
    const int gutter = EntryItemDelegate::gutterWidth(list->fontMetrics(), 12);
    const int width = list->viewport()->width();
    // Two unselected rows with the same text: they differ in the gutter only, where their indexes stand.
    QVERIFY(rowImage(list, 1, 0, gutter) != rowImage(list, 2, 0, gutter));
    QCOMPARE(rowImage(list, 1, gutter, width), rowImage(list, 2, gutter, width));
    // Room for two digits, in the list's font.
    QVERIFY(gutter > EntryItemDelegate::gutterWidth(list->fontMetrics(), 10));
    // With this set, the view takes one row's size for all rows and need not measure each of up to
    // thousands of entries.
    QVERIFY(list->uniformItemSizes());
}

void tst_MainWindowCodePages::longEntriesAreCutNotElided()
{
    MainWindowFixture f;
    f.open({QByteArray(400, 'x'), "short"});
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    QListView* list = f.entryList();
    f.mainWindow->resize(300, f.mainWindow->height());
    // A resize may take effect later, so the width is waited for; an image grabbed too early would
    // show the old layout.
    QTRY_COMPARE(f.mainWindow->width(), 300);
    const int narrow = list->viewport()->width();
    // The entry is cut in this image and has more room in the next, so the same strip of pixels is
    // compared from both widths.
    const QImage cut = rowImage(list, 0, 0, narrow);
    f.mainWindow->resize(700, f.mainWindow->height());
    QTRY_COMPARE(f.mainWindow->width(), 700);
    // Cut at the edge, the narrow list shows exactly what the wide one shows there: an elided entry would end
    // in a "\u2026" the entry does not hold.
    QCOMPARE(rowImage(list, 0, 0, narrow), cut);
}

// Makes a main() that creates the QApplication before the first widget exists and runs the slots
// of the class.
QTEST_MAIN(tst_MainWindowCodePages)
#include "tst_MainWindowCodePages.moc"
