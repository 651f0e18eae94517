/*
 * Tests a list view by holding its pictures, scroll bars and answers against independent
 * witnesses: the same list after a whole new layout, Qt's QListView with the same delegate, the
 * rectangles a recording delegate was asked to paint, and a list wide enough for the full text.
 * Entries go into a TableDocument, a StringTableModel presents them, and the view is grabbed as an
 * image; edits are made on the document and reach the view through the model. The data functions
 * choose sizes, rows and steps, and the test of the same name plays them. Pending events have to
 * be processed before a picture or a painted rectangle is read, since layout and painting may
 * still be waiting in the event loop.
 */
#include "list/EntryListView.h"

#include "list/EntryItemDelegate.h"
#include "list/StringTableModel.h"
#include "TableDocument.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>
#include <QTest>

#include <functional>
#include <iterator>

namespace {

// How many entries the lists hold: more than the view shows, so that edits happen in and out of view.
constexpr int kEntries = 200;
// The data rows below are tuned to this size: eleven whole rows of the default font fit, so 11
// entries against 12 decide whether a vertical scroll bar is needed, and a run of 300 letters w
// reaches well past the right edge. Changing it means going through those rows again.
constexpr QSize kViewSize(240, 160);

// Chooses the document call: setEntry, appendEntry or removeEntry. For Add the entry goes to the
// end, so the row in the data is the index it will get: 200 in a list of 200.
enum class Edit { Change, Add, Remove };
// An edit done after the moves, or none.
enum class LaterEdit { None, AddAtEnd, AddLastButItsLastLetter, RemoveFirst, RemoveCurrent, WidenLast, LargerFont };

// A shown list over a document of kEntries numbered entries, scrolled so that entry scrolledTo is in view.
struct ShownList {
    // The order of these three members matters: the model is built on the document, and the view
    // uses the model. Members are destroyed in reverse, so the view goes first and is not left
    // with a model that is already gone.
    TableDocument document;
    StringTableModel model{document};
    EntryListView view;

    // The document is filled before the view gets the model, so these entries are the list's
    // starting state and not a series of insertions it has to follow. The edits under test come
    // later, with the list already on screen.
    explicit ShownList(const QList<QByteArray>& entries, int scrolledTo)
    {
        for (const QByteArray& entry : entries)
            document.appendEntry(entry);
        view.setModel(&model);
        view.resize(kViewSize);
        view.show();
        view.setCurrentIndex(model.index(scrolledTo));
        view.scrollTo(model.index(scrolledTo));
    }

    // Grabs the viewport without the frame and the scroll bars. A change that shows only in a
    // scroll bar is therefore missed by the picture, which is why the tests compare the bars'
    // ranges as well.
    QImage picture()
    {
        // Lets a layout or scroll bar change that the view put off take effect before the grab.
        QCoreApplication::processEvents();
        return view.viewport()->grab().toImage();
    }
};

// Gives "Entry 0" to "Entry 199". The last ones have three digits, so that replacing "Entry 199"
// by "Entry 198" changes the letters but keeps the width in a font whose digits are equally wide.
QList<QByteArray> numberedEntries()
{
    QList<QByteArray> entries;
    for (int i = 0; i < kEntries; ++i)
        entries << "Entry " + QByteArray::number(i);
    return entries;
}

} // namespace

// Qt Test runs a slot once for each row that its partner with the _data suffix adds.
// sizedToItsContentsShowsEveryRow has no such partner and runs once.
class tst_EntryListView : public QObject {
    Q_OBJECT

private slots:
    void editsShowAsAfterAWholeLayout_data();
    void editsShowAsAfterAWholeLayout();
    void rowsGoAsInQtsList_data();
    void rowsGoAsInQtsList();
    void onlyTheLeftButtonPicksARow_data();
    void onlyTheLeftButtonPicksARow();
    void answersSayWhereRowsAreDrawn_data();
    void answersSayWhereRowsAreDrawn();
    void sizedToItsContentsShowsEveryRow();
    void longRowsShowAsTheirWholeText_data();
    void longRowsShowAsTheirWholeText();
    void theStyleLaysOutOnlyWhatARowShows_data();
    void theStyleLaysOutOnlyWhatARowShows();
};

// The inView column says whether the edit must change the picture, not merely where the row is. An
// entry added as row 200 while the list stands at row 0 must leave the picture as it was, though
// the vertical range grows.
void tst_EntryListView::editsShowAsAfterAWholeLayout_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<bool>("inView");
    QTest::addColumn<QByteArray>("lastEntryAtStart"); // empty: numbered as the others

    const QByteArray wide(300, 'w');
    QTest::newRow("first entry, in view") << Edit::Change << 0 << QByteArray("Changed") << 0 << true << QByteArray();
    QTest::newRow("first entry, wider than the list") << Edit::Change << 0 << wide << 0 << true << QByteArray();
    QTest::newRow("entry in view") << Edit::Change << 3 << QByteArray("Changed") << 0 << true << QByteArray();
    QTest::newRow("entry in view, emptied") << Edit::Change << 4 << QByteArray() << 0 << true << QByteArray();
    QTest::newRow("entry in view, wider than the list") << Edit::Change << 5 << wide << 0 << true << QByteArray();
    QTest::newRow("entry out of view, then scrolled to")
        << Edit::Change << 150 << QByteArray("Changed") << 150 << true << QByteArray();
    QTest::newRow("last entry, wider than the list")
        << Edit::Change << kEntries - 1 << wide << kEntries - 1 << true << QByteArray();
    QTest::newRow("last entry, as wide as before")
        << Edit::Change << kEntries - 1 << QByteArray("Entry 198") << kEntries - 1 << true << QByteArray();
    QTest::newRow("last entry, narrower")
        << Edit::Change << kEntries - 1 << QByteArray("E") << kEntries - 1 << true << QByteArray();
    QTest::newRow("last entry, from wider than the list to narrow")
        << Edit::Change << kEntries - 1 << QByteArray("E") << kEntries - 1 << true << wide;
    // The picture is expected to stay the same: 300 letters w become 600, and the view shows just
    // the first of them in both cases. The edit shows in the horizontal range, which is compared
    // after the new layout.
    QTest::newRow("last entry, from wider than the list to wider still")
        << Edit::Change << kEntries - 1 << wide + wide << kEntries - 1 << false << wide;
    QTest::newRow("entry before a last one wider than the list")
        << Edit::Change << kEntries - 2 << QByteArray("Changed") << kEntries - 1 << true << wide;
    // The row before the last gets the wide text while the last stays short. As the last row gives
    // all rows their size, this must not widen the horizontal range; the wide row is cut instead.
    QTest::newRow("entry before the last, wider than the list")
        << Edit::Change << kEntries - 2 << wide << kEntries - 1 << true << QByteArray();
    QTest::newRow("entry in view at the end")
        << Edit::Change << kEntries - 1 << QByteArray("Changed") << kEntries - 1 << true << QByteArray();
    QTest::newRow("added at the end, in view")
        << Edit::Add << kEntries << QByteArray("Added") << kEntries - 1 << true << QByteArray();
    QTest::newRow("added at the end, out of view")
        << Edit::Add << kEntries << QByteArray("Added") << 0 << false << QByteArray();
    QTest::newRow("removed in view") << Edit::Remove << 2 << QByteArray() << 0 << true << QByteArray();
    QTest::newRow("removed out of view") << Edit::Remove << 150 << QByteArray() << 0 << false << QByteArray();
    QTest::newRow("removed the last, in view")
        << Edit::Remove << kEntries - 1 << QByteArray() << kEntries - 2 << true << QByteArray();
}

