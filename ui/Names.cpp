#include "Names.h"

#include "AboutNames.h"
#include "LongLineCheck.h"
#include "ProgramIcon.h"
#include "State.h"
#include "StringTableModel.h"
#include "WindowServices.h"
#include "WrapLabel.h"
#include "frmTooltip.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <limits>

using quorvel::ChangeState;
using quorvel::StringTable;

namespace {

// The window's outer size at start, in twips.
constexpr double kStartWidthTwips = 6990;
constexpr double kStartHeightTwips = 4725;
// The edit box and the status line keep these heights, in twips, whatever the font.
constexpr double kEditHeightTwips = 285;
constexpr double kStatusHeightTwips = 255;
// The gap between the list and the edit box, in twips.
constexpr double kListGapTwips = 30;
// The measuring label's size before it first measures anything, in twips.
constexpr double kTexWidthTwips = 45;
constexpr double kTexHeightTwips = 195;

// The Font menu: the captions are the font names; item n comes at n + kFontBasePoints points.
constexpr const char* kFontNames[] = {"Courier New", "MS Sans Serif", "Terminal"};
constexpr int kFontBasePoints = 8;

// Keys the list keeps for moving its selection: Page Up, Page Down, End, Home and the four arrows.
bool isListNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Keys that take the edit box back to the list without committing.
bool isEditLeaveKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The status line: the path as stored, the position from 1 and the count. Joined rather than filled in with
// QString::arg, which would also fill in a "%1" that the path itself holds.
QString statusLine(const QString& path, int position, int count)
{
    return path + QStringLiteral(" : ") + QString::number(position) + QStringLiteral(" / ") + QString::number(count);
}

} // namespace

Names::Names(WindowServices& services, const quorvel::CodePage& codePage, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_codePage(codePage)
{
    setObjectName(QStringLiteral("Names"));
    setWindowTitle(QLatin1StringView(quorvel::kProgramName));
    setWindowIcon(programIcon());
    m_model = new StringTableModel(m_codePage, this);
    buildControls();
    buildMenus();
    placeAtStart();
    // The tooltip for entries too wide for the edit box, bound to this window for the whole run.
    m_tooltip = new frmTooltip(m_services);
    m_tooltip->CreateTip(*this);
    m_tooltip->setText(QString());
    m_li->setFocus();
}

Names::~Names()
{
    delete m_tooltip.data();
}

void Names::buildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("NamesClient"));
    central->setMouseTracking(true);
    central->installEventFilter(this);
    setCentralWidget(central);

    m_li = new QListView(central);
    m_li->setObjectName(QStringLiteral("Li"));
    m_li->setModel(m_model);
    m_li->setUniformItemSizes(true);
    m_li->setSelectionMode(QAbstractItemView::SingleSelection);
    m_li->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_li->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_li->setTabKeyNavigation(false);
    m_li->setWordWrap(false);
    m_li->setTextElideMode(Qt::ElideRight);
    m_li->setDragEnabled(false);
    m_li->installEventFilter(this);
    m_li->viewport()->setMouseTracking(true);
    m_li->viewport()->installEventFilter(this);
    connect(m_li->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { selectionEffects(); });
    connect(m_li, &QAbstractItemView::clicked, this, [this] { selectionEffects(); });
    // The list always shows the entry the edit box works on: a Ctrl+click, which Qt takes for taking the
    // entry out of the selection, leaves it selected.
    connect(m_li->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* selection = m_li->selectionModel();
        if (!selection->hasSelection() && selection->currentIndex().isValid())
            selection->select(selection->currentIndex(), QItemSelectionModel::ClearAndSelect);
    });

    m_te = new QLineEdit(central);
    m_te->setObjectName(QStringLiteral("Te"));
    // An entry may be longer than the edit box's default limit; cutting it would make an untouched entry
    // differ at the next commit.
    m_te->setMaxLength(std::numeric_limits<int>::max());
    // Nothing is selected until a load or Add: nothing to edit yet.
    m_te->setReadOnly(true);
    m_te->setMouseTracking(true);
    m_te->installEventFilter(this);
    connect(m_te, &QLineEdit::textChanged, this, [this] { longLineCheck(); });

    m_st = new QLabel(central);
    m_st->setObjectName(QStringLiteral("St"));
    m_st->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_st->setTextFormat(Qt::PlainText);
    m_st->setMouseTracking(true);
    m_st->installEventFilter(this);

    m_tex = new QLabel(central);
    m_tex->setObjectName(QStringLiteral("Tex"));
    m_tex->setTextFormat(Qt::PlainText);
    m_tex->setWordWrap(false);
    m_tex->setGeometry(0, 0, m_services.twipsToPixelsX(kTexWidthTwips), m_services.twipsToPixelsY(kTexHeightTwips));
    m_tex->hide();

    setTabOrder(m_li, m_te);
}

