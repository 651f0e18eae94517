#include "MainWindowFixture.h"

#include "TableDocument.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using quorvel::ChangeState;

namespace {

const QList<QByteArray> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

QAction* action(const MainWindowFixture& f, const char* name)
{
    return f.mainWindow->findChild<QAction*>(QLatin1StringView(name));
}

// Types text into the edit box from the list, as a user does: the first key goes there with the entry
// selected, so the text replaces it.
void typeOver(MainWindowFixture& f, const QString& text)
{
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), text);
}

} // namespace

class tst_MainWindowUndo : public QObject {
    Q_OBJECT

private slots:
    void ctrlZAfterEnterBringsTheOldTextBack();
    void ctrlZUndoesUncommittedTypingFirst();
    void typingWithoutTheEditBoxHistoryIsUndoneFirst();
    void undoneRemoveAndAddRestoreTheTable_data();
    void undoneRemoveAndAddRestoreTheTable();
    void saveMarksTheCleanStepAndLoadClearsTheHistory();
};

void tst_MainWindowUndo::typingWithoutTheEditBoxHistoryIsUndoneFirst()
{
    // A paste holding a control character is rewritten into glyphs, which clears the edit box's own history:
    // the typing must still be what Ctrl+Z takes back, not the committed edit of another entry.
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    typeOver(f, QStringLiteral("Hello"));
    QGuiApplication::clipboard()->setText(QStringLiteral("a\rb"));
    QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(f.editBox()->text().startsWith(QStringLiteral("Hello")));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Typing"));

    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Zulu", "Bravo", "Charlie", "Delta", "Echo"}));
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Bravo"));
    // Only then the table's edit.
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 0"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kFive));
}

void tst_MainWindowUndo::ctrlZAfterEnterBringsTheOldTextBack()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo"));
    QVERIFY(!action(f, "menuUndo")->isEnabled());
    QVERIFY(!action(f, "menuRedo")->isEnabled());

    QTest::keyClick(f.entryList(), Qt::Key_Down);
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    typeOver(f, QStringLiteral("Yankee"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Alpha", "Zulu", "Yankee", "Delta", "Echo"}));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 2"));
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(f.mainWindow->currentIndex(), 3);

    // Each undo selects the entry it gave back its text.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Charlie"));
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Charlie"));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 1"));
    QCOMPARE(action(f, "menuRedo")->text(), QStringLiteral("Redo Edit of 2"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kFive));
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    // Back at the file's state: nothing to save, and closing asks nothing.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(!action(f, "menuSave")->isEnabled());
    QVERIFY(!action(f, "menuUndo")->isEnabled());

    // Both redo keys, from the edit box too.
    QTest::keyClick(f.entryList(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Zulu"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    f.editBox()->setFocus();
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Yankee"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Yankee"));
    QVERIFY(!action(f, "menuRedo")->isEnabled());

    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(f.mainWindow->close());
    QVERIFY(f.services.messages().isEmpty());
}

void tst_MainWindowUndo::ctrlZUndoesUncommittedTypingFirst()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);

    // Typing after the commit: Ctrl+Z takes it back key by key, as the edit box always did, and leaves the
    // committed text alone.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClick(f.editBox(), Qt::Key_End);
    QTest::keyClicks(f.editBox(), "x");
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Typing"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu"));
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    QCOMPARE(action(f, "menuRedo")->text(), QStringLiteral("Redo Typing"));
    QTest::keyClick(f.editBox(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulux"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    // A line break typed with Shift+Enter is typing too.
    QTest::keyClick(f.editBox(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu\u21B5"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu"));
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));

    // With the typing undone, the commit is next.
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 0"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Alpha"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Alpha"));

    // Typing moved away from with Up stays in the edit box and is still the first to undo.
    QTest::keyClick(f.entryList(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), "Kilo");
    QTest::keyClick(f.editBox(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu"));
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 0"));
}

void tst_MainWindowUndo::undoneRemoveAndAddRestoreTheTable_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("selectedAfterUndo");
    QTest::newRow("remove the first") << "remove" << 0 << "Undo Remove" << 0;
    QTest::newRow("remove a middle one") << "remove" << 2 << "Undo Remove" << 2;
    QTest::newRow("remove the last") << "remove" << 4 << "Undo Remove" << 4;
    // The added entry goes again; the new last one is selected, as after Remove.
    QTest::newRow("add") << "add" << 1 << "Undo Add" << 4;
}

void tst_MainWindowUndo::undoneRemoveAndAddRestoreTheTable()
{
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(int, selectedAfterUndo);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(index);
    if (edit == QLatin1String("remove")) {
        f.services.answer(WindowServices::Answer::Yes);
        QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(f.mainWindow->table().count(), 4);
    } else {
        QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.mainWindow->table().count(), 6);
    }
    QCOMPARE(action(f, "menuUndo")->text(), caption);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kFive));
    QCOMPARE(f.mainWindow->currentIndex(), selectedAfterUndo);
    QCOMPARE(f.editBox()->text(), QString::fromLatin1(kFive.at(selectedAfterUndo)));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // Redone, the edit is back as it was made.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().count(), edit == QLatin1String("remove") ? 4 : 6);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    if (edit == QLatin1String("remove"))
        QCOMPARE(f.mainWindow->currentIndex(), qMin(index, 3));
    else
        QCOMPARE(f.mainWindow->currentIndex(), 5);
}

void tst_MainWindowUndo::saveMarksTheCleanStepAndLoadClearsTheHistory()
{
    MainWindowFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    // The status window of the save took the activation.
    QVERIFY(f.showActive());

    // Undone past the save, the table differs from the file again; redone, it equals it once more.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Alpha"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QVERIFY(action(f, "menuSave")->isEnabled());
    f.services.answer(WindowServices::Answer::Cancel);
    QVERIFY(!f.mainWindow->close());
    QCOMPARE(f.services.messages().size(), 1);
    QTest::keyClick(f.entryList(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // A load starts a history of its own.
    f.mainWindow->openFile(file);
    QVERIFY(f.showActive());
    QVERIFY(!action(f, "menuUndo")->isEnabled());
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo"));
    QVERIFY(!action(f, "menuRedo")->isEnabled());
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

QTEST_MAIN(tst_MainWindowUndo)
#include "tst_MainWindowUndo.moc"