// Makes one edit on a shown list, keeps the picture and the scroll ranges that result, then forces
// a full layout and compares. A view that updates just part of itself after an edit passes if the
// full layout finds nothing left to correct.
void tst_EntryListView::editsShowAsAfterAWholeLayout()
{
    QFETCH(Edit, edit);
    QFETCH(int, row);
    QFETCH(QByteArray, text);
    QFETCH(int, scrolledTo);
    QFETCH(bool, inView);
    QFETCH(QByteArray, lastEntryAtStart);

    QList<QByteArray> entries = numberedEntries();
    // Put in before the list is built, so that the wide last entry is what the list starts with
    // and the edit goes from wide to narrow, or from wide to wider.
    if (!lastEntryAtStart.isEmpty())
        entries.last() = lastEntryAtStart;
    ShownList edited(entries, scrolledTo);
    const QImage before = edited.picture();
    // The entries list is changed in step with the document, so that the loop at the end can
    // compare the model with what the edit should have left.
    switch (edit) {
    case Edit::Change:
        QVERIFY(edited.document.setEntry(row, text));
        entries[row] = text;
        break;
    case Edit::Add:
        QVERIFY(edited.document.appendEntry(text));
        entries.append(text);
        break;
    case Edit::Remove:
        edited.document.removeEntry(row);
        entries.removeAt(row);
        break;
    }
    // An edit may move the rows, so the same row is brought into view again before the second
    // picture. The row must still exist: where the last of 200 entries is removed, scrolledTo is
    // 198, which is then the last row.
    edited.view.scrollTo(edited.model.index(scrolledTo));
    const QImage after = edited.picture();
    // Tests both directions: an edit in view that leaves the picture alone fails, and so does one
    // out of view that changes it. Without this, a view that ignored edits until its next layout
    // could be overlooked.
    QCOMPARE(after != before, inView);
    // Both ranges are read before doItemsLayout, which may work them out anew; read afterwards,
    // they would be compared with themselves.
    const int verticalRange = edited.view.verticalScrollBar()->maximum();
    const int horizontalRange = edited.view.horizontalScrollBar()->maximum();

    // What the list shows after the edit is what it shows once every row is laid out and painted anew.
    edited.view.doItemsLayout();
    // Marks the whole viewport for repainting; the event loop run in picture() then delivers the
    // paint.
    edited.view.viewport()->update();
    QCOMPARE(edited.view.verticalScrollBar()->maximum(), verticalRange);
    QCOMPARE(edited.view.horizontalScrollBar()->maximum(), horizontalRange);
    QCOMPARE(after, edited.picture());
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(edited.model.data(edited.model.index(i)).toByteArray(), entries[i]);
}

namespace {

// The list as Qt's own list view shows the same rows: one of uniform rows, as the editor's list was before
// it placed its rows itself.
void setUpLikeTheEntryList(QListView& view)
{
    // With uniform sizes Qt's list takes the size of one row for all of them, so this reference
    // view has the same row geometry rule as the list under test.
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setTextElideMode(Qt::ElideNone);
    // setItemDelegate does not take ownership, so the view is made the delegate's parent and
    // deletes it.
    view.setItemDelegate(new EntryItemDelegate(&view));
}

// Everything a user sees of a list and reaches in it, for comparing two lists.
struct ListState {
    // The row of the current index, or -1 when there is none, as QModelIndex answers for an
    // invalid index.
    int current;
    // This and the two fields after it are the vertical scroll bar's value, maximum and page step.
    // Comparing all three catches a list that shows the right rows now but would scroll too far or
    // by another page size later.
    int firstShown;
    int lastFirstShown;
    int rowsPerPage;
    int sideways;
    int sidewaysRange;
    QRect currentRect;
    // The row that indexAt finds at each of seven fixed points of the viewport, with -1 where no
    // row lies. The order is that of the points in stateOf, so two lists can be compared item by
    // item.
    QList<int> rowsUnderPoints;
    QList<int> selectedRows;

    // The defaulted comparison takes in all the fields, so a field added to ListState takes part
    // without further work here. It does need a place in toString, or a failure on it prints two
    // equal texts.
    bool operator==(const ListState&) const = default;
};

ListState stateOf(QAbstractItemView& view)
{
    QCoreApplication::processEvents();
    ListState state;
    state.current = view.currentIndex().row();
    state.firstShown = view.verticalScrollBar()->value();
    state.lastFirstShown = view.verticalScrollBar()->maximum();
    state.rowsPerPage = view.verticalScrollBar()->pageStep();
    state.sideways = view.horizontalScrollBar()->value();
    state.sidewaysRange = view.horizontalScrollBar()->maximum();
    state.currentRect = view.visualRect(view.currentIndex());
    const QRect area = view.viewport()->rect();
    // Besides corners and centre, the points lie close to the edges, where a row is partly cut and
    // an error of one row shows first. In a viewport 200 wide and 90 high the last three are (5,
    // 1), (5, 88) and (198, 30).
    for (const QPoint& point : {area.topLeft(), area.center(), area.bottomLeft(), area.bottomRight(), QPoint(5, 1),
                                QPoint(5, area.height() - 2), QPoint(area.width() - 2, area.height() / 3)})
        state.rowsUnderPoints << view.indexAt(point).row();
    for (const QModelIndex& selected : view.selectionModel()->selectedIndexes())
        state.selectedRows << selected.row();
    return state;
}

// The list as it looks focused, as the editor's list is while the user walks it.
QImage pictureOf(QAbstractItemView& view)
{
    // One window is active at a time, so each list is activated just before its own picture;
    // otherwise the two would differ in how the focus and the selection are drawn.
    view.activateWindow();
    view.setFocus();
    // A null image reports that the window did not become active. Callers must test for it before
    // comparing, because two null images are equal and would let the comparison pass with nothing
    // looked at.
    if (!QTest::qWaitForWindowActive(&view))
        return QImage();
    return view.viewport()->grab().toImage();
}

// What the window shows now, painted bit by bit as the list scrolled and repainted parts of itself, against
// the same window painted anew.
bool screenShowsAFreshPaint(QAbstractItemView& view)
{
    // Delivers the pending paints first, so that the screen holds the list's finished incremental
    // painting and not a state between two updates.
    QCoreApplication::processEvents();
    QScreen* screen = view.screen();
    // Reads the pixels from the screen, while the grab after it has the widget paint itself again
    // from nothing. Converting both to RGB32 leaves out the alpha channel and the difference in
    // image formats, so just the colours count.
    const QImage shown = screen->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == fresh;
}

// QCOMPARE finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// ListState. QTest::toString allocates the text, and the test framework deletes it after printing.
char* toString(const ListState& state)
{
    return QTest::toString(QStringLiteral("current %1, first shown %2 of %3, %4 a page, sideways %5 of %6, current "
                                          "at %7,%8 %9x%10, rows under the points %11, selected %12")
                               .arg(state.current)
                               .arg(state.firstShown)
                               .arg(state.lastFirstShown)
                               .arg(state.rowsPerPage)
                               .arg(state.sideways)
                               .arg(state.sidewaysRange)
                               .arg(state.currentRect.x())
                               .arg(state.currentRect.y())
                               .arg(state.currentRect.width())
                               .arg(state.currentRect.height())
                               .arg([&] {
                                   QStringList rows;
                                   for (int row : state.rowsUnderPoints)
                                       rows << QString::number(row);
                                   return rows.join(u' ');
                               }())
                               .arg(state.selectedRows.value(0, -1)));
}

} // namespace

