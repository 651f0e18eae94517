/*
 * Copies and pastes table entries through the main window with simulated key events, and checks
 * both forms a copy leaves on the clipboard: the text as shown, and the raw bytes headed by the
 * name of their code page. Each test opens a small table in a fixture, picks a page through its
 * menu action, then copies from the list or the edit box, or fills the clipboard itself. Where a
 * paste follows, it goes over entry 1, and the table's stored bytes decide the result, since shown
 * text alone could hide a changed byte.
 */
#include "MainWindowFixture.h"

#include "platform/EntryClipboard.h"
#include "text/CodePage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace {

const QString kEntryBytes = QLatin1StringView(EntryClipboard::kEntryBytesMimeType);

// Finds the action by object name, so "437" looks for "menuCodePage437". An unknown name gives
// null, which the callers here dereference unchecked.
QAction* codePageAction(const MainWindowFixture& f, const char* shortName)
{
    return f.mainWindow->findChild<QAction*>(QStringLiteral("menuCodePage") + QLatin1StringView(shortName));
}

// The editor's own form of bytes in a page, as the clipboard holds it.
QByteArray ownForm(const QByteArray& pageName, const QByteArray& bytes)
{
    // The page is named as CodePage::name() gives it, not by the menu's short name: byte 0x01
    // under 437 becomes "codepage=IBM437", a newline, then 0x01.
    return "codepage=" + pageName + '\n' + bytes;
}

// Enter, select the whole text and paste it over, keep it.
void pasteOver(MainWindowFixture& f, int index)
{
    f.mainWindow->selectEntry(index);
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    // Only this Enter writes the pasted text into the table; the checks on entry() after the call
    // depend on it.
    QTest::keyClick(f.editBox(), Qt::Key_Return);
}

QByteArray longEntry()
{
    // Longer than the list shows of a row.
    QByteArray entry;
    // Each pass adds 10 bytes, so the loop ends at exactly 6000. The literal is split because a
    // hex escape takes in every hex digit that follows: unsplit, the "e" would become part of
    // \xE1.
    while (entry.size() < 6000)
        entry += "Stra\xE1"
                 "e \x10\x15 ";
    return entry;
}

} // namespace

class tst_MainWindowClipboard : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row, so a copy left by an earlier one
    // cannot satisfy a later check.
    void init() { QGuiApplication::clipboard()->clear(); }
    void copyFromTheListKeepsEveryByte_data();
    void copyFromTheListKeepsEveryByte();
    void copyFromTheEditBoxKeepsEveryByte();
    void aCopyThePageCannotHoldIsPlainText();
    void pastePrefersTheEditorsOwnForm_data();
    void pastePrefersTheEditorsOwnForm();
};

void tst_MainWindowClipboard::copyFromTheListKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("control bytes under 437") << QByteArray("437") << QByteArray("\x01\x15 3\x10\r\x7F ok");
    QTest::newRow("undefined bytes under 1252") << QByteArray("1252") << QByteArray("a\x81\x8D\x1E b");
    QTest::newRow("longer than a row shows") << QByteArray("437") << longEntry();
}

void tst_MainWindowClipboard::copyFromTheListKeepsEveryByte()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, entry);
    MainWindowFixture f;
    f.open({entry, "Other"});
    QVERIFY(f.showActive());
    codePageAction(f, page.constData())->trigger();
    const quorvel::CodePage& codePage = f.mainWindow->codePage();
    f.mainWindow->selectEntry(0);
    // Ctrl+C is the Font menu's; the list copies with the other Copy key.
    QTest::keyClick(f.entryList(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), codePage.toShownText(entry));
    QCOMPARE(copied->data(kEntryBytes), ownForm(codePage.name(), entry));

    // Entry 1 starts as "Other", so it can equal the copied entry only if the paste brought over
    // every byte.
    pasteOver(f, 1);
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().entry(1), entry);
}