QAction* Names::addMenuAction(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1StringView(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        m_shortcutActions.append(action);
    }
    return action;
}

void Names::buildMenus()
{
    QMenuBar* bar = menuBar();

    m_menuFile = bar->addMenu(QStringLiteral("&File"));
    m_menuFile->setObjectName(QStringLiteral("menuFile"));
    connect(m_menuFile, &QMenu::aboutToShow, this, &Names::updateFileMenu);
    connect(addMenuAction(m_menuFile, "menuOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &Names::openCommand);
    m_menuSave = addMenuAction(m_menuFile, "menuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_menuSave, &QAction::triggered, this, &Names::saveCommand);
    m_menuSaveAs = addMenuAction(m_menuFile, "menuSaveAs", QStringLiteral("Save &As..."), QKeySequence(Qt::Key_F12));
    connect(m_menuSaveAs, &QAction::triggered, this, &Names::saveAsCommand);
    m_menuFile->addSeparator()->setObjectName(QStringLiteral("menuLine1"));
    connect(addMenuAction(m_menuFile, "menuQuit", QStringLiteral("&Quit"), QKeySequence()), &QAction::triggered, this,
            &QWidget::close);

    QMenu* menuEdit = bar->addMenu(QStringLiteral("&Edit"));
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    connect(addMenuAction(menuEdit, "menuAdd", QStringLiteral("&Add"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &Names::addEntry);
    connect(addMenuAction(menuEdit, "menuRemove", QStringLiteral("&Remove"), QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &Names::removeEntry);

    QMenu* menuFont = bar->addMenu(QStringLiteral("F&ont"));
    menuFont->setObjectName(QStringLiteral("menuFont"));
    const QKeySequence fontKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_M),
                                     QKeySequence(Qt::CTRL | Qt::Key_T)};
    for (int n = 0; n < 3; ++n) {
        const QByteArray name = "mfont" + QByteArray::number(n);
        QAction* action = addMenuAction(menuFont, name.constData(), QLatin1StringView(kFontNames[n]), fontKeys[n]);
        connect(action, &QAction::triggered, this, [this, n] { chooseFont(n); });
    }

    QMenu* menuSearch = bar->addMenu(QStringLiteral("&Search"));
    menuSearch->setObjectName(QStringLiteral("menuSearch"));
    connect(addMenuAction(menuSearch, "menuFind", QStringLiteral("&Find..."), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &Names::findCommand);

    QMenu* menuHelp = bar->addMenu(QStringLiteral("&Help"));
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    connect(addMenuAction(menuHelp, "menuAbout", QStringLiteral("&About..."), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &Names::aboutCommand);
}

void Names::placeAtStart()
{
    const WindowServices& s = m_services;
    resize(s.twipsToPixelsX(kStartWidthTwips), s.twipsToPixelsY(kStartHeightTwips));
    s.centreOnScreen(*this);
}

void Names::layoutControls()
{
    const WindowServices& s = m_services;
    const QWidget* client = centralWidget();
    const double width = s.pixelsToTwipsX(client->width());
    const double height = s.pixelsToTwipsY(client->height());

    // In a very low window the list's height comes out negative: the list then keeps its place and size.
    const double listHeight = height - kEditHeightTwips - kStatusHeightTwips - kListGapTwips;
    if (listHeight >= 0)
        m_li->setGeometry(0, 0, s.twipsToPixelsX(width), s.twipsToPixelsY(listHeight));
    m_te->setGeometry(0, s.twipsToPixelsY(height - kEditHeightTwips - kStatusHeightTwips), s.twipsToPixelsX(width),
                      s.twipsToPixelsY(kEditHeightTwips));
    m_st->setGeometry(0, s.twipsToPixelsY(height - kStatusHeightTwips), s.twipsToPixelsX(width),
                      s.twipsToPixelsY(kStatusHeightTwips));
    // Whether the edit box text fits depends on the width.
    longLineCheck();
}

const StringTable& Names::table() const
{
    return m_model->table();
}

int Names::currentIndex() const
{
    const QModelIndex current = m_li->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Names::selectEntry(int index)
{
    QItemSelectionModel* selection = m_li->selectionModel();
    const QModelIndex target = (index >= 0 && index < table().count()) ? m_model->index(index) : QModelIndex();
    if (target == m_li->currentIndex()) {
        if (target.isValid())
            selection->select(target, QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
        selectionEffects();
        return;
    }
    // Setting the current entry runs the selection effects through currentChanged.
    if (target.isValid()) {
        selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        m_li->scrollTo(target);
    } else {
        // The current entry goes first, so that emptying the selection does not select it again.
        selection->clearCurrentIndex();
        selection->clearSelection();
    }
}

void Names::selectionEffects()
{
    const int index = currentIndex();
    const int count = table().count();
    // With no entry selected (an empty table) there is nothing to edit, and typing would go nowhere.
    m_te->setReadOnly(index < 0);
    if (index >= 0) {
        m_te->setText(m_model->text(index));
        m_st->setText(statusLine(m_currentPath, index + 1, count));
    } else {
        // Position 0 of none.
        m_te->clear();
        m_st->setText(statusLine(m_currentPath, 0, count));
    }
    hideSearchWindow();
}

void Names::commitEdit()
{
    const int index = currentIndex();
    if (index >= 0) {
        // What goes into the table ends at the first NUL.
        const QString text = m_te->text();
        const qsizetype nul = text.indexOf(QChar(u'\0'));
        const QStringView stored = nul < 0 ? QStringView(text) : QStringView(text).left(nul);
        if (!m_codePage.canEncode(stored)) {
            refuseUnencodable(stored);
            return;
        }
        const QByteArray bytes = m_codePage.fromText(stored);
        if (bytes != table().entry(index)) {
            m_model->setEntry(index, bytes);
            m_changeState = ChangeState::Changed;
        }
    }
    m_li->setFocus(Qt::OtherFocusReason);
}

void Names::refuseUnencodable(QStringView text)
{
    // Every file holds one byte per character: a character outside the code page would be stored as
    // something else. The entry keeps its text and the edit box keeps the typing, the character marked.
    qsizetype at = 0;
    while (at < text.size() && m_codePage.canEncode(text.mid(at, 1)))
        ++at;
    // A character beyond the first 65536 comes as two halves; both are marked.
    const qsizetype length =
        (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
    const QString character = text.mid(at, length).toString();
    m_services.messageBox(QStringLiteral("The character '%1' cannot be stored: the file holds only the characters "
                                         "of code page %2.")
                              .arg(character, QString::fromLatin1(m_codePage.name())),
                          WindowServices::OkExclamation);
    m_te->setFocus(Qt::OtherFocusReason);
    m_te->setSelection(int(at), int(length));
}

void Names::addEntry()
{
    if (!m_model->append(QByteArrayView())) {
        // The list holds no more entries.
        m_services.beep();
        return;
    }
    m_changeState = ChangeState::Changed;
    selectEntry(table().count() - 1);
    m_te->setFocus(Qt::OtherFocusReason);
}

void Names::removeEntry()
{
    int index = currentIndex();
    const QString text = index >= 0 ? m_model->text(index) : QString();
    if (m_services.messageBox(QStringLiteral("Are you sure you want to remove '%1'?").arg(text),
                              WindowServices::YesNoQuestion) != WindowServices::Yes)
        return;
    if (index < 0)
        return;
    m_model->remove(index);
    m_changeState = ChangeState::Changed;
    if (index >= table().count())
        index = table().count() - 1;
    selectEntry(index);
}

void Names::chooseFont(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kFontNames)))
        return;
    QFont font(QLatin1StringView(kFontNames[index]), kFontBasePoints + index);
    font.setBold(false);
    applyFont(font);
}

void Names::applyFont(const QFont& font)
{
    m_li->setFont(font);
    m_te->setFont(font);
    m_tex->setFont(font);
    if (m_tooltip)
        m_tooltip->lblTip()->setFont(font);
}

void Names::updateFileMenu()
{
    m_menuSave->setEnabled(m_changeState != ChangeState::Unchanged);
    m_menuSaveAs->setEnabled(!table().isEmpty());
}

void Names::closeEvent(QCloseEvent* event)
{
    if (m_changeState != ChangeState::Unchanged) {
        const int answer =
            m_services.messageBox(QStringLiteral("The file has been modified. Save changes before continuing?"),
                                  WindowServices::YesNoCancelQuestion);
        if (answer != WindowServices::Yes && answer != WindowServices::No) {
            event->ignore();
            return;
        }
        // A failed save has told the user why; the window stays so that the edits are not lost.
        if (answer == WindowServices::Yes && !SaveFile()) {
            event->ignore();
            return;
        }
    }
    destroyTooltip();
    CloseMSG();
    event->accept();
    // The whole program ends with the main window, whatever other windows are still up.
    QCoreApplication::quit();
}

bool Names::isMenuShortcut(const QKeyEvent* event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (const QAction* action : m_shortcutActions)
        if (action->shortcut() == pressed)
            return true;
    return false;
}

bool Names::listKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // A one-column list moves its selection with Left and Right as with Up and Down; Qt's list view,
        // having nothing beside the entry, would not move at all.
        QKeyEvent vertical(QEvent::KeyPress, key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down, event->modifiers(),
                           event->text(), event->isAutoRepeat());
        QCoreApplication::sendEvent(m_li, &vertical);
        return true;
    }
    if (isListNavigationKey(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    // Any other key, Enter and a lone Shift or Ctrl among them, goes to editing the entry; the key itself is
    // typed nowhere, so the next one replaces the selected text.
    goToEditBox();
    return true;
}

void Names::goToEditBox()
{
    m_te->setFocus(Qt::OtherFocusReason);
    m_te->selectAll();
}

bool Names::editKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    if (isEditLeaveKey(key)) {
        m_li->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitEdit();
        return true;
    }
    return false;
}

bool Names::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The edit box and the list claim keys such as Ctrl+A and Ctrl+C for themselves; the menu's
        // shortcuts come first.
        if ((watched == m_te || watched == m_li) && isMenuShortcut(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::InputMethod:
        // Text from an input method is typed into the list like a key: the list would jump to an entry
        // starting with it.
        if (watched == m_li) {
            goToEditBox();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_li)
            return listKeyPress(static_cast<QKeyEvent*>(event));
        if (watched == m_te)
            return editKeyPress(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == m_li->viewport()) {
            showTooltip();
            if (mouse->buttons() == Qt::LeftButton) {
                // Dragging with the left button keeps the edit box and the status line on the entry under
                // the pointer.
                const QModelIndex under = m_li->indexAt(mouse->position().toPoint());
                if (under.isValid() && under != m_li->currentIndex())
                    m_li->selectionModel()->setCurrentIndex(under, QItemSelectionModel::ClearAndSelect);
                else
                    selectionEffects();
            }
        } else if (watched == m_te) {
            if (mouse->buttons() == Qt::NoButton)
                showTooltip();
        } else if (watched == m_st || watched == centralWidget()) {
            showTooltip();
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only the left button picks an entry; Qt's list would select with any button and so throw away
        // what was typed into the edit box.
        if (watched == m_li->viewport() && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_te)
            hideSearchWindow();
        break;
    case QEvent::Resize:
        if (watched == centralWidget())
            layoutControls();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Names::ShowMSG(const QString& text)
{
    if (!m_state)
        m_state = std::make_unique<State>(m_services);
    m_state->showMessage(text);
}

void Names::CloseMSG()
{
    if (m_state)
        m_state->hide();
}

// The Search window: the selection effects and a click on the edit box hide it, the Find command shows it.
void Names::hideSearchWindow()
{
    hideSearch();
}

void Names::findCommand()
{
    showSearch();
}

void Names::longLineCheck()
{
    // Also called while the window is being built, before the tooltip exists.
    if (m_tooltip)
        ::longLineCheck(*m_tooltip, m_services, *m_tex, m_te->text(), centralWidget()->width());
}

frmTooltip* Names::Tooltip() const
{
    return m_tooltip;
}

void Names::showTooltip()
{
    if (m_tooltip)
        m_tooltip->ShowTip();
}

void Names::destroyTooltip()
{
    if (m_tooltip)
        m_tooltip->DestroyTip();
}

void Names::aboutCommand()
{
    AboutNames box(m_services, this);
    box.exec();
}
