#include "list/EntryListView.h"

#include "list/EntryItemDelegate.h"
#include "platform/MenuShortcuts.h"
#include "platform/TypedText.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Keys the list keeps for moving its selection.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

#if QT_CONFIG(accessibility)
// Tells a screen reader which row an event is about; a list's child number is its row.
void tellScreenReader(EntryListView* view, QAccessible::Event type, const QModelIndex& index)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    QAccessibleEvent event(view, type);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}
#endif

} // namespace

EntryListView::EntryListView(QWidget* parent)
    : QListView(parent)
{
    // What this list does by itself; said to Qt's list too, for anyone asking it.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Cut at the edge, never elided: see EntryItemDelegate.
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new EntryItemDelegate(this));
    setDragEnabled(false);
    // The vertical scroll bar counts rows whatever the style would pick; set once, a style change keeps it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    viewport()->setMouseTracking(true);
}

void EntryListView::setModel(QAbstractItemModel* model)
{
    disconnect(m_rowsRemovedConnection);
    QListView::setModel(model);
    m_rowSize = QSize();
    if (model) {
        m_rowsRemovedConnection =
            connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first) {
                if (parent == rootIndex())
                    rowsMoved(first);
            });
    }
}

void EntryListView::setRootIndex(const QModelIndex& index)
{
    QListView::setRootIndex(index);
    m_rowSize = QSize();
    updateGeometries();
}

int EntryListView::rowCount() const
{
    const QAbstractItemModel* items = model();
    if (!items || items->columnCount(rootIndex()) <= 0)
        return 0;
    return items->rowCount(rootIndex());
}

QSize EntryListView::rowSize() const
{
    if (!m_rowSize.isValid()) {
        const int rows = rowCount();
        if (rows == 0)
            return QSize();
        const QModelIndex last = model()->index(rows - 1, modelColumn(), rootIndex());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QAbstractItemDelegate* delegate = itemDelegateForIndex(last);
        m_rowSize = delegate ? delegate->sizeHint(option, last) : QSize();
    }
    return m_rowSize;
}

int EntryListView::sizeHintForRow(int row) const
{
    if (!model())
        return -1;
    return row >= 0 && row < rowCount() ? rowHeight() : 0;
}

int EntryListView::sizeHintForColumn(int column) const
{
    if (!model())
        return -1;
    return column == modelColumn() ? rowSize().width() : 0;
}

int EntryListView::rowsPerPage() const
{
    const int height = rowHeight();
    return height > 0 ? qMax(1, viewport()->height() / height) : 1;
}

int EntryListView::rowAtViewportY(int y) const
{
    const int height = rowHeight();
    if (height <= 0)
        return -1;
    const int contentY = y + verticalOffset();
    return contentY >= 0 ? contentY / height : -1;
}

QRect EntryListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != modelColumn() || index.row() >= rowCount())
        return QRect();
    const QSize size = rowSize();
    return QRect(-horizontalOffset(), index.row() * size.height() - verticalOffset(),
                 qMax(size.width(), viewport()->width()), size.height());
}

QModelIndex EntryListView::indexAt(const QPoint& point) const
{
    const int row = rowAtViewportY(point.y());
    if (row < 0 || row >= rowCount())
        return QModelIndex();
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    return visualRect(index).contains(point) ? index : QModelIndex();
}

int EntryListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int EntryListView::verticalOffset() const
{
    // The vertical scroll bar counts rows, as Qt's lists do: its value is the first row shown.
    return verticalScrollBar()->value() * rowHeight();
}

void EntryListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible) {
        if (area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        // A row cut only at the side (one wider than the list) stays where it is.
        if (rect.top() < area.top())
            hint = PositionAtTop;
        else if (rect.bottom() > area.bottom())
            hint = PositionAtBottom;
        else
            return;
    }
    const int row = index.row();
    // The rows from the top of the list down to this one, where it is at the bottom.
    const int shownAbove = qMin(rowsPerPage(), row + 1);
    switch (hint) {
    case PositionAtTop:
        verticalScrollBar()->setValue(row);
        break;
    case PositionAtBottom:
        verticalScrollBar()->setValue(row - shownAbove + 1);
        break;
    case PositionAtCenter:
        verticalScrollBar()->setValue(row - shownAbove / 2);
        break;
    case EnsureVisible:
        break;
    }
}