void tst_MainWindowClipboard::copyFromTheEditBoxKeepsEveryByte()
{
    MainWindowFixture f;
    f.open({"Weiter \x10 \x15\r\x01", "Other"});
    QVERIFY(f.showActive());
    codePageAction(f, "437")->trigger();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_Home);
    // "Weiter " is seven characters, so the caret stops just before 0x10 and Shift+End selects the
    // five that remain.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(f.editBox(), Qt::Key_Right);
    QTest::keyClick(f.editBox(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Insert, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), QStringLiteral("\u25BA \u2415\u21B5\u2401"));
    QCOMPARE(copied->data(kEntryBytes), ownForm("IBM437", "\x10 \x15\r\x01"));
    QTest::keyClick(f.editBox(), Qt::Key_Escape);

    pasteOver(f, 1);
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("\x10 \x15\r\x01"));
}

void tst_MainWindowClipboard::aCopyThePageCannotHoldIsPlainText()
{
    // A character typed that the page lacks has no byte: the copy is the text alone, and the page refuses it
    // when it is kept, as it refuses it typed.
    MainWindowFixture f;
    f.open({"Price", "Other"});
    QVERIFY(f.showActive());
    codePageAction(f, "437")->trigger();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_End);
    // The euro sign is passed as the event's text, with no key code of its own.
    QTest::sendKeyEvent(QTest::Click, f.editBox(), Qt::Key_unknown, QStringLiteral("\u20AC"), Qt::NoModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Insert, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), QStringLiteral("Price\u20AC"));
    // One character without a byte drops the whole byte form, even though "Price" alone could be
    // stored.
    QVERIFY(!copied->hasFormat(kEntryBytes));
}

void tst_MainWindowClipboard::pastePrefersTheEditorsOwnForm_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("ownForm");
    QTest::addColumn<QByteArray>("stored");
    // The bytes win over a text that says otherwise.
    QTest::newRow("same page") << QByteArray("437") << QStringLiteral("plain") << ownForm("IBM437", "\x01\x81 \x10")
                               << QByteArray("\x01\x81 \x10");
    // Copied in another page: the same letters in this page's bytes, the same control bytes.
    QTest::newRow("from 437 into 1252") << QByteArray("1252") << QStringLiteral("plain")
                                        << ownForm("IBM437", "f\x81r \x15\x10") << QByteArray("f\xFCr \x15\x10");
    // 0xC1 0xEE 0xE9 are three Cyrillic letters in windows-1251; 866 stores the same letters as
    // 0x81 0xAE 0xA9, while the carriage return keeps its value.
    QTest::newRow("from 1251 into 866") << QByteArray("866") << QStringLiteral("plain")
                                        << ownForm("windows-1251", "\xC1\xEE\xE9\r") << QByteArray("\x81\xAE\xA9\r");
    // A form the editor cannot read leaves the text.
    QTest::newRow("unknown page") << QByteArray("437") << QStringLiteral("plain") << ownForm("no-such-page", "\x01")
                                  << QByteArray("plain");
    QTest::newRow("no page line") << QByteArray("437") << QStringLiteral("plain") << QByteArray("\x01\x02")
                                  << QByteArray("plain");
}

void tst_MainWindowClipboard::pastePrefersTheEditorsOwnForm()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, text);
    // Inside this test the name hides the helper function ownForm().
    QFETCH(QByteArray, ownForm);
    QFETCH(QByteArray, stored);
    MainWindowFixture f;
    f.open({"Alpha", "Bravo"});
    QVERIFY(f.showActive());
    codePageAction(f, page.constData())->trigger();
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kEntryBytes, ownForm);
    // The clipboard takes ownership of the data here, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);

    pasteOver(f, 1);
    // This holds for the unreadable forms too: falling back to the text raises no message.
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().entry(1), stored);
}

QTEST_MAIN(tst_MainWindowClipboard)
#include "tst_MainWindowClipboard.moc"
