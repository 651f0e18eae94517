/*
 * Drives the Search window in-process against a small host that has a table, a selection and an
 * edit box, with real key and mouse events. A command runs from the clicked button through the
 * host's status, selection and message box calls, and the host and its services write these into
 * one shared log. The tests compare that log whole, so the order of the calls counts as much as
 * their number. Tests build their own host, so no selection, option or word carries over from one
 * to the next.
 */
#include "text/CodePage.h"
#include "editbox/EntryEditBox.h"
#include "windows/SearchWindow.h"
#include "windows/SearchTarget.h"
#include "windows/SearchWindowOwner.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "platform/WindowServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using quorvel::StringTable;
using namespace Qt::StringLiterals;

namespace {

// Records every message box and answers OK; a 1280 x 1024 screen at 15 twips a pixel.
class RecordingServices : public WindowServices {
public:
    // One recorded call with its arguments. The owner is kept as a plain pointer, for comparing
    // with the window a test expects.
    struct Box {
        QString text;
        Buttons buttons;
        Icon icon;
        QWidget* owner;
    };
    QList<Box> boxes;
    // Not owned, and null until FakeHost points it at its own log. Box texts then land between the
    // status and selection lines in the order they happened.
    QStringList* log = nullptr;

    // Returns at once without an event loop of its own, so a command runs through to its end
    // inside the simulated click and the test can check the result on the next line.
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, QWidget* owner) override
    {
        boxes.append({text, buttons, icon, owner});
        if (log)
            log->append(QStringLiteral("box ") + text);
        return Answer::Ok;
    }
    std::optional<QString> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void beep() override {}
    std::optional<QString> askText(const TextRequest&) override { return std::nullopt; }
    QPoint cursorPos() const override { return {}; }
    QRect windowRect(const QWidget* window) const override { return window->frameGeometry(); }
    // Fixes the expected place of a centred window: a 281 x 105 window leaves (1280 - 281) / 2 =
    // 499.5 and (1024 - 105) / 2 = 459.5, which the tests expect as 500 and 460.
    QSize screenSize() const override { return {1280, 1024}; }
    // With 15 twips a pixel the design size comes out whole: 4215 / 15 = 281 and 1575 / 15 = 105.
    double twipsPerPixelX() const override { return 15.0; }
    double twipsPerPixelY() const override { return 15.0; }
};

