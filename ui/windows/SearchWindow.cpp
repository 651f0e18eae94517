#include "windows/SearchWindow.h"

#include "text/CaseFold.h"
#include "text/CodePage.h"
#include "editbox/EntryEditBox.h"
#include "text/EntryMatcher.h"
#include "windows/SearchTarget.h"
#include "table/StringTable.h"
#include "platform/WindowServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QRectF>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

using quorvel::CaseFold;
using quorvel::EntryMatcher;
using quorvel::Result;
using quorvel::StringTable;

namespace {

// The window's inner size, in twips: the controls' right and bottom edges plus the same 120-twip margin
// they keep from the left and top.
constexpr double kWidthTwips = 4215;
constexpr double kHeightTwips = 1575;

// Each control's place and size in twips (left, top, width, height), from the inner corner of the window or
// of the group box.
constexpr QRectF kWordBoxPlace(120, 120, 2895, 285);
constexpr QRectF kSearchButtonPlace(3120, 120, 975, 375);
constexpr QRectF kCountButtonPlace(3120, 600, 975, 375);
constexpr QRectF kCancelButtonPlace(3120, 1080, 975, 375);
constexpr QRectF kOptionsGroupPlace(120, 480, 2895, 975);
constexpr QRectF kMatchCasePlace(120, 240, 1215, 255);
constexpr QRectF kFromStartPlace(120, 600, 1575, 255);
// The check boxes keep this far from the group box's right edge, as from its left.
constexpr double kFrameInnerMarginTwips = 120;

const char* const kSearchingMessage =
    QT_TRANSLATE_NOOP("SearchWindow", "Searching... Please be patient with large files.");
const char* const kCountingMessage =
    QT_TRANSLATE_NOOP("SearchWindow", "Counting... Please be patient with large files.");
const char* const kEndOfFileMessage = QT_TRANSLATE_NOOP("SearchWindow", "End of file.");
const char* const kInvalidWordMessage = QT_TRANSLATE_NOOP("SearchWindow", "The search word is not a valid pattern.");

QString countMessage(int matches, bool matchCase, const QString& word)
{
    if (matches == 0)
        return SearchWindow::tr("There is no matches to your request '%1'.").arg(word);
    if (matches == 1)
        return (matchCase ? SearchWindow::tr("There is one exact match to '%1' in file.")
                          : SearchWindow::tr("There is one match to '%1' in file."))
            .arg(word);
    // Both filled in at once, so that a "%2" in the word stays as typed.
    return (matchCase ? SearchWindow::tr("There is %1 exact matches to '%2' in file.")
                      : SearchWindow::tr("There is %1 matches to '%2' in file."))
        .arg(QString::number(matches), word);
}

} // namespace

