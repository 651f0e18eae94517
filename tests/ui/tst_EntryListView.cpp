#include "EntryListView.h"

#include "StringTableModel.h"
#include "TableDocument.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

// How many entries the lists hold: more than the view shows, so that edits happen in and out of view.
constexpr int kEntries = 200;
constexpr QSize kViewSize(240, 160);

enum class Edit { Change, Add, Remove };

// A shown list over a document of kEntries numbered entries, scrolled so that entry scrolledTo is in view.
struct ShownList {
    TableDocument document;
    StringTableModel model{document};
    EntryListView view;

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

    QImage picture()
    {
        QCoreApplication::processEvents();
        return view.viewport()->grab().toImage();
    }
};

QList<QByteArray> numberedEntries()
{
    QList<QByteArray> entries;
    for (int i = 0; i < kEntries; ++i)
        entries << "Entry " + QByteArray::number(i);
    return entries;
}

} // namespace

class tst_EntryListView : public QObject {
    Q_OBJECT

private slots:
    void editsShowAsAfterAWholeLayout_data();
    void editsShowAsAfterAWholeLayout();
};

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
    QTest::newRow("last entry, from wider than the list to wider still")
        << Edit::Change << kEntries - 1 << wide + wide << kEntries - 1 << false << wide;
    QTest::newRow("entry before a last one wider than the list")
        << Edit::Change << kEntries - 2 << QByteArray("Changed") << kEntries - 1 << true << wide;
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

void tst_EntryListView::editsShowAsAfterAWholeLayout()
{
    QFETCH(Edit, edit);
    QFETCH(int, row);
    QFETCH(QByteArray, text);
    QFETCH(int, scrolledTo);
    QFETCH(bool, inView);
    QFETCH(QByteArray, lastEntryAtStart);

    QList<QByteArray> entries = numberedEntries();
    if (!lastEntryAtStart.isEmpty())
        entries.last() = lastEntryAtStart;
    ShownList edited(entries, scrolledTo);
    const QImage before = edited.picture();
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
    edited.view.scrollTo(edited.model.index(scrolledTo));
    const QImage after = edited.picture();
    QCOMPARE(after != before, inView);
    const int verticalRange = edited.view.verticalScrollBar()->maximum();
    const int horizontalRange = edited.view.horizontalScrollBar()->maximum();

    // What the list shows after the edit is what it shows once every row is laid out and painted anew.
    edited.view.doItemsLayout();
    edited.view.viewport()->update();
    QCOMPARE(edited.view.verticalScrollBar()->maximum(), verticalRange);
    QCOMPARE(edited.view.horizontalScrollBar()->maximum(), horizontalRange);
    QCOMPARE(after, edited.picture());
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(edited.model.data(edited.model.index(i)).toByteArray(), entries[i]);
}

QTEST_MAIN(tst_EntryListView)
#include "tst_EntryListView.moc"