// A main window reduced to what the Search window uses: a table, its selection and the edit box.
class FakeHost : public QWidget, public SearchTarget {
public:
    explicit FakeHost(const QList<QByteArray>& entries)
    {
        for (const QByteArray& entry : entries)
            m_table.append(entry);
        // A child of the host, so Qt deletes it together with the host.
        m_editBox = new EntryEditBox(this);
        m_editBox->setObjectName(QStringLiteral("editBox"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_editBox);
        // From here on the recorder and the host write to the same list.
        recorder.log = &log;
    }

    const StringTable& table() const override { return m_table; }
    int currentIndex() const override { return m_current; }
    // Takes the index as given, without a range check. The Search window calls this for a hit, and
    // lifecycle calls it directly to act as a user's selection.
    void selectEntry(int index) override
    {
        // The selection effects: the entry into the edit box, the Search window hidden.
        m_current = index;
        m_editBox->setText(m_codePage.toText(m_table.entry(index)));
        log.append(QStringLiteral("select %1").arg(index));
        // Hides the window even in the middle of a search, so a command that found something has
        // to bring it back itself; searchWalksTheMatchesAndWrapsAround checks that after each hit.
        search.hide();
    }
    EntryEditBox* editBox() const override { return m_editBox; }
    // Logs before it runs the hook, so whatever the hook sets off comes after the status line in
    // the log.
    void showStatus(const QString& text) override
    {
        log.append(QStringLiteral("showStatus ") + text);
        // Empty in most tests, and calling an empty std::function throws.
        if (whileStatusShown)
            whileStatusShown();
    }
    void closeStatus() override { log.append(QStringLiteral("closeStatus")); }
    // The interface asks for a changeable reference from a const method, which is why the recorder
    // is mutable.
    WindowServices& services() const override { return recorder; }
    const quorvel::CodePage& codePage() const override { return m_codePage; }

    // Moves the selection only: no edit box text, no log line, no hiding. Tests use it to set a
    // starting point without the effects of selectEntry.
    void setCurrent(int index) { m_current = index; }
    // Leaves the current index as it was, so it fits a host on which nothing is selected yet.
    void setTable(const StringTable& table) { m_table = table; }

    // One sequence for status, selection and message box events. Tests clear it before the step
    // they want to look at alone.
    QStringList log;
    mutable RecordingServices recorder;
    // Runs while the status message is up, as window-system events do while it is painted.
    std::function<void()> whileStatusShown;
    // Declared before the private members, so it is constructed before the table and the code page
    // and destroyed after them. Neither its constructor nor its destructor may use what table() or
    // codePage() refer to.
    SearchWindowOwner search{*this};

private:
    StringTable m_table;
    // -1 stands for no selection. A search starts at the selected index plus one, so the first
    // search on a new host starts at entry 0.
    int m_current = -1;
    EntryEditBox* m_editBox = nullptr;
    quorvel::CodePage m_codePage;
};

// Whole log lines with the showStatus prefix, so the wording of the status text is checked to the
// last character.
const QString kSearching = QStringLiteral("showStatus Searching... Please be patient with large files.");
const QString kCounting = QStringLiteral("showStatus Counting... Please be patient with large files.");

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table of
// rows for the slot of the same name, which then runs once for each row.
class tst_SearchWindow : public QObject {
    Q_OBJECT
private slots:
    void controlsAndPlace();
    void optionsLieInsideTheirFrame_data();
    void optionsLieInsideTheirFrame();
    void searchWalksTheMatchesAndWrapsAround();
    void enterFindsTheNextMatch();
    void startIndexFollowsTheSelection();
    void emptyTable();
    void emptyAndInvalidWords();
    void messagesBelongToTheSearchWindow_data();
    void messagesBelongToTheSearchWindow();
    void countMessages_data();
    void countMessages();
    void countAgreesWithTheCommandLine();
    void listsWithCharactersOutsideTheCodePage_data();
    void listsWithCharactersOutsideTheCodePage();
    void markThroughWildcards_data();
    void markThroughWildcards();
    void optionClicksPutTheFocusIntoWord();
    void lifecycle();
    void closeBoxDuringACommand_data();
    void closeBoxDuringACommand();

private:
    // Shows the host and opens the Search window with the word typed, as the user would.
    static SearchWindow* openWithWord(FakeHost& host, const QString& word);
};

// Answers null when the owner has no window, so callers check the result before they use it. The
// window stays the owner's, and the pointer ends with it once the window is closed rather than
// hidden.
SearchWindow* tst_SearchWindow::openWithWord(FakeHost& host, const QString& word)
{
    host.show();
    host.search.showForFind();
    SearchWindow* search = host.search.window();
    if (search) {
        search->wordBox()->clear();
        // Key by key; a character beyond ASCII as the text of a key event, which keyClicks cannot send.
        for (qsizetype at = 0; at < word.size(); ++at) {
            const QChar ch = word.at(at);
            if (ch.unicode() < 0x80) {
                QTest::keyClick(search->wordBox(), ch.toLatin1());
                continue;
            }
            // A character beyond U+FFFF takes two QChar units and has to travel in one event, or
            // the box would receive two lone halves. Omega (U+03A9) takes one unit.
            const qsizetype units = ch.isHighSurrogate() && at + 1 < word.size() ? 2 : 1;
            // No key code stands for such a character; the text box takes it from the text of the
            // event.
            QTest::sendKeyEvent(QTest::Click, search->wordBox(), Qt::Key_unknown, word.mid(at, units), Qt::NoModifier);
            // The loop's own step adds the other one, so a pair moves the position on by two in
            // all.
            at += units - 1;
        }
    }
    return search;
}

void tst_SearchWindow::controlsAndPlace()
{
    FakeHost host({});
    host.search.showForFind();
    SearchWindow* search = host.search.window();
    QVERIFY(search);
    QVERIFY(search->isVisible());
    QCOMPARE(search->windowTitle(), QStringLiteral("Search"));
    // A top-level window without a parent, not a part of the host's widget tree.
    QVERIFY(!search->parentWidget());
    QVERIFY(!search->isModal());
    QVERIFY(!(search->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(search->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(search->windowFlags() & Qt::WindowCloseButtonHint);
    // 4215 x 1575 twips at 15 twips a pixel, centred on the 1280 x 1024 screen, not resizable.
    QCOMPARE(search->size(), QSize(281, 105));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(search->minimumSize(), search->maximumSize());
    // Centred when created, before the window system adds a frame: (1280 - 281) / 2 and (1024 - 105) / 2.
    QCOMPARE(search->frameGeometry().topLeft(), QPoint(500, 460));

    // The rectangle is relative to the control's parent: the options group for the two check
    // boxes, the window for the others.
    struct Expected {
        QWidget* control;
        QString caption;
        QRect pixels;
    };
    const Expected expected[] = {
        {search->wordBox(), QString(), QRect(8, 8, 193, 19)},
        {search->searchButton(), QStringLiteral("&Search"), QRect(208, 8, 65, 25)},
        {search->countButton(), QStringLiteral("C&ount"), QRect(208, 40, 65, 25)},
        {search->cancelButton(), QStringLiteral("&Cancel"), QRect(208, 72, 65, 25)},
        {search->optionsGroup(), QStringLiteral("Options:"), QRect(8, 32, 193, 65)},
        // Down from 16 to the top of the group box's contents in the Fusion style, below its title.
        {search->matchCaseBox(), QStringLiteral("&Match Case"), QRect(8, 20, 81, 17)},
        {search->fromStartBox(), QStringLiteral("Start at &beginning"), QRect(8, 40, 105, 17)},
    };
    for (const Expected& control : expected) {
        // Check boxes get the looser rule of the two, since their width depends on the font; the
        // other controls must match to the pixel.
        if (auto* option = qobject_cast<QCheckBox*>(control.control)) {
            // A check box grows where the system font needs more room for its caption, within the group box.
            QCOMPARE(option->pos(), control.pixels.topLeft());
            QCOMPARE(option->height(), control.pixels.height());
            QVERIFY(option->width() >= control.pixels.width());
            // Either the caption fits, or the box has grown as far as it may. QRect::right() is
            // the last column inside, so in a group 193 wide with a margin of 8 the limit is 193 -
            // 8 - 1 = 184.
            QVERIFY(option->width() >= option->sizeHint().width() || option->geometry().right() >= 193 - 8 - 1);
            QVERIFY(option->geometry().right() < 193 - 8);
        } else {
            QCOMPARE(control.control->geometry(), control.pixels);
        }
        // Covers the push buttons and the check boxes. The word box and the group box fail the
        // cast, and the group's title is compared after the loop.
        if (auto* button = qobject_cast<QAbstractButton*>(control.control))
            QCOMPARE(button->text(), control.caption);
    }
    QCOMPARE(search->optionsGroup()->title(), QStringLiteral("Options:"));
    QCOMPARE(search->matchCaseBox()->parentWidget(), search->optionsGroup());
    QCOMPARE(search->fromStartBox()->parentWidget(), search->optionsGroup());
    QVERIFY(search->searchButton()->isDefault());
    QVERIFY(search->wordBox()->text().isEmpty());
    QVERIFY(!search->matchCaseBox()->isChecked());
    QVERIFY(!search->fromStartBox()->isChecked());
}

void tst_SearchWindow::optionsLieInsideTheirFrame_data()
{
    QTest::addColumn<QString>("style");
    // The classic frame leaves the title the room the design gives it; Fusion draws its top line lower.
    QTest::newRow("Windows") << "Windows";
    QTest::newRow("Fusion") << "Fusion";
}

void tst_SearchWindow::optionsLieInsideTheirFrame()
{
    QFETCH(QString, style);
    // An unavailable style is skipped rather than failed. Style names are compared without regard
    // to case, as QStyleFactory does when it creates one.
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP("the style is not built into this Qt");
    // The style belongs to the whole application, so the tests that follow would otherwise run
    // under the one set here.
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(style);
    // Runs on the early return of a failed check too. The host is declared after the guard, so its
    // windows are gone before the style changes back.
    const auto restoreStyle = qScopeGuard([&previousStyle] { QApplication::setStyle(previousStyle); });

    FakeHost host({});
    host.search.showForFind();
    SearchWindow* search = host.search.window();
    QVERIFY(search);
    QGroupBox* group = search->optionsGroup();
    // Built by hand because the group box's own method for filling the option is protected. Text,
    // line width and subcontrols have to be set as the group box would, or the style would compute
    // another layout.
    QStyleOptionGroupBox frame;
    frame.initFrom(group);
    frame.text = group->title();
    frame.lineWidth = 1;
    frame.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // In the group's own coordinates, like the geometry of the check boxes inside it, so the two
    // can be compared directly.
    const QRect contents =
        group->style()->subControlRect(QStyle::CC_GroupBox, &frame, QStyle::SC_GroupBoxContents, group);
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &frame, QStyle::SC_GroupBoxLabel, group);

    QCheckBox* matchCase = search->matchCaseBox();
    QCheckBox* fromStart = search->fromStartBox();
    for (const QCheckBox* option : {matchCase, fromStart}) {
        QVERIFY2(contents.contains(option->geometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in the contents %6,%7 %8x%9")
                                .arg(option->text())
                                .arg(option->x())
                                .arg(option->y())
                                .arg(option->width())
                                .arg(option->height())
                                .arg(contents.x())
                                .arg(contents.y())
                                .arg(contents.width())
                                .arg(contents.height())));
        // bottom() is the last row of the title, so a greater y means that no row is shared.
        QVERIFY(option->y() > title.bottom());
    }
    QVERIFY(!matchCase->geometry().intersects(fromStart->geometry()));
    // Where the design place (16 and 40 pixels down) fits, the check box keeps it.
    QCOMPARE(matchCase->y(), std::max(16, contents.top()));
    // The second option stays put even where the first has moved down. At y 20 and 17 pixels high
    // the first fills rows 20 to 36, which still ends above 40.
    QCOMPARE(fromStart->y(), 40);
}

void tst_SearchWindow::searchWalksTheMatchesAndWrapsAround()
{
    FakeHost host({"Tank", "a tank", "other", "the TANK!", "no"});
    SearchWindow* search = openWithWord(host, QStringLiteral("tank"));
    QVERIFY(search);

    // Each search starts one past the selection: -1 gives 0, then 0 gives 1, then 1 gives 2, where
    // "other" is passed over and entry 3 matches.
    const QList<int> walk{0, 1, 3};
    for (const int expected : walk) {
        host.log.clear();
        QTest::mouseClick(search->searchButton(), Qt::LeftButton);
        QCOMPARE(host.currentIndex(), expected);
        // The status message stays up until the hit has been selected.
        QCOMPARE(host.log, (QStringList{kSearching, QStringLiteral("select %1").arg(expected), "closeStatus"}));
        QVERIFY(search->isVisible());
        QVERIFY(!search->fromStartBox()->isChecked());
        // The mark covers the entry's own letters, "Tank", "tank" and "TANK", hence the folding
        // before the comparison.
        QCOMPARE(host.editBox()->selectedText().toLower(), QStringLiteral("tank"));
    }
    QCOMPARE(host.editBox()->selectionStart(), 4);
    // Where the last search began, not where it ended: entry 1 was selected, so it started at 2
    // and found 3.
    QCOMPARE(search->startIndex(), 2);
    // With Match Case off, the word and the entry are both folded to lower case before they are
    // compared. The prepared entry is the last one looked at.
    QCOMPARE(search->preparedWord(), QByteArray("tank"));
    QCOMPARE(search->preparedEntry(), QByteArray("the tank!"));

    // After the last match: "End of file.", Start on, the selection kept; then the walk begins again.
    host.log.clear();
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    // The status message is closed before the box opens, so the two are not up together.
    QCOMPARE(host.log, (QStringList{kSearching, "closeStatus", "box End of file."}));
    QCOMPARE(host.recorder.boxes.constLast().buttons, WindowServices::Buttons::Ok);
    QCOMPARE(host.recorder.boxes.constLast().icon, WindowServices::Icon::Warning);
    QVERIFY(search->fromStartBox()->isChecked());
    QCOMPARE(host.currentIndex(), 3);
    // With Start on, the selected entry 3 plays no part and the search begins at 0. The hit then
    // switches the option off again, so the next search goes on from there.
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.currentIndex(), 0);
    QVERIFY(!search->fromStartBox()->isChecked());
}

void tst_SearchWindow::enterFindsTheNextMatch()
{
    FakeHost host({"Tank", "x", "Big tank"});
    SearchWindow* search = openWithWord(host, QStringLiteral("TANK"));
    QVERIFY(search);
    search->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(search));

    QTest::keyClick(search->wordBox(), Qt::Key_Return);
    QCOMPARE(host.currentIndex(), 0);
    // The focus is back in the word, wholly selected, and the word is marked in the edit box. (The offscreen
    // platform does not make a window active again after it was hidden, so ask the window for its focus.)
    QVERIFY(search->isVisible());
    QCOMPARE(search->focusWidget(), search->wordBox());
    // Wholly selected, so the next word typed replaces this one.
    QCOMPARE(search->wordBox()->selectedText(), QStringLiteral("TANK"));
    QCOMPARE(host.editBox()->selectionStart(), 0);
    QCOMPARE(host.editBox()->selectedText(), QStringLiteral("Tank"));

    // Sent to whichever widget holds the window's focus rather than to the word box by name, so a
    // second Enter works here only if the first one put the focus back.
    QTest::keyClick(search->focusWidget(), Qt::Key_Return);
    QCOMPARE(host.currentIndex(), 2);
    QCOMPARE(host.editBox()->selectionStart(), 4);
    QCOMPARE(host.editBox()->selectedText(), QStringLiteral("tank"));
}

void tst_SearchWindow::startIndexFollowsTheSelection()
{
    FakeHost host({"tank", "tank", "tank"});
    SearchWindow* search = openWithWord(host, QStringLiteral("tank"));
    QVERIFY(search);

    // Start off: the selected entry itself is never found.
    host.setCurrent(1);
    // Entry 1 is selected and matches, but the search starts at 2 and finds that one.
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.currentIndex(), 2);
    QCOMPARE(search->startIndex(), 2);

