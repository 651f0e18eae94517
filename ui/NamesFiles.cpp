// The main window's file commands: the start-up open, Open, Save and Save As.

#include "Names.h"

#include "State.h"
#include "StringTableModel.h"
#include "WindowServices.h"

#include <QFileInfo>

using quorvel::ChangeState;
using quorvel::SaveFormat;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kModifiedQuestion = QStringLiteral("The file has been modified. Save changes before continuing?");

const QString kOpenTitle = QStringLiteral("Open Ingame Strings...");
// Filter strings are alternating caption and pattern fields divided by |, with ; between the
// patterns of one entry, so a new format needs both fields, and its pattern also belongs in the
// first entry.
const QString kOpenFilter =
    QStringLiteral("All supported formats (*.ais;*.eng;*.fre;*.ger;*.txt;*.us)|*.ais;*.eng;*.fre;*.ger;*.txt;*.us|"
                   "Advanced Ingame Strings (*.ais)|*.ais|Ingame Strings (*.eng;*.fre;*.ger)|*.eng;*.fre;*.ger|"
                   "Text file (*.txt)|*.txt|Underground strings (*.us)|*.us|All files (*.*)|*.*");
const QString kRecognizing = QStringLiteral("Trying to recognize file...");

const QString kSaveTitle = QStringLiteral("Save Ingame Strings...");
// Save As offers every layout to a table the 16-bit layout can hold ...
const QString kSaveFilterAll =
    QStringLiteral("Advanced Ingame Strings (*.ais)|*.ais|English Ingame String (*.eng)|*.eng|French Ingame String "
                   "(*.fre)|*.fre|"
                   "German Ingame String (*.ger)|*.ger|Text file (*.txt)|*.txt|Underground strings (*.us)|*.us|"
                   "All files (*.*)|*.*");
// ... and only the 32-bit layout and text to a larger one.
const QString kSaveFilterLarge =
    QStringLiteral("Advanced Ingame Strings (*.ais)|*.ais|Text file (*.txt)|*.txt|All files (*.*)|*.*");
const QString kSaving = QStringLiteral("Saving file...");
const QString kSavingAdvanced = QStringLiteral("Saving file as Advanced Ingame Strings (slow)...");

// The flag must be the same one that picks the format for a Yes answer in saveAsCommand, otherwise
// the question would name a different layout from the one written.
QString unsupportedFormatQuestion(bool advanced)
{
    return QStringLiteral("You are saving to unsupported file format. Do you want file to be saved as %1?")
               .arg(advanced ? QStringLiteral("advanced ingame strings") : QStringLiteral("ingame strings")) +
           kCrLf + kCrLf + QStringLiteral("If you answer No, the file will be saved as text.");
}

QString fileMessage(const QString& path, quorvel::FileKind kind)
{
    return QStringLiteral("Filename: ") + path + kCrLf + QStringLiteral("Filetype: ") + quorvel::fileKindText(kind) +
           kCrLf + kCrLf + QStringLiteral("Opening file...");
}

// The full stop is added here, so an error description has to come without one.
QString failureText(const QString& what, const quorvel::Error& error)
{
    return what + kCrLf + kCrLf + QStringLiteral("Reason: ") + error.description + QStringLiteral(".");
}

} // namespace

void Names::startUp(const QStringList& arguments)
{
    const QString text = arguments.join(QLatin1Char(' '));
    if (text.isEmpty())
        return;
    const QFileInfo file(text);
    // A folder, a missing file or a file of zero bytes ends the start-up open without a message,
    // before the caption or the change state is touched.
    if (!file.isFile() || file.size() <= 0)
        return;
    // Kept before the caption is replaced, because loadDocument puts it back when the open fails.
    m_captionBeforeStartup = windowTitle();
    setWindowTitle(text);
    m_startupPath = text;
    // This state makes openCommand take m_startupPath instead of asking, so the path has to be set
    // first. loadDocument replaces the state whether the open succeeds or fails.
    m_changeState = ChangeState::OpenStartupFile;
    openCommand();
}

void Names::openCommand()
{
    QString path;
    if (m_changeState == ChangeState::OpenStartupFile) {
        path = m_startupPath;
    } else {
        // The conditions run left to right: the question appears only for a changed table, and
        // SaveFile runs only after a Yes. Any other answer goes on to the dialog with the edits
        // still in the table, and they are dropped only once another file has loaded.
        if (m_changeState != ChangeState::Unchanged &&
            m_services.messageBox(kModifiedQuestion, WindowServices::YesNoQuestion) == WindowServices::Yes &&
            !SaveFile()) {
            // The save has told the user why it failed; opening another file now would lose the edits.
            return;
        }
        const std::optional<QString> chosen = m_services.openFileDialog(
            {kOpenTitle, kOpenFilter, m_currentPath, WindowServices::FileMustExist | WindowServices::NoReadOnlyReturn});
        if (!chosen)
            return;
        path = *chosen;
    }
    loadDocument(path);
}

