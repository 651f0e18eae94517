#include "MainWindowFixture.h"
#include "WorkbenchSteps.h"

#include "windows/ReferenceBox.h"
#include "list/StringTableModel.h"
#include "TableDocument.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

using quorvel::EntryMark;
using quorvel::EntryMarks;

namespace {

// The original and a copy translated half-way, as a translator has them: entry 0 and 2 translated, 1, 3
// and 4 still the original, 5 added beyond the original's end.
const QList<QByteArray> kOriginal = {"Mission accomplished", "%d credits", "Time %3d.%02d", "Yes", "Next \x10"};
const QList<QByteArray> kHalfTranslated = {"Einsatz erf\xfcllt", "%d credits", "Zeit %3d.%02d", "Yes",
                                           "Next \x10",          "Extra"};

// Opens the half-translated table and, through Ctrl+R and the dialog, the original as its reference.
bool openBoth(MainWindowFixture& f)
{
    f.open(kHalfTranslated, QStringLiteral("units.ger"));
    const QString original = f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(kOriginal)).value());
    if (!f.showActive())
        return false;
    f.services.choose(original);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    // The status window of the read took the activation.
    return f.showActive() && f.mainWindow->referenceBox();
}

} // namespace

class tst_MainWindowReference : public QObject {
    Q_OBJECT

private slots:
    void referenceShowsBesideTheSelectedEntry();
    void nextUntranslatedWalksTheEntriesThatReadAsTheReference();
    void commitIsCheckedAgainstTheReference_data();
    void commitIsCheckedAgainstTheReference();
    void aReferenceThatCannotBeReadIsReported_data();
    void aReferenceThatCannotBeReadIsReported();
    void referenceHasItsOwnCodePage();
    void problemsShowWithoutACommit();
    void openReferenceStartsBesideTheTable();
    void rowsNeverOverlapAndTheCheckLineWraps_data();
    void rowsNeverOverlapAndTheCheckLineWraps();
};

void tst_MainWindowReference::referenceShowsBesideTheSelectedEntry()
{
    MainWindowFixture f;
    f.open(kHalfTranslated, QStringLiteral("units.ger"));
    QVERIFY(f.showActive());
    const QRect editBefore = f.editBox()->geometry();
    const QRect listBefore = f.entryList()->geometry();
    const QString statusBefore = f.mainWindow->statusLine()->text();
    QVERIFY(!f.mainWindow->findChild<QAction*>(QStringLiteral("menuCloseReference"))->isEnabled());
    QVERIFY(!f.mainWindow->findChild<QAction*>(QStringLiteral("menuNextUntranslated"))->isEnabled());
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), QList<int>{});

    QVERIFY(openBoth(f));
    QCOMPARE(f.services.dialogs().constLast().request.title, QStringLiteral("Open Reference"));
    ReferenceBox* box = f.mainWindow->referenceBox();
    QCOMPARE(box->label()->text(), QStringLiteral("Reference:"));
    QCOMPARE(box->textBox()->text(), QStringLiteral("Mission accomplished"));
    QVERIFY(box->textBox()->isReadOnly());
    // The box sits on the list's bottom, above the edit box, as high as the edit box; only the list gives
    // room for it, and the status line says what it said, once with the counts that differ.
    QCOMPARE(f.editBox()->geometry(), editBefore);
    QCOMPARE(box->geometry(),
             QRect(0, editBefore.top() - editBefore.height(), editBefore.width(), editBefore.height()));
    QCOMPARE(f.entryList()->height(), listBefore.height() - editBefore.height());
    QCOMPARE(f.mainWindow->statusLine()->text(),
             QStringLiteral("The reference has 5 entries, the table 6.   ") + statusBefore);
    f.mainWindow->resize(700, 500);
    QTRY_COMPARE(box->width(), f.editBox()->width());
    QCOMPARE(box->geometry().bottom() + 1, f.editBox()->y());

    // It follows the selection; an entry the reference lacks says so.
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(box->textBox()->text(), QStringLiteral("%d credits"));
    QTest::keyClick(f.entryList(), Qt::Key_End);
    QCOMPARE(box->textBox()->text(), QString());
    QCOMPARE(box->textBox()->placeholderText(), QStringLiteral("(not in the reference)"));
    QCOMPARE(rowsWith(f, EntryMark::MissingFromReference), QList<int>{5});
    const QAbstractItemModel* model = f.entryList()->model();
    QVERIFY(model->data(model->index(5, 0), Qt::FontRole).value<QFont>().italic());
    // The keys go on as without it: the box takes no focus, and Ctrl+C is still the font's.
    QTest::keyClick(f.entryList(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(box->textBox()->font().family(), f.editBox()->font().family());
    QCOMPARE(box->textBox()->font().pointSize(), 8);
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    QCOMPARE(box->textBox()->focusPolicy(), Qt::NoFocus);

    // A load of the table keeps the reference, and the reload the selected entry.
    f.mainWindow->openFile(f.path(QStringLiteral("units.ger")));
    QVERIFY(f.showActive());
    QCOMPARE(f.mainWindow->currentIndex(), 5);
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->placeholderText(), QStringLiteral("(not in the reference)"));
    QTest::keyClick(f.entryList(), Qt::Key_Home);
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->text(), QStringLiteral("Mission accomplished"));

    // Closed, the window is what it was.
    f.mainWindow->resize(f.mainWindow->size() - QSize(100, 50));
    f.mainWindow->resize(f.mainWindow->size() + QSize(100, 50));
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCloseReference"))->trigger();
    QVERIFY(!f.mainWindow->referenceBox());
    QTRY_COMPARE(f.editBox()->width(), f.entryList()->width());
    QCOMPARE(f.entryList()->height() + f.editBox()->height() + f.mainWindow->statusLine()->height(),
             f.mainWindow->centralWidget()->height() - 2);
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), QList<int>{});
    QCOMPARE(rowsWith(f, EntryMark::MissingFromReference), QList<int>{});
    QVERIFY(!f.mainWindow->findChild<QAction*>(QStringLiteral("menuNextUntranslated"))->isEnabled());
}