    // The last entry selected: "End of file." at once, nothing visited.
    host.log.clear();
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.log, (QStringList{kSearching, "closeStatus", "box End of file."}));
    // One past the selected entry 2, which equals the number of entries: a valid start that leaves
    // nothing to compare.
    QCOMPARE(search->startIndex(), 3);

    // Start on: the first match of the table, even when it is the selected entry.
    host.setCurrent(0);
    // Switched on by the "End of file." just before; moving the selection by setCurrent does not
    // touch it.
    QVERIFY(search->fromStartBox()->isChecked());
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.currentIndex(), 0);
    QCOMPARE(search->startIndex(), 0);
}

void tst_SearchWindow::emptyTable()
{
    FakeHost host({});
    SearchWindow* search = openWithWord(host, QStringLiteral("tank"));
    QVERIFY(search);
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    // The log was not cleared first, so this also shows that opening the window and typing a word
    // write nothing to it.
    QCOMPARE(host.log, (QStringList{kSearching, "closeStatus", "box End of file."}));
    QVERIFY(search->fromStartBox()->isChecked());
    host.log.clear();
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QCOMPARE(host.log, (QStringList{kCounting, "closeStatus", "box There is no matches to your request 'tank'."}));
}

void tst_SearchWindow::emptyAndInvalidWords()
{
    FakeHost host({"a[b", "zz"});
    SearchWindow* search = openWithWord(host, QString());
    QVERIFY(search);

    // An empty word: nothing happens at all.
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QVERIFY(host.log.isEmpty());
    QCOMPARE(host.currentIndex(), -1);

    // An invalid word: one message each, with the reason, no walk, the working values as they were.
    const QList<std::pair<QString, QString>> invalid{
        {QStringLiteral("a[b"), QStringLiteral("the '[' at character 2 has no closing ']'")},
        {QStringLiteral("[z-a]"), QStringLiteral("the range z-a runs from a higher to a lower code")}};
    for (const auto& [word, reason] : invalid) {
        host.log.clear();
        search->wordBox()->setText(word);
        QTest::mouseClick(search->searchButton(), Qt::LeftButton);
        QTest::mouseClick(search->countButton(), Qt::LeftButton);
        // The reasons come without a full stop, which the message adds. Positions count from 1: in
        // "a[b" the bracket is character 2.
        const QString box = "box The search word is not a valid pattern.\r\n\r\nReason: " + reason + '.';
        // One box from Search and one from Count, with no status lines: the word is checked before
        // any status message goes up.
        QCOMPARE(host.log, (QStringList{box, box}));
        QCOMPARE(host.recorder.boxes.constLast().buttons, WindowServices::Buttons::Ok);
        QCOMPARE(host.recorder.boxes.constLast().icon, WindowServices::Icon::Warning);
        QCOMPARE(host.currentIndex(), -1);
        // Unlike "End of file.", an invalid word does not switch Start on.
        QVERIFY(!search->fromStartBox()->isChecked());
        QVERIFY(search->preparedWord().isEmpty());
    }

    // A character the code page cannot hold is in no entry: nothing matches, not even through '?'.
    host.log.clear();
    // The second character is U+0142, which windows-1252 lacks. Were it replaced by '?', the
    // pattern would be z followed by any character, and the entry "zz" would match.
    search->wordBox()->setText(QString::fromUtf8("z\xC5\x82"));
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.log, (QStringList{kCounting, "closeStatus",
                                    QString::fromUtf8("box There is no matches to your request 'z\xC5\x82'."),
                                    kSearching, "closeStatus", "box End of file."}));
}