void Names::loadDocument(const QString& path)
{
    // A failed open keeps the document as it was; at start-up that is the empty one under the first caption.
    const bool startup = m_changeState == ChangeState::OpenStartupFile;
    // OpenStartupFile must not outlast this call, or the next Open command would skip its dialog
    // and use the start-up path, which is cleared below.
    const ChangeState previousState = startup ? ChangeState::Unchanged : m_changeState;
    const QString previousCaption = startup ? m_captionBeforeStartup : windowTitle();
    // Clearing the member leaves path intact, since openCommand passes its own copy.
    m_startupPath.clear();

    hide();
    ShowMSG(kRecognizing);
    quorvel::Result<QByteArray> bytes = quorvel::readFileBytes(path);
    std::optional<quorvel::Error> failure;
    if (bytes) {
        const quorvel::FileKind kind = quorvel::recognize(bytes.value());
        ShowMSG(fileMessage(path, kind));
        quorvel::Result<quorvel::StringTable> loaded = quorvel::readTable(kind, bytes.value());
        if (loaded) {
            bytes = QByteArray();
            m_currentPath = path;
            m_model->setTable(std::move(loaded).value());
            // An empty table has no entry 0, so it gets -1, meaning no selection.
            selectEntry(table().isEmpty() ? -1 : 0);
            show();
            // Set after selectEntry, so that the new table counts as unchanged whatever the
            // selection effects did to the state.
            m_changeState = ChangeState::Unchanged;
            setWindowTitle(quorvel::documentCaption(m_currentPath));
            CloseMSG();
            return;
        }
        failure = loaded.error();
    } else {
        failure = bytes.error();
    }

    // Both ways here have filled failure, one from reading and one from parsing, so it can be
    // dereferenced below. The model and m_currentPath have not been touched; only the window, the
    // state and the caption need restoring.
    show();
    m_changeState = previousState;
    setWindowTitle(previousCaption);
    CloseMSG();
    m_services.messageBox(failureText(QStringLiteral("Could not open file."), *failure), WindowServices::OkExclamation);
}

bool Names::SaveFile()
{
    return saveDocument(SaveFormat::IngameStrings, m_currentPath);
}

bool Names::SaveFileADV()
{
    return saveDocument(SaveFormat::AdvIngameStrings, m_currentPath);
}

bool Names::SaveTextFile()
{
    return saveDocument(SaveFormat::Text, m_currentPath);
}

// The shared path of every save. Callers may pass m_currentPath itself or a new path; the member
// is assigned only after a successful write, so a failed Save As leaves the document tied to its
// earlier file.
bool Names::saveDocument(SaveFormat format, const QString& path)
{
    ShowMSG(format == SaveFormat::AdvIngameStrings ? kSavingAdvanced : kSaving);
    // The file is written whole beside the target and put in its place only when complete, so a failure
    // leaves the earlier file as it was.
    const quorvel::Failure failure = quorvel::saveTable(path, format, table());
    // A Failure tests true when it holds an error, the reverse of the Result values used for
    // loading.
    if (!failure) {
        m_currentPath = path;
        m_changeState = ChangeState::Unchanged;
        setWindowTitle(quorvel::documentCaption(m_currentPath));
    }
    // The status window comes down on success and failure alike, before the error box opens.
    CloseMSG();
    if (failure) {
        m_services.messageBox(failureText(QStringLiteral("Error occurred while saving."), *failure),
                              WindowServices::OkOnly);
        return false;
    }
    return true;
}

void Names::saveCommand()
{
    if (m_changeState == ChangeState::Unchanged)
        return;
    // The answer can be ignored because saveDocument has already told the user of a failure.
    SaveFile();
}

void Names::saveAsCommand()
{
    // The comparison is strict: a table with exactly the maximum count still gets every layout,
    // and one more entry makes it large. The flag then decides the filter list, the wording of the
    // question and the format behind Yes.
    const bool large = table().count() > quorvel::kMaxEntriesForIngameSaveAs;
    const std::optional<QString> chosen =
        m_services.saveFileDialog({kSaveTitle, large ? kSaveFilterLarge : kSaveFilterAll, m_currentPath,
                                   WindowServices::LongNames | WindowServices::NoReadOnlyReturn |
                                       WindowServices::HideReadOnly | WindowServices::OverwritePrompt});
    if (!chosen)
        return;
    // The dialog returns only a path, so the format follows from that path and not from the filter
    // the user picked.
    std::optional<SaveFormat> format = quorvel::saveFormatForPath(*chosen);
    if (!format) {
        switch (m_services.messageBox(unsupportedFormatQuestion(large), WindowServices::YesNoCancelQuestion)) {
        case WindowServices::Yes:
            format = large ? SaveFormat::AdvIngameStrings : SaveFormat::IngameStrings;
            break;
        case WindowServices::No:
            format = SaveFormat::Text;
            break;
        // Cancel leaves before anything is written, with the path and change state as they were.
        default:
            return;
        }
    }
    // The new path becomes the document's only when the file was written.
    saveDocument(*format, *chosen);
}
