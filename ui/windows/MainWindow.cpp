#include "windows/MainWindow.h"

#include "windows/AboutBox.h"
#include "windows/ClientArea.h"
#include "editbox/ControlGlyphValidator.h"
#include "windows/DocumentCaption.h"
#include "mix/MixMember.h"
#include "editbox/EntryEditBox.h"
#include "list/EntryListView.h"
#include "tooltip/LongLineCheck.h"
#include "tooltip/LongLineTooltip.h"
#include "windows/OutsideChangeGuard.h"
#include "platform/ControlGlyphFont.h"
#include "platform/EntryClipboard.h"
#include "platform/ProgramIcon.h"
#include "windows/ReferenceBox.h"
#include "windows/ReplaceWindow.h"
#include "windows/SettingsCodePageMemory.h"
#include "windows/SettingsSpellingMemory.h"
#include "windows/StatusWindow.h"
#include "list/StringTableModel.h"
#include "TableDocument.h"
#include "windows/UndoActions.h"
#include "platform/WindowServices.h"
#include "tooltip/WrapLabel.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <algorithm>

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
// The check line under the edit box is at least one line of text, as high as the status line; a longer
// text wraps onto as many lines as it needs.
constexpr double kCheckLineHeightTwips = kStatusHeightTwips;
// The narrowest client area, in twips: room for the list's index and a few characters of an entry. Every
// row spans the whole width, so only the reference box, a label beside a text box, needs more: its own
// minimum.
constexpr double kMinimumClientWidthTwips = 1500;
// The measuring label's size before it first measures anything, in twips.
constexpr QRectF kMeasuringLabelStartTwips(0, 0, 45, 195);

// The Font menu: the captions are the font names; item n comes at n + kFontBasePoints points.
constexpr const char* kFontNames[] = {"Courier New", "MS Sans Serif", "Terminal"};
constexpr int kFontBasePoints = 8;

// How long the window's geometry and the selected entry wait before they are written to the settings: a
// drag of the window or a walk through the list with the arrow keys is written once, when it stops.
constexpr int kSettingsWriteDelayMs = 500;

// The status line: the path as stored, the position from 1, the count and the code page the entries are
// read in, by the name the Code Page menu and the command line know it by. Joined rather than filled in with
// QString::arg, which would also fill in a "%1" that the path itself holds.
QString statusText(const QString& path, int position, int count, const quorvel::CodePage& codePage)
{
    const std::optional<quorvel::OfferedCodePage> offered =
        quorvel::findOfferedCodePage(QString::fromLatin1(codePage.name()));
    const QString pageName = offered ? QString::fromLatin1(offered->shortName) : QString::fromLatin1(codePage.name());
    const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path);
    return (member ? quorvel::mixMemberCaption(*member) : path) + QStringLiteral(" : ") + QString::number(position) +
           QStringLiteral(" / ") + QString::number(count) +
           QCoreApplication::translate("MainWindow", " : code page %1").arg(pageName);
}

// A label that ends its text in an ellipsis where it has no room for all of it. Its text stays whole, for a
// screen reader.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