void tst_SearchWindow::messagesBelongToTheSearchWindow_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("count");
    QTest::addColumn<QString>("message");

    QTest::newRow("end of file") << "zebra" << false << "End of file.";
    // "one" and "two" both hold an o, which makes two matches.
    QTest::newRow("count") << "o" << true << "There is 2 matches to 'o' in file.";
    const QString invalid = QStringLiteral("The search word is not a valid pattern.\r\n\r\nReason: ");
    QTest::newRow("invalid word, search") << "a[b" << false << invalid + "the '[' at character 2 has no closing ']'.";
    QTest::newRow("invalid word, count") << "a[b" << true << invalid + "the '[' at character 2 has no closing ']'.";
    // The reason shows the word as typed, not as the fold or the code page made it.
    QTest::newRow("folded range") << "[Z-a]" << true
                                  << invalid + "the range Z-a runs from a higher to a lower code (case folded).";
    // A range needs both of its ends as codes, so one that the code page lacks makes the word
    // invalid. A single such character in a list is merely left out, as
    // listsWithCharactersOutsideTheCodePage shows.
    QTest::newRow("range end outside the code page")
        << u"[\u03A9-z]"_s << false << invalid + u"the range \u03A9-z has an end the code page cannot hold."_s;
}

void tst_SearchWindow::messagesBelongToTheSearchWindow()
{
    QFETCH(QString, word);
    QFETCH(bool, count);
    QFETCH(QString, message);

    // The box belongs to the window the user was in, which comes back to the front when it closes, and
    // the focus goes back to the word whichever button was clicked: Enter runs the next Search.
    FakeHost host({"one", "two"});
    SearchWindow* search = openWithWord(host, word);
    QVERIFY(search);
    search->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(search));
    QPushButton* button = count ? search->countButton() : search->searchButton();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(host.recorder.boxes.size(), 1);
    QCOMPARE(host.recorder.boxes.constLast().text, message);
    QCOMPARE(host.recorder.boxes.constLast().owner, search);
    QVERIFY(search->isVisible());
    // A mouse click can give the focus to the button, so the command has to move it back to the
    // word.
    QCOMPARE(search->focusWidget(), search->wordBox());
}