void tst_MainWindowReference::nextUntranslatedWalksTheEntriesThatReadAsTheReference()
{
    MainWindowFixture f;
    QVERIFY(openBoth(f));
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), (QList<int>{1, 3, 4}));
    const QAbstractItemModel* model = f.entryList()->model();
    QVERIFY(model->data(model->index(1, 0), Qt::ForegroundRole).isValid());
    QVERIFY(!model->data(model->index(0, 0), Qt::ForegroundRole).isValid());

    QCOMPARE(walk(f, Qt::Key_U, Qt::ControlModifier), (QList<int>{1, 3, 4, 1, 3, 4, 1, 3, 4, 1, 3, 4}));
    QCOMPARE(QApplication::focusWidget(), f.entryList());

    // Translated one by one, the walk shortens; the last one left beeps, since there is no other.
    commit(f, 1, QStringLiteral("%d Kredite"));
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), (QList<int>{3, 4}));
    commit(f, 4, QStringLiteral("Weiter"));
    f.mainWindow->selectEntry(0);
    QCOMPARE(walk(f, Qt::Key_U, Qt::ControlModifier), (QList<int>{3}));
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    // Undo gives the entry back its original text, and the walk finds it again.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), (QList<int>{3, 4}));
    commit(f, 3, QStringLiteral("Ja"));
    commit(f, 4, QStringLiteral("Weiter"));
    const int beeps = f.services.beeps();
    QTest::keyClick(f.entryList(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(f.services.beeps(), beeps + 1);
    QCOMPARE(f.mainWindow->currentIndex(), 4);
}

void tst_MainWindowReference::commitIsCheckedAgainstTheReference_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("all kept") << QByteArray("%d units lost") << "%d verloren" << QString();
    QTest::newRow("placeholder dropped")
        << QByteArray("%d credits") << "Kredite"
        << "Against the reference: the placeholders differ: the original has %d, the translation none.";
    QTest::newRow("line break dropped")
        << QByteArray("Line one\rLine two") << "Zeile eins Zeile zwei"
        << "Against the reference: the original has 1 line breaks (byte 0D), the translation 0.";
    QTest::newRow("arrow dropped") << QByteArray("\x10 Next") << "Weiter"
                                   << "Against the reference: the original has 1 arrow bytes 10, the translation 0.";
    // The factor is in the message, so the translator knows how long the text may be.
    QTest::newRow("too long") << QByteArray("Mission accomplished") << "Der Einsatz wurde erfolgreich beendet"
                              << "Against the reference: the translation has 37 characters, more than 1.5 times "
                                 "the original's 20.";
    QTest::newRow("two at once") << QByteArray("%d\rdone") << "fertig"
                                 << "Against the reference: the placeholders differ: the original has %d, the "
                                    "translation none; the original has 1 line breaks (byte 0D), the translation 0.";
}

