// Files as the system has them: nodes that are not regular files, symbolic and hard links, owners, modes,
// ACLs and extended attributes, and names whose bytes are not UTF-8. Everything on real files; what only
// root can set up (another user's link or file, a device node) is skipped with a reason otherwise.

#include "files/AtomicWriteSeam.h"
#include "files/LocalPath.h"
#include "layouts/OffsetTables.h"
#include "files/PathTarget.h"
#include "RealFiles.h"
#include "layouts/TableFile.h"
#include "TestBytes.h"
#include "WithoutCapabilities.h"

#include "core/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <csignal>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// A user named in an ACL entry.
constexpr uid_t kAclUser = 4242;
// /dev/full's numbers, for a device node of the test's own.
constexpr unsigned kFullDeviceMajor = 1;
constexpr unsigned kFullDeviceMinor = 7;

bool isRoot()
{
    return geteuid() == 0;
}

// The text in angle brackets stands for a file that cannot be opened, so that a missing file does
// not compare equal to an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates the file, or cuts an earlier one to nothing first, keeping its inode. The bytes may
// still sit in QFile's buffer when write() returns; the destructor flushes and closes on the way
// out, so callers can look at the file at once.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Looks at the name itself: lstat does not follow a symbolic link, so a link reports as a link.
// When the call fails the zeroed structure goes back, with mode and inode 0, which matches no
// existing file.
struct stat linkStatus(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

enum class NodeKind { Fifo, Socket, CharacterDevice, Folder };

// Makes the node; false when this user may not (a device needs root).
bool makeNode(NodeKind kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NodeKind::Fifo:
        return ::mkfifo(name.constData(), 0644) == 0;
    case NodeKind::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        // Lengths equal to the array's size were turned away above, so at least one zero byte of
        // the cleared address stays behind the name and ends it. On Linux sun_path has 108 bytes,
        // which allows names of up to 107.
        std::memcpy(address.sun_path, name.constData(), name.size());
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    case NodeKind::CharacterDevice:
        return ::mknod(name.constData(), S_IFCHR | 0644, makedev(kFullDeviceMajor, kFullDeviceMinor)) == 0;
    case NodeKind::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

// The access ACL on one line, such as "user::rwx,user:4242:rw-,group::r-x,mask::rwx,other::r-x",
// for comparing before and after a save. A failed read yields the reason in angle brackets, which
// then shows up in the comparison's message. libacl allocates both the ACL and its text, and both
// go back through acl_free.
QString aclText(const QString& path)
{
    acl_t acl = acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return QStringLiteral("<no ACL: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
    char* text = acl_to_any_text(acl, nullptr, ',', 0);
    const QString result = QString::fromLocal8Bit(text);
    acl_free(text);
    acl_free(acl);
    return result;
}

// Tells a missing attribute from one that is there without bytes: getxattr gives -1 for the first,
// which becomes nullopt, and 0 for the second, which becomes an empty array. A value over 256
// bytes fails with ERANGE and so reads as missing; the values set here are far shorter.
std::optional<QByteArray> attribute(const QString& path, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return QByteArray(value, size);
}

} // namespace

Q_DECLARE_METATYPE(NodeKind)

class tst_SystemFiles : public QObject {
    Q_OBJECT
private slots:
    // QTest calls initTestCase once, before all tests, and init and cleanup around every row of
    // every test. A row thus starts in an empty folder of its own with a fresh alarm.
    void initTestCase();
    void init();
    void cleanup();

    void openRefusesWhatIsNotAFile_data();
    void openRefusesWhatIsNotAFile();
    void saveLeavesNodesAlone_data();
    void saveLeavesNodesAlone();
    void plantedLink_data();
    void plantedLink();
    void hardLinks_data();
    void hardLinks();
    void setIdBitsOnRewriteInPlace_data();
    void setIdBitsOnRewriteInPlace();
    void linkLoop_data();
    void linkLoop();
    void temporaryFilesNeverLeft_data();
    void temporaryFilesNeverLeft();
    void interruptedSave_data();
    void interruptedSave();
    void longestNames_data();
    void longestNames();
    void readOnlyFileIsNotReplaced();
    void othersFileInStickyFolder();
    void modeOfNewAndReplacedFiles();
    void metadataKept();
    void metadataLossReported();
    void noAclLossWhereTheFileSystemKeepsNone();
    void localPathRoundTrip_data();
    void localPathRoundTrip();
    void namesThatAreNotUtf8();
    void fileUrls_data();
    void fileUrls();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A file system mounted in the test's folder, unmounted after the test.
    QString m_mount;
    // Mounts are made only in a namespace of this process's own.
    bool m_privateMounts = false;
};

void tst_SystemFiles::initTestCase()
{
    m_privateMounts = enterPrivateMounts();
}

void tst_SystemFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A save or open that waits for ever, on a FIFO or in a loop of links, would stall the whole
    // run. SIGALRM ends the process by default, and cleanup cancels the alarm once the row is
    // over.
    alarm(kHangSeconds);
}

void tst_SystemFiles::cleanup()
{
    alarm(0);
    // The unmount has to come before the folder is removed: a mount point cannot be deleted while
    // something is mounted on it. MNT_DETACH takes the mount out of the tree even if a file on it
    // is still open. cleanup also runs after a failed or skipped test, so the unmount is not left
    // to the test body.
    if (!m_mount.isEmpty()) {
        umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
        m_mount.clear();
    }
    m_dir.reset();
}

void tst_SystemFiles::openRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");

    const QString notRegular = QStringLiteral("is not a regular file");
    // A FIFO with no writer: a plain open would wait for one for ever.
    QTest::newRow("FIFO") << NodeKind::Fifo << false << notRegular;
    QTest::newRow("link to a FIFO") << NodeKind::Fifo << true << notRegular;
    QTest::newRow("socket") << NodeKind::Socket << false << notRegular;
    QTest::newRow("character device") << NodeKind::CharacterDevice << false << notRegular;
    QTest::newRow("folder") << NodeKind::Folder << false << QStringLiteral("is a folder");
}