SearchWindow::SearchWindow(SearchTarget& target)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_target(target)
{
    setObjectName(QStringLiteral("Search"));
    setWindowTitle(tr("Search"));
    setModal(false);
    setSizeGripEnabled(false);
    // The close box ends this window; the next use creates a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    placeAtCreation();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::buildControls()
{
    const WindowServices& s = m_target.services();
    const auto place = [&s](QWidget* widget, const QRectF& twips) { widget->setGeometry(s.twipsToPixels(twips)); };

    m_wordBox = new QLineEdit(this);
    m_wordBox->setObjectName(QStringLiteral("wordBox"));
    place(m_wordBox, kWordBoxPlace);

    m_searchButton = new QPushButton(tr("&Search"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setDefault(true);
    place(m_searchButton, kSearchButtonPlace);
    connect(m_searchButton, &QPushButton::clicked, this, &SearchWindow::search);

    m_countButton = new QPushButton(tr("C&ount"), this);
    m_countButton->setObjectName(QStringLiteral("countButton"));
    place(m_countButton, kCountButtonPlace);
    connect(m_countButton, &QPushButton::clicked, this, &SearchWindow::count);

    m_cancelButton = new QPushButton(tr("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    place(m_cancelButton, kCancelButtonPlace);
    connect(m_cancelButton, &QPushButton::clicked, this, &SearchWindow::reject);

    m_optionsGroup = new QGroupBox(tr("Options:"), this);
    m_optionsGroup->setObjectName(QStringLiteral("optionsGroup"));
    place(m_optionsGroup, kOptionsGroupPlace);

    m_matchCaseBox = new QCheckBox(tr("&Match Case"), m_optionsGroup);
    m_matchCaseBox->setObjectName(QStringLiteral("matchCaseBox"));
    place(m_matchCaseBox, kMatchCasePlace);
    connect(m_matchCaseBox, &QCheckBox::clicked, this, &SearchWindow::focusWord);

    m_fromStartBox = new QCheckBox(tr("Start at &beginning"), m_optionsGroup);
    m_fromStartBox->setObjectName(QStringLiteral("fromStartBox"));
    place(m_fromStartBox, kFromStartPlace);
    connect(m_fromStartBox, &QCheckBox::clicked, this, &SearchWindow::focusWord);

    // The design widths fit the captions in the classic 8-point dialog font; where the system font is wider,
    // a check box grows to show its caption whole, as far as the group box allows.
    for (QCheckBox* option : {m_matchCaseBox, m_fromStartBox}) {
        const int room = m_optionsGroup->width() - option->x() - s.twipsToPixelsX(kFrameInnerMarginTwips);
        const int wanted = std::min(option->sizeHint().width(), room);
        if (wanted > option->width())
            option->resize(wanted, option->height());
    }
    // The design puts the first check box 240 twips down, below the classic frame's title; a style whose
    // title takes more room (Fusion draws the frame's top line below the title) would have it on that line.
    // A check box that begins above the group box's contents moves down into them and the next one stays
    // below it; where the design place fits, it is kept.
    int firstFreeRow = m_optionsGroup->contentsRect().top();
    for (QCheckBox* option : {m_matchCaseBox, m_fromStartBox}) {
        if (option->y() < firstFreeRow)
            option->move(option->x(), firstFreeRow);
        firstFreeRow = option->geometry().bottom() + 1;
    }

    setTabOrder(m_wordBox, m_searchButton);
    setTabOrder(m_searchButton, m_countButton);
    setTabOrder(m_countButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_matchCaseBox);
    setTabOrder(m_matchCaseBox, m_fromStartBox);
}

void SearchWindow::placeAtCreation()
{
    const WindowServices& s = m_target.services();
    setFixedSize(s.twipsToPixelsX(kWidthTwips), s.twipsToPixelsY(kHeightTwips));
    s.centreOnScreen(*this);
}

void SearchWindow::focusWord()
{
    // A hidden window cannot take the focus; then nothing happens.
    if (isVisible())
        m_wordBox->setFocus(Qt::OtherFocusReason);
}

void SearchWindow::showForFind()
{
    m_wordBox->selectAll();
    // Showing and activating leave a minimised window minimised, out of sight; Find brings it back.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    focusWord();
}

void SearchWindow::reject()
{
    // Only hide: QDialog's own reject would end a window that deletes itself on close.
    hide();
}

// While the status window is painted, window-system events get through, a close request among them; going
// through at once would delete the window under the command that is still running. It waits for the end of
// the command instead, as it would in a queue that nothing reads meanwhile.
class SearchWindow::Running {
public:
    explicit Running(SearchWindow& search)
        : m_search(search)
    {
        m_search.m_running = true;
    }
    ~Running()
    {
        m_search.m_running = false;
        if (m_search.m_closeRequested) {
            m_search.m_closeRequested = false;
            m_search.close();
        }
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    SearchWindow& m_search;
};

void SearchWindow::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

void SearchWindow::tell(const QString& text, WindowServices::Icon icon)
{
    // The box belongs to this window, so that this window, not the main window, comes back to the front
    // when it closes; Enter then runs the next Search.
    m_target.services().messageBox(text, WindowServices::Buttons::Ok, icon, this);
    focusWord();
}

std::optional<EntryMatcher> SearchWindow::prepareWord(const QString& word, bool matchCase)
{
    const quorvel::CodePage& codePage = m_target.codePage();
    Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase, codePage);
    if (!matcher) {
        // Why, with the characters as typed, as the main window gives the reason of a failed file command.
        tell(tr(kInvalidWordMessage) + QStringLiteral("\r\n\r\n") + tr("Reason: ") + matcher.error().description +
                 QStringLiteral("."),
             WindowServices::Icon::Warning);
        return std::nullopt;
    }
    return std::move(matcher).value();
}

void SearchWindow::search()
{
    const QString word = m_wordBox->text();
    if (word.isEmpty())
        return;
    const Running running(*this);
    const std::optional<EntryMatcher> matcher = prepareWord(word, m_matchCaseBox->isChecked());
    if (!matcher)
        return;
    m_wordBox->selectAll();
    m_startIndex = m_fromStartBox->isChecked() ? 0 : m_target.currentIndex() + 1;
    m_preparedWord = matcher->preparedWord();

    m_target.showStatus(tr(kSearchingMessage));
    const StringTable& table = m_target.table();
    const int entries = table.count();
    int found = -1;
    int lastCompared = -1;
    // Compared without a copy each, as Count compares them; only the last one is kept as it was compared.
    for (int i = m_startIndex; i < entries; ++i) {
        lastCompared = i;
        if (matcher->matches(table.entry(i))) {
            found = i;
            break;
        }
    }
    if (lastCompared >= 0)
        matcher->prepare(table.entry(lastCompared), m_preparedEntry);

    if (found < 0) {
        m_target.closeStatus();
        tell(tr(kEndOfFileMessage), WindowServices::Icon::Warning);
        m_fromStartBox->setChecked(true);
        return;
    }

    m_target.selectEntry(found); // hides this window
    m_fromStartBox->setChecked(false);
    EntryEditBox* editBox = m_target.editBox();
    editBox->setFocus(Qt::OtherFocusReason);
    const auto mark = matcher->markFor(m_target.codePage().fromText(editBox->text()));
    if (mark.length > 0) {
        editBox->setSelection(static_cast<int>(mark.start), static_cast<int>(mark.length));
    } else {
        editBox->deselect();
        editBox->setCursorPosition(static_cast<int>(mark.start));
    }
    show();
    raise();
    activateWindow();
    focusWord();
    m_target.closeStatus();
}

void SearchWindow::count()
{
    const QString word = m_wordBox->text();
    if (word.isEmpty())
        return;
    const bool matchCase = m_matchCaseBox->isChecked();
    const Running running(*this);
    const std::optional<EntryMatcher> matcher = prepareWord(word, matchCase);
    if (!matcher)
        return;
    m_preparedWord = matcher->preparedWord();

    m_target.showStatus(tr(kCountingMessage));
    const StringTable& table = m_target.table();
    int matches = 0;
    for (const QByteArray& entry : table.entries())
        if (matcher->matches(entry))
            ++matches;
    // The entries were compared without a copy each; keep the last one as it was compared.
    if (!table.isEmpty())
        m_preparedEntry = matcher->prepare(table.entries().constLast());
    m_target.closeStatus();
    tell(countMessage(matches, matchCase, word), WindowServices::Icon::Question);
}