// A test row plays its steps in a fixed order: the keys, then the scroll, then the click, then the
// later edit. With eleven whole rows in view, twelve presses of Down from row 0 reach row 12 and
// force a scroll; fourteen of Up from row 40 reach row 26.
void tst_EntryListView::rowsGoAsInQtsList_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("lastEntry"); // empty: numbered as the others
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("scrolledTo"); // -1: no scroll
    QTest::addColumn<QAbstractItemView::ScrollHint>("hint");
    QTest::addColumn<QPoint>("click"); // in the viewport; null: no click
    QTest::addColumn<LaterEdit>("laterEdit");

    const QByteArray wide(300, 'w');
    const QList<int> none;
    const QPoint noClick;
    const auto ensure = QAbstractItemView::EnsureVisible;
    using K = QList<int>;
    QTest::newRow("down past the bottom") << kEntries << QByteArray() << kViewSize << 0 << K(12, Qt::Key_Down) << -1
                                          << ensure << noClick << LaterEdit::None;
    QTest::newRow("up past the top") << kEntries << QByteArray() << kViewSize << 40 << K(14, Qt::Key_Up) << -1 << ensure
                                     << noClick << LaterEdit::None;
    QTest::newRow("page down, twice") << kEntries << QByteArray() << kViewSize << 3
                                      << K{Qt::Key_PageDown, Qt::Key_PageDown} << -1 << ensure << noClick
                                      << LaterEdit::None;
    // Starting at row 196 of 200, there is less than a page left, so the steps test that Page Down
    // stops at row 199 and that another press there stays put.
    QTest::newRow("page down near the end")
        << kEntries << QByteArray() << kViewSize << kEntries - 4 << K{Qt::Key_PageDown, Qt::Key_PageDown} << -1
        << ensure << noClick << LaterEdit::None;
    QTest::newRow("page up, twice") << kEntries << QByteArray() << kViewSize << 100 << K{Qt::Key_PageUp, Qt::Key_PageUp}
                                    << -1 << ensure << noClick << LaterEdit::None;
    QTest::newRow("page up near the top")
        << kEntries << QByteArray() << kViewSize << 4 << K{Qt::Key_PageUp, Qt::Key_PageUp} << -1 << ensure << noClick
        << LaterEdit::None;
    QTest::newRow("end, then home") << kEntries << QByteArray() << kViewSize << 7 << K{Qt::Key_End} << -1 << ensure
                                    << noClick << LaterEdit::None;
    QTest::newRow("home after end") << kEntries << QByteArray() << kViewSize << 7 << K{Qt::Key_End, Qt::Key_Home} << -1
                                    << ensure << noClick << LaterEdit::None;
    QTest::newRow("pages in a list of one row's height")
        << kEntries << QByteArray() << QSize(240, 40) << 50 << K{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp} << -1
        << ensure << noClick << LaterEdit::None;
    // Five rows leave nothing to scroll, so the keys may move the current row but must leave the
    // first row shown at 0.
    QTest::newRow("all rows in view") << 5 << QByteArray() << kViewSize << 0
                                      << K{Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp} << -1 << ensure << noClick
                                      << LaterEdit::None;
    QTest::newRow("one row") << 1 << QByteArray() << kViewSize << 0 << K{Qt::Key_PageDown, Qt::Key_End} << -1 << ensure
                             << noClick << LaterEdit::None;
    // A wide last row gives the list a horizontal range. Its scroll bar takes height from the
    // viewport, and with it the number of rows that Page Down goes by.
    QTest::newRow("the last row wider than the list")
        << kEntries << wide << kViewSize << 20 << K{Qt::Key_PageDown} << -1 << ensure << noClick << LaterEdit::None;
    QTest::newRow("scrolled to a row at the top") << kEntries << QByteArray() << kViewSize << 0 << none << 120
                                                  << QAbstractItemView::PositionAtTop << noClick << LaterEdit::None;
    QTest::newRow("scrolled to a row at the bottom")
        << kEntries << QByteArray() << kViewSize << 0 << none << 120 << QAbstractItemView::PositionAtBottom << noClick
        << LaterEdit::None;
    QTest::newRow("scrolled to a row in the centre")
        << kEntries << QByteArray() << kViewSize << 0 << none << 120 << QAbstractItemView::PositionAtCenter << noClick
        << LaterEdit::None;
    QTest::newRow("scrolled to a row near the top, in the centre")
        << kEntries << QByteArray() << kViewSize << 0 << none << 2 << QAbstractItemView::PositionAtCenter << noClick
        << LaterEdit::None;
    // The last row cannot stand at the top when the scroll range ends with a full view of rows.
    // The test wants the list to stop at the same place as Qt's does.
    QTest::newRow("scrolled to the last row at the top")
        << kEntries << QByteArray() << kViewSize << 0 << none << kEntries - 1 << QAbstractItemView::PositionAtTop
        << noClick << LaterEdit::None;
    QTest::newRow("scrolled into view from below")
        << kEntries << QByteArray() << kViewSize << 150 << none << 3 << ensure << noClick << LaterEdit::None;
    QTest::newRow("scrolled into view, a row wider than the list")
        << kEntries << wide << kViewSize << 0 << none << 60 << ensure << noClick << LaterEdit::None;
    QTest::newRow("click in the middle") << kEntries << QByteArray() << kViewSize << 30 << none << -1 << ensure
                                         << QPoint(50, 70) << LaterEdit::None;
    QTest::newRow("click on the row cut at the bottom")
        << kEntries << QByteArray() << kViewSize << 0 << none << -1 << ensure << QPoint(10, kViewSize.height() - 8)
        << LaterEdit::None;
    // The three rows end well above y 120, so the click lands on empty space, where indexAt finds
    // no row.
    QTest::newRow("click below the last row")
        << 3 << QByteArray() << kViewSize << 1 << none << -1 << ensure << QPoint(10, 120) << LaterEdit::None;
    QTest::newRow("added at the end, scrolled to the end")
        << kEntries << QByteArray() << kViewSize << 0 << K{Qt::Key_End} << -1 << ensure << noClick
        << LaterEdit::AddAtEnd;
    QTest::newRow("the first removed while scrolled down")
        << kEntries << QByteArray() << kViewSize << 0 << K{Qt::Key_End} << -1 << ensure << noClick
        << LaterEdit::RemoveFirst;
    QTest::newRow("the current removed") << kEntries << QByteArray() << kViewSize << 0
                                         << K{Qt::Key_PageDown, Qt::Key_Down} << -1 << ensure << noClick
                                         << LaterEdit::RemoveCurrent;
    QTest::newRow("the current removed at the end") << kEntries << QByteArray() << kViewSize << 0 << K{Qt::Key_End}
                                                    << -1 << ensure << noClick << LaterEdit::RemoveCurrent;
    QTest::newRow("ten rows become a hundred")
        << 99 << QByteArray() << kViewSize << 0 << K{Qt::Key_End} << -1 << ensure << noClick << LaterEdit::AddAtEnd;
    // The index of the new last row has a digit more: every row's gutter widens, the rows shown above the
    // new one as well.
    QTest::newRow("a hundred rows become a hundred and one, seen from the top")
        << 100 << QByteArray() << kViewSize << 0 << none << -1 << ensure << noClick << LaterEdit::AddAtEnd;
    QTest::newRow("a hundred rows become a hundred and one, seen from the end")
        << 100 << QByteArray() << kViewSize << 0 << K{Qt::Key_End} << -1 << ensure << noClick << LaterEdit::AddAtEnd;
    // The new last row's text is narrower by a digit than the old one's: the rows keep their size.
    QTest::newRow("a hundred rows become a hundred and one, of the same size")
        << 100 << QByteArray("Entry 990") << kViewSize << 0 << none << -1 << ensure << noClick
        << LaterEdit::AddLastButItsLastLetter;
    QTest::newRow("a hundred rows become ninety-nine")
        << 100 << QByteArray() << kViewSize << 0 << K{Qt::Key_End} << -1 << ensure << noClick << LaterEdit::RemoveFirst;
    // The list shows 11 whole rows of the default font.
    QTest::newRow("the rows come to need a scroll bar")
        << 11 << QByteArray() << kViewSize << 10 << none << -1 << ensure << noClick << LaterEdit::AddAtEnd;
    QTest::newRow("the rows come to fit without a scroll bar")
        << 12 << QByteArray() << kViewSize << 11 << none << -1 << ensure << noClick << LaterEdit::RemoveFirst;
    QTest::newRow("the last row widened past the list") << kEntries << QByteArray() << kViewSize << 0 << K{Qt::Key_End}
                                                        << -1 << ensure << noClick << LaterEdit::WidenLast;
    // The row is scrolled to twice, before and after the font grows. The second scroll comes right
    // after the font change, when row heights worked out for the smaller font no longer hold.
    QTest::newRow("a larger font, then to the end") << kEntries << QByteArray() << kViewSize << 0 << K{Qt::Key_PageDown}
                                                    << kEntries - 1 << ensure << noClick << LaterEdit::LargerFont;
}