void tst_SystemFiles::openRefusesWhatIsNotAFile()
{
    QFETCH(NodeKind, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);
    const QString node = m_dir->filePath(QStringLiteral("node"));
    if (!makeNode(kind, node))
        QSKIP("cannot make this node here (a device node needs root)");
    const QString path = throughLink ? m_dir->filePath(QStringLiteral("link.eng")) : node;
    if (throughLink)
        QVERIFY(QFile::link(node, path));

    const Result<LoadedTable> loaded = loadFile(path);
    QVERIFY(!loaded);
    QVERIFY2(loaded.error().description.contains(reason), qPrintable(loaded.error().description));
    QVERIFY(loaded.error().description.contains(path));
    QCOMPARE(loaded.error().code, kind == NodeKind::Folder ? ErrorCode::InvalidPath : ErrorCode::NotRegularFile);
}

void tst_SystemFiles::saveLeavesNodesAlone_data()
{
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("FIFO") << NodeKind::Fifo << false;
    QTest::newRow("socket") << NodeKind::Socket << false;
    QTest::newRow("character device") << NodeKind::CharacterDevice << false;
    // A link is followed, and what it leads to decides.
    QTest::newRow("link to a FIFO") << NodeKind::Fifo << true;
    QTest::newRow("link to a character device") << NodeKind::CharacterDevice << true;
}

void tst_SystemFiles::saveLeavesNodesAlone()
{
    QFETCH(NodeKind, kind);
    QFETCH(bool, throughLink);
    const QString node = m_dir->filePath(QStringLiteral("node"));
    if (!makeNode(kind, node))
        QSKIP("cannot make this node here (a device node needs root)");
    const QString path = throughLink ? m_dir->filePath(QStringLiteral("link.eng")) : node;
    if (throughLink)
        QVERIFY(QFile::link(node, path));
    // Mode, inode and device number together show that the node is the same one: a save that
    // replaced it by a regular file would change its type and inode. The status is taken of the
    // node, not of the link to it.
    const struct stat before = linkStatus(node);
    const QList<QByteArray> listing = folderNames(QFile::encodeName(m_dir->path()));

    // All three formats go to the same node in turn, so a node spoiled by one save makes a later
    // one, or the comparison after the loop, fail. The listing compared last catches a temporary
    // file left by any of the three.
    for (const SaveFormat format : {SaveFormat::IngameStrings, SaveFormat::AdvIngameStrings, SaveFormat::Text}) {
        const Failure failure = saveTable(path, format, tableOf({"Tank", "Jeep"}));
        QVERIFY(failure);
        QCOMPARE(failure->code, ErrorCode::NotRegularFile);
        QVERIFY2(failure->description.endsWith(QLatin1StringView("is not a regular file")),
                 qPrintable(failure->description));
    }
    const struct stat after = linkStatus(node);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(folderNames(QFile::encodeName(m_dir->path())), listing);
}

// Whose the planted link is. In a sticky folder that others may write, Linux can be set to follow
// a link only for the link's owner, or when the folder's owner also owns the link; the rows cover
// these cases.
enum class LinkOwner { OtherUser, FolderOwner, SavingUser };
Q_DECLARE_METATYPE(LinkOwner)

void tst_SystemFiles::plantedLink_data()
{
    QTest::addColumn<LinkOwner>("linkOwner");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<bool>("refused");

    // Another user's link in a folder like /tmp, aimed at a file only the saving user may write.
    QTest::newRow("another user's link in a shared sticky folder") << LinkOwner::OtherUser << true << true;
    // The kernel follows these, and so does the save.
    QTest::newRow("another user's link, folder not sticky") << LinkOwner::OtherUser << false << false;
    QTest::newRow("link of the folder's owner") << LinkOwner::FolderOwner << true << false;
    QTest::newRow("link of the saving user") << LinkOwner::SavingUser << true << false;
}

void tst_SystemFiles::plantedLink()
{
    QFETCH(LinkOwner, linkOwner);
    QFETCH(bool, sticky);
    QFETCH(bool, refused);
    if (!isRoot() && linkOwner != LinkOwner::SavingUser)
        QSKIP("a link owned by another user can be made only by root");
    const QString victim = m_dir->filePath(QStringLiteral("private.eng"));
    const QByteArray secret = writeIngameStrings(tableOf({"secret"})).value();
    QVERIFY(writeBytes(victim, secret));
    QVERIFY(QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString shared = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    // chmod, not a mode at creation: the umask would usually take the write permission of others
    // away from a new folder, and without that permission the folder is not one like /tmp.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), sticky ? 01777 : 0777), 0);
    if (linkOwner == LinkOwner::FolderOwner)
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), kOtherUser, kOtherGroup), 0);
    const QString link = shared + QStringLiteral("/planted.eng");
    QVERIFY(QFile::link(victim, link));
    // lchown changes the link itself. chown would follow it and hand the victim to the other user.
    if (linkOwner != LinkOwner::SavingUser)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), kOtherUser, kOtherGroup), 0);

    const StringTable table = tableOf({"overwritten"});
    const Failure failure = saveTable(link, SaveFormat::IngameStrings, table);
    // Holds for both outcomes: a followed link has its target written and stays a link, and a
    // refused one is untouched. A save that renamed its new file over the link would fail here.
    QVERIFY(S_ISLNK(linkStatus(link).st_mode));
    QCOMPARE(QFile::symLinkTarget(link), victim);
    if (!refused) {
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QCOMPARE(fileBytes(victim), writeIngameStrings(table).value());
        return;
    }
    QVERIFY(failure);
    QCOMPARE(failure->code, ErrorCode::UnsafeLink);
    QVERIFY2(failure->description.contains(QStringLiteral("\"%1\"").arg(link)), qPrintable(failure->description));
    QCOMPARE(fileBytes(victim), secret);
    QCOMPARE(folderNames(QFile::encodeName(shared)), QList<QByteArray>{"planted.eng"});
}