void tst_SearchWindow::countMessages_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("message");

    // Compared character by character, grammar included. "exact" appears only with Match Case on,
    // and not in the message for no matches.
    QTest::newRow("none") << "zebra" << false << "There is no matches to your request 'zebra'.";
    QTest::newRow("none, match case") << "TANK" << true << "There is no matches to your request 'TANK'.";
    QTest::newRow("one exact") << "Tank" << true << "There is one exact match to 'Tank' in file.";
    QTest::newRow("one") << "Big" << false << "There is one match to 'Big' in file.";
    QTest::newRow("several exact") << "tank" << true << "There is 2 exact matches to 'tank' in file.";
    // Entries 0, 1 and 2 hold the word in some case; the message repeats it as typed, not as
    // folded.
    QTest::newRow("several, word as typed") << "TaNK" << false << "There is 3 matches to 'TaNK' in file.";
}

void tst_SearchWindow::countMessages()
{
    QFETCH(QString, word);
    QFETCH(bool, matchCase);
    QFETCH(QString, message);

    FakeHost host({"Tank", "big tank", "tank", "other"});
    // Puts an entry before the selection. A count that started after it would miss "Tank" at 0, so
    // the expected 3 shows that the whole table is counted.
    host.setCurrent(1);
    SearchWindow* search = openWithWord(host, word);
    QVERIFY(search);
    if (matchCase)
        QTest::mouseClick(search->matchCaseBox(), Qt::LeftButton);
    // Only the second character is selected, so the checks below would notice if Count selected
    // the whole word, as a search does.
    search->wordBox()->setSelection(1, 1);
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QCOMPARE(host.log, (QStringList{kCounting, "closeStatus", "box " + message}));
    QCOMPARE(host.recorder.boxes.constLast().buttons, WindowServices::Buttons::Ok);
    QCOMPARE(host.recorder.boxes.constLast().icon, WindowServices::Icon::Question);
    // Count changes nothing else.
    QCOMPARE(host.currentIndex(), 1);
    QVERIFY(!search->fromStartBox()->isChecked());
    // Still the initial value. A search from the selected entry 1 would have set it to 2.
    QCOMPARE(search->startIndex(), 0);
    QCOMPARE(search->wordBox()->selectionStart(), 1);
    QCOMPARE(search->wordBox()->selectionLength(), 1);
    QCOMPARE(search->preparedWord(), matchCase ? word.toLatin1() : word.toLatin1().toLower());
}