// Puts the list and a QListView through the same steps and compares state and pixels twice: after
// the moves, and after the later edit if there is one. What Qt's list does is the expected result,
// so the data needs no expected values.
void tst_EntryListView::rowsGoAsInQtsList()
{
    QFETCH(int, entries);
    QFETCH(QByteArray, lastEntry);
    QFETCH(QSize, size);
    QFETCH(int, startRow);
    QFETCH(QList<int>, keys);
    QFETCH(int, scrolledTo);
    QFETCH(QAbstractItemView::ScrollHint, hint);
    QFETCH(QPoint, click);
    QFETCH(LaterEdit, laterEdit);

    TableDocument document;
    for (int i = 0; i < entries; ++i)
        document.appendEntry(i == entries - 1 && !lastEntry.isEmpty() ? lastEntry : "Entry " + QByteArray::number(i));
    // Both lists share this model, so one edit of the document reaches both. Each has its own
    // selection and scroll position, so keys, scrolls, clicks and fonts have to be applied to
    // both.
    StringTableModel model(document);
    EntryListView ours;
    QListView qts;
    setUpLikeTheEntryList(qts);
    QList<QAbstractItemView*> views{&ours, &qts};
    for (QAbstractItemView* view : views) {
        view->setModel(&model);
        view->resize(size);
        view->show();
        view->setCurrentIndex(model.index(startRow));
    }
    // Ours focused while it changes, so that what it paints bit by bit can be checked against a fresh paint.
    const auto focusOurs = [&ours] {
        ours.activateWindow();
        ours.setFocus();
        const bool active = QTest::qWaitForWindowActive(&ours);
        QCoreApplication::processEvents();
        return active;
    };
    QVERIFY(focusOurs());
    const auto doToBoth = [&](const std::function<void(QAbstractItemView&)>& step) {
        for (QAbstractItemView* view : views)
            step(*view);
    };
    for (int key : keys)
        doToBoth([key](QAbstractItemView& view) { QTest::keyClick(&view, Qt::Key(key)); });
    if (scrolledTo >= 0)
        doToBoth([&](QAbstractItemView& view) { view.scrollTo(model.index(scrolledTo), hint); });
    // QPoint(0, 0) counts as null in Qt, so it can stand for no click. It also means that the very
    // corner of the viewport cannot be clicked from the data.
    if (!click.isNull())
        doToBoth([click](QAbstractItemView& view) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, click); });
    // Checked while ours still has the focus and before its picture is grabbed. pictureOf(qts)
    // further down activates the other window, which would repaint ours and could cover up a piece
    // it had failed to repaint.
    QVERIFY(screenShowsAFreshPaint(ours));
    QCOMPARE(stateOf(ours), stateOf(qts));
    QImage ourPicture = pictureOf(ours);
    QVERIFY(!ourPicture.isNull());
    QCOMPARE(ourPicture, pictureOf(qts));

    if (laterEdit == LaterEdit::None)
        return;
    // The pictures left the focus with Qt's list. Ours takes it back before the edit, so that the
    // edit is painted onto a list that looks as it does in use.
    QVERIFY(focusOurs());
    switch (laterEdit) {
    case LaterEdit::None:
        break;
    case LaterEdit::AddAtEnd:
        QVERIFY(document.appendEntry("Added"));
        break;
    case LaterEdit::AddLastButItsLastLetter:
        // Worked through for the row that uses it: the last entry "Entry 990" at index 99 is
        // followed by "Entry 99" at index 100. The index gains a digit while the text loses one,
        // and so the total width stays.
        QVERIFY(document.appendEntry(document.table().entry(document.count() - 1).chopped(1)));
        break;
    case LaterEdit::RemoveFirst:
        document.removeEntry(0);
        break;
    case LaterEdit::RemoveCurrent:
        // The comparison of states above has shown that both lists have the same current row, so
        // the row of ours serves for both.
        document.removeEntry(ours.currentIndex().row());
        break;
    case LaterEdit::WidenLast:
        QVERIFY(document.setEntry(document.count() - 1, QByteArray(400, 'w')));
        break;
    case LaterEdit::LargerFont:
        // A font belongs to the view and not to the model, so it is set on both lists. The point
        // size is doubled, which changes the row height and the number of rows in view.
        doToBoth([](QAbstractItemView& view) {
            QFont larger = view.font();
            larger.setPointSize(larger.pointSize() * 2);
            view.setFont(larger);
        });
        break;
    }
    if (scrolledTo >= 0)
        doToBoth([&](QAbstractItemView& view) { view.scrollTo(model.index(scrolledTo), hint); });
    // Before the event loop runs again: Qt's list lays out its rows when asked where one is, and shows or
    // hides its scroll bars with them; so must ours, for a scroll or a pick right after the edit.
    QCOMPARE(ours.visualRect(ours.currentIndex()), qts.visualRect(qts.currentIndex()));
    // A scroll bar that appears or goes changes the viewport's size, so this comparison shows
    // whether both lists have already made room for their bars.
    QCOMPARE(ours.viewport()->size(), qts.viewport()->size());
    QVERIFY(screenShowsAFreshPaint(ours));
    QCOMPARE(stateOf(ours), stateOf(qts));
    ourPicture = pictureOf(ours);
    QVERIFY(!ourPicture.isNull());
    QCOMPARE(ourPicture, pictureOf(qts));
}