// How far the rewrite of a file with two names gets. Such a file is written in place, since a new
// file put under one name would leave the other with the earlier bytes.
enum class HardLinkFault { None, RewriteFails, RewriteAndWriteBackFail };
Q_DECLARE_METATYPE(HardLinkFault)

void tst_SystemFiles::hardLinks_data()
{
    QTest::addColumn<HardLinkFault>("fault");
    QTest::newRow("rewrite succeeds") << HardLinkFault::None;
    // The earlier bytes are written back: both names keep them.
    QTest::newRow("rewrite fails") << HardLinkFault::RewriteFails;
    // The file is left torn, and the message says where its earlier bytes are.
    QTest::newRow("rewrite and write-back fail") << HardLinkFault::RewriteAndWriteBackFail;
}

void tst_SystemFiles::hardLinks()
{
    QFETCH(HardLinkFault, fault);
    const QString target = m_dir->filePath(QStringLiteral("table.eng"));
    const QString otherName = m_dir->filePath(QStringLiteral("other-name.eng"));
    QByteArray earlier;
    // The entries come to 3490 bytes (200 times 14 fixed characters and a NUL, plus 490 digits),
    // so the 100 bytes the failing step lets through replace only a small part, and a torn file is
    // easy to tell from a whole one.
    for (int i = 0; i < 200; ++i)
        earlier += "earlier entry " + QByteArray::number(i) + '\0';
    QVERIFY(writeBytes(target, earlier));
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(otherName).constData()), 0);
    const ino_t inode = linkStatus(target).st_ino;
    const QList<QByteArray> listing = folderNames(QFile::encodeName(m_dir->path()));
    const QByteArray newBytes = QByteArray(5000, 'n');

    // A rewrite that takes a little, then fails as a disk would.
    const auto failingStep = [](QIODevice& file, const char* data, qint64 size) -> qint64 {
        // The first call starts at position 0 and takes at most 100 bytes; the next finds the
        // position at 100 and fails. Setting errno before returning -1 gives the save a cause to
        // report, as a failed write would.
        if (file.pos() > 0) {
            errno = EIO;
            return -1;
        }
        return file.write(data, qMin<qint64>(size, 100));
    };
    AtomicWriteFaults faults;
    if (fault != HardLinkFault::None)
        faults.writeStep = failingStep;
    if (fault == HardLinkFault::RewriteAndWriteBackFail)
        faults.restoreStep = failingStep;
    const Failure failure = writeFileAtomically(target, newBytes, faults);

    // Whatever the outcome, the inode and the link count of 2 must stand, and both names must show
    // the same bytes, whole or torn. A replacement by rename would give the target a new inode and
    // break the pair.
    QCOMPARE(linkStatus(target).st_ino, inode);
    QCOMPARE(linkStatus(target).st_nlink, nlink_t(2));
    QCOMPARE(fileBytes(otherName), fileBytes(target));
    switch (fault) {
    case HardLinkFault::None:
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QCOMPARE(fileBytes(target), newBytes);
        QCOMPARE(folderNames(QFile::encodeName(m_dir->path())), listing);
        break;
    case HardLinkFault::RewriteFails:
        QVERIFY(failure);
        QVERIFY2(failure->description.startsWith(QStringLiteral("cannot write \"%1\"").arg(target)),
                 qPrintable(failure->description));
        QCOMPARE(fileBytes(target), earlier);
        QCOMPARE(folderNames(QFile::encodeName(m_dir->path())), listing);
        break;
    case HardLinkFault::RewriteAndWriteBackFail: {
        QVERIFY(failure);
        // Takes the names known before the save out of the list. Exactly one new name must remain,
        // the copy of the earlier bytes, and the message has to give its full path, since it is
        // then the only whole version left.
        QList<QByteArray> names = folderNames(QFile::encodeName(m_dir->path()));
        QCOMPARE(names.size(), listing.size() + 1);
        for (const QByteArray& name : listing)
            names.removeOne(name);
        QVERIFY2(names.constFirst().startsWith(".table.eng.quorvel-backup-"), names.constFirst().constData());
        const QString copy = m_dir->filePath(QString::fromUtf8(names.constFirst()));
        QVERIFY2(failure->description.contains(QStringLiteral("kept in \"%1\"").arg(copy)),
                 qPrintable(failure->description));
        QCOMPARE(fileBytes(copy), earlier);
        break;
    }
    }
}

enum class FileOwner { SavingUser, OtherGroup, OtherUserAndGroup };
Q_DECLARE_METATYPE(FileOwner)

void tst_SystemFiles::setIdBitsOnRewriteInPlace_data()
{
    QTest::addColumn<FileOwner>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<QString>("loss");

    // The write clears the setuid and setgid bits; the owner of the file and its group puts both back.
    QTest::newRow("the user's file and group") << FileOwner::SavingUser << 06755 << 06755 << QString();
    // Only a member of the file's group may set its setgid bit, and only the owner may set the mode at all.
    QTest::newRow("a group the user is not in")
        << FileOwner::OtherGroup << 02755 << 0755 << QStringLiteral("the mode 2755 (not permitted for this user)");
    QTest::newRow("another user's file") << FileOwner::OtherUserAndGroup << 06777 << 0777
                                         << QStringLiteral("the mode 6777 (not permitted for this user)");
}

