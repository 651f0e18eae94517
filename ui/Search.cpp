#include "Search.h"

#include "CaseFold.h"
#include "CodePage.h"
#include "EntryMatcher.h"
#include "SearchHost.h"
#include "StringTable.h"
#include "WindowServices.h"

#include <QCheckBox>
#include <QCloseEvent>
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

// A control's place and size in twips, from the inner corner of the window or of the group box.
struct Twips {
    double left, top, width, height;
};
constexpr Twips kWordPlace{120, 120, 2895, 285};
constexpr Twips kOkPlace{3120, 120, 975, 375};
constexpr Twips kGetCountPlace{3120, 600, 975, 375};
constexpr Twips kCancelPlace{3120, 1080, 975, 375};
constexpr Twips kFramePlace{120, 480, 2895, 975};
constexpr Twips kMatchPlace{120, 240, 1215, 255};
constexpr Twips kStartPlace{120, 600, 1575, 255};
// The check boxes keep this far from the group box's right edge, as from its left.
constexpr double kFrameInnerMarginTwips = 120;

const QString kSearchingMessage = QStringLiteral("Searching... Please be patient with large files.");
const QString kCountingMessage = QStringLiteral("Counting... Please be patient with large files.");
const QString kEndOfFileMessage = QStringLiteral("End of file.");
const QString kInvalidWordMessage = QStringLiteral("The search word is not a valid pattern.");

QString countMessage(int matches, bool matchCase, const QString& word)
{
    if (matches == 0)
        return QStringLiteral("There is no matches to your request '") + word + QStringLiteral("'.");
    if (matches == 1)
        return (matchCase ? QStringLiteral("There is one exact match to '")
                          : QStringLiteral("There is one match to '")) +
               word + QStringLiteral("' in file.");
    return QStringLiteral("There is ") + QString::number(matches) +
           (matchCase ? QStringLiteral(" exact matches to '") : QStringLiteral(" matches to '")) + word +
           QStringLiteral("' in file.");
}

} // namespace

Search::Search(SearchHost& host)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("Search"));
    setWindowTitle(QStringLiteral("Search"));
    setModal(false);
    setSizeGripEnabled(false);
    // The close box ends this window; the next use creates a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    placeAtCreation();
}

Search::~Search() = default;