void tst_EntryListView::onlyTheLeftButtonPicksARow_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("row");

    // The list has picked row 2 with the left button. The other buttons pick nothing and report nothing, so
    // that what was typed into the edit box stays. A double-click on another row reaches the list's press
    // first; one on the picked row would report a double-click of it.
    QTest::newRow("right click on another row") << Qt::RightButton << false << 5;
    QTest::newRow("right double-click on another row") << Qt::RightButton << true << 5;
    QTest::newRow("right double-click on the picked row") << Qt::RightButton << true << 2;
    QTest::newRow("middle double-click on another row") << Qt::MiddleButton << true << 5;
    QTest::newRow("middle double-click on the picked row") << Qt::MiddleButton << true << 2;
    QTest::newRow("left double-click on another row") << Qt::LeftButton << true << 5;
    QTest::newRow("left double-click on the picked row") << Qt::LeftButton << true << 2;
}

// Picks row 2 with the left button, then sends the click under test and looks at the current row,
// the selection and the signals. With the left button the clicked row must be picked; with another
// button row 2 must stay and no signal may be heard.
void tst_EntryListView::onlyTheLeftButtonPicksARow()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, row);
    ShownList shown(numberedEntries(), 0);
    EntryListView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Through the window, as the window system sends them: a double-click is a press and a release, then a
    // second press that Qt turns into the double-click.
    QWindow* window = view.windowHandle();
    // visualRect answers in viewport coordinates, but the events go to the window, which is the
    // view itself with its frame. mapTo adds the viewport's offset; without it the click would
    // miss the centre by that much.
    const auto centre = [&](int at) {
        return view.viewport()->mapTo(&view, view.visualRect(shown.model.index(at)).center());
    };
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(2));
    QCOMPARE(view.currentIndex().row(), 2);

    // The spies are made after the first click, so that picking row 2 is not counted and the
    // expected numbers can be plain 0 and 1.
    QSignalSpy pressed(&view, &QAbstractItemView::pressed);
    QSignalSpy doubleClicked(&view, &QAbstractItemView::doubleClicked);
    QSignalSpy activated(&view, &QAbstractItemView::activated);
    QSignalSpy selectionChanged(view.selectionModel(), &QItemSelectionModel::selectionChanged);
    if (doubleClick)
        QTest::mouseDClick(window, button, {}, centre(row));
    else
        QTest::mouseClick(window, button, {}, centre(row));
    const bool left = button == Qt::LeftButton;
    const int picked = left ? row : 2;
    QCOMPARE(view.currentIndex().row(), picked);
    QCOMPARE(view.selectionModel()->selectedRows(), QModelIndexList{shown.model.index(picked)});
    // A left double-click must be reported exactly once, on another row as well as on the picked
    // one.
    QCOMPARE(doubleClicked.size(), left && doubleClick ? 1 : 0);
    if (left)
        return;
    // Reached by the right and middle buttons. Since the current row could go away and come back
    // unnoticed, the signal counts are what prove that nothing moved in between.
    QCOMPARE(selectionChanged.size(), 0);
    QCOMPARE(pressed.size(), 0);
    QCOMPARE(activated.size(), 0);
}

namespace {

// The entry list's delegate, noting where each row is painted.
class DrawnRows : public EntryItemDelegate {
public:
    using EntryItemDelegate::EntryItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Stores the rectangle the view hands over, before the real painting. A row painted again
        // replaces its earlier rectangle, so the map holds the latest place of each row.
        rects[index.row()] = option.rect;
        EntryItemDelegate::paint(painter, option, index);
    }

    // Mutable because paint is const. QMap keeps its keys sorted, which the test relies on when it
    // takes the last element as the lowest row drawn.
    mutable QMap<int, QRect> rects;
};

// The list with its answers to subclasses in reach of the test.
class ProbedList : public EntryListView {
public:
    using EntryListView::viewportSizeHint;
    using EntryListView::visualRegionForSelection;

    // moveCursor is protected and just answers with the index a key would go to; the current row
    // stays where it is, so both directions can be asked one after the other.
    QModelIndex rowBelow() { return moveCursor(MoveDown, Qt::NoModifier); }
    QModelIndex rowAbove() { return moveCursor(MoveUp, Qt::NoModifier); }
};