void tst_SystemFiles::setIdBitsOnRewriteInPlace()
{
    QFETCH(FileOwner, owner);
    QFETCH(int, mode);
    QFETCH(int, modeAfter);
    QFETCH(QString, loss);
    if (!isRoot() && owner != FileOwner::SavingUser)
        QSKIP("a file of another group or user needs root to set up");
    const QString target = m_dir->filePath(QStringLiteral("table.eng"));
    const QByteArray name = QFile::encodeName(target);
    QVERIFY(writeBytes(target, "earlier"));
    // A second name keeps it the same file: the save rewrites it in place.
    QCOMPARE(::link(name.constData(), QFile::encodeName(m_dir->filePath(QStringLiteral("other.eng"))).constData()), 0);
    if (owner == FileOwner::OtherGroup)
        QCOMPARE(::chown(name.constData(), uid_t(-1), kOtherGroup), 0);
    if (owner == FileOwner::OtherUserAndGroup)
        QCOMPARE(::chown(name.constData(), kOtherUser, kOtherGroup), 0);
    // chmod comes after chown because Linux clears the setuid and setgid bits when the owner or
    // group of such a file changes. The next line makes sure the bits stand before the save, which
    // would otherwise be blamed for a bit lost here.
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    QCOMPARE(linkStatus(target).st_mode & 07777, mode_t(mode));
    const ino_t inode = linkStatus(target).st_ino;

    const StringTable table = tableOf({"rewritten"});
    MetadataLosses lost;
    Failure failure;
    {
        // Root keeps the bits through a write (CAP_FSETID) and sets any mode (CAP_FOWNER).
        WithoutCapabilities asUser{CAP_FSETID, CAP_FOWNER};
        if (isRoot() && !asUser.dropped())
            QSKIP("cannot give up root's right to keep the setuid and setgid bits");
        failure = saveTable(target, SaveFormat::IngameStrings, table, &lost);
    }
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(linkStatus(target).st_ino, inode);
    QCOMPARE(fileBytes(target), writeIngameStrings(table).value());
    // For the group row 02755 becomes 0755: the setgid bit is gone and cannot be set again, while
    // the other bits never changed. The save still succeeds and reports the loss through lost.
    QCOMPARE(linkStatus(target).st_mode & 07777, mode_t(modeAfter));
    QCOMPARE(describeLosses(lost), loss);
    if (!loss.isEmpty())
        QCOMPARE(lost.constFirst().kind, MetadataKind::ModeBits);
}

void tst_SystemFiles::linkLoop_data()
{
    QTest::addColumn<QList<QByteArray>>("links"); // name and target, in pairs
    QTest::addColumn<QString>("saved");
    QTest::newRow("a link to itself") << QList<QByteArray>{"a.eng", "a.eng"} << "a.eng";
    QTest::newRow("two links to each other") << QList<QByteArray>{"a.eng", "b.eng", "b.eng", "a.eng"} << "a.eng";
    QTest::newRow("a link into a loop") << QList<QByteArray>{"c.eng", "a.eng", "a.eng", "b.eng", "b.eng", "a.eng"}
                                        << "c.eng";
}

void tst_SystemFiles::linkLoop()
{
    QFETCH(QList<QByteArray>, links);
    QFETCH(QString, saved);
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // Each pair is a name and the target it holds, both relative, so the chain stays inside the
    // folder. In the third row c.eng leads to a.eng, a.eng to b.eng and b.eng back to a.eng: the
    // loop does not contain the name that is saved.
    for (qsizetype i = 0; i + 1 < links.size(); i += 2)
        QCOMPARE(::symlink(links.at(i + 1).constData(), (folder + '/' + links.at(i)).constData()), 0);
    const QList<QByteArray> listing = folderNames(folder);
    const QString path = m_dir->filePath(saved);

    // Followed for ever, the links would hang the save; the init's alarm ends the test then.
    for (const SaveFormat format : {SaveFormat::IngameStrings, SaveFormat::Text}) {
        const Failure failure = saveTable(path, format, tableOf({"Tank"}));
        QVERIFY(failure);
        QCOMPARE(failure->description,
                 QStringLiteral("cannot save to \"%1\" (Too many levels of symbolic links)").arg(path));
    }
    QCOMPARE(folderNames(folder), listing);
    for (qsizetype i = 0; i + 1 < links.size(); i += 2) {
        char linked[256];
        const ssize_t length = ::readlink((folder + '/' + links.at(i)).constData(), linked, sizeof linked);
        // readlink writes no NUL and returns the length, or -1 on failure. A negative length would
        // make QByteArray look for a NUL in the unfilled buffer; as 0 it gives an empty array, and
        // the comparison then fails as it should.
        QCOMPARE(QByteArray(linked, qMax<ssize_t>(length, 0)), links.at(i + 1));
    }
}

enum class SaveStep { Succeeds, WriteFails, ReplaceFails };
Q_DECLARE_METATYPE(SaveStep)

void tst_SystemFiles::temporaryFilesNeverLeft_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<SaveStep>("step");
    // Unnamed (O_TMPFILE) files have no name to leave; named ones, where a file system lacks O_TMPFILE, are
    // removed on every way out.
    for (const bool named : {false, true}) {
        const char* kind = named ? "named" : "unnamed";
        QTest::addRow("%s, succeeds", kind) << named << SaveStep::Succeeds;
        QTest::addRow("%s, a write fails", kind) << named << SaveStep::WriteFails;
        QTest::addRow("%s, the replacement fails", kind) << named << SaveStep::ReplaceFails;
    }
}

