// The longest entry in the main window: every way text enters the edit box stops at it, with a warning
// and the typing as it was, so that what Enter keeps and Save writes opens again.

#include "MainWindowFixture.h"

#include "TableDocument.h"
#include "layouts/TableFile.h"
#include "table/Limits.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

using quorvel::kMaxEntryBytes;
using quorvel::kMaxOpenFileBytes;

namespace {

enum class Way { CtrlV, ShiftInsert, Key, InputMethod, Drop };

const QString kEntry = QStringLiteral("Unit ready.");

// Words of ordinary length: the long-line tooltip wraps such a text a few lines at a time.
QString wordsOfLength(qsizetype length, QChar letter)
{
    QString words(length, letter);
    for (qsizetype space = 7; space < length; space += 8)
        words[space] = u' ';
    return words;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString refusal(qsizetype length)
{
    return QStringLiteral("The text was not inserted: entry 3 would have %1 characters, and an entry holds at most "
                          "16777216 characters.")
        .arg(length);
}

} // namespace

class tst_MainWindowEntryLimit : public QObject {
    Q_OBJECT

private slots:
    void insertionStopsAtTheLimit_data();
    void insertionStopsAtTheLimit();
    void refusedPasteLeavesAFileThatOpens();
    void aFileOfOneLongLineOpensAndSavesBack();
    void saveAsksBeforeAFileThatWouldNotOpenAgain_data();
    void saveAsksBeforeAFileThatWouldNotOpenAgain();
};

void tst_MainWindowEntryLimit::insertionStopsAtTheLimit_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("entry");
    // Whether "ready" is selected, for the insertion to replace.
    QTest::addColumn<bool>("overSelection");
    // How far past the limit the insertion would take the text: 0 fits exactly, 1 is refused.
    QTest::addColumn<int>("excess");

    const QString nearlyFull = wordsOfLength(kMaxEntryBytes - 1, u'w');
    for (const int excess : {0, 1}) {
        const char* where = excess ? "one beyond the limit" : "up to the limit";
        QTest::addRow("Ctrl+V over a selection, %s", where) << int(Way::CtrlV) << kEntry << true << excess;
        QTest::addRow("Shift+Insert, %s", where) << int(Way::ShiftInsert) << kEntry << false << excess;
        QTest::addRow("an input method's text over a selection, %s", where)
            << int(Way::InputMethod) << kEntry << true << excess;
        QTest::addRow("a drop, %s", where) << int(Way::Drop) << kEntry << false << excess;
    }
    // The typed "!" fills the entry.
    QTest::newRow("a key at the limit") << int(Way::Key) << nearlyFull << false << 1;
}

