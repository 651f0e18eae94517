#include "QtWindowServices.h"
#include "ScriptedWindowServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_WindowServices : public QObject {
    Q_OBJECT

private slots:
    void filtersBecomeQtNameFilters_data();
    void filtersBecomeQtNameFilters();
    void scriptedServicesAnswerInOrder();
    void messageBoxButtonsAndIcons_data();
    void messageBoxButtonsAndIcons();
    void fileDialogFlags_data();
    void fileDialogFlags();
    void twipsFollowTheLogicalDpi();
};

void tst_WindowServices::filtersBecomeQtNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("open") << "All supported formats (*.ais;*.eng;*.fre;*.ger;*.txt;*.us)|*.ais;*.eng;*.fre;*.ger;"
                             "*.txt;*.us|Advanced Ingame Strings (*.ais)|*.ais|Ingame Strings (*.eng;*.fre;*.ger)|"
                             "*.eng;*.fre;*.ger|Text file (*.txt)|*.txt|Underground strings (*.us)|*.us|All files "
                             "(*.*)|*.*"
                          << QStringList{"All supported formats (*.ais *.eng *.fre *.ger *.txt *.us)",
                                         "Advanced Ingame Strings (*.ais)",
                                         "Ingame Strings (*.eng *.fre *.ger)",
                                         "Text file (*.txt)",
                                         "Underground strings (*.us)",
                                         "All files (*)"};
    QTest::newRow("description without patterns") << "Tables|*.eng;*.ais" << QStringList{"Tables (*.eng *.ais)"};
    QTest::newRow("odd part ignored") << "Text (*.txt)|*.txt|dangling" << QStringList{"Text (*.txt)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_WindowServices::filtersBecomeQtNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(WindowServices::qtNameFilters(filter), expected);
}

void tst_WindowServices::scriptedServicesAnswerInOrder()
{
    ScriptedWindowServices services;
    services.answer(WindowServices::No);
    services.answer(WindowServices::Yes);
    services.choose(QStringLiteral("/tmp/a.eng"));
    services.choose(std::nullopt);
    QCOMPARE(services.messageBox(QStringLiteral("first"), WindowServices::YesNoQuestion), int(WindowServices::No));
    QCOMPARE(services.messageBox(QStringLiteral("second"), WindowServices::YesNoCancelQuestion),
             int(WindowServices::Yes));
    QCOMPARE(services.openFileDialog({QStringLiteral("Open"), QString(), QString(), 0x9000}),
             std::optional<QString>(QStringLiteral("/tmp/a.eng")));
    QCOMPARE(services.saveFileDialog({}), std::optional<QString>());
    QCOMPARE(services.unanswered(), 0);

    // Nothing scripted: OK boxes just answer Ok, questions and dialogs cancel and are counted.
    QCOMPARE(services.messageBox(QStringLiteral("info"), WindowServices::OkExclamation), int(WindowServices::Ok));
    QCOMPARE(services.unanswered(), 0);
    QCOMPARE(services.messageBox(QStringLiteral("?"), WindowServices::YesNoCancelQuestion),
             int(WindowServices::Cancel));
    QCOMPARE(services.messageBox(QStringLiteral("?"), WindowServices::YesNoQuestion), int(WindowServices::No));
    QCOMPARE(services.openFileDialog({}), std::optional<QString>());
    QCOMPARE(services.unanswered(), 3);

    QCOMPARE(services.messages().size(), 5);
    QCOMPARE(services.messages().at(1).text, QStringLiteral("second"));
    QCOMPARE(services.messages().at(1).buttons, int(WindowServices::YesNoCancelQuestion));
    QCOMPARE(services.messages().at(1).title, QStringLiteral("Quorvel"));
    QCOMPARE(services.dialogs().size(), 3);
    QVERIFY(!services.dialogs().at(0).save);
    QVERIFY(services.dialogs().at(1).save);
    QCOMPARE(services.dialogs().at(0).request.flags, 0x9000);
}

void tst_WindowServices::messageBoxButtonsAndIcons_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("0") << 0 << int(QMessageBox::NoIcon) << int(QMessageBox::Ok) << int(QMessageBox::Ok) << 1;
    QTest::newRow("32") << 32 << int(QMessageBox::Question) << int(QMessageBox::Ok) << int(QMessageBox::Ok) << 1;
    QTest::newRow("35 yes") << 35 << int(QMessageBox::Question) << (yesNo | QMessageBox::Cancel)
                            << int(QMessageBox::Yes) << 6;
    QTest::newRow("35 cancel") << 35 << int(QMessageBox::Question) << (yesNo | QMessageBox::Cancel)
                               << int(QMessageBox::Cancel) << 2;
    QTest::newRow("36 no") << 36 << int(QMessageBox::Question) << yesNo << int(QMessageBox::No) << 7;
    QTest::newRow("48") << 48 << int(QMessageBox::Warning) << int(QMessageBox::Ok) << int(QMessageBox::Ok) << 1;
}

void tst_WindowServices::messageBoxButtonsAndIcons()
{
    QFETCH(int, value);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QtWindowServices services;
    QString title;
    QString text;
    int seenIcon = -1;
    int seenButtons = -1;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        seenIcon = box->icon();
        seenButtons = int(box->standardButtons());
        box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(services.messageBox(QStringLiteral("Error occurred while saving.\r\n\r\nReason: x."), value), answer);
    QCOMPARE(title, QStringLiteral("Quorvel"));
    QCOMPARE(text, QStringLiteral("Error occurred while saving.\n\nReason: x."));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
}

void tst_WindowServices::fileDialogFlags_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::newRow("open, must exist") << false << 0x9000 << int(QFileDialog::ExistingFile) << false;
    QTest::newRow("save, ask before overwriting") << true << 0x208006 << int(QFileDialog::AnyFile) << true;
    QTest::newRow("save, no question") << true << 0 << int(QFileDialog::AnyFile) << false;
}

void tst_WindowServices::fileDialogFlags()
{
    QFETCH(bool, save);
    QFETCH(int, flags);
    QFETCH(int, fileMode);
    QFETCH(bool, confirmOverwrite);
    QTemporaryDir dir;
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
        seenConfirm = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        selected = dialog->selectedFiles();
        dialog->reject();
    });
    const WindowServices::FileDialogRequest request{QStringLiteral("Save Ingame Strings..."),
                                                    QStringLiteral("Text file (*.txt)|*.txt|All files (*.*)|*.*"),
                                                    initial, flags};
    const std::optional<QString> chosen = save ? services.saveFileDialog(request) : services.openFileDialog(request);
    QVERIFY(!chosen);
    QCOMPARE(title, QStringLiteral("Save Ingame Strings..."));
    QCOMPARE(filters, (QStringList{"Text file (*.txt)", "All files (*)"}));
    QCOMPARE(seenMode, fileMode);
    QCOMPARE(seenConfirm, confirmOverwrite);
    QCOMPARE(selected.value(0), initial);
}

void tst_WindowServices::twipsFollowTheLogicalDpi()
{
    QtWindowServices services;
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(services.twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(services.twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
    QCOMPARE(services.screenSize(), screen->geometry().size());
    QCOMPARE(services.twipsToPixelsX(1440 / services.twipsPerPixelX() * services.twipsPerPixelX()),
             qRound(screen->logicalDotsPerInchX()));
}

QTEST_MAIN(tst_WindowServices)
#include "tst_WindowServices.moc"