void tst_SystemFiles::temporaryFilesNeverLeft()
{
    QFETCH(bool, named);
    QFETCH(SaveStep, step);
    const QString target = m_dir->filePath(QStringLiteral("table.eng"));
    QVERIFY(writeBytes(target, "earlier"));
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QList<QByteArray> listing = folderNames(folder);
    const QByteArray newBytes(3000, 'n');

    AtomicWriteFaults faults;
    // Makes the save act as if the file system had no O_TMPFILE, so that the named way is tested
    // even where unnamed files work.
    faults.withoutUnnamedFiles = named;
    if (step == SaveStep::WriteFails)
        faults.writeStep = [](QIODevice& file, const char* data, qint64 size) -> qint64 {
            if (file.pos() > 0) {
                errno = EIO;
                return -1;
            }
            return file.write(data, qMin<qint64>(size, 1000));
        };
    QList<QByteArray> namesWhileWritten;
    // Runs when the new file is written but not yet in place, a moment at which a named temporary
    // file can be seen from outside. The returned error makes the save stop there; nullopt lets it
    // go on.
    faults.beforeReplace = [&]() -> Failure {
        namesWhileWritten = folderNames(folder);
        if (step == SaveStep::ReplaceFails)
            return Error{ErrorCode::IoError, QStringLiteral("injected failure")};
        return std::nullopt;
    };
    const Failure failure = writeFileAtomically(target, newBytes, faults);

    QCOMPARE(bool(failure), step != SaveStep::Succeeds);
    QCOMPARE(fileBytes(target), step == SaveStep::Succeeds ? newBytes : QByteArray("earlier"));
    // Compared in all six rows: on success, and after either failure, the folder holds the names
    // it had before.
    QCOMPARE(folderNames(folder), listing);
    if (step != SaveStep::WriteFails) {
        // Which way the bytes went: a hidden name of ours beside the target, or none at all.
        QCOMPARE(namesWhileWritten.size(), listing.size() + (named ? 1 : 0));
        if (named)
            QVERIFY(namesWhileWritten.constFirst().startsWith(".table.eng.quorvel-"));
    }
}

void tst_SystemFiles::interruptedSave_data()
{
    QTest::addColumn<bool>("hardLinked");
    // Killed with the new bytes half written to the unnamed file: nothing of the save is left.
    QTest::newRow("replacement") << false;
    // Killed half way through a rewrite in place: the copy beside holds the earlier bytes.
    QTest::newRow("rewrite of a hard-linked file") << true;
}

void tst_SystemFiles::interruptedSave()
{
    QFETCH(bool, hardLinked);
    const QString target = m_dir->filePath(QStringLiteral("table.eng"));
    const QByteArray earlier(4000, 'e');
    QVERIFY(writeBytes(target, earlier));
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(m_dir->filePath(QStringLiteral("other.eng"))).constData()),
                 0);
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QList<QByteArray> listing = folderNames(folder);

    // A child process does the save and dies in it, since no clean-up code can run after SIGKILL.
    // fork does not hand on the pending alarm; the parent keeps its own, which also ends a wait
    // for a child that hangs.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicWriteFaults faults;
        faults.writeStep = [](QIODevice& file, const char* data, qint64 size) -> qint64 {
            // Position 0 takes 1000 bytes. The next call finds the position at 1000 and kills the
            // child, with 4000 of the 5000 new bytes still to come.
            if (file.pos() > 0)
                ::raise(SIGKILL);
            return file.write(data, qMin<qint64>(size, 1000));
        };
        // If the save ever came back, _exit would end the child without running destructors; run
        // there, they would delete the folder the parent still uses. The parent then sees an exit,
        // not SIGKILL, and the test fails.
        writeFileAtomically(target, QByteArray(5000, 'n'), faults);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QList<QByteArray> names = folderNames(folder);
    for (const QByteArray& name : listing)
        names.removeOne(name);
    // Names like a copy's that are none of this file's.
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral(".table.eng2.quorvel-backup-abcdef")), "another file's"));
    // The line above has another file's name, this one too short an ending: three characters after
    // the mark, where a copy's name has six (23 added bytes, less the dot in front and the 16 of
    // the mark).
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral(".table.eng.quorvel-backup-abc")), "not ours"));
    const QString link = m_dir->filePath(QStringLiteral("link.eng"));
    QVERIFY(QFile::link(target, link));

    if (!hardLinked) {
        QCOMPARE(fileBytes(target), earlier);
        QVERIFY(names.isEmpty());
        QVERIFY(interruptedSaveCopies(target).isEmpty());
        return;
    }
    QCOMPARE(names.size(), 1);
    QVERIFY2(names.constFirst().startsWith(".table.eng.quorvel-backup-"), names.constFirst().constData());
    const QString copy = m_dir->filePath(QString::fromUtf8(names.constFirst()));
    // The copy holds all 4000 earlier bytes although the child died after 1000 new ones: it has to
    // be complete before the rewrite starts.
    QCOMPARE(fileBytes(copy), earlier);
    // The next open or save of the file, by its name or through a link, is told where the copy is.
    QCOMPARE(interruptedSaveCopies(target), QStringList{copy});
    QCOMPARE(interruptedSaveCopies(link), QStringList{copy});
}

