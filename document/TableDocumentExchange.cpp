// The document's PO, JSON and CSV files: read by their extension, written back in the same form.

#include "TableDocument.h"

#include "ExchangeFile.h"
#include "files/AtomicWrite.h"
#include "table/EntryLength.h"

#include <QFileInfo>
#include <QUndoStack>

quorvel::Failure TableDocument::loadExchange(const QString& path, quorvel::ExchangeFormat format, QByteArray bytes,
                                             const std::optional<quorvel::FileStamp>& stamp)
{
    // A file that names no page opens as a table would before its bytes are seen: in the page chosen for
    // it, or else the one shown now.
    bool chosen = false;
    quorvel::CodePage fallback = m_codePage;
    if (m_codePageMemory)
        if (const std::optional<QByteArray> remembered = m_codePageMemory->chosenCodePage(path))
            if (const std::optional<quorvel::OfferedCodePage> page =
                    quorvel::findOfferedCodePage(QString::fromLatin1(*remembered))) {
                fallback = quorvel::CodePage(page->converterName);
                chosen = true;
            }
    quorvel::Result<ExchangeRead> read = readExchangeFile(format, bytes, fallback);
    if (!read)
        return read.error();
    if (quorvel::Failure tooLong = quorvel::checkEntryLengths(read.value().table))
        return tooLong;
    // The page the file names is what its texts were written for; a choice of the user's gives way to it.
    chosen = chosen && read.value().codePage.name() == fallback.name();
    const bool pageChanged = read.value().codePage.name() != m_codePage.name();
    m_codePage = read.value().codePage;
    m_codePageChosen = chosen;
    resetTable(std::move(read.value().table), path, std::nullopt, format);
    m_exchangeOriginals = std::move(read.value().originals);
    m_exchangeSourceName = read.value().sourceName;
    m_fuzzyLeftOut = read.value().fuzzyLeftOut;
    m_diskState = quorvel::FileSnapshot::of(stamp, bytes);
    if (pageChanged)
        emit codePageChanged();
    return std::nullopt;
}

std::optional<quorvel::StringTable> TableDocument::originalsToWrite() const
{
    if (m_exchangeOriginals)
        return m_exchangeOriginals;
    if (!m_reference)
        return std::nullopt;
    if (m_reference->codePage.name() == m_codePage.name())
        return m_reference->table;
    quorvel::StringTable originals;
    originals.reserve(m_reference->table.count());
    for (int i = 0; i < m_reference->table.count(); ++i)
        originals.append(m_codePage.fromText(m_reference->codePage.toText(m_reference->table.entry(i))));
    return originals;
}

quorvel::Failure TableDocument::saveAs(const QString& path, quorvel::ExchangeFormat format,
                                       quorvel::MetadataLosses* lost)
{
    if (lost)
        lost->clear();
    // JSON holds no originals.
    const std::optional<quorvel::StringTable> originals =
        format == quorvel::ExchangeFormat::Json ? std::nullopt : originalsToWrite();
    // The original's file: the one a PO read named, else the reference's, else the table's own file.
    QString sourceName = m_exchangeSourceName;
    if (sourceName.isEmpty())
        sourceName = QFileInfo(m_exchangeOriginals || !m_reference ? this->path() : m_reference->path).fileName();
    const quorvel::Result<QByteArray> bytes =
        quorvel::writeExchange(format, table(), m_codePage, originals ? &*originals : nullptr, sourceName);
    if (!bytes)
        return bytes.error();
    // As for the layouts (saveAs above): whole or not at all, and never over another program's change.
    const std::optional<quorvel::FileSnapshot>& expected = m_overwriteAsked ? m_overwriteAsked : m_diskState;
    const bool ownFile = expected && namesSameFile(path, this->path());
    quorvel::FileSnapshot written;
    if (quorvel::Failure failure = ownFile
                                       ? quorvel::writeFileAtomically(path, bytes.value(), *expected, lost, &written)
                                       : quorvel::writeFileAtomically(path, bytes.value(), lost, &written))
        return failure;
    m_saveTarget.layout.reset();
    m_saveTarget.exchange = format;
    // What was written as the originals is what a later Save writes again, with a reference open or not.
    if (originals)
        m_exchangeOriginals = originals;
    m_exchangeSourceName = sourceName;
    takeSavedFile(path, std::move(written));
    return std::nullopt;
}

QList<int> TableDocument::originalsDifferingFromReference() const
{
    QList<int> differing;
    if (!m_reference || !m_exchangeOriginals)
        return differing;
    const quorvel::StringTable& originals = *m_exchangeOriginals;
    const quorvel::StringTable& reference = m_reference->table;
    const bool samePage = m_reference->codePage.name() == m_codePage.name();
    const int common = qMin(originals.count(), reference.count());
    for (int i = 0; i < common; ++i) {
        const bool same =
            samePage ? originals.entry(i) == reference.entry(i)
                     : m_codePage.toText(originals.entry(i)) == m_reference->codePage.toText(reference.entry(i));
        if (!same)
            differing.append(i);
    }
    return differing;
}
