// Saves that fail on the way to the disk: each must leave the earlier file byte for byte, no temporary
// file beside it, and a reason that reads well after "Reason: ". A PO file, which goes through a temporary
// file before it is saved, must fail as well when that file cannot be written whole. Saves that meet
// another save or another program's write must leave one whole file, and never overwrite unseen what the
// other wrote.

#include "exchange/PoTable.h"
#include "files/AtomicWriteSeam.h"
#include "files/FileSnapshot.h"
#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "layouts/TextFiles.h"
#include "text/CodePage.h"

#include "core/PrivateMounts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <latch>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace quorvel;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The bytes of the file this process has open in folder, other than target.
QByteArray temporaryFileBytes(const QString& folder, const QString& target)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& link : descriptors.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString opened = link.symLinkTarget();
        if (opened.startsWith(folder + u'/') && opened != target)
            return fileBytes(link.filePath());
    }
    return QByteArray();
}

// What the user reads in the save error message.
QString saveMessage(const Error& error)
{
    return QStringLiteral("Error occurred while saving.\r\n\r\nReason: ") + error.description + u'.';
}

// The most bytes a short write takes: well under the new file's size, and no divisor of it.
constexpr qint64 kShortWriteBytes = 700;

// A table of about the given size in the 16-bit layout.
StringTable tableOfBytes(int bytes)
{
    StringTable table;
    const int entries = bytes / 101;
    for (int i = 0; i < entries; ++i)
        table.append(QByteArray(100, char('a' + i % 26)));
    return table;
}

// Root writes into read-only folders: while this lives, the calling thread does without the capabilities
// that let it, so permissions count as they do for any user.
class WithoutFolderOverride {
public:
    WithoutFolderOverride()
    {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFolderOverride()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutFolderOverride(const WithoutFolderOverride&) = delete;
    WithoutFolderOverride& operator=(const WithoutFolderOverride&) = delete;

    bool effective() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// A file-size limit the kernel enforces: writes past it fail as on a full device.
class WithFileSizeLimit {
public:
    explicit WithFileSizeLimit(rlim_t bytes)
    {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~WithFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    WithFileSizeLimit(const WithFileSizeLimit&) = delete;
    WithFileSizeLimit& operator=(const WithFileSizeLimit&) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_set = false;
};

// Two saves that meet are started this many times, for at most this long: without the lock, about one
// round in twenty tore a hard-linked file.
constexpr int kConcurrentRounds = 200;
constexpr qint64 kConcurrentBudgetMs = 8000;

// What another program does to the file before a save that expects the file as it was.
enum class OutsideWrite { OtherBytes, OtherBytesSameStamp, SameBytes, Removed };

// Where another program writes the file while a save runs.
enum class WrittenDuring { ReplacementsSync, RewritesCopy, NewFile };

// An open file description lock on the whole file, as another save holds it.
bool lockWhole(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Where a write into the temporary folder runs out of room.
enum class FullBy { MemoryFileSystem, FileSizeLimit, LimitAtAMessagesEnd };

// What stands at the name a save is given with a slash after it.
enum class AtTheName { Nothing, File, LinkToFile, DanglingLink, LinkEndingInSlash, Folder };

} // namespace

Q_DECLARE_METATYPE(ErrorCode)
Q_DECLARE_METATYPE(AtTheName)
Q_DECLARE_METATYPE(FullBy)
Q_DECLARE_METATYPE(OutsideWrite)
Q_DECLARE_METATYPE(WrittenDuring)

class tst_SaveFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readOnlyFolder_data();
    void readOnlyFolder();
    void missingFolder();
    void targetIsAFolder();
    void pathEndingInSlash_data();
    void pathEndingInSlash();
    void fullDisk();
    void poIntoFullTemporaryFolder_data();
    void poIntoFullTemporaryFolder();
    void poReadFromFullTemporaryFolder();
    void deviceFailsAfterBytes_data();
    void deviceFailsAfterBytes();
    void writeTakesLessThanOffered_data();
    void writeTakesLessThanOffered();
    void failureBeforeReplacement();
    void emptyPath();
    void concurrentSaves_data();
    void concurrentSaves();
    void saveWaitsForAnotherSave();
    void changedSinceExpected_data();
    void changedSinceExpected();
    void writtenDuringSave_data();
    void writtenDuringSave();

private:
    // Writes the earlier file and remembers what the folder holds.
    void prepareEarlierFile(const QString& folder);
    // The earlier file unchanged and nothing new beside it.
    void verifyEarlierFileKept(const QString& folder);
    void verifyReason(const Error& error, ErrorCode code, const QString& osReason);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_target;
    QByteArray m_earlier;
    QStringList m_listing;
    QString m_mount;
    // Mounts are made only in a namespace of this process's own.
    bool m_privateMounts = false;
};

void tst_SaveFaults::initTestCase()
{
    m_privateMounts = enterPrivateMounts();
}

void tst_SaveFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_earlier = writeIngameStrings(tableOfBytes(1000)).value();
}

void tst_SaveFaults::cleanup()
{
    if (!m_mount.isEmpty()) {
        umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
        m_mount.clear();
    }
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_dir.reset();
}

void tst_SaveFaults::prepareEarlierFile(const QString& folder)
{
    m_target = folder + QStringLiteral("/table.eng");
    QVERIFY(writeBytes(m_target, m_earlier));
    m_listing = folderListing(folder);
}

void tst_SaveFaults::verifyEarlierFileKept(const QString& folder)
{
    QCOMPARE(fileBytes(m_target), m_earlier);
    QCOMPARE(folderListing(folder), m_listing);
}

void tst_SaveFaults::verifyReason(const Error& error, ErrorCode code, const QString& osReason)
{
    const QString message = saveMessage(error);
    qInfo().noquote() << message;
    QCOMPARE(error.code, code);
    QVERIFY2(error.description.contains(osReason, Qt::CaseInsensitive), qPrintable(message));
    QVERIFY2(!error.description.endsWith(u'.'), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1StringView("..")), qPrintable(message));
}