// Where each row in view is painted, after a paint of the whole list.
QMap<int, QRect> drawnRows(EntryListView& view, DrawnRows& rows)
{
    // Paints that are still pending would also be recorded, so they are let through before the map
    // is cleared. The grab then paints the whole viewport, and what is left in the map is one
    // complete paint.
    QCoreApplication::processEvents();
    rows.rects.clear();
    view.viewport()->grab();
    return rows.rects;
}

} // namespace

void tst_EntryListView::answersSayWhereRowsAreDrawn_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("lastEntry"); // empty: numbered as the others
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<QAbstractItemView::ScrollHint>("hint");
    QTest::addColumn<bool>("sideways"); // scrolled to the far right

    const QByteArray wide(300, 'w');
    QTest::newRow("at the top") << kEntries << QByteArray() << 0 << QAbstractItemView::EnsureVisible << false;
    QTest::newRow("scrolled into the middle")
        << kEntries << QByteArray() << 120 << QAbstractItemView::PositionAtCenter << false;
    QTest::newRow("a row at the top") << kEntries << QByteArray() << 57 << QAbstractItemView::PositionAtTop << false;
    QTest::newRow("a row at the bottom") << kEntries << QByteArray() << 57 << QAbstractItemView::PositionAtBottom
                                         << false;
    QTest::newRow("at the end") << kEntries << QByteArray() << kEntries - 1 << QAbstractItemView::EnsureVisible
                                << false;
    QTest::newRow("rows wider than the list, scrolled sideways")
        << kEntries << wide << 90 << QAbstractItemView::PositionAtCenter << true;
    // Four rows leave part of the viewport empty, which is what the check below the last drawn row
    // needs; in a full list that check has nothing to look at.
    QTest::newRow("fewer rows than the list holds")
        << 4 << QByteArray() << 2 << QAbstractItemView::EnsureVisible << false;
}

// Takes the painted rectangles as the truth and holds visualRect, indexAt,
// visualRegionForSelection and moveCursor against them. Painting and hit testing may work out a
// row's place separately, and a click would pick the wrong row if they disagreed.
void tst_EntryListView::answersSayWhereRowsAreDrawn()
{
    QFETCH(int, entries);
    QFETCH(QByteArray, lastEntry);
    QFETCH(int, scrolledTo);
    QFETCH(QAbstractItemView::ScrollHint, hint);
    QFETCH(bool, sideways);

    TableDocument document;
    for (int i = 0; i < entries; ++i)
        document.appendEntry(i == entries - 1 && !lastEntry.isEmpty() ? lastEntry : "Entry " + QByteArray::number(i));
    StringTableModel model(document);
    ProbedList view;
    auto* rows = new DrawnRows(&view);
    view.setItemDelegate(rows);
    view.setModel(&model);
    view.resize(kViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.scrollTo(model.index(scrolledTo), hint);
    if (sideways)
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    // With sideways set, the value must be above 0, which proves that the list did scroll and the
    // case is not an empty one. Otherwise the limit is -1, which a value of 0 passes.
    QCOMPARE_GT(view.horizontalScrollBar()->value(), sideways ? 0 : -1);

    const QMap<int, QRect> drawn = drawnRows(view, *rows);
    // A row that was not painted would read as a default rectangle from the map, so its presence
    // is settled before its rectangle is used.
    QVERIFY(drawn.contains(scrolledTo));
    const QRect area = view.viewport()->rect();
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        QCOMPARE(drawn[scrolledTo].top(), area.top());
        break;
    case QAbstractItemView::PositionAtBottom:
        QVERIFY(area.contains(drawn[scrolledTo]));
        // The row is the lowest whole one if the next row was not painted at all or sticks out of
        // the viewport. Asking for its bottom edge to touch the viewport's would be too strict
        // when the height is not a multiple of the row height.
        QVERIFY(!drawn.contains(scrolledTo + 1) || !area.contains(drawn[scrolledTo + 1]));
        break;
    case QAbstractItemView::EnsureVisible:
    case QAbstractItemView::PositionAtCenter:
        QVERIFY(drawn[scrolledTo].top() >= area.top() && drawn[scrolledTo].bottom() <= area.bottom());
        break;
    }

    for (int row = 0; row < entries; ++row) {
        const QModelIndex index = model.index(row);
        const QRect rect = view.visualRect(index);
        if (!drawn.contains(row)) {
            // Not painted: out of view.
            QVERIFY2(!rect.intersects(area), qPrintable(QStringLiteral("row %1").arg(row)));
            continue;
        }
        QCOMPARE(rect, drawn[row]);
        // A row may be cut at the bottom or reach far past both sides, so the points are taken
        // from its visible part. The rectangle itself is compared uncut on the line above.
        const QRect shown = rect.intersected(area);
        for (const QPoint& point : {shown.topLeft(), shown.center(), shown.bottomRight()})
            QCOMPARE(view.indexAt(point), index);
        // A row that was painted but has no part within the viewport must give an empty region.
        // Otherwise the region is the full rectangle, not clipped to the viewport.
        QCOMPARE(view.visualRegionForSelection(QItemSelection(index, index)),
                 QRegion(shown.isEmpty() ? QRect() : rect));
    }
    // Below the last row drawn nothing lies.
    const int bottom = std::prev(drawn.end())->bottom();
    // QRect::bottom is the last pixel inside, so bottom + 1 is the first one under the last row.
    // If the rows reach the viewport's lower edge, there is no such point to ask about.
    if (bottom < area.bottom())
        QVERIFY(!view.indexAt(QPoint(area.center().x(), bottom + 1)).isValid());

    // The rows the cursor keys go to are those drawn next to the current one.
    view.setCurrentIndex(model.index(scrolledTo));
    // The rectangles in drawn were recorded before the current index was set. They still hold
    // because that row is already in view, so making it current gives no cause to scroll.
    const QModelIndex below = view.rowBelow();
    const QModelIndex above = view.rowAbove();
    // With a row from y 28 to 41, the next one must start at 42. On the last row Down has to
    // answer with the same row, and on row 0 Up has to do so.
    if (scrolledTo + 1 < entries)
        QCOMPARE(view.visualRect(below).top(), drawn[scrolledTo].bottom() + 1);
    else
        QCOMPARE(below.row(), scrolledTo);
    if (scrolledTo > 0)
        QCOMPARE(view.visualRect(above).bottom(), drawn[scrolledTo].top() - 1);
    else
        QCOMPARE(above.row(), scrolledTo);
}

