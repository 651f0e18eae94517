// The main window's file commands: the start-up open, Open, a dropped file, Save and Save As.

#include "windows/MainWindow.h"

#include "platform/DroppedFiles.h"
#include "editbox/EntryEditBox.h"
#include "files/AtomicWrite.h"
#include "files/LocalPath.h"
#include "files/PathTarget.h"
#include "windows/OutsideChangeGuard.h"
#include "windows/StatusWindow.h"
#include "windows/UndoActions.h"
#include "TableDocument.h"
#include "layouts/TextSaveLoss.h"
#include "mix/MixMember.h"
#include "exchange/ReportedProblems.h"
#include "platform/WindowServices.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

using quorvel::SaveFormat;
using FileFilter = WindowServices::FileFilter;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const char* const kModifiedQuestion =
    QT_TRANSLATE_NOOP("MainWindow", "The file has been modified. Save changes before continuing?");

const char* const kOpenTitle = QT_TRANSLATE_NOOP("MainWindow", "Open Ingame Strings...");
QList<FileFilter> openFilters()
{
    return {
        {MainWindow::tr("All supported formats"),
         {QStringLiteral("*.ais"), QStringLiteral("*.eng"), QStringLiteral("*.fre"), QStringLiteral("*.ger"),
          QStringLiteral("*.txt"), QStringLiteral("*.us"), QStringLiteral("*.mix")}},
        {MainWindow::tr("Advanced Ingame Strings"), {QStringLiteral("*.ais")}},
        {MainWindow::tr("Ingame Strings"), {QStringLiteral("*.eng"), QStringLiteral("*.fre"), QStringLiteral("*.ger")}},
        {MainWindow::tr("Text file"), {QStringLiteral("*.txt")}},
        {MainWindow::tr("Underground strings"), {QStringLiteral("*.us")}},
        {MainWindow::tr("MIX archive"), {QStringLiteral("*.mix")}},
        {MainWindow::tr("PO files"), {QStringLiteral("*.po"), QStringLiteral("*.pot")}},
        {MainWindow::tr("JSON files"), {QStringLiteral("*.json")}},
        {MainWindow::tr("CSV files"), {QStringLiteral("*.csv")}},
        {MainWindow::tr("All files"), {QStringLiteral("*")}},
    };
}
const char* const kRecognizing = QT_TRANSLATE_NOOP("MainWindow", "Trying to recognize file...");
const char* const kDropOneFile = QT_TRANSLATE_NOOP("MainWindow", "Drop one file to open it.");
const char* const kDropLocalFile = QT_TRANSLATE_NOOP("MainWindow", "Only a file on this computer can be opened.");

const char* const kSaveTitle = QT_TRANSLATE_NOOP("MainWindow", "Save Ingame Strings...");
// Save As offers every layout to a table the 16-bit layout can hold ...
QList<FileFilter> saveFiltersAll()
{
    return {
        {MainWindow::tr("Advanced Ingame Strings"), {QStringLiteral("*.ais")}},
        {MainWindow::tr("English Ingame String"), {QStringLiteral("*.eng")}},
        {MainWindow::tr("French Ingame String"), {QStringLiteral("*.fre")}},
        {MainWindow::tr("German Ingame String"), {QStringLiteral("*.ger")}},
        {MainWindow::tr("Text file"), {QStringLiteral("*.txt")}},
        {MainWindow::tr("Underground strings"), {QStringLiteral("*.us")}},
        {MainWindow::tr("PO files"), {QStringLiteral("*.po")}},
        {MainWindow::tr("JSON files"), {QStringLiteral("*.json")}},
        {MainWindow::tr("CSV files"), {QStringLiteral("*.csv")}},
        {MainWindow::tr("All files"), {QStringLiteral("*")}},
    };
}
// ... and only the 32-bit layout and text to a larger one.
QList<FileFilter> saveFiltersLarge()
{
    return {
        {MainWindow::tr("Advanced Ingame Strings"), {QStringLiteral("*.ais")}},
        {MainWindow::tr("Text file"), {QStringLiteral("*.txt")}},
        {MainWindow::tr("PO files"), {QStringLiteral("*.po")}},
        {MainWindow::tr("JSON files"), {QStringLiteral("*.json")}},
        {MainWindow::tr("CSV files"), {QStringLiteral("*.csv")}},
        {MainWindow::tr("All files"), {QStringLiteral("*")}},
    };
}
const char* const kSaving = QT_TRANSLATE_NOOP("MainWindow", "Saving file...");
const char* const kSavingAdvanced = QT_TRANSLATE_NOOP("MainWindow", "Saving file as Advanced Ingame Strings (slow)...");
const char* const kSavedWithLosses = QT_TRANSLATE_NOOP("MainWindow", "The file was saved, but this could not be kept:");
const char* const kArchiveHeaderWrittenPlain =
    QT_TRANSLATE_NOOP("MainWindow", "The archive's header was encrypted; it was written back plain, which both games read.");