void tst_SaveFaults::readOnlyFolder_data()
{
    QTest::addColumn<bool>("fileWritable");
    // No temporary file can go beside the target: a file the user may write is rewritten in place ...
    QTest::newRow("writable file") << true;
    // ... and one they may not write fails, naming the folder that refused the new file.
    QTest::newRow("read-only file") << false;
}

void tst_SaveFaults::readOnlyFolder()
{
    QFETCH(bool, fileWritable);
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    if (!fileWritable)
        QVERIFY(QFile::setPermissions(m_target, QFileDevice::ReadOwner));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const StringTable table = tableOfBytes(2000);
    Failure failure;
    {
        WithoutFolderOverride asUser;
        if (!asUser.effective())
            QSKIP("cannot give up root's right to write into read-only folders");
        failure = saveTable(m_target, SaveFormat::IngameStrings, table);
    }
    if (fileWritable) {
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QCOMPARE(fileBytes(m_target), writeIngameStrings(table).value());
        QCOMPARE(folderListing(folder), m_listing);
        return;
    }
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::AccessDenied, QStringLiteral("Permission denied"));
    QVERIFY(failure->description.contains(QStringLiteral("the folder \"%1\"").arg(folder)));
    QVERIFY(failure->description.contains(m_target));
    verifyEarlierFileKept(folder);
}

void tst_SaveFaults::missingFolder()
{
    const QString target = m_dir->path() + QStringLiteral("/missing/table.eng");
    const Failure failure = saveTable(target, SaveFormat::IngameStrings, tableOfBytes(500));
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::PathNotFound, QStringLiteral("does not exist"));
    QVERIFY(failure->description.contains(m_dir->path() + QStringLiteral("/missing")));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/missing")));
    QVERIFY(folderListing(m_dir->path()).isEmpty());
}

void tst_SaveFaults::targetIsAFolder()
{
    const QString target = m_dir->path() + QStringLiteral("/table.eng");
    QVERIFY(QDir().mkdir(target));
    QVERIFY(writeBytes(target + QStringLiteral("/inside"), "kept"));
    const Failure failure = saveTable(target, SaveFormat::Text, tableOfBytes(500));
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::InvalidPath, QStringLiteral("is a folder"));
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(folderListing(target), QStringList{QStringLiteral("inside")});
    QCOMPARE(fileBytes(target + QStringLiteral("/inside")), QByteArray("kept"));
    QCOMPARE(folderListing(m_dir->path()), QStringList{QStringLiteral("table.eng")});
}

