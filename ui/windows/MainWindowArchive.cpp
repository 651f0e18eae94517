// The main window's choice of a table inside a MIX archive, for File > Open and Open Reference.

#include "windows/MainWindow.h"

#include "TableDocument.h"
#include "files/PathTarget.h"
#include "layouts/FileKind.h"
#include "mix/MixArchive.h"
#include "mix/MixEntryId.h"
#include "mix/MixMember.h"
#include "mix/MixSource.h"
#include "platform/WindowServices.h"

#include <QFileInfo>

namespace {

const char* const kNoTableInArchive = QT_TRANSLATE_NOOP("MainWindow", "The archive holds no string table.");
const char* const kChooseTable = QT_TRANSLATE_NOOP("MainWindow", "Choose the table to open from %1:");
// The last line of the list: an entry the list cannot name, by the name or id the user types.
const char* const kAnotherEntry = QT_TRANSLATE_NOOP("MainWindow", "Another entry, by its name or id...");
const char* const kTypeEntry = QT_TRANSLATE_NOOP("MainWindow", "The name or id of the entry in %1:");

bool looksLikeArchive(const QString& path)
{
    return path.endsWith(QLatin1StringView(".mix"), Qt::CaseInsensitive) && quorvel::regularFileSize(path);
}

// A line of the list: the name (or the id where the name is unknown), the size, and what it holds.
QString lineOf(const quorvel::MixListedEntry& item)
{
    const QString name = item.name.value_or(quorvel::mixEntryIdText(item.entry.id));
    if (item.archive)
        return MainWindow::tr("%1  (%2 bytes, archive)").arg(name).arg(item.entry.size);
    return MainWindow::tr("%1  (%2 bytes, %3 entries, %4)")
        .arg(name)
        .arg(item.entry.size)
        .arg(item.tableEntries)
        .arg(MainWindow::fileKindName(*item.tableKind));
}

} // namespace

std::optional<QString> MainWindow::chooseTableInArchive(const QString& path)
{
    if (!looksLikeArchive(path))
        return path;
    const quorvel::Result<quorvel::MixFile> file = quorvel::MixFile::open(path);
    if (!file) {
        m_services.messageBox(tr("Could not open file.") + QStringLiteral("\r\n\r\n") + tr("Reason: ") +
                                  file.error().description + QStringLiteral("."),
                              WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
        return std::nullopt;
    }
    // Each choice of an archive inside the archive lists that one's tables in turn.
    QString chosenPath = path;
    QString caption = QFileInfo(path).fileName();
    std::vector<std::unique_ptr<quorvel::MixSlice>> nested;
    const quorvel::MixSource* source = &file.value();
    for (;;) {
        const quorvel::Result<quorvel::MixArchive> archive = quorvel::readMixArchive(*source);
        quorvel::Result<std::vector<quorvel::MixListedEntry>> listed =
            archive ? quorvel::listMixArchive(*source, archive.value())
                    : quorvel::Result<std::vector<quorvel::MixListedEntry>>(archive.error());
        if (!listed) {
            m_services.messageBox(tr("Could not open file.") + QStringLiteral("\r\n\r\n") + tr("Reason: ") +
                                      listed.error().description + QStringLiteral("."),
                                  WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
            return std::nullopt;
        }
        std::vector<quorvel::MixListedEntry> offered;
        for (const quorvel::MixListedEntry& item : listed.value())
            if (item.archive || item.tableKind)
                offered.push_back(item);
        if (offered.empty()) {
            m_services.messageBox(tr(kNoTableInArchive), WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
            return std::nullopt;
        }
        WindowServices::ChoiceRequest request{tr(kChooseTable).arg(caption), {}, 0};
        for (const quorvel::MixListedEntry& item : offered)
            request.items += lineOf(item);
        request.items += tr(kAnotherEntry);
        const std::optional<int> chosen = m_services.chooseItem(request);
        if (!chosen || *chosen < 0 || *chosen >= request.items.size())
            return std::nullopt;
        std::optional<quorvel::MixListedEntry> typedEntry;
        if (std::size_t(*chosen) == offered.size()) {
            // A table the recognition does not take for one, or an entry under a name the program does not
            // know: the load says what it makes of it, or that the archive holds no such entry.
            const std::optional<QString> typed = m_services.askText({tr(kTypeEntry).arg(caption), QString()});
            if (!typed || typed->trimmed().isEmpty())
                return std::nullopt;
            const std::optional<std::size_t> index = quorvel::findMixMember(archive.value(), typed->trimmed());
            if (!index)
                return chosenPath + QLatin1Char(':') + typed->trimmed();
            typedEntry = std::move(listed.value()[*index]);
            typedEntry->name = typed->trimmed();
        }
        const quorvel::MixListedEntry& item = typedEntry ? *typedEntry : offered[std::size_t(*chosen)];
        const QString member = item.name.value_or(quorvel::mixEntryIdText(item.entry.id));
        chosenPath += QLatin1Char(':') + member;
        caption += QStringLiteral(" \u203A ") + member;
        if (!item.archive)
            return chosenPath;
        nested.push_back(std::make_unique<quorvel::MixSlice>(*source, archive.value().bodyStart + item.entry.offset,
                                                             item.entry.size));
        source = nested.back().get();
    }
}