// Save As's first name for the table: the path, or for a table inside an archive its entry's name beside the
// archive, since Save As writes a file of its own.
QString looseFileName(const QString& path)
{
    const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path);
    if (!member)
        return path;
    const QString folder = QFileInfo(member->archivePath).path();
    return folder + QLatin1Char('/') + member->members.last();
}

// A file larger than the editor opens is written whole, but the editor would refuse it at the next open.
QString wouldNotReopenQuestion(qint64 size)
{
    const QLocale locale;
    return MainWindow::tr("The file will have %1 bytes, more than the %2 bytes (%3) the editor opens: it will not "
                          "open here again.")
               .arg(locale.toString(size), locale.toString(quorvel::kMaxOpenFileBytes),
                    locale.formattedDataSize(quorvel::kMaxOpenFileBytes, 0)) +
           kCrLf + kCrLf + MainWindow::tr("Save it anyway?");
}

QString unsupportedFormatQuestion(bool advanced)
{
    return MainWindow::tr("You are saving to unsupported file format. Do you want file to be saved as %1?")
               .arg(advanced ? MainWindow::tr("advanced ingame strings") : MainWindow::tr("ingame strings")) +
           kCrLf + kCrLf + MainWindow::tr("If you answer No, the file will be saved as text.");
}

QString textSaveLossQuestion(const quorvel::TextSaveLoss& loss)
{
    return MainWindow::tr("A text file cannot keep this table as it is: ") + quorvel::textSaveLossDescription(loss) +
           QStringLiteral(".") + kCrLf + kCrLf + MainWindow::tr("Save it as text anyway?");
}

QString fileMessage(const QString& path, const QString& kindName)
{
    return MainWindow::tr("Filename: ") + path + kCrLf + MainWindow::tr("Filetype: ") + kindName + kCrLf + kCrLf +
           MainWindow::tr("Opening file...");
}

// A long list of entries is named up to as many as the exchange readers name problems, the rest counted.
constexpr int kMaxNamedEntries = quorvel::kMaxReportedProblems;

// The folder part of a path as given, without looking at the disk; empty for a bare name.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(qMax<qsizetype>(slash, 1));
}

QString failureText(const QString& what, const quorvel::Error& error)
{
    return what + kCrLf + kCrLf + MainWindow::tr("Reason: ") + error.description + QStringLiteral(".");
}

// A save that finds another program's change asks the overwrite question again; one that keeps finding
// changes the user is not asked about (the same bytes written again and again) gives up after this many.
constexpr int kSaveAttempts = 10;