// Lets the list say how large it wants to be, gives it that size, and checks that the painted rows
// fill the viewport exactly, with no row cut off below and no space left over.
void tst_EntryListView::sizedToItsContentsShowsEveryRow()
{
    TableDocument document;
    // The middle row is the widest, but the last one gives every row its size.
    for (const QByteArray& entry : {QByteArray("A"), QByteArray("Entry 1, longer"), QByteArray("Entry 2")})
        document.appendEntry(entry);
    StringTableModel model(document);
    ProbedList view;
    auto* rows = new DrawnRows(&view);
    view.setItemDelegate(rows);
    view.setModel(&model);
    // With both scroll bars off, the viewport loses no room to them, so its rectangle can be
    // compared directly with the rows'.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // AdjustToContents makes the size hint follow viewportSizeHint, but a window without a layout
    // around it does not take on a new hint by itself. It is resized by hand here and again after
    // the edit.
    view.resize(view.sizeHint());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const auto checkEveryRowFills = [&] {
        const QMap<int, QRect> drawn = drawnRows(view, *rows);
        QCOMPARE(drawn.keys(), (QList<int>{0, 1, 2}));
        // The union of the three rectangles must equal the viewport's. The size hints are then
        // compared with the same union, so that hint, layout and painting agree on one set of
        // numbers.
        QRect all;
        for (const QRect& rect : drawn)
            all |= rect;
        QCOMPARE(all, view.viewport()->rect());
        QCOMPARE(view.viewportSizeHint(), all.size());
        QCOMPARE(view.sizeHintForColumn(0), all.width());
        for (int row : drawn.keys())
            QCOMPARE(view.sizeHintForRow(row), drawn[row].height());
    };
    checkEveryRowFills();
    // The last row sets every row's size: wider, it widens the list sized to it.
    QVERIFY(document.setEntry(2, QByteArray(60, 'w')));
    view.resize(view.sizeHint());
    checkEveryRowFills();
}

namespace {

// The long rows' view: narrower than any of its rows.
constexpr QSize kNarrowViewSize(240, 90);

// Strings copies together until the length is reached and cuts the rest: an 11-byte part for 1500
// bytes is added 137 times, to 1507, and then truncated. The part must not be empty, or the loop
// would not end.
QByteArray repeated(const QByteArray& part, int length)
{
    QByteArray bytes;
    while (bytes.size() < length)
        bytes += part;
    bytes.truncate(length);
    return bytes;
}

// A list of three rows of the same entry, the middle one selected, in a view of the width given (all its
// rows in view, without scroll bars), scrolled sideways by sideways pixels.
struct RowsOfOneEntry {
    TableDocument document;
    StringTableModel model{document};
    EntryListView view;

    RowsOfOneEntry(const QByteArray& entry, const QByteArray& codePage, const QFont& font, int width, int sideways)
    {
        // The code page decides which characters the entry's bytes stand for, so it is set before
        // the entries go in and before the view measures them.
        document.setCodePage(quorvel::CodePage(codePage));
        for (int i = 0; i < 3; ++i)
            document.appendEntry(entry);
        view.setFont(font);
        view.setModel(&model);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(width, kNarrowViewSize.height());
        // With the middle row current, a single picture holds both selected and unselected rows,
        // so the two ways of drawing text are compared at once.
        view.setCurrentIndex(model.index(1));
        view.show();
        // Set after the list is shown with its model, since a scroll bar clamps a value to the
        // range it has at that moment. The test checks that the value was taken.
        view.horizontalScrollBar()->setValue(sideways);
    }

    QImage picture()
    {
        QCoreApplication::processEvents();
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// An empty family keeps the application's font, so that a test row can ask for italics without
// naming a font.
QFont fontOfFamily(const QString& family, bool italic)
{
    QFont font = QApplication::font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setItalic(italic);
    return font;
}

// Notes the longest text the style is asked to draw in a row.
class TextLengthStyle : public QProxyStyle {
public:
    qsizetype longestText = 0;
    QString longest;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // qstyleoption_cast gives null for an option of another kind, so other elements pass
        // straight on to the real style. A text of equal length does not replace the one noted
        // first.
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            element == CE_ItemViewItem && item && item->text.size() > longestText) {
            // drawControl is const in QStyle, so the notes are written through a cast. This is
            // well defined as long as the style object itself is not declared const, as in the
            // test below.
            const_cast<TextLengthStyle*>(this)->longestText = item->text.size();
            const_cast<TextLengthStyle*>(this)->longest = item->text;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void tst_EntryListView::longRowsShowAsTheirWholeText_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("sideways");

    const QByteArray windows = quorvel::CodePage::kDefaultName;
    const QByteArray words = repeated("Hold the ridge until the convoy arrives. ", 1500);
    QTest::newRow("words") << words << windows << QString() << false << 0;
    // Scrolled by 700 pixels, the visible part starts in the middle of the text. The row then has
    // to be wider than 700 + 2 * 240 = 1180 pixels for the test to accept it.
    QTest::newRow("words, scrolled sideways") << words << windows << QString() << false << 700;
    QTest::newRow("words, italic, where glyphs reach past their advance") << words << windows << QString() << true << 0;
    QTest::newRow("words, the editor's own font") << words << windows << QStringLiteral("Courier New") << false << 0;
    QTest::newRow("narrow letters") << repeated("il.", 1500) << windows << QString() << false << 0;
    QTest::newRow("wide letters") << repeated("WM", 1500) << windows << QString() << false << 0;
    QTest::newRow("pairs that kern and join")
        << repeated("AVATo office ffi Wa ", 1500) << windows << QString() << true << 0;
    // Drawn by another font than the row's, which may make the row's one line taller and so move its
    // text down, though the user sees none of them. The Font menu's three fonts, the last two standing for
    // fonts a Linux desktop lacks.
    const QByteArray controlsPastTheEdge = repeated("a", 300) + "\x01\x02\x10\x1b\x1e\x7f\x0d" + repeated("b", 1200);
    QTest::newRow("control glyphs only past the edge") << controlsPastTheEdge << windows << QString() << false << 0;
    // Runs the same bytes in three fonts and under two code pages, six rows together. Both matter,
    // as the page decides the characters and the font decides which of them it can draw itself.
    for (const char* family : {"Courier New", "MS Sans Serif", "Terminal"}) {
        QTest::addRow("control glyphs only past the edge, %s", family)
            << controlsPastTheEdge << windows << QString::fromLatin1(family) << false << 0;
        QTest::addRow("control glyphs only past the edge, a DOS page, %s", family)
            << controlsPastTheEdge << QByteArray("IBM437") << QString::fromLatin1(family) << false << 0;
    }
    QTest::newRow("line breaks throughout")
        << repeated("Over.\x0dOut.\x0d", 1500) << windows << QString() << false << 0;
    // A thousand characters that take no room stand before the words. A cut made by counting
    // characters would hand over hyphens alone and show an empty row, where the whole text shows
    // words.
    QTest::newRow("invisible soft hyphens first")
        << repeated("\xad", 1000) + words << windows << QString() << false << 0;
}

// A row longer than the list shows, as it shows the start of its text: the same as the list shows it when
// wide enough for every row's whole text, which the style lays out whole.
void tst_EntryListView::longRowsShowAsTheirWholeText()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, codePage);
    QFETCH(QString, family);
    QFETCH(bool, italic);
    QFETCH(int, sideways);
    const QFont font = fontOfFamily(family, italic);

