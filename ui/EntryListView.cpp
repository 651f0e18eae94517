#include "EntryListView.h"

#include "EntryItemDelegate.h"
#include "MenuShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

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

} // namespace

EntryListView::EntryListView(QWidget* parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Cut at the edge, never elided: see EntryItemDelegate.
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new EntryItemDelegate(this));
    setDragEnabled(false);
    viewport()->setMouseTracking(true);
}

void EntryListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Qt's list lays out every row again at the next paint after any change of data, which costs a few
    // milliseconds at the largest table on each commit. In a one-column list of uniform rows a changed text
    // moves no row, so repainting the changed rows is enough. Only the last row decides the uniform row
    // size (Qt measures it for all rows, and a wider one widens the scrolled area): a change there that
    // gives it another height, or another width where either is wider than the list, still takes the
    // whole layout. Rows narrower than the list are as wide as the list.
    const auto lastRowKeepsItsSize = [this] {
        const QSize now = lastRowSizeHint();
        const int listWidth = viewport()->width();
        return m_laidOutRowSize.isValid() && now.height() == m_laidOutRowSize.height() &&
               (now.width() == m_laidOutRowSize.width() ||
                (now.width() <= listWidth && m_laidOutRowSize.width() <= listWidth));
    };
    const bool rowsKeepTheirPlaces = uniformItemSizes() && viewMode() == QListView::ListMode && !isWrapping() &&
                                     topLeft.isValid() && bottomRight.isValid() && topLeft.parent() == rootIndex() &&
                                     (bottomRight.row() < model()->rowCount(rootIndex()) - 1 || lastRowKeepsItsSize());
    if (rowsKeepTheirPlaces) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

void EntryListView::doItemsLayout()
{
    QListView::doItemsLayout();
    m_laidOutRowSize = lastRowSizeHint();
}

QSize EntryListView::lastRowSizeHint() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0)
        return QSize();
    const QModelIndex last = model()->index(rows - 1, modelColumn(), rootIndex());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(last);
    return delegate ? delegate->sizeHint(option, last) : QSize();
}

bool EntryListView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        isShortcutOf(m_menuShortcuts, *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QListView::event(event);
}

void EntryListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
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
    // Any other key, Enter and a lone Shift or Ctrl among them.
    emit editRequested();
}

void EntryListView::inputMethodEvent(QInputMethodEvent* event)
{
    // Typed into the list, the text would jump to an entry starting with it.
    event->accept();
    emit editRequested();
}

void EntryListView::mousePressEvent(QMouseEvent* event)
{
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