void tst_SystemFiles::longestNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("hardLinked");
    // Our temporary names add 16 bytes to the file's, and the copy of a rewrite in place 23: past NAME_MAX
    // (255 bytes) for a name of 240, unless they are cut.
    const QByteArray ascii240 = QByteArray(236, 'a') + ".eng";
    const QByteArray ascii255 = QByteArray(251, 'a') + ".eng";
    // Cut at a byte count, a name of two-byte characters would end in half a character.
    QByteArray umlauts;
    while (umlauts.size() < 250)
        umlauts += "\xc3\xa4";
    umlauts += "x.eng";
    // The same shifted by a byte, so that each of our two cuts falls inside a character in one of the two.
    const QByteArray shifted = 'a' + umlauts.chopped(5) + ".eng";
    // With 16 and 23 bytes added, NAME_MAX leaves 239 and 232 bytes for the file's name.
    // Characters of the unshifted name start at even offsets, so 239 falls inside one; those of
    // the shifted name start at odd offsets, so 232 does.
    QTest::newRow("240 bytes") << ascii240 << false;
    QTest::newRow("255 bytes") << ascii255 << false;
    QTest::newRow("255 bytes of two-byte characters") << umlauts << false;
    QTest::newRow("255 bytes of two-byte characters after one") << shifted << false;
    QTest::newRow("240 bytes, hard-linked") << ascii240 << true;
    QTest::newRow("255 bytes of two-byte characters, hard-linked") << umlauts << true;
    QTest::newRow("255 bytes of two-byte characters after one, hard-linked") << shifted << true;
}

void tst_SystemFiles::longestNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, hardLinked);
    QVERIFY(name.size() <= NAME_MAX);
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QString target = pathFromLocalBytes(folder + '/' + name);
    QVERIFY(writeBytes(target, "earlier"));
    if (hardLinked)
        QCOMPARE(::link((folder + '/' + name).constData(), (folder + "/other.eng").constData()), 0);
    const QList<QByteArray> listing = folderNames(folder);
    const QByteArray newBytes(3000, 'n');

    // The name the save gives its file beside the target, and the copies it reports, while it writes.
    QList<QByteArray> namesWhileWritten;
    QStringList copiesWhileWritten;
    AtomicWriteFaults faults;
    faults.withoutUnnamedFiles = true;
    faults.beforeReplace = [&]() -> Failure {
        namesWhileWritten = folderNames(folder);
        return std::nullopt;
    };
    // Only one of the two hooks takes the list: a hard-linked file is rewritten in place and goes
    // through beforeRewrite, the others through beforeReplace. The copies are asked for at that
    // moment because a finished save removes its copy.
    faults.beforeRewrite = [&] {
        namesWhileWritten = folderNames(folder);
        copiesWhileWritten = interruptedSaveCopies(target);
    };
    const Failure failure = writeFileAtomically(target, newBytes, faults);
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(fileBytes(target), newBytes);
    QCOMPARE(folderNames(folder), listing);

    for (const QByteArray& kept : listing)
        namesWhileWritten.removeOne(kept);
    QCOMPARE(namesWhileWritten.size(), 1);
    const QByteArray temporary = namesWhileWritten.constFirst();
    QVERIFY(temporary.size() <= NAME_MAX);
    // Still telling whose it is: the start of the file's name, whole characters, and our mark.
    QVERIFY2(temporary.startsWith('.' + name.left(200)), temporary.constData());
    // Half a character at the cut would decode to U+FFFD and come back as other bytes, so the
    // round trip holds only for whole characters. The 200 bytes asked for above lie below both
    // cuts, 239 and 232.
    QCOMPARE(QString::fromUtf8(temporary).toUtf8(), temporary);
    QVERIFY2(temporary.contains(hardLinked ? ".quorvel-backup-" : ".quorvel-"), temporary.constData());
    if (hardLinked)
        QCOMPARE(copiesWhileWritten, QStringList{pathFromLocalBytes(folder + '/' + temporary)});
}