void Search::buildControls()
{
    const WindowServices& s = m_host.services();
    const auto place = [&s](QWidget* widget, const Twips& at) {
        widget->setGeometry(s.twipsToPixelsX(at.left), s.twipsToPixelsY(at.top), s.twipsToPixelsX(at.width),
                            s.twipsToPixelsY(at.height));
    };

    m_word = new QLineEdit(this);
    m_word->setObjectName(QStringLiteral("Word"));
    place(m_word, kWordPlace);

    m_ok = new QPushButton(QStringLiteral("&Search"), this);
    m_ok->setObjectName(QStringLiteral("Ok"));
    m_ok->setDefault(true);
    place(m_ok, kOkPlace);
    connect(m_ok, &QPushButton::clicked, this, &Search::search);

    m_getCount = new QPushButton(QStringLiteral("C&ount"), this);
    m_getCount->setObjectName(QStringLiteral("GetCount"));
    place(m_getCount, kGetCountPlace);
    connect(m_getCount, &QPushButton::clicked, this, &Search::count);

    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    place(m_cancel, kCancelPlace);
    connect(m_cancel, &QPushButton::clicked, this, &Search::reject);

    m_frame = new QGroupBox(QStringLiteral("Options:"), this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    place(m_frame, kFramePlace);

    m_match = new QCheckBox(QStringLiteral("&Match Case"), m_frame);
    m_match->setObjectName(QStringLiteral("Match"));
    place(m_match, kMatchPlace);
    connect(m_match, &QCheckBox::clicked, this, &Search::focusWord);

    m_start = new QCheckBox(QStringLiteral("Start at &beginning"), m_frame);
    m_start->setObjectName(QStringLiteral("Start"));
    place(m_start, kStartPlace);
    connect(m_start, &QCheckBox::clicked, this, &Search::focusWord);

    // The design widths fit the captions in the classic 8-point dialog font; where the system font is wider,
    // a check box grows to show its caption whole, as far as the group box allows.
    for (QCheckBox* option : {m_match, m_start}) {
        const int room = m_frame->width() - option->x() - s.twipsToPixelsX(kFrameInnerMarginTwips);
        const int wanted = std::min(option->sizeHint().width(), room);
        if (wanted > option->width())
            option->resize(wanted, option->height());
    }

    setTabOrder(m_word, m_ok);
    setTabOrder(m_ok, m_getCount);
    setTabOrder(m_getCount, m_cancel);
    setTabOrder(m_cancel, m_match);
    setTabOrder(m_match, m_start);
}

void Search::placeAtCreation()
{
    const WindowServices& s = m_host.services();
    setFixedSize(s.twipsToPixelsX(kWidthTwips), s.twipsToPixelsY(kHeightTwips));
    s.centreOnScreen(*this);
}

void Search::focusWord()
{
    // A hidden window cannot take the focus; then nothing happens.
    if (isVisible())
        m_word->setFocus(Qt::OtherFocusReason);
}

void Search::findCommand()
{
    m_word->selectAll();
    show();
    raise();
    activateWindow();
    focusWord();
}

void Search::reject()
{
    // Only hide: QDialog's own reject would end a window that deletes itself on close.
    hide();
}

// While the status window is painted, window-system events get through, a close request among them; going
// through at once would delete the window under the command that is still running. It waits for the end of
// the command instead, as it would in a queue that nothing reads meanwhile.
class Search::Running {
public:
    explicit Running(Search& search)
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
    Search& m_search;
};

void Search::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

namespace {

// The word prepared for one command, or nothing (after telling the user) when it is not a valid pattern.
std::optional<EntryMatcher> prepareWord(SearchHost& host, const QString& word, bool matchCase)
{
    const quorvel::CodePage& codePage = host.codePage();
    Result<EntryMatcher> matcher = EntryMatcher::compile(codePage.fromText(word), matchCase, CaseFold(codePage));
    if (!matcher) {
        host.services().messageBox(kInvalidWordMessage, WindowServices::OkExclamation);
        return std::nullopt;
    }
    return std::move(matcher).value();
}

} // namespace

void Search::search()
{
    const QString word = m_word->text();
    if (word.isEmpty())
        return;
    const Running running(*this);
    const std::optional<EntryMatcher> matcher = prepareWord(m_host, word, m_match->isChecked());
    if (!matcher)
        return;
    // A character the code page cannot hold occurs in no entry, so such a word matches nothing.
    const bool matchesNothing = !m_host.codePage().canEncode(word);
    m_word->selectAll();
    m_startIndex = m_start->isChecked() ? 0 : m_host.currentIndex() + 1;
    m_preparedWord = matcher->preparedWord();

    m_host.ShowMSG(kSearchingMessage);
    const StringTable& table = m_host.table();
    const int entries = table.count();
    int found = -1;
    for (int i = m_startIndex; i < entries && !matchesNothing; ++i) {
        matcher->prepare(table.entry(i), m_preparedEntry);
        if (matcher->matchesPrepared(m_preparedEntry)) {
            found = i;
            break;
        }
    }

    if (found < 0) {
        m_host.CloseMSG();
        m_host.services().messageBox(kEndOfFileMessage, WindowServices::OkExclamation);
        m_start->setChecked(true);
        focusWord();
        return;
    }

    m_host.selectEntry(found); // hides this window
    m_start->setChecked(false);
    QLineEdit* te = m_host.Te();
    te->setFocus(Qt::OtherFocusReason);
    const auto mark = matcher->markFor(m_host.codePage().fromText(te->text()));
    if (mark.length > 0) {
        te->setSelection(static_cast<int>(mark.start), static_cast<int>(mark.length));
    } else {
        te->deselect();
        te->setCursorPosition(static_cast<int>(mark.start));
    }
    show();
    raise();
    activateWindow();
    focusWord();
    m_host.CloseMSG();
}

void Search::count()
{
    const QString word = m_word->text();
    if (word.isEmpty())
        return;
    const bool matchCase = m_match->isChecked();
    const Running running(*this);
    const std::optional<EntryMatcher> matcher = prepareWord(m_host, word, matchCase);
    if (!matcher)
        return;
    const bool matchesNothing = !m_host.codePage().canEncode(word);
    m_preparedWord = matcher->preparedWord();

    m_host.ShowMSG(kCountingMessage);
    const StringTable& table = m_host.table();
    int matches = 0;
    if (!matchesNothing)
        for (const QByteArray& entry : table.entries())
            if (matcher->matches(entry))
                ++matches;
    // The entries were compared without a copy each; keep the last one as it was compared.
    if (!table.isEmpty())
        m_preparedEntry = matcher->prepare(table.entries().constLast());
    m_host.CloseMSG();
    m_host.services().messageBox(countMessage(matches, matchCase, word), WindowServices::OkQuestion);
}