MainWindow::MainWindow(WindowServices& services, const quorvel::CodePage& codePage, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_codePageMemory(std::make_unique<SettingsCodePageMemory>())
    , m_spellingMemory(std::make_unique<SettingsSpellingMemory>())
    // Without a parent until the window's controls are built, below.
    , m_document(new TableDocument(codePage))
{
    m_document->setCodePageMemory(m_codePageMemory.get());
    m_document->setSpellingMemory(m_spellingMemory.get());
    m_settingsTimer = new QTimer(this);
    m_settingsTimer->setSingleShot(true);
    m_settingsTimer->setInterval(kSettingsWriteDelayMs);
    connect(m_settingsTimer, &QTimer::timeout, this, &MainWindow::writePendingSettings);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(quorvel::programName());
    setWindowIcon(programIcon());
    // The control bytes show as control pictures, which only the program's own font draws.
    loadControlGlyphFont();
    m_model = new StringTableModel(*m_document, this);
    m_outsideChanges = new OutsideChangeGuard(
        *m_document, m_services, *this, [this] { loadDocument(m_document->path()); });
    buildControls();
    buildMenus();
    // The window's last child, so that the document goes after everything that shows it: the edit box edits
    // the document's typing until it goes.
    m_document->setParent(this);
    followDocument();
    placeAtStart();
    // The tooltip for entries too wide for the edit box, bound to this window for the whole run.
    m_tooltip = new LongLineTooltip(m_services);
    m_tooltip->attachTo(*this);
    // The tooltip shows the selected entry's text; over the list it would read as another row's.
    m_tooltip->keepClearOf(m_entryList);
    m_tooltip->setText(QString());
    m_referenceTooltip = new LongLineTooltip(m_services);
    m_referenceTooltip->attachTo(*this);
    m_referenceTooltip->keepClearOf(m_entryList);
    m_referenceTooltip->label()->setFont(m_editBox->font());
    m_referenceTooltip->setText(QString());
    referenceLongLineCheck();
    // After the tooltips, which take the font too.
    restoreRemembered();
    m_entryList->setFocus();
}

MainWindow::~MainWindow()
{
    writePendingSettings();
    // The undo stack tells of its last changes as the document goes, after the list has gone: the Undo and
    // Redo items, which look at the selected entry, must not hear them.
    delete m_undoActions;
    m_undoActions = nullptr;
    delete m_tooltip.data();
    delete m_referenceTooltip.data();
}

void MainWindow::buildControls()
{
    m_clientArea = new ClientArea(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_clientArea);
    connect(m_clientArea, &ClientArea::resized, this, &MainWindow::layoutControls);
    connect(m_clientArea, &ClientArea::pointerMoved, this, &MainWindow::showTooltip);

    m_entryList = new EntryListView(m_clientArea);
    m_entryList->setObjectName(QStringLiteral("entryList"));
    m_entryList->setModel(m_model);
    connect(m_entryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { selectionEffects(); });
    connect(m_entryList, &QAbstractItemView::clicked, this, [this] { selectionEffects(); });
    connect(m_entryList, &EntryListView::pickRepeated, this, [this] { selectionEffects(); });
    connect(m_entryList, &EntryListView::editRequested, this, &MainWindow::goToEditBox);
    connect(m_entryList, &EntryListView::copyRequested, this, &MainWindow::copyEntry);
    connect(m_entryList, &EntryListView::pointerMoved, this, &MainWindow::showTooltip);
    // The list always shows the entry the edit box works on: a Ctrl+click, which Qt takes for taking the
    // entry out of the selection, leaves it selected.
    connect(m_entryList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* selection = m_entryList->selectionModel();
        if (!selection->hasSelection() && selection->currentIndex().isValid())
            selection->select(selection->currentIndex(), QItemSelectionModel::ClearAndSelect);
    });

    m_editBox = new EntryEditBox(m_document->typing(), m_clientArea);
    m_editBox->setObjectName(QStringLiteral("editBox"));
    // Nothing is selected until a load or Add: nothing to edit yet.
    m_editBox->setReadOnly(true);
    // A screen reader names the box by this; it has no label of its own.
    m_editBox->setAccessibleName(tr("Text of the selected entry"));
    m_editBox->setValidator(new ControlGlyphValidator(*m_document, m_editBox));
    m_editBox->setClipboardCodePage([this]() -> const quorvel::CodePage& { return codePage(); });
    connect(m_editBox, &EntryEditBox::textChanged, this, &MainWindow::longLineCheck);
    connect(m_editBox, &EntryEditBox::insertRefused, this, &MainWindow::refuseTooLong);
    connect(m_editBox, &EntryEditBox::commitRequested, this, &MainWindow::commitEdit);
    connect(m_editBox, &EntryEditBox::lineBreakRequested, this,
            [this] { insertShownByte(quorvel::CodePage::kLineBreakByte); });
    connect(m_editBox, &EntryEditBox::leaveRequested, this, &MainWindow::goToList);
    connect(m_editBox, &EntryEditBox::revertRequested, this, &MainWindow::revertTyping);
    connect(m_editBox, &EntryEditBox::pointerMoved, this, &MainWindow::showTooltip);
    connect(m_editBox, &EntryEditBox::clicked, this, [this] { m_search.hide(); });
    // The edit box takes every drag that carries text, and a drag of files carries their URLs as text too:
    // the window takes those first (eventFilter). The list and the status line take no drags, so drags over
    // them come to the window itself.
    setAcceptDrops(true);
    m_editBox->installEventFilter(this);

    // Pointer moves over the status line reach the client area, which shows the tooltip.
    m_statusLine = new QLabel(m_clientArea);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusLine->setTextFormat(Qt::PlainText);
    m_statusLine->setMouseTracking(true);
    // In the status line's row, over the part its right-aligned text leaves free; the pointer passes
    // through to the status line.
    m_countsLine = new ElidingLabel(m_clientArea);
    m_countsLine->setObjectName(QStringLiteral("countsLine"));
    m_countsLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_countsLine->setTextFormat(Qt::PlainText);
    m_countsLine->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_measuringLabel = new QLabel(m_clientArea);
    m_measuringLabel->setObjectName(QStringLiteral("measuringLabel"));
    m_measuringLabel->setTextFormat(Qt::PlainText);
    m_measuringLabel->setWordWrap(false);
    m_measuringLabel->setGeometry(m_services.twipsToPixels(kMeasuringLabelStartTwips));
    m_measuringLabel->hide();

    setTabOrder(m_entryList, m_editBox);
}