void tst_SaveFaults::pathEndingInSlash_data()
{
    QTest::addColumn<AtTheName>("atTheName");
    // The path given, relative to the test's folder; "table.eng" is what stands there.
    QTest::addColumn<QString>("given");
    QTest::addColumn<ErrorCode>("code");
    QTest::addColumn<QString>("reason");

    const QString noFolder = QStringLiteral("the folder \"%1\" does not exist");
    QTest::newRow("nothing there") << AtTheName::Nothing << "table.eng/" << ErrorCode::PathNotFound << noFolder;
    QTest::newRow("a file") << AtTheName::File << "table.eng/" << ErrorCode::PathNotFound << noFolder;
    QTest::newRow("a file, two slashes") << AtTheName::File << "table.eng//" << ErrorCode::PathNotFound << noFolder;
    QTest::newRow("a link to a file") << AtTheName::LinkToFile << "table.eng/" << ErrorCode::PathNotFound << noFolder;
    QTest::newRow("a dangling link") << AtTheName::DanglingLink << "table.eng/" << ErrorCode::PathNotFound << noFolder;
    // Followed, the link's own slash counts as the path's would.
    QTest::newRow("no slash, a link to a file ending in one")
        << AtTheName::LinkEndingInSlash << "table.eng" << ErrorCode::PathNotFound
        << QStringLiteral("the folder \"%1/linked.eng/\" does not exist");
    QTest::newRow("a folder") << AtTheName::Folder << "table.eng/" << ErrorCode::InvalidPath
                              << QStringLiteral("\"%1\" is a folder, not a file");
}

void tst_SaveFaults::pathEndingInSlash()
{
    QFETCH(AtTheName, atTheName);
    QFETCH(QString, given);
    QFETCH(ErrorCode, code);
    QFETCH(QString, reason);
    const QString folder = m_dir->path();
    const QString name = folder + QStringLiteral("/table.eng");
    const QString linked = folder + QStringLiteral("/linked.eng");
    switch (atTheName) {
    case AtTheName::Nothing:
        break;
    case AtTheName::File:
        QVERIFY(writeBytes(name, m_earlier));
        break;
    case AtTheName::LinkToFile:
        QVERIFY(writeBytes(linked, m_earlier));
        QVERIFY(QFile::link(linked, name));
        break;
    case AtTheName::DanglingLink:
        QVERIFY(QFile::link(linked, name));
        break;
    case AtTheName::LinkEndingInSlash:
        QVERIFY(writeBytes(linked, m_earlier));
        QVERIFY(::symlink("linked.eng/", QFile::encodeName(name).constData()) == 0);
        break;
    case AtTheName::Folder:
        QVERIFY(QDir().mkdir(name));
        break;
    }
    const QStringList listing = folderListing(folder);
    const QString path = folder + u'/' + given;

    for (const SaveFormat format : {SaveFormat::IngameStrings, SaveFormat::Text}) {
        const Failure failure = saveTable(path, format, tableOfBytes(500));
        QVERIFY(failure);
        verifyReason(*failure, code, reason.arg(atTheName == AtTheName::LinkEndingInSlash ? folder : path));
    }
    QCOMPARE(folderListing(folder), listing);
    if (atTheName == AtTheName::File || atTheName == AtTheName::LinkToFile)
        QCOMPARE(fileBytes(name), m_earlier);
    if (atTheName == AtTheName::LinkToFile || atTheName == AtTheName::LinkEndingInSlash)
        QCOMPARE(fileBytes(linked), m_earlier);
    if (atTheName == AtTheName::Folder)
        QVERIFY(folderListing(name).isEmpty());
}