// Names the copies of the file's earlier bytes that a save cut short left beside it, if any: they may hold
// what the file held before that save, and only the user can tell whether they are still needed.
void tellOfInterruptedSaves(WindowServices& services, const QString& path)
{
    const QStringList copies = quorvel::interruptedSaveCopies(path);
    if (copies.isEmpty())
        return;
    QString text = MainWindow::tr("A save of the file \"%1\" was cut short before it ended. What the file held "
                                  "before that save is kept in:")
                       .arg(path) +
                   kCrLf;
    for (const QString& copy : copies)
        text += kCrLf + QLatin1Char('"') + copy + QLatin1Char('"');
    text += kCrLf + kCrLf + MainWindow::tr("Check the file, and delete the copy once you no longer need it.");
    services.messageBox(text, WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
}

// The names of the file kinds as the status window shows them, for the translations: the core names each
// kind in English (fileKindText), and the window translates that name.
[[maybe_unused]] constexpr const char* kFileKindNames[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Ingame Strings"),
    QT_TRANSLATE_NOOP("MainWindow", "Advanced Ingame Strings"),
    QT_TRANSLATE_NOOP("MainWindow", "Binary"),
    QT_TRANSLATE_NOOP("MainWindow", "Unknown"),
};

// Whether the file, or for a table inside an archive the archive, is still there.
bool fileIsThere(const QString& path)
{
    const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path);
    return quorvel::regularFileSize(member ? member->archivePath : path).has_value();
}

} // namespace

QString MainWindow::fileKindName(quorvel::FileKind kind)
{
    return tr(quorvel::fileKindText(kind).toUtf8().constData());
}

QString MainWindow::exchangeFormatName(quorvel::ExchangeFormat format)
{
    switch (format) {
    case quorvel::ExchangeFormat::Json:
        return tr("JSON file");
    case quorvel::ExchangeFormat::Csv:
        return tr("CSV file");
    case quorvel::ExchangeFormat::Po:
        break;
    }
    return tr("PO file");
}

void MainWindow::startUp(const QStringList& arguments)
{
    const QString text = arguments.join(QLatin1Char(' '));
    if (text.isEmpty())
        return;
    // Not QFileInfo, which would look for another file when the name's bytes are not UTF-8. An empty file
    // starts the editor empty, as no argument does; a missing or unreadable one goes to the load, which
    // names it in its message and keeps the empty table.
    if (quorvel::regularFileSize(text) == 0)
        return;
    if (const std::optional<QString> table = chooseTableInArchive(text))
        loadDocument(*table);
}

bool MainWindow::saveChangesFirst(bool offerCancel)
{
    // Typing not yet kept is work to lose too: Yes keeps it and saves it.
    if (!m_document->holdsUnsavedWork())
        return true;
    switch (m_services.messageBox(tr(kModifiedQuestion),
                                  offerCancel ? WindowServices::Buttons::YesNoCancel : WindowServices::Buttons::YesNo,
                                  WindowServices::Icon::Question)) {
    case WindowServices::Answer::Yes:
        return save();
    case WindowServices::Answer::No:
        return true;
    default:
        return false;
    }
}

void MainWindow::openCommand()
{
    // The question comes before the dialog, so that a save the user asked for is made before anything else.
    if (!saveChangesFirst(false))
        return;
    const std::optional<QString> chosen = chooseFileToOpen();
    if (!chosen)
        return;
    if (const std::optional<QString> table = chooseTableInArchive(*chosen))
        loadDocument(*table);
}

void MainWindow::openFile(const QString& path)
{
    if (!saveChangesFirst(false))
        return;
    if (const std::optional<QString> table = chooseTableInArchive(path))
        loadDocument(*table);
}