void tst_MainWindowReference::commitIsCheckedAgainstTheReference()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MainWindowFixture f;
    f.open({"Alpha", original});
    const QString reference =
        f.writeFile(QStringLiteral("original.eng"), quorvel::writeTable(quorvel::SaveFormat::IngameStrings,
                                                                        MainWindowFixture::tableOf({"Alpha", original}))
                                                        .value());
    QVERIFY(f.showActive());
    f.services.choose(reference);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());

    commit(f, 1, typed);
    QCOMPARE(f.mainWindow->table().entry(1), typed.toLatin1());
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(marksOf(f, 1).testFlag(EntryMark::Problem), !message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(!f.mainWindow->checkLine());
        return;
    }
    QVERIFY(f.mainWindow->checkLine());
    QCOMPARE(f.mainWindow->checkLine()->text(), message);
    // Both rows fit: the reference box above the edit box, the check line below it.
    QCOMPARE(f.mainWindow->referenceBox()->geometry().bottom() + 1, f.editBox()->y());
    QCOMPARE(f.editBox()->geometry().bottom() + 1, f.mainWindow->checkLine()->y());
    QCOMPARE(f.mainWindow->checkLine()->geometry().bottom() + 1, f.mainWindow->statusLine()->y());
}

void tst_MainWindowReference::aReferenceThatCannotBeReadIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.eng";
    QTest::newRow("a folder") << "folder";
}

void tst_MainWindowReference::aReferenceThatCannotBeReadIsReported()
{
    QFETCH(QString, name);
    MainWindowFixture f;
    QVERIFY(openBoth(f));
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder")));
    f.services.choose(f.path(name));
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), 1);
    QVERIFY2(
        f.services.messages().at(0).text.startsWith(QStringLiteral("Could not open the reference.\r\n\r\nReason: ")),
        qPrintable(f.services.messages().at(0).text));
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Warning);
    // The reference there was stays, and so does the table.
    QVERIFY(f.mainWindow->referenceBox());
    QCOMPARE(f.mainWindow->document().reference()->path, f.path(QStringLiteral("units.eng")));
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kHalfTranslated));
}

void tst_MainWindowReference::referenceHasItsOwnCodePage()
{
    MainWindowFixture f;
    f.open({"\x81"
            "ber"});
    // The table opens in 437, which its byte reads right in; this starts with both in 1252.
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCodePage1252"))->trigger();
    // The original in the games' DOS page 437, where 0x81 is u with diaeresis; the table in 1252 holds the
    // same word as 0xFC.
    const QString reference =
        f.writeFile(QStringLiteral("original.eng"),
                    quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({"\xfc"
                                                                                                        "ber"}))
                        .value());
    QVERIFY(f.showActive());
    f.services.choose(reference);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->text(), QString::fromUtf8("\u00fcber"));
    QVERIFY(f.mainWindow->findChild<QAction*>(QStringLiteral("menuReferenceCodePage1252"))->isChecked());
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), QList<int>{});

    // The table read as 437 reads as the reference: untranslated, although the bytes differ.
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCodePage437"))->trigger();
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), QList<int>{0});
    // The reference in 437 too: the same bytes no longer read alike.
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuReferenceCodePage437"))->trigger();
    QVERIFY(f.mainWindow->findChild<QAction*>(QStringLiteral("menuReferenceCodePage437"))->isChecked());
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->text(), QString::fromUtf8("\u207fber"));
    QCOMPARE(rowsWith(f, EntryMark::Untranslated), QList<int>{});
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("\x81"
                                                        "ber"));
}

void tst_MainWindowReference::problemsShowWithoutACommit()
{
    // A translation reopened: entry 1 lost its placeholder in an earlier session.
    MainWindowFixture f;
    f.open({"Einsatz erf\xfcllt", "Credits", "Zeit %3d.%02d"}, QStringLiteral("units.ger"));
    const QString original = f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings,
                            MainWindowFixture::tableOf({"Mission accomplished", "%d credits", "Time %3d.%02d"}))
            .value());
    QVERIFY(f.showActive());
    QVERIFY(!f.mainWindow->checkLine());
    f.services.choose(original);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());

    // Marked at once, and F8 goes to it.
    QCOMPARE(rowsWith(f, EntryMark::Problem), QList<int>{1});
    QTest::keyClick(f.entryList(), Qt::Key_F8);
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QVERIFY(f.mainWindow->checkLine());
    QVERIFY2(f.mainWindow->checkLine()->text().startsWith(QStringLiteral("Against the reference: ")),
             qPrintable(f.mainWindow->checkLine()->text()));

    // Closed, the reference no longer speaks: no mark, no check line, nothing for F8.
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCloseReference"))->trigger();
    QCOMPARE(rowsWith(f, EntryMark::Problem), QList<int>{});
    QVERIFY(!f.mainWindow->checkLine());
    const int beeps = f.services.beeps();
    QTest::keyClick(f.entryList(), Qt::Key_F8);
    QCOMPARE(f.services.beeps(), beeps + 1);
}