void tst_SaveFaults::fullDisk()
{
    // A real full device: a small memory file system, which only root may mount.
    m_mount = m_dir->path() + QStringLiteral("/small");
    QVERIFY(QDir().mkdir(m_mount));
    if (!m_privateMounts || mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, "size=64k") != 0) {
        m_mount.clear();
        QSKIP("cannot mount a small tmpfs (needs root); deviceFailsAfterBytes covers the full device");
    }
    prepareEarlierFile(m_mount);
    // Larger than what is left beside the earlier file, and well within the 16-bit layout.
    const Failure failure = saveTable(m_target, SaveFormat::AdvIngameStrings, tableOfBytes(100 * 1024));
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::DiskFull, QStringLiteral("No space left on device"));
    QVERIFY(failure->description.startsWith(QLatin1StringView("cannot write")));
    verifyEarlierFileKept(m_mount);
}

void tst_SaveFaults::poIntoFullTemporaryFolder_data()
{
    QTest::addColumn<FullBy>("fullBy");
    // The PO library writes only to a named file in the temporary folder, and does not say when the disk
    // cut its write short.
    QTest::newRow("a small memory file system") << FullBy::MemoryFileSystem;
    QTest::newRow("a file-size limit") << FullBy::FileSizeLimit;
    // Cut between two messages, the file is still a PO file, of fewer entries.
    QTest::newRow("a file-size limit at a message's end") << FullBy::LimitAtAMessagesEnd;
}

void tst_SaveFaults::poIntoFullTemporaryFolder()
{
    QFETCH(FullBy, fullBy);
    const StringTable table = tableOfBytes(300 * 1024);
    const CodePage codePage;
    const QByteArray whole = writePoTable(table, codePage).value();
    // Far more than either fault leaves room for.
    QVERIFY(whole.size() > 4 * 64 * 1024);

    const bool temporaryFolderSet = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    Result<QByteArray> written = QByteArray();
    if (fullBy == FullBy::MemoryFileSystem) {
        m_mount = m_dir->path() + QStringLiteral("/small");
        QVERIFY(QDir().mkdir(m_mount));
        if (!m_privateMounts || mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, "size=64k") != 0) {
            m_mount.clear();
            QSKIP("cannot mount a small tmpfs (needs root); the file-size limit covers the full folder");
        }
        qputenv("TMPDIR", QFile::encodeName(m_mount));
        written = writePoTable(table, codePage);
        if (temporaryFolderSet)
            qputenv("TMPDIR", temporaryFolder);
        else
            qunsetenv("TMPDIR");
        // The temporary files are gone with the failure.
        QCOMPARE(folderListing(m_mount), QStringList());
    } else {
        const qsizetype messageEnd = whole.indexOf("\n#: table:1000\n") + 1;
        QVERIFY(messageEnd > 0);
        WithFileSizeLimit device{fullBy == FullBy::FileSizeLimit ? rlim_t(64 * 1024) : rlim_t(messageEnd)};
        QVERIFY(device.isSet());
        written = writePoTable(table, codePage);
    }
    QVERIFY(!written);
    QCOMPARE(written.error().code, ErrorCode::IoError);
    QCOMPARE(written.error().description,
             QStringLiteral("the PO file could not be written whole in the temporary folder (is it full?)"));

    // With room again, the same table writes whole.
    QCOMPARE(writePoTable(table, codePage).value(), whole);
}

void tst_SaveFaults::poReadFromFullTemporaryFolder()
{
    // The copy libgettextpo reads goes into the temporary folder; where it cannot be written whole, the read
    // says so rather than reading what part of it was written.
    const StringTable table = tableOfBytes(300 * 1024);
    const QByteArray po = writePoTable(table, CodePage()).value();
    Result<StringTable> read = StringTable();
    {
        WithFileSizeLimit device{rlim_t(64 * 1024)};
        QVERIFY(device.isSet());
        read = readPoTable(po, CodePage());
    }
    QVERIFY(!read);
    QCOMPARE(read.error().code, ErrorCode::IoError);
    QVERIFY2(
        read.error().description.startsWith(
            QStringLiteral("cannot copy the PO file into the temporary folder %1 to read it: ").arg(QDir::tempPath())),
        qPrintable(read.error().description));
    QVERIFY(read.error().description.endsWith(QLatin1StringView("(is it full?)")));
    // With room again, the same file reads.
    QCOMPARE(readPoTable(po, CodePage()).value(), table);
}

