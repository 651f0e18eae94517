#pragma once

#include <QListView>

class QAction;

// The main window's list of entries, one a row. It keeps the keys that move its selection (the arrows, Page
// Up, Page Down, Home, End; Left and Right move as Up and Down do) and Tab; every other key, and text from
// an input method, asks to edit the entry instead of being typed into the list. Only the left button picks
// an entry, and dragging with it keeps the current entry under the pointer. Each row shows the entry's index
// before its text (EntryItemDelegate).
class EntryListView : public QListView {
    Q_OBJECT

public:
    explicit EntryListView(QWidget* parent = nullptr);

    // The menu's shortcuts, which the list leaves to the menu.
    void setMenuShortcuts(const QList<QAction*>& actions) { m_menuShortcuts = actions; }

    void doItemsLayout() override;

signals:
    // A key that starts editing the current entry; the key itself is typed nowhere.
    void editRequested();
    // The pointer moved over the list.
    void pointerMoved();
    // A drag with the left button went on over the current entry (or over no entry): the pick is repeated.
    void pickRepeated();

protected:
    // Repaints the changed rows without laying out the whole list again.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The size the delegate gives the last row, which Qt's list takes for every row of uniform size.
    QSize lastRowSizeHint() const;

    QList<QAction*> m_menuShortcuts;
    // The last row's size at the last whole layout: the size every row was laid out with.
    QSize m_laidOutRowSize;
};
