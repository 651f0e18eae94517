#pragma once

#include <QListView>

class QAction;

// The main window's list of entries, one a row. It keeps the keys that move its selection (the arrows, Page
// Up, Page Down, Home, End; Left and Right move as Up and Down do) and Tab; every other key, and text from
// an input method, asks to edit the entry instead of being typed into the list. Only the left button picks
// an entry, and dragging with it keeps the current entry under the pointer. Each row shows the entry's index
// before its text (EntryItemDelegate).
//
// Every row has the size the delegate gives the last row, and row r lies r row heights down, so the list
// places, finds, scrolls and paints rows by arithmetic: an edit, an Add or a Remove costs the same at any
// table size. It derives from QListView for what Qt gives list views beyond their layout (the screen
// reader's view of the rows, the item options), but QListView's own layout never runs. So every question
// about where rows are (visualRect(), indexAt(), scrollTo(), moveCursor(), the selection's region, the size
// hint) is answered from this list's arithmetic, and QListView's settings that this layout does not follow,
// and its answers from its own layout (rectForIndex(), contentsSize()), are private here.
class EntryListView : public QListView {
    Q_OBJECT

public:
    explicit EntryListView(QWidget* parent = nullptr);

    // The menu's shortcuts, which the list leaves to the menu.
    void setMenuShortcuts(const QList<QAction*>& actions) { m_menuShortcuts = actions; }

    // Every row's height (0 with no rows).
    int rowHeight() const { return rowSize().height(); }
    // Every row's size is the last row's: these answer it without visiting the rows.
    int sizeHintForRow(int row) const override;
    int sizeHintForColumn(int column) const override;

    void setModel(QAbstractItemModel* model) override;
    void setRootIndex(const QModelIndex& index) override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Measures the rows again and sets the scroll bars; no row is visited.
    void doItemsLayout() override;
    void reset() override;

signals:
    // A key or an input method's text that starts editing the current entry; typed is what it types (empty
    // for a key that types nothing, such as Enter or a lone Shift), for the edit box to type in its place.
    void editRequested(const QString& typed);
    // The Copy key (Ctrl+Insert; Ctrl+C is the Font menu's) was pressed: the current entry goes to the
    // clipboard.
    void copyRequested();
    // The pointer moved over the list.
    void pointerMoved();
    // A drag with the left button went on over the current entry (or over no entry): the pick is repeated.
    void pickRepeated();

protected:
    // Repaints the changed rows; a change of the last row, which sets every row's size, measures again.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    // Every row is shown.
    bool isIndexHidden(const QModelIndex& index) const override;
    // All rows, as wide as the last one: what the list is sized to when it adjusts to its contents.
    QSize viewportSizeHint() const override;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // QListView's own layout, which never runs here, and the settings this list does not follow: its rows
    // have one size (the last row's) and lie one under the other from the top, all shown, scrolled a row at
    // a time, painted without alternating colours and never dragged away.
    using QAbstractItemView::setAlternatingRowColors;
    using QAbstractItemView::setDragDropMode;
    using QAbstractItemView::setDragEnabled;
    using QAbstractItemView::setVerticalScrollMode;
    using QListView::contentsSize;
    using QListView::isRowHidden;
    using QListView::rectForIndex;
    using QListView::resizeContents;
    using QListView::setBatchSize;
    using QListView::setFlow;
    using QListView::setGridSize;
    using QListView::setItemAlignment;
    using QListView::setLayoutMode;
    using QListView::setMovement;
    using QListView::setPositionForIndex;
    using QListView::setResizeMode;
    using QListView::setRowHidden;
    using QListView::setSelectionRectVisible;
    using QListView::setSpacing;
    using QListView::setUniformItemSizes;
    using QListView::setViewMode;
    using QListView::setWordWrap;
    using QListView::setWrapping;

    int rowCount() const;
    // The size of every row: the delegate's size of the last row, which in a table numbered from 0 has the
    // widest index. Rows narrower than the list are drawn as wide as the list.
    QSize rowSize() const;
    // The rows that fit whole in the list, at least one.
    int rowsPerPage() const;
    // The row at the pixel line y of the viewport: -1 above the first row, and past the last row below it.
    int rowAtViewportY(int y) const;
    // Forgets the measured row size; when it changed, the scroll bars follow and every row is repainted.
    void remeasureRows();
    // After rows came or went from first on: the scroll bars, the rows from first down, and the row size.
    void rowsMoved(int first);
    // Shows or hides the scroll bars for the ranges just set, before anything reads the viewport's size.
    void placeScrollBars();

    QList<QAction*> m_menuShortcuts;
    QMetaObject::Connection m_rowsRemovedConnection;
    // The measured row size; invalid until measured.
    mutable QSize m_rowSize;
    // The index gutter's width at the last change of the rows: a row added or taken away can widen or narrow
    // it (99 to 100 entries) while the rows keep their size, which moves the text of every row.
    int m_gutterWidth = -1;
    bool m_updatingGeometries = false;
    // The modifier key pressed last while no other key or click came since; 0 for none.
    int m_loneModifier = 0;
};