void tst_SaveFaults::deviceFailsAfterBytes_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("bytes");
    // The device takes part of the write, then refuses the rest.
    QTest::newRow("fails after 100 bytes") << 100 << 3000;
    QTest::newRow("fails after 20000 bytes") << 20000 << 200000;
    QTest::newRow("fails one byte short") << 29999 << 30000;
}

void tst_SaveFaults::deviceFailsAfterBytes()
{
    QFETCH(int, limit);
    QFETCH(int, bytes);
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    const StringTable table = tableOfBytes(bytes);
    const QByteArray written = writeAdvIngameStrings(table).value();
    QVERIFY(written.size() > limit);
    Failure failure;
    {
        WithFileSizeLimit device{static_cast<rlim_t>(limit)};
        QVERIFY(device.isSet());
        failure = writeFileAtomically(m_target, written);
    }
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::IoError, QStringLiteral("File too large"));
    QVERIFY(failure->description.startsWith(QLatin1StringView("cannot write")));
    verifyEarlierFileKept(folder);
}

void tst_SaveFaults::writeTakesLessThanOffered_data()
{
    QTest::addColumn<int>("emptyWrite"); // the write, counted from 0, that takes nothing; -1: none does

    // The rest of a short write is offered again until every byte is in.
    QTest::newRow("every write short") << -1;
    // A write that takes nothing, without an error, would take nothing again: the save must give up.
    QTest::newRow("first write takes nothing") << 0;
    QTest::newRow("nothing after short writes") << 3;
}

void tst_SaveFaults::writeTakesLessThanOffered()
{
    QFETCH(int, emptyWrite);
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    const QByteArray newBytes = writeTextFile(tableOfBytes(5000));
    QVERIFY(newBytes.size() > (emptyWrite + 1) * kShortWriteBytes);
    QVERIFY(newBytes.size() % kShortWriteBytes != 0);
    int writes = 0;
    bool askedAgain = false;
    AtomicWriteFaults faults;
    faults.writeStep = [&](QIODevice& file, const char* data, qint64 size) -> qint64 {
        // Asked again after taking nothing, the save would spin for ever: stop it, and fail below.
        if (emptyWrite >= 0 && writes > emptyWrite) {
            askedAgain = true;
            return -1;
        }
        if (writes++ == emptyWrite)
            return 0;
        return file.write(data, std::min(size, kShortWriteBytes));
    };
    const Failure failure = writeFileAtomically(m_target, newBytes, faults);
    QVERIFY2(!askedAgain, "the save asked for another write after one that took nothing");
    if (emptyWrite < 0) {
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QCOMPARE(fileBytes(m_target), newBytes);
        QCOMPARE(folderListing(folder), m_listing);
        return;
    }
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::IoError, QStringLiteral("cannot write \"%1\"").arg(m_target));
    verifyEarlierFileKept(folder);
}

void tst_SaveFaults::failureBeforeReplacement()
{
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    const QByteArray newBytes = writeTextFile(tableOfBytes(5000));
    bool ran = false;
    AtomicWriteFaults faults;
    faults.beforeReplace = [&]() -> Failure {
        ran = true;
        // Every byte is in the temporary file: an open file in the target's folder other than the target
        // (on Linux it may have no name yet).
        const QByteArray temporary = temporaryFileBytes(folder, m_target);
        if (temporary != newBytes)
            return Error{
                ErrorCode::IoError,
                QStringLiteral("the temporary file holds %1 of %2 bytes").arg(temporary.size()).arg(newBytes.size())};
        return Error{ErrorCode::IoError, QStringLiteral("cannot replace \"%1\" (injected failure)").arg(m_target)};
    };
    const Failure failure = writeFileAtomically(m_target, newBytes, faults);
    QVERIFY(ran);
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::IoError, QStringLiteral("injected failure"));
    verifyEarlierFileKept(folder);

    // Without the fault the same save replaces the file.
    QVERIFY(!writeFileAtomically(m_target, newBytes));
    QCOMPARE(fileBytes(m_target), newBytes);
    QCOMPARE(folderListing(folder), m_listing);
}