QModelIndex EntryListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, modelColumn(), rootIndex());
    const int row = current.row();
    const int last = rows - 1;
    // A page moves by one row less than the list shows whole, so that one row stays in view, and by at
    // least one row.
    const int pageStep = rowHeight() > 0 ? viewport()->height() / rowHeight() - 1 : 0;
    int target = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        target = qMax(row - 1, 0);
        break;
    case MoveDown:
    case MoveNext:
        target = qMin(row + 1, last);
        break;
    case MovePageUp:
        target = row == 0 ? 0 : qMax(0, qMin(row - 1, row - pageStep));
        break;
    case MovePageDown:
        target = row == last ? last : qMin(last, qMax(row + 1, row + pageStep));
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = last;
        break;
    case MoveLeft:
    case MoveRight:
        // Nothing lies beside a row.
        break;
    }
    return model()->index(target, modelColumn(), rootIndex());
}

void EntryListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    // The rows the rectangle crosses; a list of one selected row only ever passes a point.
    const QRect area = rect.normalized();
    const int first = qMax(rowAtViewportY(area.top()), 0);
    const int last = qMin(rowAtViewportY(area.bottom()), rowCount() - 1);
    QItemSelection selection;
    if (first <= last)
        selection.select(model()->index(first, modelColumn(), rootIndex()),
                         model()->index(last, modelColumn(), rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion EntryListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const QRect rect = visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
        if (shown.intersects(rect))
            region += rect;
    }
    return region;
}

void EntryListView::updateGeometries()
{
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    const int rows = rowCount();
    const QSize row = rowSize();
    if (geometry().isEmpty() || rows <= 0 || row.height() <= 0) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
    } else {
        const QSize contents(row.width(), rows * row.height());
        const QSize inside = contentsRect().size();
        // Horizontally in pixels. Where both bars come as needed, one bar's room could make the other one
        // wanted and the first one then unneeded, showing and hiding them in turn; the horizontal bar is
        // asked for only when the rows are wider than the room the vertical one leaves.
        horizontal->setSingleStep(row.width());
        horizontal->setPageStep(viewport()->width());
        const bool bothAsNeeded =
            verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        const bool verticalWanted = contents.height() > inside.height();
        const bool horizontalWanted = contents.width() > inside.width() - (verticalWanted ? vertical->width() : 0);
        horizontal->setRange(0, bothAsNeeded && !horizontalWanted ? 0 : contents.width() - viewport()->width());
        // Vertically in rows. When every row fits, the page is one more than the rows, as Qt's lists count
        // the end of the last row too.
        const int pageRows = contents.height() <= viewport()->height() ? rows + 1 : viewport()->height() / row.height();
        vertical->setSingleStep(1);
        vertical->setPageStep(pageRows);
        vertical->setRange(0, rows - pageRows);
    }
    QAbstractItemView::updateGeometries();
    placeScrollBars();
}

bool EntryListView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

QSize EntryListView::viewportSizeHint() const
{
    const int rows = rowCount();
    const QSize row = rowSize();
    if (rows == 0 || !row.isValid())
        return QAbstractItemView::viewportSizeHint();
    return QSize(row.width(), rows * row.height());
}

void EntryListView::placeScrollBars()
{
    // The scroll area shows and hides its bars for new ranges only on a later turn of the event loop;
    // until then the viewport would keep a size that the rows no longer have.
    if (m_updatingGeometries)
        return;
    m_updatingGeometries = true;
    QEvent request(QEvent::LayoutRequest);
    QAbstractScrollArea::event(&request);
    m_updatingGeometries = false;
}

void EntryListView::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy * rowHeight());
}

void EntryListView::doItemsLayout()
{
    m_rowSize = QSize();
    QAbstractItemView::doItemsLayout();
}

void EntryListView::reset()
{
    QListView::reset();
    m_rowSize = QSize();
    updateGeometries();
}

void EntryListView::remeasureRows()
{
    const QSize before = m_rowSize;
    m_rowSize = QSize();
    if (rowSize() == before)
        return;
    updateGeometries();
    viewport()->update();
}

void EntryListView::rowsMoved(int first)
{
    // The last row gives every row its size, and the number of rows the width of the index gutter.
    const QSize before = m_rowSize;
    m_rowSize = QSize();
    updateGeometries();
    const int gutter = EntryItemDelegate::gutterWidth(fontMetrics(), model() ? model()->rowCount(rootIndex()) : 0);
    const bool gutterMoved = gutter != m_gutterWidth;
    m_gutterWidth = gutter;
    if (rowSize() != before || gutterMoved) {
        viewport()->update();
        return;
    }
    const QRect area = viewport()->rect();
    const int top = qMax(first * rowHeight() - verticalOffset(), area.top());
    if (top <= area.bottom())
        viewport()->update(QRect(area.left(), top, area.width(), area.bottom() - top + 1));
}

void EntryListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Past Qt's list, which lays out every row again after any change of data.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    if (bottomRight.isValid() && bottomRight.parent() == rootIndex() && bottomRight.row() >= rowCount() - 1)
        remeasureRows();
}

void EntryListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent == rootIndex())
        rowsMoved(start);
}

void EntryListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Past Qt's list, which lays out every row again; the rows below move up once the removed ones are
    // gone (setModel), and the current entry moves off them now.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void EntryListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
#if QT_CONFIG(accessibility)
    tellScreenReader(this, QAccessible::Focus, current);
#endif
    QAbstractItemView::currentChanged(current, previous);
}

void EntryListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
#if QT_CONFIG(accessibility)
    tellScreenReader(this, QAccessible::SelectionAdd, selected.indexes().value(0));
    tellScreenReader(this, QAccessible::SelectionRemove, deselected.indexes().value(0));
#endif
    QAbstractItemView::selectionChanged(selected, deselected);
}

void EntryListView::paintEvent(QPaintEvent* event)
{
    const int rows = rowCount();
    const QAbstractItemDelegate* delegate = itemDelegate();
    if (rows == 0 || !delegate || rowHeight() <= 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    const QItemSelectionModel* selection = selectionModel();

    const int first = qMax(rowAtViewportY(event->rect().top()), 0);
    const int last = qMin(rowAtViewportY(event->rect().bottom()), rows - 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        option.state = state;
        if (selection && selection->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool rowEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            if (!rowEnabled)
                option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void EntryListView::resizeEvent(QResizeEvent* event)
{
    // Past Qt's list, which may lay out every row again for a new size.
    QAbstractItemView::resizeEvent(event);
}

bool EntryListView::event(QEvent* event)
{
    // A menu shortcut comes to the list only as this event: the modifier held for it is no key alone.
    if (event->type() == QEvent::ShortcutOverride && !isModifierKey(static_cast<QKeyEvent*>(event)->key()))
        m_loneModifier = 0;
    if (event->type() == QEvent::ShortcutOverride && isShortcutOf(m_menuShortcuts, *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    const bool handled = QListView::event(event);
    // A new font or style gives the rows another size at once, so that a scroll right after it goes by the
    // new rows.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowSize = QSize();
        updateGeometries();
    }
    return handled;
}

void EntryListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isModifierKey(key)) {
        // Pressed for a chord, it is no key of its own: only its release with nothing between asks to edit.
        m_loneModifier = key;
        return;
    }
    m_loneModifier = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // A one-column list moves its selection with Left and Right as with Up and Down; Qt's list view,
        // having nothing beside the entry, would not move at all.
        QKeyEvent vertical(QEvent::KeyPress, key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down, event->modifiers(),
                           event->text(), event->isAutoRepeat());
        QListView::keyPressEvent(&vertical);
        return;
    }
    if (isNavigationKey(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QListView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    // Any other key, Enter among them; a control character is no text to type.
    emit editRequested(isTypedText(*event) ? event->text() : QString());
}

void EntryListView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == m_loneModifier && !event->isAutoRepeat()) {
        // A lone Shift or Ctrl goes to the edit box, as any other key that types nothing.
        m_loneModifier = 0;
        emit editRequested(QString());
        return;
    }
    QListView::keyReleaseEvent(event);
}

void EntryListView::focusOutEvent(QFocusEvent* event)
{
    m_loneModifier = 0;
    QListView::focusOutEvent(event);
}

void EntryListView::inputMethodEvent(QInputMethodEvent* event)
{
    // Typed into the list, the text would jump to an entry starting with it.
    event->accept();
    emit editRequested(event->commitString());
}

void EntryListView::mousePressEvent(QMouseEvent* event)
{
    // A Ctrl+click is a click, not a lone Ctrl.
    m_loneModifier = 0;
    // Qt's list would select with any button and so throw away what was typed into the edit box.
    if (event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
}

void EntryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseDoubleClickEvent(event);
}

void EntryListView::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved();
    if (event->buttons() == Qt::LeftButton) {
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under.isValid() && under != currentIndex())
            selectionModel()->setCurrentIndex(under, QItemSelectionModel::ClearAndSelect);
        else
            emit pickRepeated();
    }
    QListView::mouseMoveEvent(event);
}