void tst_SystemFiles::readOnlyFileIsNotReplaced()
{
    const QString target = m_dir->filePath(QStringLiteral("table.eng"));
    QVERIFY(writeBytes(target, "earlier"));
    // Mode 0440. Replacing a file by rename asks only for rights on the folder, so the save has to
    // heed the file's own mode to refuse.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Failure failure;
    {
        // The folder stays writable: only the file's own mode stands in the way.
        WithoutCapabilities asUser{CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
        if (isRoot() && !asUser.dropped())
            QSKIP("cannot give up root's right to write read-only files");
        failure = saveTable(target, SaveFormat::Text, tableOf({"A"}));
    }
    QVERIFY(failure);
    QCOMPARE(failure->code, ErrorCode::AccessDenied);
    QCOMPARE(failure->description, QStringLiteral("cannot write \"%1\" (Permission denied)").arg(target));
    QCOMPARE(fileBytes(target), QByteArray("earlier"));
}

void tst_SystemFiles::othersFileInStickyFolder()
{
    if (!isRoot())
        QSKIP("a file of another user in a shared folder needs root to set up");
    const QString shared = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    // Neither the folder nor the file is the saving user's: the sticky bit then forbids replacing the file.
    QCOMPARE(::chown(QFile::encodeName(shared).constData(), kOtherUser + 1, kOtherGroup), 0);
    const QString target = shared + QStringLiteral("/theirs.eng");
    QVERIFY(writeBytes(target, "earlier"));
    QCOMPARE(::chown(QFile::encodeName(target).constData(), kOtherUser, kOtherGroup), 0);
    // Everyone may write the file, so what is left to the save is to rewrite it in place: the
    // rename is forbidden but the write is not.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    const ino_t inode = linkStatus(target).st_ino;
    const StringTable table = tableOf({"shared"});
    MetadataLosses lost;
    Failure failure;
    {
        // The sticky bit keeps others from renaming over the file; CAP_FOWNER would let root do it.
        WithoutCapabilities asUser{CAP_FOWNER};
        QVERIFY(asUser.dropped());
        failure = saveTable(target, SaveFormat::IngameStrings, table, &lost);
    }
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QVERIFY2(lost.isEmpty(), qPrintable(describeLosses(lost)));
    QCOMPARE(fileBytes(target), writeIngameStrings(table).value());
    QCOMPARE(linkStatus(target).st_ino, inode);
    QCOMPARE(linkStatus(target).st_uid, kOtherUser);
    QCOMPARE(folderNames(QFile::encodeName(shared)), QList<QByteArray>{"theirs.eng"});
}

void tst_SystemFiles::modeOfNewAndReplacedFiles()
{
    // The umask can be read with this call only by setting it, so it is set to 0 and put back at
    // once. With 022 the new file is expected to have 0666 & ~022, that is 0644.
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    const QString created = m_dir->filePath(QStringLiteral("new.txt"));
    QVERIFY(!saveTable(created, SaveFormat::Text, tableOf({"A"})));
    QCOMPARE(linkStatus(created).st_mode & 07777, 0666 & ~umaskNow);

    // Not the new file's 0600 while it is written, nor the 0666 of a new file.
    const QString replaced = m_dir->filePath(QStringLiteral("kept.txt"));
    QVERIFY(writeBytes(replaced, "earlier"));
    QCOMPARE(::chmod(QFile::encodeName(replaced).constData(), 0640), 0);
    QVERIFY(!saveTable(replaced, SaveFormat::Text, tableOf({"A"})));
    QCOMPARE(linkStatus(replaced).st_mode & 07777, mode_t(0640));
}

void tst_SystemFiles::metadataKept()
{
    if (!isRoot())
        QSKIP("giving the file another owner and group needs root");
    const QString path = m_dir->filePath(QStringLiteral("table.eng"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeBytes(path, writeIngameStrings(tableOf({"earlier"})).value()));
    QCOMPARE(::chown(name.constData(), kOtherUser, kOtherGroup), 0);
    QCOMPARE(::chmod(name.constData(), 06775), 0);
    acl_t acl =
        acl_from_text(QByteArray("u::rwx,g::r-x,o::r-x,u:" + QByteArray::number(kAclUser) + ":rw-,m::rwx").constData());
    QVERIFY(acl);
    // With an ACL that has a mask, the group digit of the mode shows the mask, not the owning
    // group's entry. The mask rwx gives 7, so the mode still reads 06775 although g:: is r-x; a
    // mask of r-x would turn it into 06755.
    QCOMPARE(acl_set_file(name.constData(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
    // chmod and the ACL clear nothing of each other when root sets them, but check what stands before.
    QCOMPARE(linkStatus(path).st_mode & 07777, mode_t(06775));
    if (::setxattr(name.constData(), "user.origin", "game", 4, 0) != 0)
        QSKIP("this file system keeps no user attributes");
    // An attribute of length 0 is easily lost by a copy that takes a size of 0 for failure or
    // absence.
    QCOMPARE(::setxattr(name.constData(), "user.empty", "", 0, 0), 0);
    const QString aclBefore = aclText(path);
    const ino_t inode = linkStatus(path).st_ino;

    MetadataLosses lost;
    const StringTable table = tableOf({"new", "bytes"});
    QVERIFY(!saveTable(path, SaveFormat::IngameStrings, table, &lost));
    QVERIFY2(lost.isEmpty(), qPrintable(describeLosses(lost)));

    const struct stat after = linkStatus(path);
    QVERIFY(after.st_ino != inode); // a new file, not the earlier one rewritten
    QCOMPARE(fileBytes(path), writeIngameStrings(table).value());
    QCOMPARE(after.st_uid, kOtherUser);
    QCOMPARE(after.st_gid, kOtherGroup);
    QCOMPARE(after.st_mode & 07777, mode_t(06775));
    QCOMPARE(aclText(path), aclBefore);
    // Makes sure the entry for the extra user was in the ACL at all, since two equal texts without
    // it would prove nothing. acl_to_any_text prints the number here only where the id belongs to
    // no account.
    QVERIFY(aclBefore.contains(QStringLiteral("user:%1:rw-").arg(kAclUser)));
    QCOMPARE(attribute(path, "user.origin"), std::optional<QByteArray>("game"));
    QCOMPARE(attribute(path, "user.empty"), std::optional<QByteArray>(""));
}

void tst_SystemFiles::metadataLossReported()
{
    if (!isRoot())
        QSKIP("a file of another owner, which this user may replace, needs root to set up");
    const QString path = m_dir->filePath(QStringLiteral("table.eng"));
    QVERIFY(writeBytes(path, "earlier"));
    QCOMPARE(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherGroup), 0);
    const StringTable table = tableOf({"saved anyway"});
    MetadataLosses lost;
    Failure failure;
    {
        // Without CAP_CHOWN the new file cannot be given to another user or to a group the process
        // is not in. The folder is root's own, so replacing the file is still allowed.
        WithoutCapabilities asUser{CAP_CHOWN, CAP_FOWNER, CAP_FSETID};
        QVERIFY(asUser.dropped());
        failure = saveTable(path, SaveFormat::IngameStrings, table, &lost);
    }
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(fileBytes(path), writeIngameStrings(table).value());
    QList<MetadataKind> kinds;
    for (const MetadataLoss& loss : lost)
        kinds += loss.kind;
    // Owner first, then group, and no loss of mode bits: the new file belongs to the saving user,
    // who may set its mode.
    QCOMPARE(kinds, (QList<MetadataKind>{MetadataKind::Owner, MetadataKind::Group}));
    const QString text = describeLosses(lost);
    qInfo().noquote() << text;
    QVERIFY(text.contains(QStringLiteral("the owner %1 (Operation not permitted)").arg(kOtherUser)));
    QVERIFY(text.contains(QStringLiteral("the group %1 (Operation not permitted)").arg(kOtherGroup)));
}

void tst_SystemFiles::noAclLossWhereTheFileSystemKeepsNone()
{
    // ramfs keeps neither ACLs nor extended attributes: the save has nothing to carry over, and so nothing
    // it could not.
    m_mount = m_dir->filePath(QStringLiteral("ramfs"));
    QVERIFY(QDir().mkdir(m_mount));
    // m_privateMounts is tested first, so mount() is not even tried where the rest of the system
    // could see it. On failure m_mount is cleared, or cleanup would try to unmount a plain folder.
    if (!m_privateMounts || mount("ramfs", QFile::encodeName(m_mount).constData(), "ramfs", 0, nullptr) != 0) {
        m_mount.clear();
        QSKIP("cannot mount a ramfs (needs root)");
    }
    const QString path = m_mount + QStringLiteral("/table.eng");
    QVERIFY(writeBytes(path, "earlier"));
    // Makes sure the file system answers as the test assumes. errno is compared straight after the
    // call that set it, before a save or file access can change it.
    QVERIFY(!acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS));
    QCOMPARE(errno, EOPNOTSUPP);

    const StringTable table = tableOf({"saved"});
    MetadataLosses lost;
    const Failure failure = saveTable(path, SaveFormat::IngameStrings, table, &lost);
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QVERIFY2(lost.isEmpty(), qPrintable(describeLosses(lost)));
    QCOMPARE(fileBytes(path), writeIngameStrings(table).value());
}

void tst_SystemFiles::localPathRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");

    QTest::newRow("ASCII") << QByteArray("/tmp/table.eng") << true;
    QTest::newRow("UTF-8 letters") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80") << true;
    QTest::newRow("windows-1252 byte") << QByteArray("caf\xE9.eng") << false;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("a\xE2\x82") << false;
    // C0 AF spells 0x2F, a slash, in two bytes where one is enough. Taken as a slash it would turn
    // the name into another path and come back as one byte.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAFz") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        // The counter is an int because one of eight bits would wrap from 0xFF to 0 and never end
        // the loop.
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            all += char(byte);
        return all;
    }() << false;
}

void tst_SystemFiles::localPathRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    // Bytes to path and back must be exact for every row. Where the bytes are not UTF-8, fromUtf8
    // puts U+FFFD in place of the bad ones and the original is lost; the path must therefore
    // differ from that result.
    const QString path = pathFromLocalBytes(bytes);
    QCOMPARE(localPathBytes(path), bytes);
    if (utf8)
        QCOMPARE(path, QString::fromUtf8(bytes));
    else
        QVERIFY(path != QString::fromUtf8(bytes));
}