void MainWindow::openRecent(const SettingsRecentFiles::RecentFile& recent)
{
    if (!saveChangesFirst(false))
        return;
    if (!fileIsThere(recent.path)) {
        m_services.messageBox(
            tr("The file \"%1\" is no longer there; it was taken off the Recent list.").arg(recent.path),
            WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
        m_remembered.forgetFile(recent.path);
        updateRecentMenu();
        return;
    }
    if (!loadDocument(recent.path))
        return;
    // A reference no longer there is left out in silence: the table is what the user asked for.
    const std::optional<ReferenceTable>& reference = m_document->reference();
    if (!recent.referencePath.isEmpty() && fileIsThere(recent.referencePath) &&
        (!reference || reference->path != recent.referencePath))
        openReference(recent.referencePath);
    // The language the file was last checked in, where the list knows it; one no longer installed is left
    // out in silence, as the reference is.
    if (recent.spellingLanguage && *recent.spellingLanguage != m_document->spellingLanguage())
        m_document->setSpellingLanguage(*recent.spellingLanguage);
    selectEntry(qMin(recent.index, table().count() - 1));
}

void MainWindow::rememberOpenFile()
{
    const QString path = m_document->path();
    const std::optional<ReferenceTable>& reference = m_document->reference();
    m_remembered.rememberFile(path, reference ? reference->path : QString());
    m_remembered.rememberIndex(path, qMax(currentIndex(), 0));
    m_remembered.rememberSpellingLanguage(path, m_document->spellingLanguage());
    updateRecentMenu();
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QList<SettingsRecentFiles::RecentFile> files = m_remembered.files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const SettingsRecentFiles::RecentFile& recent = files.at(i);
        const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(recent.path);
        QString name = member ? quorvel::mixMemberCaption(*member) : QFileInfo(recent.path).fileName();
        // A '&' of the name is shown, not taken for the item's access key.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = m_recentMenu->addAction(QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + name);
        action->setObjectName(QStringLiteral("menuRecentFile") + QString::number(i + 1));
        action->setStatusTip(recent.path);
        // The file's reference and entry as the settings hold them when the item is chosen.
        connect(action, &QAction::triggered, this, [this, path = recent.path] {
            writePendingSettings();
            const QList<SettingsRecentFiles::RecentFile> now = m_remembered.files();
            const auto found = std::find_if(now.cbegin(), now.cend(),
                                            [&](const SettingsRecentFiles::RecentFile& f) { return f.path == path; });
            openRecent(found != now.cend() ? *found
                                           : SettingsRecentFiles::RecentFile{path, QString(), 0, std::nullopt});
        });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editBox) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!droppedUrls(*drag->mimeData()).isEmpty()) {
                takeFileDrag(drag);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    takeFileDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    takeFileDrag(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    takeFileDrag(event);
}

void MainWindow::takeFileDrag(QDropEvent* event)
{
    const QList<QUrl> urls = droppedUrls(*event->mimeData());
    // Several files and other URLs are taken too, to be refused with a message rather than in silence. The
    // file is copied, never moved: its source must not delete it.
    if (urls.isEmpty() || !event->possibleActions().testFlag(Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The question and the load can take long; the program the file came from waits until the drop returns.
    if (event->type() == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, urls] { openDropped(urls); }, Qt::QueuedConnection);
}

void MainWindow::openDropped(const QList<QUrl>& urls)
{
    if (urls.size() != 1) {
        m_services.messageBox(tr(kDropOneFile), WindowServices::Buttons::Ok, WindowServices::Icon::Warning, this);
        return;
    }
    if (!urls.constFirst().isLocalFile()) {
        m_services.messageBox(tr(kDropLocalFile), WindowServices::Buttons::Ok, WindowServices::Icon::Warning, this);
        return;
    }
    // A folder or a missing file fails in the load and says so, as after the dialog.
    openFile(quorvel::pathFromFileUrl(urls.constFirst()));
}

std::optional<QString> MainWindow::chooseFileToOpen()
{
    // A table inside an archive starts the dialog at the archive.
    WindowServices::FileDialogRequest request{tr(kOpenTitle), openFilters(), m_document->diskPath()};
    request.mustExist = true;
    return m_services.openFileDialog(request);
}

std::optional<QString> MainWindow::chooseReferenceFile()
{
    // The reference open so far is offered again. Without one the dialog starts in the table's folder, where
    // the original beside it most likely is, with nothing chosen: the table itself, chosen by a quick Enter,
    // would be a reference that every entry matches.
    const std::optional<ReferenceTable>& reference = m_document->reference();
    WindowServices::FileDialogRequest request{tr("Open Reference"), openFilters(),
                                              reference ? reference->path : QString()};
    if (!reference)
        request.initialFolder = folderOf(m_document->diskPath());
    request.mustExist = true;
    return m_services.openFileDialog(request);
}

bool MainWindow::loadDocument(const QString& path)
{
    // A failed open keeps the document as it was.
    const OutsideChangeGuard::Hold hold(*m_outsideChanges);
    // A reload of the same file keeps the place in it, as far as the table now reaches; another file starts
    // at its first entry.
    const int keptIndex = path == m_document->path() ? qMax(currentIndex(), 0) : 0;
    // Hidden, the window forgets which of its widgets had the focus: it goes back there once shown.
    const QPointer<QWidget> hadFocus = focusWidget();
    hide();
    // An exchange file is read by its extension, not recognized.
    if (const std::optional<quorvel::ExchangeFormat> exchange = quorvel::exchangeFormatForPath(path))
        showStatus(fileMessage(path, exchangeFormatName(*exchange)));
    else
        showStatus(tr(kRecognizing));
    const quorvel::Failure failure = m_document->load(
        path, [this, &path](quorvel::FileKind kind) { showStatus(fileMessage(path, fileKindName(kind))); });
    if (!failure)
        selectEntry(qMin(keptIndex, table().count() - 1));
    show();
    if (hadFocus)
        hadFocus->setFocus(Qt::OtherFocusReason);
    closeStatus();
    if (failure) {
        m_services.messageBox(failureText(tr("Could not open file."), *failure), WindowServices::Buttons::Ok,
                              WindowServices::Icon::Warning);
        return false;
    }
    rememberOpenFile();
    tellOfInterruptedSaves(m_services, m_document->diskPath());
    if (const int fuzzy = m_document->fuzzyLeftOut())
        m_services.messageBox(tr("The PO file holds %1 fuzzy translations, which were left out: their entries "
                                 "show the original, and Save writes them as untranslated.")
                                  .arg(fuzzy),
                              WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
    warnOfDifferingOriginals();
    return true;
}

void MainWindow::warnOfDifferingOriginals()
{
    const QList<int> differing = m_document->originalsDifferingFromReference();
    if (differing.isEmpty())
        return;
    QStringList named;
    for (qsizetype i = 0; i < differing.size() && i < kMaxNamedEntries; ++i)
        named.append(QString::number(differing.at(i)));
    QString list = named.join(QStringLiteral(", "));
    if (differing.size() > kMaxNamedEntries)
        list += tr(" and %1 more").arg(differing.size() - kMaxNamedEntries);
    m_services.messageBox(tr("In these entries the file's originals are no longer the reference's: %1.").arg(list) +
                              kCrLf + kCrLf +
                              tr("A spreadsheet may have changed them, or the file was made from another original. "
                                 "Check these entries before you save."),
                          WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
}

bool MainWindow::save()
{
    if (!keepTypingFirst())
        return false;
    // Where the document cannot decide (no file yet, or a layout no writer makes), Save is Save As.
    if (!m_document->saveTarget().writeFormat())
        return saveAs();
    return saveDocument(std::nullopt);
}

bool MainWindow::keepTypingFirst()
{
    // What the user sees is what is saved: typing not yet kept goes into the table as Enter would keep it,
    // and what Enter would refuse stops the save with the same message.
    if (!m_document->holdsTyping())
        return true;
    if (const std::optional<TableDocument::UnencodableCharacter> refused = m_document->keepTyping()) {
        refuseUnencodable(refused->character, refused->at, refused->length);
        return false;
    }
    m_undoActions->update();
    return true;
}

bool MainWindow::saveDocument(const std::optional<SaveAsChoice>& saveAs)
{
    // Save writes where and as the document decides; save() has made sure it can.
    const QString path = saveAs ? saveAs->path : m_document->saveTarget().path;
    const DocumentFormat format = saveAs ? saveAs->format : *m_document->saveTarget().writeFormat();
    // Asked before anything is written, for Save of a text file as for Save As.
    if (format == DocumentFormat(SaveFormat::Text)) {
        if (const std::optional<quorvel::TextSaveLoss> loss = quorvel::findTextSaveLoss(table()))
            if (m_services.messageBox(textSaveLossQuestion(*loss), WindowServices::Buttons::YesNoDefaultNo,
                                      WindowServices::Icon::Question) != WindowServices::Answer::Yes)
                return false;
    }
    if (const auto* layout = std::get_if<SaveFormat>(&format)) {
        if (const qint64 size = quorvel::writtenTableSize(*layout, table()); size > quorvel::kMaxOpenFileBytes)
            if (m_services.messageBox(wouldNotReopenQuestion(size), WindowServices::Buttons::YesNoDefaultNo,
                                      WindowServices::Icon::Question) != WindowServices::Answer::Yes)
                return false;
    }
    const OutsideChangeGuard::Hold hold(*m_outsideChanges);
    if (!m_outsideChanges->mayOverwrite(path))
        return false;
    showStatus(tr(format == DocumentFormat(SaveFormat::AdvIngameStrings) ? kSavingAdvanced : kSaving));
    quorvel::MetadataLosses lost;
    const auto saveOnce = [&] {
        if (!saveAs)
            return m_document->save(&lost);
        return std::visit([&](auto chosen) { return m_document->saveAs(path, chosen, &lost); }, format);
    };
    quorvel::Failure failure = saveOnce();
    // Another program wrote the file while this save waited for it or ran: asked about as before the save.
    for (int attempt = 1; attempt < kSaveAttempts && failure && failure->code == quorvel::ErrorCode::ChangedOutside;
         ++attempt) {
        if (!m_outsideChanges->mayOverwrite(path)) {
            closeStatus();
            return false;
        }
        failure = saveOnce();
    }
    closeStatus();
    if (failure) {
        m_services.messageBox(failureText(tr("Error occurred while saving."), *failure), WindowServices::Buttons::Ok,
                              WindowServices::Icon::None);
        return false;
    }
    // The bytes are saved; the user should still hear that, say, another user lost access to the file.
    if (!lost.isEmpty())
        m_services.messageBox(tr(kSavedWithLosses) + kCrLf + kCrLf + quorvel::describeLosses(lost) + u'.',
                              WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
    // A table saved under a new name is that file from now on, on the Recent list too.
    if (saveAs)
        rememberOpenFile();
    if (m_document->savedArchiveHeaderPlain())
        m_services.messageBox(tr(kArchiveHeaderWrittenPlain), WindowServices::Buttons::Ok, WindowServices::Icon::None);
    tellOfInterruptedSaves(m_services, m_document->diskPath());
    return true;
}

void MainWindow::saveCommand()
{
    if (m_document->holdsUnsavedWork())
        save();
}

void MainWindow::saveAsCommand()
{
    saveAs();
}

bool MainWindow::saveAs()
{
    if (!keepTypingFirst())
        return false;
    const bool large = table().count() > quorvel::kMaxEntriesForIngameSaveAs;
    WindowServices::FileDialogRequest request{tr(kSaveTitle), large ? saveFiltersLarge() : saveFiltersAll(),
                                              looseFileName(m_document->path())};
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = m_services.saveFileDialog(request);
    if (!chosen)
        return false;
    std::optional<DocumentFormat> format = documentFormatForPath(*chosen);
    if (!format) {
        switch (m_services.messageBox(unsupportedFormatQuestion(large), WindowServices::Buttons::YesNoCancel,
                                      WindowServices::Icon::Question)) {
        case WindowServices::Answer::Yes:
            format = large ? SaveFormat::AdvIngameStrings : SaveFormat::IngameStrings;
            break;
        case WindowServices::Answer::No:
            format = SaveFormat::Text;
            break;
        default:
            return false;
        }
    }
    // The new path becomes the document's only when the file was written.
    return saveDocument(SaveAsChoice{*chosen, *format});
}
