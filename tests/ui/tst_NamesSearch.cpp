#include "NamesFixture.h"
#include "Search.h"
#include "State.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

// The Search window driven from the main window: Find (F3), the hits in the list and the edit box, and the
// events of the main window that hide the Search window.
class tst_NamesSearch : public QObject {
    Q_OBJECT
private slots:
    void findShowsTheHitInTheMainWindow();
    void selectionsAndEditBoxClicksHideTheWindow();
    void closeBoxGivesAFreshWindow();
};

void tst_NamesSearch::findShowsTheHitInTheMainWindow()
{
    NamesFixture f;
    const QString path = f.open({"Power plant", "Medium Tank", "Barracks", "Heavy tank"});
    QVERIFY(f.showActive());
    // The load selected entry 0, which created the Search window, hidden.
    Search* search = f.names->searchWindow();
    QVERIFY(search);
    QVERIFY(!search->isVisible());

    QTest::keyClick(f.li(), Qt::Key_F3);
    QVERIFY(search->isVisible());
    QCOMPARE(search->focusWidget(), search->Word());
    QTest::keyClicks(search->Word(), QStringLiteral("TANK"));
    QTest::keyClick(search->Word(), Qt::Key_Return);

    QCOMPARE(f.names->currentIndex(), 1);
    QCOMPARE(f.li()->currentIndex().row(), 1);
    QCOMPARE(f.names->St()->text(), path + QStringLiteral(" : 2 / 4"));
    QCOMPARE(f.te()->text(), QStringLiteral("Medium Tank"));
    QCOMPARE(f.te()->selectedText(), QStringLiteral("Tank"));
    QVERIFY(search->isVisible());
    QCOMPARE(search->focusWidget(), search->Word());
    QCOMPARE(search->Word()->selectedText(), QStringLiteral("TANK"));

    QTest::keyClick(search->focusWidget(), Qt::Key_Return);
    QCOMPARE(f.names->currentIndex(), 3);
    QCOMPARE(f.te()->selectionStart(), 6);
    QTest::keyClick(search->focusWidget(), Qt::Key_Return);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("End of file."));
    QCOMPARE(f.services.messages().constLast().buttons, int(WindowServices::OkExclamation));
    QVERIFY(search->Start()->isChecked());
    QCOMPARE(f.names->currentIndex(), 3);

    // Count reports and leaves the selection alone; the status window came and went.
    QTest::mouseClick(search->GetCount(), Qt::LeftButton);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("There is 2 matches to 'TANK' in file."));
    QCOMPARE(f.names->currentIndex(), 3);
    QVERIFY(f.names->statusWindow());
    QVERIFY(!f.names->statusWindow()->isVisible());
}

void tst_NamesSearch::selectionsAndEditBoxClicksHideTheWindow()
{
    NamesFixture f;
    f.open({"one", "two", "three"});
    QVERIFY(f.showActive());

    QTest::keyClick(f.li(), Qt::Key_F3);
    Search* search = f.names->searchWindow();
    QVERIFY(search && search->isVisible());
    QTest::mouseClick(f.li()->viewport(), Qt::LeftButton, {},
                      f.li()->visualRect(f.li()->model()->index(2, 0)).center());
    QCOMPARE(f.names->currentIndex(), 2);
    QVERIFY(!search->isVisible());

    f.names->findChild<QAction*>(QStringLiteral("menuFind"))->trigger();
    QVERIFY(search->isVisible());
    QTest::mouseClick(f.te(), Qt::LeftButton);
    QVERIFY(!search->isVisible());
    QCOMPARE(f.names->searchWindow(), search);
}

void tst_NamesSearch::closeBoxGivesAFreshWindow()
{
    NamesFixture f;
    f.open({"alpha", "beta"});
    QVERIFY(f.showActive());
    QTest::keyClick(f.li(), Qt::Key_F3);
    Search* search = f.names->searchWindow();
    QVERIFY(search);
    const QPoint place = search->pos();
    QTest::keyClicks(search->Word(), QStringLiteral("beta"));
    QTest::mouseClick(search->Match(), Qt::LeftButton);
    search->move(place + QPoint(40, 30));

    const QPointer<Search> closed = search;
    QVERIFY(search->close());
    QTRY_VERIFY(!closed);
    QVERIFY(!f.names->searchWindow());

    // A click on the edit box creates it again, hidden; Find shows it centred, empty and with both options off.
    QTest::mouseClick(f.te(), Qt::LeftButton);
    Search* fresh = f.names->searchWindow();
    QVERIFY(fresh);
    QVERIFY(!fresh->isVisible());
    // (The offscreen platform does not give the main window back its activation, which F3 needs.)
    f.names->findChild<QAction*>(QStringLiteral("menuFind"))->trigger();
    QVERIFY(fresh->isVisible());
    QCOMPARE(fresh->pos(), place);
    QVERIFY(fresh->Word()->text().isEmpty());
    QVERIFY(!fresh->Match()->isChecked());
    QVERIFY(!fresh->Start()->isChecked());
}

QTEST_MAIN(tst_NamesSearch)
#include "tst_NamesSearch.moc"