void tst_SearchWindow::countAgreesWithTheCommandLine()
{
    const QString cli = QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel-cli"));
    if (!QFile::exists(cli))
        QSKIP("quorvel-cli is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text;
    // Mixes case, digits and brackets: i = 0 gives "0 tank unit [x]", i = 1 gives "7 Tank" and i =
    // 5 gives "35 Tank [x]".
    for (int i = 0; i < 300; ++i)
        text += QByteArray::number(i * 7) + (i % 3 ? " Tank" : " tank unit") + (i % 5 ? "\r\n" : " [x]\r\n");
    file.write(text);
    file.close();
    // The window's table is loaded from the same file that the command line tool reads, so both
    // count the same entries.
    const quorvel::Result<quorvel::LoadedTable> loaded = quorvel::loadFile(path);
    QVERIFY(loaded.ok());

    FakeHost host({});
    host.setTable(loaded.value().table);
    SearchWindow* search = openWithWord(host, QString());
    QVERIFY(search);
    // Plain words in two cases, then wildcards: "[[]x]" looks for a literal "[x]", "*" matches
    // every entry, and "#*#*#" needs three digits.
    const QStringList words{"tank", "TANK", "1#", "[*]", "[[]x]", "*", "t?nk u", "#*#*#"};
    for (const bool matchCase : {false, true}) {
        // A click toggles the option, so it is sent only when the state differs from the one
        // wanted.
        if (search->matchCaseBox()->isChecked() != matchCase)
            QTest::mouseClick(search->matchCaseBox(), Qt::LeftButton);
        for (const QString& word : words) {
            search->wordBox()->setText(word);
            QTest::mouseClick(search->countButton(), Qt::LeftButton);
            QProcess process;
            QStringList arguments{QStringLiteral("count")};
            if (matchCase)
                arguments << QStringLiteral("--match-case");
            // The word goes as an argument of its own with no shell between, so its stars and
            // brackets arrive unexpanded.
            process.start(cli, arguments << path << word);
            QVERIFY(process.waitForFinished(30000));
            const QByteArray printed = process.readAllStandardOutput().trimmed();
            const QString message = host.recorder.boxes.constLast().text;
            const int expected = printed.toInt();
            // "one " fits both "one match" and "one exact match". The words around the number keep
            // 2 from being found in 20 or 120.
            const QString number = expected == 0   ? QStringLiteral("no matches")
                                   : expected == 1 ? QStringLiteral("one ")
                                                   : QStringLiteral("is %1 ").arg(expected);
            QVERIFY2(message.contains(number), qPrintable(word + ": " + message + " / " + printed));
        }
    }
}

void tst_SearchWindow::listsWithCharactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("word");
    // Index of the first entry found, or -1 where the search ends with "End of file.".
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("countMessage");

    // windows-1252 holds no omega: inside a list it names nothing, and the rest of the list still counts.
    QTest::newRow("list") << u"[\u03A9b]ed"_s << 1 << u"There is one match to '[\u03A9b]ed' in file."_s;
    QTest::newRow("negation of only such a character")
        << u"a[!\u03A9]"_s << 0 << u"There is 3 matches to 'a[!\u03A9]' in file."_s;
    // Outside a list such a character can match nothing. Replaced by '?', it would have matched
    // the "a?" in "a?b".
    QTest::newRow("literal, nothing") << u"a\u03A9"_s << -1 << u"There is no matches to your request 'a\u03A9'."_s;
}