void tst_MainWindowEntryLimit::insertionStopsAtTheLimit()
{
    QFETCH(int, way);
    QFETCH(QString, entry);
    QFETCH(bool, overSelection);
    QFETCH(int, excess);

    MainWindowFixture f;
    // Given to the document as a file's table: with an entry as long as the largest file, a file of four
    // entries would be too large to open.
    f.mainWindow->document().reset(MainWindowFixture::tableOf({"Alpha", "Bravo", "Charlie", entry.toLatin1()}),
                                   QStringLiteral("table.ais"), quorvel::FileKind::AdvIngameStrings);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(3);
    EntryEditBox* editBox = f.editBox();
    editBox->setFocus();
    // Typing not yet kept, which the refusal must leave as it is.
    QTest::keyClick(editBox, Qt::Key_End);
    QTest::keyClicks(editBox, QStringLiteral("!"));
    const QString typed = entry + u'!';
    QCOMPARE(editBox->text(), typed);
    if (overSelection) {
        QTest::keyClick(editBox, Qt::Key_Home);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(editBox, Qt::Key_Right);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(editBox, Qt::Key_Right, Qt::ShiftModifier);
    }
    const QString selected = editBox->selectedText();
    const int caret = editBox->cursorPosition();
    const qsizetype kept = typed.size() - selected.size();
    const QString inserted = wordsOfLength(way == int(Way::Key) ? 1 : kMaxEntryBytes + excess - kept, u'p');
    QCOMPARE(kept + inserted.size(), kMaxEntryBytes + excess);

    switch (Way(way)) {
    case Way::CtrlV:
        QGuiApplication::clipboard()->setText(inserted);
        QTest::keyClick(editBox, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QGuiApplication::clipboard()->setText(inserted);
        QTest::keyClick(editBox, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::Key:
        QTest::keyClick(editBox, Qt::Key_P);
        break;
    case Way::InputMethod: {
        QInputMethodEvent event(QString(), {});
        event.setCommitString(inserted);
        QCoreApplication::sendEvent(editBox, &event);
        break;
    }
    case Way::Drop: {
        QMimeData mime;
        mime.setText(inserted);
        const QPoint over = editBox->rect().center();
        QDragEnterEvent enter(over, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(editBox, &enter);
        QDropEvent drop(QPointF(over), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(editBox, &drop);
        break;
    }
    }

    if (excess == 0) {
        QVERIFY(f.services.messages().isEmpty());
        QCOMPARE(editBox->text().size(), kMaxEntryBytes);
        QTest::keyClick(editBox, Qt::Key_Return);
        QCOMPARE(f.mainWindow->table().entry(3).size(), kMaxEntryBytes);
        return;
    }
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().constFirst().text, refusal(kMaxEntryBytes + 1));
    QCOMPARE(f.services.messages().constFirst().icon, WindowServices::Icon::Warning);
    // The typing is as it was, its selection and caret too, and the focus is back in the edit box.
    QCOMPARE(editBox->text(), typed);
    QCOMPARE(editBox->selectedText(), selected);
    QCOMPARE(editBox->cursorPosition(), caret);
    QCOMPARE(QApplication::focusWidget(), editBox);
    QCOMPARE(f.mainWindow->table().entry(3), entry.toLatin1());
    // Its history too: Undo takes back the typed "!", not a step of the refused insertion.
    QTest::keyClick(editBox, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editBox->text(), entry);
}

// The fault translators met: an entry pasted past the limit was committed and saved, and the file then
// would not open again.
void tst_MainWindowEntryLimit::refusedPasteLeavesAFileThatOpens()
{
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::tableOf({"Alpha", "Bravo", "Charlie", "Unit ready."}),
                                     QStringLiteral("table.txt"), quorvel::SaveFormat::Text);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(3);
    f.editBox()->setFocus();
    f.editBox()->selectAll();
    QGuiApplication::clipboard()->setText(wordsOfLength(kMaxEntryBytes + 4464, u'p'));
    QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().constFirst().text, refusal(kMaxEntryBytes + 4464));
    QTest::keyClick(f.editBox(), Qt::Key_End);
    QTest::keyClicks(f.editBox(), QStringLiteral("!"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.mainWindow->document().isModified());

    TableDocument reopened;
    const quorvel::Failure failure = reopened.load(file);
    QVERIFY2(!failure, qPrintable(failure ? failure->description : QString()));
    QCOMPARE(reopened.table(), MainWindowFixture::tableOf({"Alpha", "Bravo", "Charlie", "Unit ready.!"}));
}

// An entry may be as long as the largest file: a file of one line of 4 MiB opens, shows in the list and the
// edit box, takes a key, and is written back byte for byte.
void tst_MainWindowEntryLimit::aFileOfOneLongLineOpensAndSavesBack()
{
    const QByteArray line = wordsOfLength(4 * 1024 * 1024, u'w').toLatin1();
    MainWindowFixture f;
    // In the form the editor writes a table's last line, so that the file comes back as it was.
    const QByteArray file = '"' + line + "\"\r\n";
    const QString path = f.writeFile(QStringLiteral("one-line.txt"), file);
    f.mainWindow->startUp({path});
    QVERIFY(f.showActive());
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().count(), 1);
    QCOMPARE(f.mainWindow->table().entry(0), line);
    QVERIFY(f.entryList()->model()->index(0, 0).data().toString().startsWith(QStringLiteral("wwwwwww www")));

    QTest::keyClick(f.entryList(), Qt::Key_Return);
    EntryEditBox* editBox = f.editBox();
    QCOMPARE(QApplication::focusWidget(), editBox);
    QCOMPARE(editBox->text(), QString::fromLatin1(line));
    QTest::keyClick(editBox, Qt::Key_End);
    QTest::keyClick(editBox, Qt::Key_X);
    QTest::keyClick(editBox, Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(0), line + 'x');
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.mainWindow->document().isModified());
    QCOMPARE(readFile(path), '"' + line + "x\"\r\n");

    // Taken back and saved again, the file is what it was.
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), line);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path), file);
}

void tst_MainWindowEntryLimit::saveAsksBeforeAFileThatWouldNotOpenAgain_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no: nothing is written") << false;
    QTest::newRow("yes: the file is written whole") << true;
}

// An entry within the limit in a table of others makes a file larger than a file that opens: Save says so
// first, since the file would be written whole and then refused at the next open.
void tst_MainWindowEntryLimit::saveAsksBeforeAFileThatWouldNotOpenAgain()
{
    QFETCH(bool, yes);
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::tableOf({"Alpha", "Bravo", "Charlie", "Unit ready."}),
                                     QStringLiteral("table.txt"), quorvel::SaveFormat::Text);
    const QByteArray before = readFile(file);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(3);
    f.editBox()->setFocus();
    f.editBox()->selectAll();
    const QString longest = wordsOfLength(kMaxEntryBytes, u'p');
    QGuiApplication::clipboard()->setText(longest);
    QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(3).size(), kMaxEntryBytes);
    QVERIFY(f.services.messages().isEmpty());

    f.services.answer(yes ? WindowServices::Answer::Yes : WindowServices::Answer::No);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.services.unanswered(), 0);
    QCOMPARE(f.services.messages().size(), 1);
    const qint64 size = 4 * 2 + 2 + QByteArrayView("AlphaBravoCharlie").size() + kMaxEntryBytes;
    QCOMPARE(f.services.messages().constFirst().text,
             QStringLiteral("The file will have %1 bytes, more than the %2 bytes (16 MiB) the editor opens: it "
                            "will not open here again.\r\n\r\nSave it anyway?")
                 .arg(QLocale().toString(size), QLocale().toString(kMaxOpenFileBytes)));
    QCOMPARE(f.services.messages().constFirst().buttons, WindowServices::Buttons::YesNoDefaultNo);
    if (yes) {
        QCOMPARE(QFileInfo(file).size(), size);
        QVERIFY(!f.mainWindow->document().isModified());
    } else {
        QCOMPARE(readFile(file), before);
        QVERIFY(f.mainWindow->document().isModified());
    }
}

QTEST_MAIN(tst_MainWindowEntryLimit)
#include "tst_MainWindowEntryLimit.moc"
