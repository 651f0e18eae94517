#include "MainWindowFixture.h"
#include "WorkbenchSteps.h"

#include "windows/ReferenceBox.h"
#include "editbox/EntryEditBox.h"
#include "list/StringTableModel.h"
#include "platform/EntryClipboard.h"
#include "tooltip/LongLineTooltip.h"
#include "TableDocument.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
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

// Opens a table of one entry and an original of one entry as its reference.
bool openWithOriginal(MainWindowFixture& f, const QByteArray& original)
{
    f.open({"Kurz"}, QStringLiteral("units.ger"));
    const QString path = f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({original})).value());
    if (!f.showActive())
        return false;
    f.services.choose(path);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    return f.showActive() && f.mainWindow->referenceBox();
}

// Moves the pointer over a control of the window, as the window system tells of it.
void moveOver(MainWindowFixture& f, QWidget* control)
{
    const QPoint global = control->mapToGlobal(control->rect().center());
    f.services.setCursorPos(global);
    QTest::mouseMove(f.mainWindow->windowHandle(), f.mainWindow->mapFromGlobal(global));
}

// The bytes of the editor's own clipboard form, after its "codepage=NAME" line; empty without that form.
QByteArray clipboardEntryBytes(QByteArray* codePageLine = nullptr)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QLatin1StringView(EntryClipboard::kEntryBytesMimeType)))
        return {};
    const QByteArray form = data->data(QLatin1StringView(EntryClipboard::kEntryBytesMimeType));
    const qsizetype lineEnd = form.indexOf('\n');
    if (codePageLine)
        *codePageLine = form.left(lineEnd);
    return form.mid(lineEnd + 1);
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
    void referenceTextTakesTheFocusToSelectAndCopy();
    void referenceTextRefusesEveryEdit_data();
    void referenceTextRefusesEveryEdit();
    void longOriginalHasItsTooltip_data();
    void longOriginalHasItsTooltip();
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
    // The keys go on as without it: the list keeps the focus, and Ctrl+C is still the font's. The text box
    // takes the focus only by Tab or a click.
    QTest::keyClick(f.entryList(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(box->textBox()->font().family(), f.editBox()->font().family());
    QCOMPARE(box->textBox()->font().pointSize(), 8);
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    QCOMPARE(box->textBox()->focusPolicy(), Qt::StrongFocus);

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

    // With the table back in 1252, which has no superscript n, a copy from the reference carries the
    // original's bytes in the reference's page, 437.
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCodePage1252"))->trigger();
    EntryEditBox* referenceText = f.mainWindow->referenceBox()->textBox();
    QTest::mouseClick(referenceText, Qt::LeftButton, {}, referenceText->rect().center());
    QTest::keyClick(referenceText, Qt::Key_Home);
    QTest::keyClick(referenceText, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(referenceText, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("\u207fber"));
    QByteArray codePageLine;
    QCOMPARE(clipboardEntryBytes(&codePageLine), QByteArray("\xfc"
                                                            "ber"));
    QCOMPARE(codePageLine, "codepage=" + f.mainWindow->document().reference()->codePage.name());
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

void tst_MainWindowReference::referenceTextTakesTheFocusToSelectAndCopy()
{
    MainWindowFixture f;
    QVERIFY(openBoth(f));
    EntryEditBox* reference = f.mainWindow->referenceBox()->textBox();
    QCOMPARE(reference->text(), QStringLiteral("Mission accomplished"));

    // Tab goes from the list to the reference, then on to the edit box.
    f.entryList()->setFocus();
    QTest::keyClick(f.entryList(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), reference);
    QTest::keyClick(reference, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.editBox());

    // A click takes the focus too; Shift+End then selects from the caret, and Ctrl+Ins copies the selection.
    QTest::mouseClick(reference, Qt::LeftButton, {}, reference->rect().center());
    QCOMPARE(QApplication::focusWidget(), reference);
    QTest::keyClick(reference, Qt::Key_Home);
    QTest::keyClick(reference, Qt::Key_Right);
    QTest::keyClick(reference, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(reference->selectedText(), QStringLiteral("ission accomplished"));
    QTest::keyClick(reference, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ission accomplished"));
    QCOMPARE(clipboardEntryBytes(), QByteArray("ission accomplished"));
    // The menu's shortcuts stay the menu's: Ctrl+C is the font, not a copy.
    QTest::keyClick(reference, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ission accomplished"));
    QCOMPARE(reference->font().pointSize(), 8);
    // Down goes back to the list, as from the edit box, and the next entry shows from its start.
    QTest::keyClick(reference, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.entryList());

    // A screen reader hears a read-only text, named by its label.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(reference);
    QVERIFY(accessible);
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
    QCOMPARE(accessible->text(QAccessible::Value), reference->text());
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Reference:"));

    // Closed with the focus in it, the focus goes back to the list.
    QTest::mouseClick(reference, Qt::LeftButton, {}, reference->rect().center());
    QCOMPARE(QApplication::focusWidget(), reference);
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuCloseReference"))->trigger();
    QVERIFY(!f.mainWindow->referenceBox());
    QCOMPARE(QApplication::focusWidget(), f.entryList());
}

void tst_MainWindowReference::referenceTextRefusesEveryEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");

    QTest::newRow("typing") << int(Qt::Key_X) << Qt::KeyboardModifiers() << QStringLiteral("x");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << QString();
    QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << QString();
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                    << QString();
    QTest::newRow("cut, Shift+Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QString();
    QTest::newRow("paste, Shift+Insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                         << QString();
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QString();
    QTest::newRow("undo, Ctrl+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier) << QString();
}

void tst_MainWindowReference::referenceTextRefusesEveryEdit()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    MainWindowFixture f;
    QVERIFY(openBoth(f));
    EntryEditBox* reference = f.mainWindow->referenceBox()->textBox();
    const QString editBefore = f.editBox()->text();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::mouseClick(reference, Qt::LeftButton, {}, reference->rect().center());
    QTest::keyClick(reference, Qt::Key_Home);
    QTest::keyClick(reference, Qt::Key_End, Qt::ShiftModifier);

    QTest::sendKeyEvent(QTest::Click, reference, Qt::Key(key), text, modifiers);
    QCOMPARE(reference->text(), QStringLiteral("Mission accomplished"));
    QVERIFY(!reference->isUndoAvailable());
    // Nothing reached the entry either.
    QCOMPARE(f.editBox()->text(), editBefore);
    QVERIFY(!f.mainWindow->document().holdsUnsavedWork());
    QCOMPARE(f.mainWindow->document().referenceText(0), QStringLiteral("Mission accomplished"));
}

void tst_MainWindowReference::longOriginalHasItsTooltip_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("shown");

    QByteArray longOriginal;
    while (longOriginal.size() < 2000)
        longOriginal += "Hold the ridge until the convoy arrives; then fall back to the river. ";
    QTest::newRow("longer than the box") << longOriginal << true;
    QTest::newRow("short") << QByteArray("Mission accomplished") << false;
}

void tst_MainWindowReference::longOriginalHasItsTooltip()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, shown);
    MainWindowFixture f;
    QVERIFY(openWithOriginal(f, original));
    f.mainWindow->selectEntry(0);
    LongLineTooltip* referenceTip = f.mainWindow->referenceTooltip();
    QVERIFY(referenceTip);
    // Nothing shows until the pointer comes over the box.
    QVERIFY(!referenceTip->isVisible());

    moveOver(f, f.mainWindow->referenceBox()->textBox());
    QCOMPARE(referenceTip->isVisible(), shown);
    QVERIFY(!f.mainWindow->tooltip()->isVisible());
    if (!shown)
        return;
    QCOMPARE(referenceTip->text(), QString::fromLatin1(original));
    // The box holds the whole original, however little of it shows.
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->text(), QString::fromLatin1(original));

    // Over the list the reference's tooltip goes: what shows there belongs to the edit box.
    moveOver(f, f.entryList());
    QVERIFY(!referenceTip->isVisible());
    moveOver(f, f.mainWindow->referenceBox()->textBox());
    QVERIFY(referenceTip->isVisible());
}
