/*
 * Drives the real Qt window services through live modal dialogs, and the scripted services through
 * queued answers, comparing what was shown with what each call returned. A real dialog call blocks
 * until its dialog closes, so these tests first queue a zero-delay timer, whose lambda runs inside
 * the dialog's own event loop. The lambda finds the dialog as the active modal widget, copies its
 * state into the test's locals and closes it. The comparisons come after the call has returned,
 * when those locals are filled in.
 */
#include "platform/QtWindowServices.h"
#include "ScriptedWindowServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The message box table has columns of these enums, and Qt Test identifies a column's type by its
// metatype. The macro specialises a global template, so it has to stay outside any class or
// namespace.
Q_DECLARE_METATYPE(WindowServices::Buttons)
Q_DECLARE_METATYPE(WindowServices::Icon)
Q_DECLARE_METATYPE(WindowServices::Answer)

class tst_WindowServices : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first to get the rows for the slot of the same
    // name without it, so the two names must change together.
    void filtersBecomeQtNameFilters_data();
    void filtersBecomeQtNameFilters();
    void scriptedServicesAnswerInOrder();
    void messageBoxButtonsAndIcons_data();
    void messageBoxButtonsAndIcons();
    void fileDialogFlags_data();
    void fileDialogFlags();
    void fileDialogStartsInTheFolderWithNothingChosen();
    void twipsFollowTheLogicalDpi();
    void textQuestionAnswersTheTypedText_data();
    void textQuestionAnswersTheTypedText();
};

void tst_WindowServices::filtersBecomeQtNameFilters_data()
{
    using Filters = QList<WindowServices::FileFilter>;
    // The column names here must match the variable names given to QFETCH, and so must the types.
    QTest::addColumn<Filters>("filters");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("several patterns")
        << Filters{{"Ingame Strings", {"*.eng", "*.fre", "*.ger"}}, {"All files", {"*"}}}
        << QStringList{"Ingame Strings (*.eng *.fre *.ger)", "All files (*)"};
    // An empty pattern list has to become "(*)"; joining no patterns would otherwise leave
    // "Anything ()".
    QTest::newRow("no pattern lists every file") << Filters{{"Anything", {}}} << QStringList{"Anything (*)"};
    QTest::newRow("none") << Filters{} << QStringList{};
}

void tst_WindowServices::filtersBecomeQtNameFilters()
{
    using Filters = QList<WindowServices::FileFilter>;
    QFETCH(Filters, filters);
    QFETCH(QStringList, expected);
    QCOMPARE(WindowServices::qtNameFilters(filters), expected);
}

void tst_WindowServices::scriptedServicesAnswerInOrder()
{
    using Answer = WindowServices::Answer;
    using Buttons = WindowServices::Buttons;
    using Icon = WindowServices::Icon;
    ScriptedWindowServices services;
    services.answer(Answer::No);
    services.answer(Answer::Yes);
    // Open and save dialogs take their answers from the same queue: the path goes to the open
    // dialog below and the nullopt to the save dialog after it.
    services.choose(QStringLiteral("/tmp/a.eng"));
    services.choose(std::nullopt);
    QCOMPARE(services.messageBox(QStringLiteral("first"), Buttons::YesNo, Icon::Question), Answer::No);
    QCOMPARE(services.messageBox(QStringLiteral("second"), Buttons::YesNoCancel, Icon::Question), Answer::Yes);
    WindowServices::FileDialogRequest open{QStringLiteral("Open"), {}, QString()};
    open.mustExist = true;
    QCOMPARE(services.openFileDialog(open), std::optional<QString>(QStringLiteral("/tmp/a.eng")));
    QCOMPARE(services.saveFileDialog({}), std::optional<QString>());
    // The scripted nullopt was a deliberate cancel, so it does not count as unanswered although
    // the result looks the same as an unscripted dialog's.
    QCOMPARE(services.unanswered(), 0);

    // Nothing scripted: OK boxes just answer Ok, questions and dialogs cancel and are counted.
    QCOMPARE(services.messageBox(QStringLiteral("info"), Buttons::Ok, Icon::Warning), Answer::Ok);
    QCOMPARE(services.unanswered(), 0);
    QCOMPARE(services.messageBox(QStringLiteral("?"), Buttons::YesNoCancel, Icon::Question), Answer::Cancel);
    // A Yes/No box has no Cancel to fall back on, so its unscripted answer is No.
    QCOMPARE(services.messageBox(QStringLiteral("?"), Buttons::YesNo, Icon::Question), Answer::No);
    QCOMPARE(services.openFileDialog({}), std::optional<QString>());
    // The two unscripted questions and the one unscripted file dialog; the OK box adds nothing.
    QCOMPARE(services.unanswered(), 3);

    // Calls are recorded whether scripted or not: two scripted boxes, the OK box and two
    // unscripted questions make five.
    QCOMPARE(services.messages().size(), 5);
    QCOMPARE(services.messages().at(1).text, QStringLiteral("second"));
    QCOMPARE(services.messages().at(1).buttons, Buttons::YesNoCancel);
    QCOMPARE(services.messages().at(1).icon, Icon::Question);
    // The scripted open and save dialogs, then the unscripted open dialog, in call order.
    QCOMPARE(services.dialogs().size(), 3);
    QVERIFY(!services.dialogs().at(0).save);
    QVERIFY(services.dialogs().at(1).save);
    QVERIFY(services.dialogs().at(0).request.mustExist);
}