void tst_SearchWindow::listsWithCharactersOutsideTheCodePage()
{
    QFETCH(QString, word);
    QFETCH(int, found);
    QFETCH(QString, countMessage);

    FakeHost host({"Big tank", "bed", "a?b", "tAx"});
    SearchWindow* search = openWithWord(host, word);
    QVERIFY(search);
    // Checks that the characters sent as key events arrived unchanged, before the results are
    // judged by them.
    QCOMPARE(search->wordBox()->text(), word);
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QCOMPARE(host.recorder.boxes.constLast().text, countMessage);
    host.log.clear();
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    if (found < 0)
        QCOMPARE(host.log, (QStringList{kSearching, "closeStatus", "box End of file."}));
    else
        QCOMPARE(host.log, (QStringList{kSearching, QStringLiteral("select %1").arg(found), "closeStatus"}));
}

void tst_SearchWindow::markThroughWildcards_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    // The first place counts, with case ignored: "Ab" at 1, not "ab" at 4.
    QTest::newRow("plain, first of two") << "ab" << QByteArray("xAbyab") << 1 << 2;
    // Three characters, "bed", starting at 2.
    QTest::newRow("? : the stretch it matched") << "b?d" << QByteArray("a bed") << 2 << 3;
    // One '#' takes one digit, so only the 4 is marked.
    QTest::newRow("# : the digit") << "#" << QByteArray("unit 42") << 5 << 1;
    // A star alone is satisfied by an empty stretch, so there is nothing to mark.
    QTest::newRow("only a star: caret at the start") << "*" << QByteArray("abc") << 0 << 0;
}

void tst_SearchWindow::markThroughWildcards()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, entry);
    QFETCH(int, start);
    QFETCH(int, length);

    FakeHost host({entry});
    SearchWindow* search = openWithWord(host, word);
    QVERIFY(search);
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.currentIndex(), 0);
    QCOMPARE(host.editBox()->hasSelectedText(), length > 0);
    if (length > 0) {
        QCOMPARE(host.editBox()->selectionStart(), start);
        QCOMPARE(host.editBox()->selectionLength(), length);
    } else {
        // With nothing selected, the caret is what shows the place of the match.
        QCOMPARE(host.editBox()->cursorPosition(), start);
    }
}

void tst_SearchWindow::optionClicksPutTheFocusIntoWord()
{
    FakeHost host({});
    SearchWindow* search = openWithWord(host, QStringLiteral("x"));
    QVERIFY(search);
    search->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(search));
    for (QCheckBox* option : {search->matchCaseBox(), search->fromStartBox()}) {
        // Takes the focus away from the word first, so that finding it there afterwards is the
        // click's doing.
        search->cancelButton()->setFocus();
        QTest::mouseClick(option, Qt::LeftButton);
        QVERIFY(option->isChecked());
        QCOMPARE(search->focusWidget(), search->wordBox());
    }
    // Hidden, a click changes the option and nothing else.
    search->hide();
    // click() works on a hidden widget, without a simulated mouse event. The loop left the option
    // checked, so this unchecks it.
    search->matchCaseBox()->click();
    QVERIFY(!search->matchCaseBox()->isChecked());
}