QAction* MainWindow::addMenuAction(QMenu* menu, const char* name, const QString& caption,
                                   const QKeySequence& shortcut)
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

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* fileMenu = bar->addMenu(tr("&File"));
    fileMenu->setObjectName(QStringLiteral("menuFile"));
    connect(addMenuAction(fileMenu, "menuOpen", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::openCommand);
    m_saveAction = addMenuAction(fileMenu, "menuSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveCommand);
    m_saveAsAction = addMenuAction(fileMenu, "menuSaveAs", tr("Save &As..."), QKeySequence(Qt::Key_F12));
    connect(m_saveAsAction, &QAction::triggered, this, &MainWindow::saveAsCommand);
    m_recentMenu = fileMenu->addMenu(tr("&Recent"));
    m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
    updateRecentMenu();
    buildReferenceMenu(fileMenu);
    fileMenu->addSeparator()->setObjectName(QStringLiteral("menuLine1"));
    connect(addMenuAction(fileMenu, "menuQuit", tr("&Quit"), QKeySequence()), &QAction::triggered, this,
            &QWidget::close);

    QMenu* editMenu = bar->addMenu(tr("&Edit"));
    editMenu->setObjectName(QStringLiteral("menuEdit"));
    connect(addMenuAction(editMenu, "menuAdd", tr("&Add"), QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered,
            this, &MainWindow::addEntry);
    m_removeAction = addMenuAction(editMenu, "menuRemove", tr("&Remove"), QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_removeAction, &QAction::triggered, this, &MainWindow::removeEntry);
    buildInsertMenu(editMenu);
    // Ctrl+B as in the translation tools translators know; Ctrl+C is the Font menu's.
    m_copyOriginalAction =
        addMenuAction(editMenu, "menuCopyOriginal", tr("Copy &original"), QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(m_copyOriginalAction, &QAction::triggered, this, &MainWindow::copyOriginal);
    editMenu->addSeparator();
    QAction* undo = addMenuAction(editMenu, "menuUndo", tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = addMenuAction(editMenu, "menuRedo", tr("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_undoActions = new UndoActions(
        *m_document, *m_editBox, *undo, *redo,
        [this](const TableDocument::DroppedTyping& dropped) {
            selectEntry(dropped.entry);
            m_editBox->setFocus(Qt::OtherFocusReason);
            m_editBox->setText(dropped.text);
        },
        this);
    editMenu->addSeparator();
    m_replaceAction = addMenuAction(editMenu, "menuReplace", tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_replaceAction, &QAction::triggered, this, &MainWindow::replaceCommand);

    QMenu* fontMenu = bar->addMenu(tr("F&ont"));
    fontMenu->setObjectName(QStringLiteral("menuFont"));
    const QKeySequence fontKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_M),
                                     QKeySequence(Qt::CTRL | Qt::Key_T)};
    for (int n = 0; n < 3; ++n) {
        const QByteArray name = "menuFontItem" + QByteArray::number(n);
        QAction* action = addMenuAction(fontMenu, name.constData(), QLatin1StringView(kFontNames[n]), fontKeys[n]);
        connect(action, &QAction::triggered, this, [this, n] { chooseFont(n); });
    }

    buildCodePageMenu(bar);

    QMenu* searchMenu = bar->addMenu(tr("&Search"));
    searchMenu->setObjectName(QStringLiteral("menuSearch"));
    m_findAction = addMenuAction(searchMenu, "menuFind", tr("&Find..."), QKeySequence(Qt::Key_F3));
    connect(m_findAction, &QAction::triggered, this, [this] { m_search.showForFind(); });
    // Beside Find's F3; Ctrl with a function key switches workspaces on several desktops.
    m_findNextAction =
        addMenuAction(searchMenu, "menuFindNext", tr("Find &next"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(m_findNextAction, &QAction::triggered, this, &MainWindow::findNextCommand);
    connect(addMenuAction(searchMenu, "menuGoTo", tr("Go to index..."), QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &MainWindow::goToIndexCommand);
    buildEntryWalks(searchMenu);
    buildSpellingMenu(searchMenu);

    QMenu* helpMenu = bar->addMenu(tr("&Help"));
    helpMenu->setObjectName(QStringLiteral("menuHelp"));
    connect(addMenuAction(helpMenu, "menuAbout", tr("&About..."), QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &MainWindow::aboutCommand);

    m_entryList->setMenuShortcuts(m_shortcutActions);
    m_editBox->setMenuShortcuts(m_shortcutActions);

    // The commands that work on the selected entry, or look through the entries, follow whether there is
    // one; the selection changes after the table does, so both are followed.
    connect(m_entryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::updateEntryCommands);
    connect(m_document, &TableDocument::entryInserted, this, &MainWindow::updateEntryCommands);
    connect(m_document, &TableDocument::entryRemoved, this, &MainWindow::updateEntryCommands);
    connect(m_document, &TableDocument::tableReset, this, &MainWindow::updateEntryCommands);
    connect(m_document, &TableDocument::referenceChanged, this, &MainWindow::updateEntryCommands);
    updateEntryCommands();
}

void MainWindow::updateEntryCommands()
{
    const bool selected = currentIndex() >= 0;
    m_removeAction->setEnabled(selected);
    m_insertMenu->setEnabled(selected);
    const bool hasEntries = !m_document->isEmpty();
    m_findAction->setEnabled(hasEntries);
    m_replaceAction->setEnabled(hasEntries);
    m_findNextAction->setEnabled(hasEntries);
    m_nextChangedAction->setEnabled(hasEntries);
    m_nextProblemAction->setEnabled(hasEntries);
    m_nextMisspeltAction->setEnabled(hasEntries && m_document->spellChecker() != nullptr);
    const std::optional<ReferenceTable>& reference = m_document->reference();
    m_copyOriginalAction->setEnabled(selected && reference && currentIndex() < reference->table.count());
}

void MainWindow::followDocument()
{
    // Save is offered exactly while there are changes to save, Save As while there is something to save;
    // their shortcuts follow, so Ctrl+S with changes always saves.
    connect(m_document, &TableDocument::changeStateChanged, this, &MainWindow::updateFileMenu);
    connect(m_document, &TableDocument::entryInserted, this, &MainWindow::updateFileMenu);
    connect(m_document, &TableDocument::entryRemoved, this, &MainWindow::updateFileMenu);
    connect(m_document, &TableDocument::tableReset, this, &MainWindow::updateFileMenu);
    connect(m_editBox, &EntryEditBox::textChanged, this, &MainWindow::updateFileMenu);
    connect(m_document, &TableDocument::codePageChanged, this, &MainWindow::followCodePage);
    connect(m_document, &TableDocument::historyStepped, this, &MainWindow::followHistory);
    connect(m_document, &TableDocument::typingEntryChanged, this,
            [this](int index) { m_editBox->setTextFromStart(m_document->text(index)); });
    followWorkbench();
    connect(m_document, &TableDocument::countsChanged, this, &MainWindow::updateCountsLine);
    updateCountsLine();
    connect(m_document, &TableDocument::pathChanged, this, [this](const QString& path) {
        setWindowTitle(quorvel::documentCaption(path));
        updateStatusLine();
    });
    connect(m_document, &TableDocument::referenceChanged, this, [this] {
        const std::optional<ReferenceTable>& reference = m_document->reference();
        m_remembered.rememberReference(m_document->path(), reference ? reference->path : QString());
    });
    updateFileMenu();
}

void MainWindow::placeAtStart()
{
    const WindowServices& s = m_services;
    resize(s.twipsToPixelsX(kStartWidthTwips), s.twipsToPixelsY(kStartHeightTwips));
    s.centreOnScreen(*this);
}

void MainWindow::restoreRemembered()
{
    const QByteArray geometry = m_remembered.windowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    if (const std::optional<int> font = m_remembered.fontIndex())
        chooseFont(*font);
}

void MainWindow::rememberGeometry()
{
    // A hidden window has no place of its own yet; one being built or taken down says nothing to keep.
    if (!isVisible())
        return;
    m_geometryPending = true;
    m_settingsTimer->start();
}

void MainWindow::rememberSelectedIndex(int index)
{
    const QString& path = m_document->path();
    if (index < 0 || path.isEmpty())
        return;
    // The entry of the file before goes to that file's place on the list first.
    if (m_indexPending && m_indexPending->path != path)
        writePendingSettings();
    m_indexPending = PendingIndex{path, index};
    m_settingsTimer->start();
}

void MainWindow::writePendingSettings()
{
    m_settingsTimer->stop();
    if (m_geometryPending)
        m_remembered.rememberWindowGeometry(saveGeometry());
    m_geometryPending = false;
    if (m_indexPending)
        m_remembered.rememberIndex(m_indexPending->path, m_indexPending->index);
    m_indexPending.reset();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    rememberGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    rememberGeometry();
}

void MainWindow::layoutControls()
{
    const WindowServices& s = m_services;
    const double width = s.pixelsToTwipsX(m_clientArea->width());
    const double height = s.pixelsToTwipsY(m_clientArea->height());

    // The check line, while shown, sits between the edit box and the status line, and the reference box
    // above the edit box; the reference box as high as the edit box, the check line as its text needs.
    const double checkHeight = checkLineHeightTwips(s.twipsToPixelsX(width));
    const double referenceHeight = m_referenceBox ? kEditHeightTwips : 0;
    const double editTop = height - kStatusHeightTwips - checkHeight - kEditHeightTwips;
    const QSize before = m_clientArea->size();
    updateMinimumSize(kStatusHeightTwips + checkHeight + kEditHeightTwips + referenceHeight + kListGapTwips);
    // A client area below its new minimum has grown to it at once, and has been laid out for that size.
    if (m_clientArea->size() != before)
        return;
    // Below the minimum size, while the window system has not yet grown the window to it, the list's height
    // can come out negative: the list then keeps its place and size.
    const double listHeight = editTop - referenceHeight - kListGapTwips;
    if (listHeight >= 0)
        m_entryList->setGeometry(s.twipsToPixels(QRectF(0, 0, width, listHeight)));
    if (m_referenceBox)
        m_referenceBox->setGeometry(s.twipsToPixels(QRectF(0, editTop - referenceHeight, width, referenceHeight)));
    m_editBox->setGeometry(s.twipsToPixels(QRectF(0, editTop, width, kEditHeightTwips)));
    if (m_checkLine)
        m_checkLine->setGeometry(s.twipsToPixels(QRectF(0, editTop + kEditHeightTwips, width, checkHeight)));
    m_statusLine->setGeometry(s.twipsToPixels(QRectF(0, height - kStatusHeightTwips, width, kStatusHeightTwips)));
    placeCountsLine();
    keepCurrentInView();
    // Whether the edit box text fits depends on the width.
    longLineCheck();
    referenceLongLineCheck();
}

double MainWindow::checkLineHeightTwips(int widthPixels) const
{
    if (!m_checkLine)
        return 0;
    return std::max(kCheckLineHeightTwips, m_services.pixelsToTwipsY(m_checkLine->heightForWidth(widthPixels)));
}

void MainWindow::updateMinimumSize(double rowsHeightTwips)
{
    // The list keeps at least one row in view under the rows of the given height, so that no control
    // overlaps another; the window itself grows when it is smaller.
    const int listRow = m_entryList->fontMetrics().lineSpacing() + 2 * m_entryList->frameWidth();
    int width = m_services.twipsToPixelsX(kMinimumClientWidthTwips);
    if (m_referenceBox)
        width = std::max(width, m_referenceBox->minimumSizeHint().width());
    m_clientArea->setMinimumSize(width, m_services.twipsToPixelsY(rowsHeightTwips) + listRow);
}

void MainWindow::keepCurrentInView()
{
    // A lower list or taller rows can leave the selected entry below the last row shown. The list takes a
    // new font's row height at once, so the entry is placed by it.
    const QModelIndex current = m_entryList->currentIndex();
    if (current.isValid())
        m_entryList->scrollTo(current);
}

const StringTable& MainWindow::table() const
{
    return m_document->table();
}

const quorvel::CodePage& MainWindow::codePage() const
{
    return m_document->codePage();
}

EntryEditBox* MainWindow::editBox() const
{
    return m_editBox;
}

int MainWindow::currentIndex() const
{
    const QModelIndex current = m_entryList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void MainWindow::selectEntry(int index)
{
    QItemSelectionModel* selection = m_entryList->selectionModel();
    const QModelIndex target = (index >= 0 && index < table().count()) ? m_model->index(index) : QModelIndex();
    if (target == m_entryList->currentIndex()) {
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
        m_entryList->scrollTo(target);
    } else {
        // The current entry goes first, so that emptying the selection does not select it again.
        selection->clearCurrentIndex();
        selection->clearSelection();
    }
}

void MainWindow::selectionEffects()
{
    const int index = currentIndex();
    const int left = m_document->typingEntry();
    const bool droppedTyping = m_document->setTypingEntry(index);
    // With no entry selected (an empty table) there is nothing to edit, and typing would go nowhere.
    m_editBox->setReadOnly(index < 0);
    if (index >= 0)
        m_editBox->setTextFromStart(m_document->text(index));
    else
        m_editBox->clear();
    if (droppedTyping)
        showStatusNotice(tr("The typing in entry %1 was not kept: Undo (Ctrl+Z) brings it back.").arg(left));
    else
        updateStatusLine();
    updateWorkbenchLines();
    rememberSelectedIndex(index);
    m_search.hide();
    // A new text in the edit box starts its own history, even when it equals the old one.
    if (m_undoActions)
        m_undoActions->update();
}

void MainWindow::replaceCommand()
{
    if (!m_replaceWindow)
        m_replaceWindow = new ReplaceWindow(*this, this);
    m_replaceWindow->showForReplace();
}

void MainWindow::findNextCommand()
{
    if (!m_replaceWindow || !m_replaceWindow->findNextFromMainWindow())
        replaceCommand();
}

void MainWindow::updateStatusLine()
{
    const int index = currentIndex();
    if (m_statusNotice && m_statusNotice->index != index)
        m_statusNotice.reset();
    // Position 0 of none.
    const QString notice = m_statusNotice ? m_statusNotice->text + QStringLiteral("   ") : QString();
    m_statusLine->setText(notice + statusText(m_document->path(), index + 1, table().count(), codePage()));
    placeCountsLine();
}

void MainWindow::updateCountsLine()
{
    const TableCounts counts = m_document->counts();
    if (counts.entries == 0)
        m_countsLine->clear();
    else if (counts.withReference)
        m_countsLine->setText(
            tr("Translated: %1, untranslated: %2, missing from the reference: %3, with problems: %4, changed: %5")
                .arg(counts.translated)
                .arg(counts.untranslated)
                .arg(counts.missingFromReference)
                .arg(counts.withProblems)
                .arg(counts.changedSinceSave));
    else
        m_countsLine->setText(
            tr("Changed: %1, with problems: %2").arg(counts.changedSinceSave).arg(counts.withProblems));
}

void MainWindow::placeCountsLine()
{
    // The counts keep a gap of three spaces before the status line's text.
    const int taken = m_statusLine->fontMetrics().horizontalAdvance(m_statusLine->text() + QStringLiteral("   "));
    const QRect row = m_statusLine->geometry();
    m_countsLine->setGeometry(row.x(), row.y(), std::max(0, row.width() - taken), row.height());
}

void MainWindow::showStatusNotice(const QString& notice)
{
    m_statusNotice = StatusNotice{notice, currentIndex()};
    updateStatusLine();
}

void MainWindow::updateFileMenu()
{
    // Typing not yet kept is something to save too: Save keeps it first.
    m_saveAction->setEnabled(m_document->holdsUnsavedWork());
    m_saveAsAction->setEnabled(!m_document->isEmpty());
}

void MainWindow::commitEdit()
{
    if (const std::optional<TableDocument::UnencodableCharacter> refused = m_document->keepTyping()) {
        refuseUnencodable(refused->character, refused->at, refused->length);
        return;
    }
    // Keeping the typing forgot how it was typed, which changes what Undo takes back.
    m_undoActions->update();
    goToList();
}

void MainWindow::revertTyping()
{
    if (!m_document->holdsTyping())
        return;
    // As typing, so that Undo gives the typing back.
    m_editBox->selectAll();
    m_editBox->insert(m_document->text(m_document->typingEntry()));
    m_editBox->setCursorPosition(0);
}

void MainWindow::followHistory(int index)
{
    selectEntry(qMin(index, table().count() - 1));
}

void MainWindow::copyEntry()
{
    // The whole entry, not only what the list shows of a long one, with its bytes beside its text.
    const int index = currentIndex();
    if (index < 0 || index >= table().count())
        return;
    QGuiApplication::clipboard()->setMimeData(EntryClipboard::fromBytes(table().entry(index), codePage()));
}

void MainWindow::refuseUnencodable(const QString& character, qsizetype at, qsizetype length)
{
    // The entry keeps its text and the edit box keeps the typing, the character marked.
    m_services.messageBox(tr("The character '%1' cannot be stored: the file holds only the characters "
                             "of code page %2.")
                              .arg(character, QString::fromLatin1(codePage().name())),
                          WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
    m_editBox->setFocus(Qt::OtherFocusReason);
    m_editBox->setSelection(int(at), int(length));
}

void MainWindow::refuseTooLong(qsizetype length)
{
    // The edit box changed nothing: the typing stays as it was, and has the keys again once the box is gone.
    m_services.messageBox(tr("The text was not inserted: entry %1 would have %2 characters, and an "
                             "entry holds at most %3 characters.")
                              .arg(m_document->typingEntry())
                              .arg(length)
                              .arg(m_document->typing().maxLength()),
                          WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
}

void MainWindow::addEntry()
{
    if (!m_document->appendEntry(QByteArrayView())) {
        // The list holds no more entries.
        m_services.beep();
        return;
    }
    selectEntry(table().count() - 1);
    m_editBox->setFocus(Qt::OtherFocusReason);
}

void MainWindow::removeEntry()
{
    // With no entry selected there is nothing to remove, nor to ask about.
    int index = currentIndex();
    if (index < 0)
        return;
    if (m_services.messageBox(tr("Are you sure you want to remove '%1'?").arg(m_document->text(index)),
                              WindowServices::Buttons::YesNo,
                              WindowServices::Icon::Question) != WindowServices::Answer::Yes)
        return;
    m_document->removeEntry(index);
    if (index >= table().count())
        index = table().count() - 1;
    selectEntry(index);
}

void MainWindow::chooseFont(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kFontNames)))
        return;
    QFont font(QLatin1StringView(kFontNames[index]), kFontBasePoints + index);
    font.setBold(false);
    applyFont(font);
    m_remembered.rememberFontIndex(index);
}

void MainWindow::applyFont(const QFont& font)
{
    m_entryList->setFont(font);
    m_editBox->setFont(font);
    m_measuringLabel->setFont(font);
    if (m_referenceBox)
        m_referenceBox->setTextFont(font);
    if (m_tooltip)
        m_tooltip->label()->setFont(font);
    if (m_referenceTooltip)
        m_referenceTooltip->label()->setFont(font);
    keepCurrentInView();
    referenceLongLineCheck();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!saveChangesFirst(true)) {
        event->ignore();
        return;
    }
    destroyTooltip();
    closeStatus();
    writePendingSettings();
    event->accept();
    // The whole program ends with the main window, whatever other windows are still up.
    QCoreApplication::quit();
}

void MainWindow::goToEditBox(const QString& typed)
{
    // The key that came into the box replaces the whole entry, as the keys after it would. It goes through
    // the box's own typing, so that the validator shows control characters as glyphs and Undo takes it
    // back with the rest of the typing.
    m_editBox->setFocus(Qt::OtherFocusReason);
    m_editBox->selectAllFromStart();
    if (!typed.isEmpty() && !m_editBox->isReadOnly())
        m_editBox->insert(typed);
}

void MainWindow::goToList()
{
    m_entryList->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showStatus(const QString& text)
{
    if (!m_statusWindow)
        m_statusWindow = std::make_unique<StatusWindow>(m_services);
    m_statusWindow->showMessage(text);
}

void MainWindow::closeStatus()
{
    if (m_statusWindow)
        m_statusWindow->hide();
}

void MainWindow::longLineCheck()
{
    // Also called while the window is being built, before the tooltip exists.
    if (!m_tooltip)
        return;
    // The edit box's tooltip shows at once: the reference's must not stay up over it.
    if (m_referenceTooltip)
        m_referenceTooltip->hideTip();
    ::longLineCheck(*m_tooltip, m_services, *m_measuringLabel, m_editBox->text(), m_clientArea->width());
}

void MainWindow::referenceLongLineCheck()
{
    if (!m_referenceTooltip)
        return;
    if (!m_referenceBox) {
        m_referenceTooltip->hideTip();
        m_referenceTooltip->setText(QString());
        return;
    }
    ::longLineCheck(*m_referenceTooltip, m_services, *m_measuringLabel, m_referenceBox->textBox()->text(),
                    m_referenceBox->textBox()->width(), LongLineShowing::WhenPointed);
}

void MainWindow::showReferenceTooltip()
{
    if (!m_referenceTooltip || m_referenceTooltip->text().isEmpty())
        return;
    if (m_tooltip)
        m_tooltip->hideTip();
    m_referenceTooltip->showTip();
}

LongLineTooltip* MainWindow::tooltip() const
{
    return m_tooltip;
}

LongLineTooltip* MainWindow::referenceTooltip() const
{
    return m_referenceTooltip;
}

void MainWindow::showTooltip()
{
    if (m_referenceTooltip)
        m_referenceTooltip->hideTip();
    if (m_tooltip)
        m_tooltip->showTip();
}

void MainWindow::destroyTooltip()
{
    if (m_tooltip)
        m_tooltip->destroyTip();
    if (m_referenceTooltip)
        m_referenceTooltip->destroyTip();
}

void MainWindow::aboutCommand()
{
    AboutBox box(m_services, this);
    box.exec();
}