void tst_SaveFaults::emptyPath()
{
    const Failure failure = saveTable(QString(), SaveFormat::IngameStrings, tableOfBytes(300));
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::InvalidPath, QStringLiteral("no file name"));
}

void tst_SaveFaults::concurrentSaves_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<bool>("expecting");
    // Rewritten in place, two saves at once would write over each other's bytes: one follows the other.
    QTest::newRow("hard-linked file") << true << false;
    // Each expects the file both read: the one that comes second finds the other's table and writes nothing.
    QTest::newRow("hard-linked file, both expecting the earlier file") << true << true;
    QTest::newRow("replaced file, both expecting the earlier file") << false << true;
}

void tst_SaveFaults::concurrentSaves()
{
    QFETCH(bool, hardLinked);
    QFETCH(bool, expecting);
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    const QString otherName = folder + QStringLiteral("/other-name.eng");
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(m_target).constData(), QFile::encodeName(otherName).constData()), 0);
    const QStringList listing = folderListing(folder);
    // Of other sizes and layouts, so that any mix of the two is neither.
    const std::array<QByteArray, 2> tables = {writeIngameStrings(tableOfBytes(30000)).value(),
                                              writeTextFile(tableOfBytes(20000))};

    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (; rounds < kConcurrentRounds && clock.elapsed() < kConcurrentBudgetMs; ++rounds) {
        QVERIFY(writeBytes(m_target, m_earlier));
        const FileSnapshot earlier = FileSnapshot::ofBytes(m_target, m_earlier);
        std::array<Failure, 2> failures;
        std::latch start(2);
        const auto save = [&](int which) {
            start.arrive_and_wait();
            failures[which] = expecting ? writeFileAtomically(m_target, tables[which], earlier)
                                        : writeFileAtomically(m_target, tables[which]);
        };
        std::thread first(save, 0);
        std::thread second(save, 1);
        first.join();
        second.join();

        const QByteArray now = fileBytes(m_target);
        QVERIFY2(now == tables[0] || now == tables[1],
                 qPrintable(QStringLiteral("round %1: %2 bytes, neither table whole").arg(rounds).arg(now.size())));
        if (hardLinked)
            QCOMPARE(fileBytes(otherName), now);
        QCOMPARE(folderListing(folder), listing);
        if (!expecting) {
            QVERIFY2(!failures[0] && !failures[1], qPrintable((failures[0] ? failures[0] : failures[1])->description));
            continue;
        }
        const int winner = now == tables[0] ? 0 : 1;
        QVERIFY2(!failures[winner], qPrintable(failures[winner]->description));
        QVERIFY2(failures[1 - winner], qPrintable(QStringLiteral("round %1: both saves wrote").arg(rounds)));
        QCOMPARE(failures[1 - winner]->code, ErrorCode::ChangedOutside);
        QCOMPARE(failures[1 - winner]->description,
                 QStringLiteral("\"%1\" has been changed by another program since it was last read or saved; "
                                "nothing was written")
                     .arg(m_target));
    }
    qInfo("%d rounds", rounds);
}