void tst_SearchWindow::lifecycle()
{
    FakeHost host({"one", "two"});
    host.show();
    // Asking for the window does not create it.
    QVERIFY(!host.search.window());

    // The first selection creates the window, hidden.
    host.selectEntry(0);
    SearchWindow* search = host.search.window();
    QVERIFY(search);
    QVERIFY(!search->isVisible());

    // Find shows it; Esc hides it with its word, options and working values kept.
    host.search.showForFind();
    QCOMPARE(host.search.window(), search);
    QVERIFY(search->isVisible());
    QTest::keyClicks(search->wordBox(), QStringLiteral("tw"));
    QTest::mouseClick(search->matchCaseBox(), Qt::LeftButton);
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QCOMPARE(host.currentIndex(), 1);
    QTest::keyClick(search->wordBox(), Qt::Key_Escape);
    QVERIFY(!search->isVisible());
    host.search.showForFind();
    QVERIFY(search->isVisible());
    QCOMPARE(search->wordBox()->selectedText(), QStringLiteral("tw"));
    QVERIFY(search->matchCaseBox()->isChecked());
    // Entry 0 was selected when the search began, so it started at 1, and hiding the window has
    // not reset that.
    QCOMPARE(search->startIndex(), 1);

    // Find brings back a minimised window.
    search->showMinimized();
    QVERIFY(search->isMinimized());
    host.search.showForFind();
    QVERIFY(search->isVisible());
    // Checked separately because Qt counts a minimised window as visible too.
    QVERIFY(!search->isMinimized());

    // Cancel hides it too; a selection hides a shown window.
    QTest::mouseClick(search->cancelButton(), Qt::LeftButton);
    QVERIFY(!search->isVisible());
    host.search.showForFind();
    host.selectEntry(0);
    QVERIFY(!search->isVisible());

    // The close box ends it: the next use is a fresh window, centred, empty, options off.
    host.search.showForFind();
    // Becomes null when the window is deleted, whereas the plain pointer would dangle.
    const QPointer<SearchWindow> closed = search;
    QVERIFY(search->close());
    // The owner lets go of the window at once; the object itself is deleted later, from the event
    // loop, hence the waiting check that follows.
    QVERIFY(!host.search.window());
    QTRY_VERIFY(!closed);
    host.search.showForFind();
    SearchWindow* fresh = host.search.window();
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QVERIFY(fresh->wordBox()->text().isEmpty());
    QVERIFY(!fresh->matchCaseBox()->isChecked());
    QVERIFY(!fresh->fromStartBox()->isChecked());
    QCOMPARE(fresh->frameGeometry().topLeft(), QPoint(500, 460));
}

void tst_SearchWindow::closeBoxDuringACommand_data()
{
    // The log column is what the command writes without any close request, so each row shows that
    // the request neither cuts the command short nor adds to it.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("count");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("search, found") << "two" << false << QStringList{kSearching, "select 1", "closeStatus"};
    QTest::newRow("search, end of file") << "zebra" << false << QStringList{kSearching, "closeStatus", "box End of file."};
    QTest::newRow("count") << "o" << true
                           << QStringList{kCounting, "closeStatus", "box There is 2 matches to 'o' in file."};
}

void tst_SearchWindow::closeBoxDuringACommand()
{
    QFETCH(QString, word);
    QFETCH(bool, count);
    QFETCH(QStringList, log);

    // A close request while the status message is painted waits for the command to end, and then closes
    // the window: the command neither loses its window nor shows it again afterwards.
    FakeHost host({"one", "two"});
    SearchWindow* search = openWithWord(host, word);
    QVERIFY(search);
    const QPointer<SearchWindow> window = search;
    // Starts as true, so the check after the click also fails if the hook never ran.
    bool closedAtOnce = true;
    // Runs inside showStatus, in the middle of the command. close() answers false when the window
    // refuses the close event, as it must here.
    host.whileStatusShown = [&] { closedAtOnce = window->close(); };
    QTest::mouseClick(count ? search->countButton() : search->searchButton(), Qt::LeftButton);
    QVERIFY(!closedAtOnce);
    QCOMPARE(host.log, log);
    QVERIFY(!host.search.window());
    // The object outlives the click, whose handler still runs in one of its buttons, and is
    // deleted once events are processed.
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!window);

    // The next use is a fresh window.
    host.whileStatusShown = nullptr;
    host.search.showForFind();
    QVERIFY(host.search.window());
    QVERIFY(host.search.window()->wordBox()->text().isEmpty());
}

// Creates a QApplication, which the widgets in this process need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_SearchWindow)
#include "tst_SearchWindow.moc"