void tst_MainWindowReference::openReferenceStartsBesideTheTable()
{
    MainWindowFixture f;
    const QString table = f.open(kHalfTranslated, QStringLiteral("units.ger"));
    QVERIFY(f.showActive());
    // Cancelled: the table's folder, and not the table itself, whose entries would all read as their own
    // reference.
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.services.dialogs().size(), 1);
    QCOMPARE(f.services.dialogs().constLast().request.initialName, QString());
    QCOMPARE(f.services.dialogs().constLast().request.initialFolder, f.dir.path());
    QVERIFY(f.mainWindow->referenceBox() == nullptr);
    QCOMPARE(f.mainWindow->document().path(), table);

    // With a reference open, the dialog offers it again.
    QVERIFY(openBoth(f));
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.services.dialogs().constLast().request.initialName, f.path(QStringLiteral("units.eng")));
}

void tst_MainWindowReference::rowsNeverOverlapAndTheCheckLineWraps_data()
{
    // The client area's width the window is given; 1 asks for less than the minimum.
    QTest::addColumn<int>("width");
    QTest::newRow("the design width") << 0;
    QTest::newRow("narrow") << 300;
    QTest::newRow("below the minimum") << 1;
}

void tst_MainWindowReference::rowsNeverOverlapAndTheCheckLineWraps()
{
    QFETCH(int, width);
    MainWindowFixture f;
    const QList<QByteArray> original = {"Alpha", "%d\rdone"};
    f.open(original);
    const QString reference = f.writeFile(
        QStringLiteral("original.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(original)).value());
    QVERIFY(f.showActive());
    f.services.choose(reference);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    commit(f, 1, QStringLiteral("fertig"));
    QLabel* checkLine = f.mainWindow->checkLine();
    QVERIFY(checkLine && !checkLine->text().isEmpty());
    QWidget* client = f.mainWindow->centralWidget();
    if (width > 0) {
        f.mainWindow->resize(width + f.mainWindow->width() - client->width(), 1);
        QTRY_COMPARE(f.mainWindow->size(), f.mainWindow->size().expandedTo(f.mainWindow->minimumSize()));
        QTRY_VERIFY(client->width() == std::max(width, f.mainWindow->minimumSize().width()));
    }

    const auto laidOut = [&] {
        const QList<QWidget*> rows = {f.entryList(), f.mainWindow->referenceBox(), f.editBox(), checkLine,
                                      f.mainWindow->statusLine()};
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!client->rect().contains(rows[i]->geometry()))
                return QStringLiteral("row %1 is outside the window").arg(i);
            for (qsizetype j = i + 1; j < rows.size(); ++j)
                if (rows[i]->geometry().intersects(rows[j]->geometry()))
                    return QStringLiteral("rows %1 and %2 overlap").arg(i).arg(j);
        }
        // The check line's whole text shows, on as many lines as it takes.
        if (checkLine->height() < checkLine->heightForWidth(checkLine->width()))
            return QStringLiteral("the check line is cut");
        return QString();
    };
    QTRY_COMPARE(laidOut(), QString());
    const int oneLine = checkLine->fontMetrics().lineSpacing();
    if (width != 0)
        QVERIFY(checkLine->height() > 2 * oneLine);

    // Another entry's check takes another height, and the rows follow it.
    const int wrapped = checkLine->height();
    QTest::keyClick(f.entryList(), Qt::Key_Up);
    QCOMPARE(checkLine->text(), QString());
    QCOMPARE(laidOut(), QString());
    if (width != 0)
        QVERIFY(checkLine->height() < wrapped);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(checkLine->height(), wrapped);
    QCOMPARE(laidOut(), QString());
}

QTEST_MAIN(tst_MainWindowReference)
#include "tst_MainWindowReference.moc"