void tst_SaveFaults::saveWaitsForAnotherSave()
{
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    const QByteArray newBytes = writeTextFile(tableOfBytes(3000));
    // Another program's lock, taken as a save takes it.
    const int other = ::open(QFile::encodeName(m_target).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(other >= 0);
    QVERIFY(lockWhole(other));
    std::atomic<bool> done = false;
    Failure failure;
    std::thread save([&] {
        failure = writeFileAtomically(m_target, newBytes);
        done = true;
    });
    QTest::qWait(300);
    const bool waited = !done;
    const QByteArray whileLocked = fileBytes(m_target);
    ::close(other);
    save.join();
    QVERIFY2(waited, "the save did not wait for the lock");
    QCOMPARE(whileLocked, m_earlier);
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(fileBytes(m_target), newBytes);
    QCOMPARE(folderListing(folder), m_listing);
}

void tst_SaveFaults::changedSinceExpected_data()
{
    QTest::addColumn<OutsideWrite>("outside");
    QTest::addColumn<bool>("saves");
    QTest::newRow("other bytes") << OutsideWrite::OtherBytes << false;
    // Only the bytes tell this write from none.
    QTest::newRow("other bytes of the same size, the time put back") << OutsideWrite::OtherBytesSameStamp << false;
    // Nothing of anyone's is lost by these saves.
    QTest::newRow("the same bytes written again") << OutsideWrite::SameBytes << true;
    QTest::newRow("removed") << OutsideWrite::Removed << true;
}

void tst_SaveFaults::changedSinceExpected()
{
    QFETCH(OutsideWrite, outside);
    QFETCH(bool, saves);
    const QString folder = m_dir->path();
    prepareEarlierFile(folder);
    const FileSnapshot expected = FileSnapshot::ofBytes(m_target, m_earlier);
    QByteArray written = m_earlier;
    switch (outside) {
    case OutsideWrite::OtherBytes:
        written = "another program's bytes";
        break;
    case OutsideWrite::OtherBytesSameStamp:
        written = QByteArray(m_earlier.size(), 'o');
        break;
    case OutsideWrite::SameBytes:
    case OutsideWrite::Removed:
        break;
    }
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(m_target).constData(), &before), 0);
    if (outside == OutsideWrite::Removed) {
        QVERIFY(QFile::remove(m_target));
    } else {
        QTest::qWait(20);
        QVERIFY(writeBytes(m_target, written));
    }
    if (outside == OutsideWrite::OtherBytesSameStamp) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(m_target).constData(), times, 0), 0);
    }

    const QByteArray newBytes = writeTextFile(tableOfBytes(3000));
    const Failure failure = writeFileAtomically(m_target, newBytes, expected);
    if (saves) {
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QCOMPARE(fileBytes(m_target), newBytes);
        QCOMPARE(folderListing(folder), m_listing);
        return;
    }
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::ChangedOutside, QStringLiteral("changed by another program"));
    QCOMPARE(fileBytes(m_target), written);
    QCOMPARE(folderListing(folder), m_listing);
}

void tst_SaveFaults::writtenDuringSave_data()
{
    QTest::addColumn<WrittenDuring>("during");
    // The sync of the new file takes milliseconds; a write then would vanish under the rename.
    QTest::newRow("between the new file's sync and its rename") << WrittenDuring::ReplacementsSync;
    // A hard-linked file is rewritten in place once the copy of its earlier bytes is synced beside it.
    QTest::newRow("between the copy's sync and the rewrite in place") << WrittenDuring::RewritesCopy;
    // Nothing stood at the name when the save began.
    QTest::newRow("a new file, made before the rename") << WrittenDuring::NewFile;
}

void tst_SaveFaults::writtenDuringSave()
{
    QFETCH(WrittenDuring, during);
    const QString folder = m_dir->path();
    if (during == WrittenDuring::NewFile) {
        m_target = folder + QStringLiteral("/table.eng");
    } else {
        prepareEarlierFile(folder);
    }
    if (during == WrittenDuring::RewritesCopy)
        QCOMPARE(::link(QFile::encodeName(m_target).constData(),
                        QFile::encodeName(folder + QStringLiteral("/other-name.eng")).constData()),
                 0);
    const QStringList listing = folderListing(folder);
    const QByteArray outside("another program's bytes");
    bool wrote = false;
    const auto writeFromOutside = [&] { wrote = writeBytes(m_target, outside); };
    AtomicWriteFaults faults;
    faults.beforeReplace = [&]() -> Failure {
        writeFromOutside();
        return std::nullopt;
    };
    faults.beforeRewrite = writeFromOutside;

    const Failure failure = writeFileAtomically(m_target, writeTextFile(tableOfBytes(3000)), faults);
    QVERIFY(wrote);
    QVERIFY(failure);
    verifyReason(*failure, ErrorCode::ChangedOutside,
                 QStringLiteral("changed by another program while it was being saved"));
    QVERIFY(failure->description.contains(m_target));
    QCOMPARE(fileBytes(m_target), outside);
    QStringList expectedListing = listing;
    if (during == WrittenDuring::NewFile)
        expectedListing = QStringList{QStringLiteral("table.eng")};
    QCOMPARE(folderListing(folder), expectedListing);
}

QTEST_GUILESS_MAIN(tst_SaveFaults)
#include "tst_SaveFaults.moc"
