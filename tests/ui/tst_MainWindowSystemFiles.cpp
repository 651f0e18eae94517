// The editor's saves against what the system has at the path: a FIFO where the file was chosen, a file
// whose owner the save may not keep, and the copy of a file's earlier bytes that a save cut short left.

#include "MainWindowFixture.h"

#include "files/LocalPath.h"
#include "TableDocument.h"
#include "core/WithoutCapabilities.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

using quorvel::ChangeState;

namespace {

// A user and a group that own nothing else here.
constexpr uid_t kOtherUser = 12345;
// It differs from the user's number, so a message that swapped owner and group would fail the
// comparison.
constexpr gid_t kOtherGroup = 23456;

} // namespace

// The slots share no members: each test builds its own MainWindowFixture, so no window, file or
// scripted choice carries over to the next.
class tst_MainWindowSystemFiles : public QObject {
    Q_OBJECT
private slots:
    void saveAsOntoFifoChangesNothing();
    void saveTellsWhatCouldNotBeKept();
    void droppedNameThatIsNotUtf8Opens();
    void interruptedSaveCopyIsNamed_data();
    void interruptedSaveCopyIsNamed();
};

void tst_MainWindowSystemFiles::saveAsOntoFifoChangesNothing()
{
    MainWindowFixture f;
    const QString file = f.open({"Tank", "Jeep"});
    f.mainWindow->document().setEntry(0, "Edited");
    const QString fifo = f.path(QStringLiteral("pipe.txt"));
    // Nothing has the FIFO open for reading, so a plain blocking open for writing would hang here
    // instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);

    f.services.choose(fifo);
    f.mainWindow->saveAsCommand();

    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().constFirst().text,
             QStringLiteral("Error occurred while saving.\r\n\r\nReason: \"%1\" is not a regular file.").arg(fifo));
    // lstat does not follow links, so the check looks at whatever now stands under the name
    // itself, and a regular file renamed over the FIFO would fail it.
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    // A refused Save As leaves the table tied to its earlier file and still marked as changed, so
    // the edit can yet be saved there.
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
}

void tst_MainWindowSystemFiles::saveTellsWhatCouldNotBeKept()
{
    if (geteuid() != 0)
        QSKIP("a file of another owner, which this user may replace, needs root to set up");
    MainWindowFixture f;
    const QString file = f.open({"Tank", "Jeep"});
    // This has to come before CAP_CHOWN is dropped below, since giving a file to another user
    // needs it.
    QCOMPARE(::chown(QFile::encodeName(file).constData(), kOtherUser, kOtherGroup), 0);
    f.mainWindow->document().setEntry(0, "Edited");
    {
        // Without CAP_CHOWN, giving a file to user 12345 or group 23456 fails with EPERM, the
        // "Operation not permitted" of the message. The block limits this to the one save.
        WithoutCapabilities asUser{CAP_CHOWN, CAP_FOWNER, CAP_FSETID};
        // With the capabilities still held the owner could be kept, and the checks below would
        // fail for a misleading reason.
        QVERIFY(asUser.dropped());
        f.mainWindow->saveCommand();
    }
    // The save itself succeeded: the bytes are in and the table counts as saved.
    QCOMPARE(f.readFile(file),
             quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Edited", "Jeep"}))
                 .value());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QCOMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& message = f.services.messages().constFirst();
    QCOMPARE(message.icon, WindowServices::Icon::Warning);
    QCOMPARE(message.buttons, WindowServices::Buttons::Ok);
    QCOMPARE(message.text, QStringLiteral("The file was saved, but this could not be kept:\r\n\r\nthe owner 12345 "
                                          "(Operation not permitted); the group 23456 (Operation not permitted)."));
}

void tst_MainWindowSystemFiles::droppedNameThatIsNotUtf8Opens()
{
    MainWindowFixture f;
    f.open({"Earlier"});
    QVERIFY(f.showActive());
    // A windows-1252 name, as a file manager drags it: the byte escaped in the URL.
    const QByteArray path = QFile::encodeName(f.dir.path()) + "/caf\xE9.eng";
    const QByteArray bytes =
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Dropped"})).value();
    // The file is made with the system call because 0xE9 followed by a dot is not valid UTF-8, and
    // a name passed through QString might not reach the disk as the same bytes.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);

    QMimeData data;
    // The slashes are kept and the odd byte becomes three ASCII characters, so the URL ends in
    // caf%E9.eng and fromLatin1 loses nothing.
    data.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/")))});
    const QPoint centre = f.mainWindow->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.mainWindow.get(), &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.mainWindow.get(), &drop);
    // This runs the event loop until the entry appears, so it holds whether the file is read
    // during the drop or after it.
    QTRY_COMPARE(f.mainWindow->table().entry(0), QByteArray("Dropped"));
    // Compared as bytes: the path held as a QString must still lead back to the exact name on
    // disk.
    QCOMPARE(quorvel::localPathBytes(f.mainWindow->document().path()), path);
    QCOMPARE(f.services.messages().size(), 0);
    ::unlink(path.constData());
}

void tst_MainWindowSystemFiles::interruptedSaveCopyIsNamed_data()
{
    QTest::addColumn<bool>("byOpen");
    QTest::newRow("Ctrl+O") << true;
    QTest::newRow("Ctrl+S") << false;
}

void tst_MainWindowSystemFiles::interruptedSaveCopyIsNamed()
{
    QFETCH(bool, byOpen);
    MainWindowFixture f;
    const QList<QByteArray> entries = {"Tank", "Jeep"};
    // For Ctrl+O the file is only written, and the window first reads it after the copy exists.
    // For Ctrl+S it is opened before the copy is there, so the single message must come from the
    // save.
    const QString file =
        byOpen
            ? f.writeFile(
                  QStringLiteral("table.eng"),
                  quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(entries)).value())
            : f.open(entries);
    // As a rewrite in place that was killed leaves it beside the file.
    const QString copy = f.writeFile(QStringLiteral(".table.eng.quorvel-backup-x7Kq2Z"), "the earlier bytes");
    // Qt matches a window's shortcuts only while that window is active.
    QVERIFY(f.showActive());
    if (byOpen) {
        f.services.choose(file);
        QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
    } else {
        // The edit marks the table as changed, so Unchanged further down shows that Ctrl+S did
        // save.
        f.mainWindow->document().setEntry(0, "Edited");
        QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    }

    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QCOMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& message = f.services.messages().constFirst();
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first path would
    // not be replaced.
    QCOMPARE(message.text, QStringLiteral("A save of the file \"%1\" was cut short before it ended. What the file "
                                          "held before that save is kept in:\r\n\r\n\"%2\"\r\n\r\nCheck the file, "
                                          "and delete the copy once you no longer need it.")
                               .arg(file, copy));
    QCOMPARE(message.icon, WindowServices::Icon::Warning);
    // The copy is the user's to remove.
    QCOMPARE(MainWindowFixture::readFile(copy), QByteArray("the earlier bytes"));
}

QTEST_MAIN(tst_MainWindowSystemFiles)
#include "tst_MainWindowSystemFiles.moc"
