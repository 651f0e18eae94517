#include "MainWindowFixture.h"
#include "windows/SearchWindow.h"
#include "windows/StatusWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

// The Search window driven from the main window: Find (F3), the hits in the list and the edit box, and the
// events of the main window that hide the Search window.
class tst_MainWindowSearch : public QObject {
    Q_OBJECT
private slots:
    void findShowsTheHitInTheMainWindow();
    void hitIsMarkedInTheEditBoxAndTheFocusInTheWord();
    void selectionsAndEditBoxClicksHideTheWindow();
    void closeBoxGivesAFreshWindow();
};

void tst_MainWindowSearch::findShowsTheHitInTheMainWindow()
{
    MainWindowFixture f;
    const QString path = f.open({"Power plant", "Medium Tank", "Barracks", "Heavy tank"});
    QVERIFY(f.showActive());
    // The load selected entry 0, which created the Search window, hidden.
    SearchWindow* search = f.mainWindow->searchWindow();
    QVERIFY(search);
    QVERIFY(!search->isVisible());

    QTest::keyClick(f.entryList(), Qt::Key_F3);
    QVERIFY(search->isVisible());
    QCOMPARE(search->focusWidget(), search->wordBox());
    QTest::keyClicks(search->wordBox(), QStringLiteral("TANK"));
    QTest::keyClick(search->wordBox(), Qt::Key_Return);

    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.entryList()->currentIndex().row(), 1);
    QCOMPARE(f.mainWindow->statusLine()->text(), path + QStringLiteral(" : 2 / 4 : code page 1252"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Medium Tank"));
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("Tank"));
    QVERIFY(search->isVisible());
    QCOMPARE(search->focusWidget(), search->wordBox());
    QCOMPARE(search->wordBox()->selectedText(), QStringLiteral("TANK"));

    QTest::keyClick(search->focusWidget(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    QCOMPARE(f.editBox()->selectionStart(), 6);
    QTest::keyClick(search->focusWidget(), Qt::Key_Return);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("End of file."));
    QCOMPARE(f.services.messages().constLast().buttons, WindowServices::Buttons::Ok);
    QCOMPARE(f.services.messages().constLast().icon, WindowServices::Icon::Warning);
    QVERIFY(search->fromStartBox()->isChecked());
    QCOMPARE(f.mainWindow->currentIndex(), 3);

    // Count reports and leaves the selection alone; the status window came and went.
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("There is 2 matches to 'TANK' in file."));
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    QVERIFY(f.mainWindow->statusWindow());
    QVERIFY(!f.mainWindow->statusWindow()->isVisible());
}

void tst_MainWindowSearch::hitIsMarkedInTheEditBoxAndTheFocusInTheWord()
{
    // After a find the main window's focus is in the edit box, with the word marked there for the user's
    // return, and the Search window's is in its word, wholly selected, for the next Enter.
    MainWindowFixture f;
    f.open({"Power plant", "Medium Tank", "Barracks", "Heavy tank"});
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_F3);
    SearchWindow* search = f.mainWindow->searchWindow();
    QVERIFY(search);
    QTest::keyClicks(search->wordBox(), QStringLiteral("tank"));
    QCOMPARE(f.mainWindow->focusWidget(), f.entryList());

    struct Hit {
        int entry;
        int start;
        QString marked;
    };
    for (const Hit& hit : {Hit{1, 7, QStringLiteral("Tank")}, Hit{3, 6, QStringLiteral("tank")}}) {
        QTest::keyClick(search->focusWidget(), Qt::Key_Return);
        QCOMPARE(f.mainWindow->currentIndex(), hit.entry);
        QCOMPARE(f.mainWindow->focusWidget(), f.editBox());
        QCOMPARE(f.editBox()->selectionStart(), hit.start);
        QCOMPARE(f.editBox()->selectedText(), hit.marked);
        QVERIFY(search->isVisible());
        QCOMPARE(search->focusWidget(), search->wordBox());
        QCOMPARE(search->wordBox()->selectedText(), QStringLiteral("tank"));

        // A window manager activates the main window as the Search window hides, and may tell of it only
        // after the Search window has come back: the two activations arrive together, and the mark stays.
        f.mainWindow->windowHandle()->requestActivate();
        search->windowHandle()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(search));
        QTest::qWait(50);
        QCOMPARE(f.editBox()->selectedText(), hit.marked);
    }
}

void tst_MainWindowSearch::selectionsAndEditBoxClicksHideTheWindow()
{
    MainWindowFixture f;
    f.open({"one", "two", "three"});
    QVERIFY(f.showActive());

    QTest::keyClick(f.entryList(), Qt::Key_F3);
    SearchWindow* search = f.mainWindow->searchWindow();
    QVERIFY(search && search->isVisible());
    QTest::mouseClick(f.entryList()->viewport(), Qt::LeftButton, {},
                      f.entryList()->visualRect(f.entryList()->model()->index(2, 0)).center());
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QVERIFY(!search->isVisible());

    f.mainWindow->findChild<QAction*>(QStringLiteral("menuFind"))->trigger();
    QVERIFY(search->isVisible());
    QTest::mouseClick(f.editBox(), Qt::LeftButton);
    QVERIFY(!search->isVisible());
    QCOMPARE(f.mainWindow->searchWindow(), search);
}

void tst_MainWindowSearch::closeBoxGivesAFreshWindow()
{
    MainWindowFixture f;
    f.open({"alpha", "beta"});
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_F3);
    SearchWindow* search = f.mainWindow->searchWindow();
    QVERIFY(search);
    const QPoint place = search->pos();
    QTest::keyClicks(search->wordBox(), QStringLiteral("beta"));
    QTest::mouseClick(search->matchCaseBox(), Qt::LeftButton);
    search->move(place + QPoint(40, 30));

    const QPointer<SearchWindow> closed = search;
    QVERIFY(search->close());
    QTRY_VERIFY(!closed);
    QVERIFY(!f.mainWindow->searchWindow());

    // A click on the edit box creates it again, hidden; Find shows it centred, empty and with both options off.
    QTest::mouseClick(f.editBox(), Qt::LeftButton);
    SearchWindow* fresh = f.mainWindow->searchWindow();
    QVERIFY(fresh);
    QVERIFY(!fresh->isVisible());
    // (The offscreen platform does not give the main window back its activation, which F3 needs.)
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuFind"))->trigger();
    QVERIFY(fresh->isVisible());
    QCOMPARE(fresh->pos(), place);
    QVERIFY(fresh->wordBox()->text().isEmpty());
    QVERIFY(!fresh->matchCaseBox()->isChecked());
    QVERIFY(!fresh->fromStartBox()->isChecked());
}

QTEST_MAIN(tst_MainWindowSearch)
#include "tst_MainWindowSearch.moc"