    RowsOfOneEntry narrow(entry, codePage, font, kNarrowViewSize.width(), sideways);
    // The hint for the column is the width of a row with its whole text. The wide list gets this
    // plus another 240 pixels, so no text in it reaches the right edge.
    const int wholeRow = narrow.view.sizeHintForColumn(0);
    QVERIFY2(wholeRow > sideways + 2 * kNarrowViewSize.width(), "the rows reach far past the narrow list");
    RowsOfOneEntry wide(entry, codePage, font, wholeRow + kNarrowViewSize.width(), 0);
    // If the scroll bar had clamped the value, the two pictures would show different parts of the
    // text and the comparison would mean nothing.
    QCOMPARE(narrow.view.horizontalScrollBar()->value(), sideways);

    const QImage shown = narrow.picture();
    // The pictures count the screen's pixels, which may be more than the list's.
    const QImage wideRows = wide.picture();
    // Cuts from the wide picture the part that the narrow list shows. The offset is in the list's
    // pixels and the image in the screen's: with a ratio of 2, a scroll of 700 starts at image
    // column 1400. The size comes from the narrow picture, which is already in screen pixels.
    const QImage whole = wideRows.copy(QRect(QPoint(qRound(sideways * wideRows.devicePixelRatio()), 0), shown.size()));
    QCOMPARE(shown.size(), whole.size());
    // The two images are written out on a difference, before the check below ends the test,
    // because a bare failure would not tell where the rows differ.
    if (shown != whole) {
        shown.save(QDir::temp().filePath(QStringLiteral("longRow-shown.png")));
        whole.save(QDir::temp().filePath(QStringLiteral("longRow-whole.png")));
    }
    QVERIFY2(shown == whole, "a long row shows as the start of its whole text; pictures in the temporary folder");
}

void tst_EntryListView::theStyleLaysOutOnlyWhatARowShows_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("cut");
    // Whether the text's characters are all about as wide as the font's average, so that the text handed
    // over is about as wide as the list.
    QTest::addColumn<bool>("ordinary");

    QTest::newRow("a short entry, whole") << QByteArray("Unit ready.") << false << true;
    // Thirty-six bytes are three copies of the twelve-byte part. The entry is near the width of
    // the list, where cutting would gain nothing, so the style must get it whole.
    QTest::newRow("an entry about as wide as the list, whole") << repeated("Unit ready. ", 36) << false << true;
    QTest::newRow("words") << repeated("Hold the ridge until the convoy arrives. ", 4000) << true << true;
    QTest::newRow("narrow letters") << repeated("il.", 4000) << true << true;
    QTest::newRow("invisible soft hyphens first") << repeated("\xad", 1000) + repeated("Hold. ", 3000) << true << false;
}

// The style lays out all the text it is given, so that every row handed the whole of a long entry made the
// list slow to repaint and to scroll: it is given what the row shows, and a little past the edge.
void tst_EntryListView::theStyleLaysOutOnlyWhatARowShows()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, cut);
    QFETCH(bool, ordinary);

    // Pages of the entry, and a short one last, which gives every row its width.
    TableDocument document;
    // Far more rows than a view 90 pixels high can show, so that Page Down brings further long
    // rows into view and they have to be painted.
    constexpr int kRowsOfEntry = 30;
    for (int i = 0; i < kRowsOfEntry; ++i)
        document.appendEntry(entry);
    document.appendEntry("Unit ready.");
    StringTableModel model(document);
    // Before the list, which uses it until it is gone.
    TextLengthStyle style;
    EntryListView view;
    view.setStyle(&style);
    view.setModel(&model);
    view.resize(kNarrowViewSize);
    view.show();
    view.activateWindow();
    view.setFocus();
    // The window is made active before anything is measured, because the key press later needs the
    // focus and a change of activation repaints the list by itself.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setCurrentIndex(model.index(0));
    // Taken from row 0, but good for all the long rows, since they hold the same entry.
    const QString whole = model.data(model.index(0)).toString();

    // The list painted anew, and painting what Page Down brings into view.
    const auto checkHanded = [&](const char* when) {
        // A length of 0 means that no row with text went through the style since the last reset,
        // and the checks after it would then pass or fail for the wrong reason.
        QVERIFY2(style.longestText > 0, when);
        if (!cut) {
            QCOMPARE(style.longest, whole);
            return;
        }
        // The start of the text, reaching past the edge, and not much further.
        const QFontMetricsF metrics(view.font());
        // Counts how far the text handed over agrees with the entry. Just this common start has to
        // be wider than the viewport; characters that differ from the entry must not help to reach
        // the edge.
        qsizetype same = 0;
        while (same < style.longest.size() && style.longest.at(same) == whole.at(same))
            ++same;
        QCOMPARE_GT(metrics.horizontalAdvance(whole.first(same)), view.viewport()->width());
        // Holds for all the cut entries: of 4000 characters at most 2000 may be handed over, which
        // leaves room for the 1000 hyphens and the words after them. The stricter bound by width
        // applies to ordinary text: less than 920 pixels for a viewport of 230.
        QCOMPARE_LE(style.longest.size(), whole.size() / 2);
        if (ordinary)
            QCOMPARE_LT(metrics.horizontalAdvance(style.longest), 4 * view.viewport()->width());
    };
    view.viewport()->grab();
    checkHanded("a paint");
    // A failed check inside the lambda returns from the lambda alone, so the test has to ask
    // whether it failed and stop here itself.
    if (QTest::currentTestFailed())
        return;
    // Forgets the first paint. Otherwise its longest text would still stand, and the second check
    // would pass even if Page Down painted nothing.
    style.longestText = 0;
    style.longest.clear();
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE_GT(view.currentIndex().row(), 1);
    // Delivers the repaint that the key press caused. There is no grab here on purpose: the text
    // to be measured is what the list paints by itself when it scrolls.
    QCoreApplication::processEvents();
    checkHanded("Page Down");
}

// With Qt Widgets in use this macro sets up a QApplication, which has to exist before a widget or
// QApplication::font() is used. The include after it brings in the moc code of the test class,
// needed because the class is declared in this source file.
QTEST_MAIN(tst_EntryListView)
#include "tst_EntryListView.moc"