void tst_SystemFiles::namesThatAreNotUtf8()
{
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QByteArray name = "caf\xE9.eng";
    // The lone byte E9 is a letter in windows-1252 but not valid UTF-8, so the path is built by
    // pathFromLocalBytes. Saving, loading and asking for the size all get this one QString and
    // must reach the same file.
    const QString path = pathFromLocalBytes(folder + '/' + name);
    const StringTable table = tableOf({"Tank"});
    QVERIFY(!saveTable(path, SaveFormat::IngameStrings, table));
    QCOMPARE(folderNames(folder), QList<QByteArray>{name});
    const Result<LoadedTable> loaded = loadFile(path);
    QVERIFY2(loaded, loaded ? "" : qPrintable(loaded.error().description));
    QCOMPARE(loaded.value().table.entries(), table.entries());
    QCOMPARE(regularFileSize(path), std::optional<qint64>(writeIngameStrings(table).value().size()));
    // Replacing it keeps the name too.
    QVERIFY(!saveTable(path, SaveFormat::Text, table));
    QCOMPARE(folderNames(folder), QList<QByteArray>{name});
    // QTemporaryDir would look for the decoded name and leave the file behind.
    QCOMPARE(::unlink((folder + '/' + name).constData()), 0);
}

void tst_SystemFiles::fileUrls_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QByteArray>("path");
    // As file managers drag them and desktop dialogs return them: escapes of the name's bytes.
    QTest::newRow("windows-1252 byte") << QUrl(QStringLiteral("file:///tmp/caf%E9.eng"))
                                       << QByteArray("/tmp/caf\xE9.eng");
    QTest::newRow("UTF-8 letter") << QUrl(QStringLiteral("file:///tmp/caf%C3%A9.eng"))
                                  << QByteArray("/tmp/caf\xC3\xA9.eng");
    // Escapes are undone once: %20 is a space and %25 a percent sign, so %2525 ends as %25, not as
    // a single %.
    QTest::newRow("escaped space and percent")
        << QUrl(QStringLiteral("file:///tmp/a%20b%2525.eng")) << QByteArray("/tmp/a b%25.eng");
    // The # is part of the name here; in a URL's text it would begin the fragment and cut the name
    // short.
    QTest::newRow("from a local name") << QUrl::fromLocalFile(QStringLiteral("/tmp/x y#1.eng"))
                                       << QByteArray("/tmp/x y#1.eng");
}

void tst_SystemFiles::fileUrls()
{
    QFETCH(QUrl, url);
    QFETCH(QByteArray, path);
    QCOMPARE(localPathBytes(pathFromFileUrl(url)), path);
}

QTEST_GUILESS_MAIN(tst_SystemFiles)
#include "tst_SystemFiles.moc"