void tst_WindowServices::messageBoxButtonsAndIcons_data()
{
    using Answer = WindowServices::Answer;
    using Buttons = WindowServices::Buttons;
    using Icon = WindowServices::Icon;
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Icon>("icon");
    // The Qt values travel as plain int, so their enum and flag types need no metatype declaration
    // of their own.
    QTest::addColumn<int>("qtIcon");
    QTest::addColumn<int>("qtButtons");
    QTest::addColumn<int>("press");
    QTest::addColumn<Answer>("answer");
    // Held as int because a streamed value must have exactly its column's type; adding Cancel with
    // | below still gives an int.
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("OK, no icon") << Buttons::Ok << Icon::None << int(QMessageBox::NoIcon) << int(QMessageBox::Ok)
                                 << int(QMessageBox::Ok) << Answer::Ok;
    QTest::newRow("OK, question") << Buttons::Ok << Icon::Question << int(QMessageBox::Question)
                                  << int(QMessageBox::Ok) << int(QMessageBox::Ok) << Answer::Ok;
    QTest::newRow("Yes of three") << Buttons::YesNoCancel << Icon::Question << int(QMessageBox::Question)
                                  << (yesNo | QMessageBox::Cancel) << int(QMessageBox::Yes) << Answer::Yes;
    QTest::newRow("Cancel of three") << Buttons::YesNoCancel << Icon::Question << int(QMessageBox::Question)
                                     << (yesNo | QMessageBox::Cancel) << int(QMessageBox::Cancel) << Answer::Cancel;
    QTest::newRow("No of two") << Buttons::YesNo << Icon::Question << int(QMessageBox::Question) << yesNo
                               << int(QMessageBox::No) << Answer::No;
    QTest::newRow("OK, warning") << Buttons::Ok << Icon::Warning << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                                 << int(QMessageBox::Ok) << Answer::Ok;
}

void tst_WindowServices::messageBoxButtonsAndIcons()
{
    QFETCH(WindowServices::Buttons, buttons);
    QFETCH(WindowServices::Icon, icon);
    QFETCH(int, qtIcon);
    QFETCH(int, qtButtons);
    QFETCH(int, press);
    QFETCH(WindowServices::Answer, answer);
    QtWindowServices services;
    QString title;
    QString text;
    // NoIcon is 0, so starting from 0 would let the "no icon" row pass without a box having been
    // seen; -1 matches no row.
    int seenIcon = -1;
    int seenButtons = -1;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        seenIcon = box->icon();
        // The whole set is compared, so a surplus button fails the row just as a missing one does.
        seenButtons = int(box->standardButtons());
        // The click ends the box's event loop, which lets messageBox return with the answer for
        // that button.
        box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(services.messageBox(QStringLiteral("Error occurred while saving.\r\n\r\nReason: x."), buttons, icon),
             answer);
    QCOMPARE(title, QStringLiteral("Quorvel"));
    // The text went in with \r\n line ends and has to be shown with \n alone.
    QCOMPARE(text, QStringLiteral("Error occurred while saving.\n\nReason: x."));
    QCOMPARE(seenIcon, qtIcon);
    QCOMPARE(seenButtons, qtButtons);
}

void tst_WindowServices::fileDialogFlags_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::addColumn<int>("fileMode");
    // With confirmOverwrite false, the open dialog too is expected to have DontConfirmOverwrite
    // set.
    QTest::newRow("open, must exist") << false << true << false << int(QFileDialog::ExistingFile);
    QTest::newRow("save, ask before overwriting") << true << false << true << int(QFileDialog::AnyFile);
    QTest::newRow("save, no question") << true << false << false << int(QFileDialog::AnyFile);
}

void tst_WindowServices::fileDialogFlags()
{
    QFETCH(bool, save);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);
    QFETCH(int, fileMode);
    QTemporaryDir dir;
    // Nothing is created at this path; the dialog must still offer it as the selected file, even
    // in the row where the file must exist.
    const QString initial = dir.filePath(QStringLiteral("conquer.eng"));
    QtWindowServices services;
    QString title;
    QStringList filters;
    int seenMode = -1;
    bool seenConfirm = false;
    QStringList selected;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        seenMode = dialog->fileMode();
        // Qt's option is the negative of the request's flag: asking before overwriting means the
        // option is not set.
        seenConfirm = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        selected = dialog->selectedFiles();
        dialog->reject();
    });
    WindowServices::FileDialogRequest request{
        QStringLiteral("Save Ingame Strings..."), {{"Text file", {"*.txt"}}, {"All files", {"*"}}}, initial};
    request.mustExist = mustExist;
    request.confirmOverwrite = confirmOverwrite;
    const std::optional<QString> chosen = save ? services.saveFileDialog(request) : services.openFileDialog(request);
    QVERIFY(!chosen);
    QCOMPARE(title, QStringLiteral("Save Ingame Strings..."));
    QCOMPARE(filters, (QStringList{"Text file (*.txt)", "All files (*)"}));
    QCOMPARE(seenMode, fileMode);
    QCOMPARE(seenConfirm, confirmOverwrite);
    // value(0) gives an empty string for an empty selection, so a dialog that preselected nothing
    // fails the comparison instead of reading out of range.
    QCOMPARE(selected.value(0), initial);
}

void tst_WindowServices::textQuestionAnswersTheTypedText_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("OK") << true << std::optional<QString>(QStringLiteral("500"));
    // The lambda types 500 before cancelling as well, so this row shows that a cancelled dialog
    // discards what was typed.
    QTest::newRow("Cancel") << false << std::optional<QString>();
}

void tst_WindowServices::textQuestionAnswersTheTypedText()
{
    QFETCH(bool, accept);
    QFETCH(std::optional<QString>, answer);
    QtWindowServices services;
    QString title;
    QString prompt;
    QString initial;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        prompt = dialog->labelText();
        auto* box = dialog->findChild<QLineEdit*>();
        // Read before the typing below, which changes the field.
        initial = box ? box->text() : QString();
        // The expected answer is 500 and not 7500, so the typed keys have to replace the initial
        // 7, as they do when the dialog opens with its text selected.
        if (box)
            QTest::keyClicks(box, "500");
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    QCOMPARE(services.askText({QStringLiteral("Index of the entry:"), QStringLiteral("7")}), answer);
    QCOMPARE(title, QStringLiteral("Quorvel"));
    QCOMPARE(prompt, QStringLiteral("Index of the entry:"));
    QCOMPARE(initial, QStringLiteral("7"));

    ScriptedWindowServices scripted;
    scripted.type(QStringLiteral("12"));
    QCOMPARE(scripted.askText({QStringLiteral("first"), QString()}), std::optional<QString>(QStringLiteral("12")));
    // The one typed answer is used up, so this question is cancelled and counted, yet its request
    // is still recorded.
    QCOMPARE(scripted.askText({QStringLiteral("second"), QString()}), std::optional<QString>());
    QCOMPARE(scripted.unanswered(), 1);
    QCOMPARE(scripted.textRequests().size(), 2);
}

void tst_WindowServices::fileDialogStartsInTheFolderWithNothingChosen()
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("conquer.eng"));
    QFile file(table);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given because the data holds a zero byte, at which the overload without a
    // length would stop.
    file.write("\x02\x00", 2);
    file.close();
    QtWindowServices services;
    QString folder;
    // A value the field would not hold by itself: if the name field is not found, it stays and the
    // comparison with an empty string fails.
    QString typed = QStringLiteral("unseen");
    bool stayedAfterEnter = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        folder = dialog->directory().absolutePath();
        if (const auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            typed = name->text();
        // Enter with nothing chosen opens nothing.
        QTest::keyClick(dialog, Qt::Key_Return);
        // keyClick delivers the key before it returns, so visibility here already tells whether
        // Enter closed the dialog.
        stayedAfterEnter = dialog->isVisible();
        dialog->reject();
    });
    WindowServices::FileDialogRequest request{QStringLiteral("Open Reference"), {{"All files", {"*"}}}, QString()};
    // The initial file path stays empty and just the folder is set, which is the case under test:
    // start there, with no name filled in.
    request.initialFolder = dir.path();
    request.mustExist = true;
    QVERIFY(!services.openFileDialog(request));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(typed, QString());
    QVERIFY(stayedAfterEnter);
}

void tst_WindowServices::twipsFollowTheLogicalDpi()
{
    QtWindowServices services;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An inch is 1440 twips, so at 96 dpi a pixel is 1440 / 96 = 15 twips.
    QCOMPARE(services.twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(services.twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
    QCOMPARE(services.screenSize(), screen->geometry().size());
    // The factor is divided out and multiplied back, so the argument is one inch in twips, give or
    // take floating-point rounding. At 96 dpi that is 1440 / 15 * 15 = 1440 twips, which must
    // convert to 96 whole pixels.
    QCOMPARE(services.twipsToPixelsX(1440 / services.twipsPerPixelX() * services.twipsPerPixelX()),
             qRound(screen->logicalDotsPerInchX()));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_WindowServices)
#include "tst_WindowServices.moc"
