#include "TableDocument.h"

#include "ExchangeFile.h"
#include "TableEditCommands.h"
#include "mix/MixMember.h"
#include "table/EntryLength.h"
#include "text/CodePageDetection.h"

#include <QUndoStack>

#include <algorithm>

using quorvel::ChangeState;
using quorvel::FileKind;

TableDocument::TableDocument(const quorvel::CodePage& codePage, QObject* parent)
    : QObject(parent)
    , m_codePage(codePage)
    , m_undoStack(new QUndoStack(this))
{
    // First of all that follow the stack's index, so that whoever reads its undo text then finds the caption.
    keepCaptionsBesideIndex(*m_undoStack);
    // First of all that follow the entries, so that whoever asks holdsTyping after an edit gets a fresh answer.
    for (const auto signal : {&TableEntries::entryChanged, &TableEntries::entryInserted, &TableEntries::entryRemoved})
        connect(&m_entries, signal, this, [this] { ++m_entriesRevision; });
    // What Enter keeps of the typing is never longer than the typing, so it always fits an entry.
    m_typing.setMaxLength(quorvel::kMaxEntryBytes);
    // The untranslated entries are counted before the windows hear of an edit, so that they find the counts
    // current. An entry that changes counts for itself alone; one that comes or goes moves the entries after
    // it to other indexes of the reference, so those are counted before and after the move.
    connect(&m_entries, &TableEntries::entryAboutToChange, this,
            [this](int index) { m_untranslated -= int(isUntranslated(index)); });
    connect(&m_entries, &TableEntries::entryChanged, this,
            [this](int index) { m_untranslated += int(isUntranslated(index)); });
    for (const auto signal : {&TableEntries::entryAboutToBeInserted, &TableEntries::entryAboutToBeRemoved})
        connect(&m_entries, signal, this, [this](int index) { m_untranslated -= untranslatedFrom(index); });
    for (const auto signal : {&TableEntries::entryInserted, &TableEntries::entryRemoved})
        connect(&m_entries, signal, this, [this](int index) { m_untranslated += untranslatedFrom(index); });
    // The entries' own signals are the document's.
    connect(&m_entries, &TableEntries::entryChanged, this, &TableDocument::entryChanged);
    connect(&m_entries, &TableEntries::entryAboutToBeInserted, this, &TableDocument::entryAboutToBeInserted);
    connect(&m_entries, &TableEntries::entryInserted, this, &TableDocument::entryInserted);
    connect(&m_entries, &TableEntries::entryAboutToBeRemoved, this, &TableDocument::entryAboutToBeRemoved);
    connect(&m_entries, &TableEntries::entryRemoved, this, &TableDocument::entryRemoved);
    connect(&m_entries, &TableEntries::historyStepped, this, &TableDocument::historyStepped);
    // The typing stays with its entry when entries before it come or go.
    connect(&m_entries, &TableEntries::entryInserted, this, [this](int index) {
        if (m_typingEntry >= index)
            ++m_typingEntry;
    });
    connect(&m_entries, &TableEntries::entryRemoved, this, [this](int index) {
        if (m_typingEntry == index)
            m_typingEntry = -1;
        else if (m_typingEntry > index)
            --m_typingEntry;
    });
    connect(&m_entries, &TableEntries::entryAboutToChange, this, [this](int index) {
        m_typingShowsChangingEntry = index == m_typingEntry && !holdsTyping();
    });
    connect(&m_entries, &TableEntries::entryChanged, this, [this](int index) {
        // The edit box showed the entry as it was, with nothing typed: it shows it as it is now.
        if (m_typingShowsChangingEntry && index == m_typingEntry)
            emit typingEntryChanged(index);
        m_typingShowsChangingEntry = false;
    });
    m_entries.setCheckRule([this](int index, QByteArrayView bytes, const QByteArray* savedBytes,
                                  const quorvel::CommitCheck& carried) {
        return checkAgain(index, bytes, savedBytes, carried);
    });
    connect(m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setChangeState(clean ? ChangeState::Unchanged : ChangeState::Changed); });
    // Told after the windows have followed the edit itself.
    for (const auto signal : {&TableEntries::entryChanged, &TableEntries::entryInserted, &TableEntries::entryRemoved})
        connect(&m_entries, signal, this, &TableDocument::tellCounts);
}

std::optional<QString> TableDocument::setCodePage(const quorvel::CodePage& codePage)
{
    if (codePage.name() == m_codePage.name())
        return std::nullopt;
    // Typing would be lost when the edit box is filled again in the new page.
    std::optional<QString> typed;
    if (holdsTyping())
        typed = m_typing.text();
    const quorvel::CodePage before = m_codePage;
    m_codePage = codePage;
    // The edit box is filled again in the new page; the typing is carried over, not dropped.
    m_carryingTypingOver = typed.has_value();
    emit codePageChanged();
    m_carryingTypingOver = false;
    // Whether an entry reads as the reference's may have changed with it.
    if (m_reference) {
        countUntranslatedAgain();
        markAllEntries();
        tellCounts();
    }
    if (typed && before.canEncode(*typed))
        typed = m_codePage.toShownText(before.fromText(*typed));
    return typed;
}

std::optional<QString> TableDocument::chooseCodePage(const quorvel::CodePage& codePage)
{
    m_codePageChosen = true;
    std::optional<QString> typed = setCodePage(codePage);
    rememberCodePage();
    return typed;
}

void TableDocument::rememberCodePage()
{
    if (!m_codePageMemory || path().isEmpty())
        return;
    const QString name = QString::fromLatin1(m_codePage.name());
    const std::optional<quorvel::OfferedCodePage> offered = quorvel::findOfferedCodePage(name);
    m_codePageMemory->rememberCodePage(path(), offered ? QByteArray(offered->shortName) : m_codePage.name());
}

quorvel::CodePage TableDocument::codePageForLoad(const QString& path, const quorvel::StringTable& table,
                                                 bool mayHoldHighByte, bool& chosen) const
{
    // The user's choice stands over what the bytes suggest: it is how a wrong guess is put right for good.
    chosen = false;
    if (m_codePageMemory)
        if (const std::optional<QByteArray> remembered = m_codePageMemory->chosenCodePage(path))
            if (const std::optional<quorvel::OfferedCodePage> page =
                    quorvel::findOfferedCodePage(QString::fromLatin1(*remembered))) {
                chosen = true;
                return quorvel::CodePage(page->converterName);
            }
    // A table's entries hold only bytes of its file: without a high byte in the file the search finds none.
    if (mayHoldHighByte)
        if (const std::optional<quorvel::OfferedCodePage> found = quorvel::detectCodePage(table))
            return quorvel::CodePage(found->converterName);
    return quorvel::CodePage();
}

QString TableDocument::text(int index) const
{
    return m_codePage.toShownText(m_entries.entry(index));
}

TableCounts TableDocument::counts() const
{
    TableCounts counts;
    counts.entries = count();
    counts.withProblems = m_entries.entriesWithProblems();
    counts.changedSinceSave = m_entries.entriesChangedSinceSave();
    if (m_reference) {
        const int withOriginal = std::min(count(), m_reference->table.count());
        counts.withReference = true;
        counts.untranslated = m_untranslated;
        counts.translated = withOriginal - m_untranslated;
        counts.missingFromReference = count() - withOriginal;
    }
    return counts;
}

quorvel::EntryMarks TableDocument::marks(int index) const
{
    quorvel::EntryMarks marks;
    marks.setFlag(quorvel::EntryMark::Changed, m_entries.isChangedSinceSave(index));
    marks.setFlag(quorvel::EntryMark::Problem, !m_entries.record(index).check().problems.isEmpty());
    if (m_reference) {
        marks.setFlag(quorvel::EntryMark::MissingFromReference, index >= m_reference->table.count());
        marks.setFlag(quorvel::EntryMark::Untranslated, isUntranslated(index));
    }
    return marks;
}

int TableDocument::nextEntryWith(quorvel::EntryMark mark, int after) const
{
    const int count = m_entries.count();
    const int start = after < 0 ? 0 : after + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (index == after)
            break;
        if (marks(index).testFlag(mark))
            return index;
    }
    return -1;
}

bool TableDocument::setEntry(int index, QByteArrayView bytes)
{
    const QByteArrayView stored = quorvel::StringTable::cutAtNul(bytes);
    if (!quorvel::fitsEntryLimit(stored.size()) || stored == QByteArrayView(m_entries.entry(index)))
        return false;
    m_undoStack->push(new SetEntryCommand(m_entries, index, m_entries.record(index).check(), stored.toByteArray(),
                                          checkCommit(index, stored)));
    return true;
}

quorvel::CommitCheck TableDocument::checkAgain(int index, QByteArrayView bytes, const QByteArray* savedBytes,
                                              const quorvel::CommitCheck& carried) const
{
    // Against the reference a check is the translation's against its original, whenever it is made: made
    // anew at every edit, undo and redo and for every entry when the reference comes, changes or goes, so
    // that the marks and the check line never speak of another reference.
    if (m_reference && index < m_reference->table.count())
        return {quorvel::CheckBasis::Reference, quorvel::checkTranslation(m_reference->table.entry(index), bytes)};
    if (carried.basis != quorvel::CheckBasis::Reference)
        return carried;
    // The reference it was made against is gone (or has no such entry): against the earlier text then, as
    // a commit without a reference is checked.
    quorvel::CommitCheck check;
    const QByteArrayView earlier = savedBytes ? QByteArrayView(*savedBytes) : bytes;
    if (std::optional<quorvel::TranslationProblem> problem = quorvel::checkPlaceholders(earlier, bytes))
        check.problems.append(std::move(*problem));
    return check;
}

quorvel::CommitCheck TableDocument::checkCommit(int index, QByteArrayView bytes) const
{
    // Against the text the file holds rather than the one before this commit, so that a placeholder lost
    // in one commit is not forgotten at the next; for an entry brought back into a table saved without it,
    // against the text of the save it was last in, for the same reason.
    quorvel::CommitCheck check;
    if (m_reference && index < m_reference->table.count()) {
        check.basis = quorvel::CheckBasis::Reference;
        check.problems = quorvel::checkTranslation(m_reference->table.entry(index), bytes);
        return check;
    }
    const QByteArray* saved = m_entries.lastSavedBytes(index);
    const QByteArrayView earlier = saved ? QByteArrayView(*saved) : QByteArrayView(m_entries.entry(index));
    if (std::optional<quorvel::TranslationProblem> problem = quorvel::checkPlaceholders(earlier, bytes))
        check.problems.append(std::move(*problem));
    return check;
}

bool TableDocument::appendEntry(QByteArrayView bytes)
{
    const QByteArrayView stored = quorvel::StringTable::cutAtNul(bytes);
    if (m_entries.table().isFull() || !quorvel::fitsEntryLimit(stored.size()))
        return false;
    m_undoStack->push(new AppendEntryCommand(m_entries, m_entries.count(), stored.toByteArray()));
    return true;
}

quorvel::TextInEntries TableDocument::textInEntries(const QString& text, bool matchCase) const
{
    // A character the page cannot hold is in no entry: an empty text, which occurs nowhere.
    const QByteArray bytes = m_codePage.canEncode(text) ? m_codePage.fromText(text) : QByteArray();
    return quorvel::TextInEntries(bytes, matchCase, quorvel::CaseFold(m_codePage));
}

int TableDocument::nextEntryHolding(const quorvel::TextInEntries& text, int after, bool wrap) const
{
    const int count = m_entries.count();
    const int start = after < 0 ? 0 : after + 1;
    const int steps = wrap ? count : count - start;
    for (int step = 0; step < steps; ++step) {
        const int index = (start + step) % count;
        if (text.occursIn(m_entries.entry(index)))
            return index;
    }
    return -1;
}

TableDocument::ReplaceOutcome TableDocument::replaceText(const quorvel::TextInEntries& text, const QString& replacement,
                                                         int first, int last)
{
    ReplaceOutcome outcome;
    outcome.unencodable = firstUnencodable(replacement);
    if (outcome.unencodable)
        return outcome;
    const QByteArray replacementBytes = m_codePage.fromText(replacement);
    // Every new text is made and measured before the first entry changes, so a refusal changes nothing.
    struct Change {
        int index;
        QByteArray after;
    };
    QList<Change> changes;
    for (int index = first; index <= last; ++index) {
        const QByteArray& entry = m_entries.entry(index);
        int replaced = 0;
        QByteArray after = text.replacedIn(entry, replacementBytes, &replaced);
        if (replaced == 0)
            continue;
        // What the table stores ends at the first NUL, as an edit's text does.
        after.truncate(quorvel::StringTable::cutAtNul(after).size());
        if (!quorvel::fitsEntryLimit(after.size())) {
            outcome.tooLongEntry = index;
            return outcome;
        }
        if (after != entry)
            changes.append({index, std::move(after)});
    }
    if (changes.isEmpty())
        return outcome;
    auto* step = new ReplaceTextCommand(m_entries, static_cast<int>(changes.size()), changes.constFirst().index);
    for (Change& change : changes)
        new SetEntryCommand(m_entries, change.index, m_entries.record(change.index).check(), change.after,
                            checkCommit(change.index, change.after), step);
    m_undoStack->push(step);
    outcome.entries = static_cast<int>(changes.size());
    return outcome;
}

void TableDocument::removeEntry(int index)
{
    m_undoStack->push(new RemoveEntryCommand(m_entries, index));
}

quorvel::Failure TableDocument::load(const QString& path, const std::function<void(FileKind)>& recognized)
{
    m_savedArchiveHeaderPlain = false;
    if (const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path))
        return loadArchiveMember(path, *member, recognized);
    const std::optional<quorvel::FileStamp> stamp = quorvel::FileSnapshot::stampAt(path);
    // An exchange file may be as large as the command line takes, so that what the editor writes as PO, JSON
    // or CSV opens again.
    const std::optional<quorvel::ExchangeFormat> exchange = quorvel::exchangeFormatForPath(path);
    quorvel::Result<QByteArray> read = quorvel::readFileBytes(path, quorvel::maxReadBytes(exchange.has_value()));
    if (!read)
        return read.error();
    QByteArray bytes = std::move(read).value();
    if (exchange)
        return loadExchange(path, *exchange, std::move(bytes), stamp);
    // Taken before the reader has the bytes: it may write over them (a text line's end) as it cuts the
    // entries, which then share the file's one buffer instead of a copy of it. The look for a high byte,
    // which the page search needs, rides on the hash's pass over the bytes: a second pass over 16 MB
    // reads them from memory again, as long as the hash itself takes.
    bool highByteSeen = false;
    quorvel::FileSnapshot diskState = quorvel::FileSnapshot::of(
        stamp, bytes, [&](QByteArrayView block) { highByteSeen = highByteSeen || quorvel::holdsHighByte(block); });
    return adoptTable(std::move(bytes), path, std::move(diskState), highByteSeen, recognized);
}

quorvel::Failure TableDocument::adoptTable(QByteArray bytes, const QString& path, quorvel::FileSnapshot diskState,
                                           bool mayHoldHighByte, const std::function<void(FileKind)>& recognized)
{
    const FileKind kind = quorvel::recognize(bytes);
    if (recognized)
        recognized(kind);
    quorvel::Result<quorvel::StringTable> loaded = quorvel::readTable(kind, std::move(bytes));
    if (!loaded)
        return loaded.error();
    if (quorvel::Failure tooLong = quorvel::checkEntryLengths(loaded.value()))
        return tooLong;
    // The page is taken before the entries, so that everything that follows the reset reads them in it.
    bool chosen = false;
    quorvel::CodePage codePage = codePageForLoad(path, loaded.value(), mayHoldHighByte, chosen);
    const bool pageChanged = codePage.name() != m_codePage.name();
    m_codePage = std::move(codePage);
    m_codePageChosen = chosen;
    reset(std::move(loaded).value(), path, kind);
    m_diskState = std::move(diskState);
    if (pageChanged)
        emit codePageChanged();
    return std::nullopt;
}

quorvel::Failure TableDocument::save(quorvel::MetadataLosses* lost)
{
    const std::optional<DocumentFormat> format = m_saveTarget.writeFormat();
    if (!format)
        return quorvel::Error{quorvel::ErrorCode::InvalidPath,
                              m_saveTarget.path.isEmpty()
                                  ? QStringLiteral("no file name was given")
                                  : QStringLiteral("a table read from a NUL-separated file is saved with Save As")};
    if (const auto* exchange = std::get_if<quorvel::ExchangeFormat>(&*format))
        return saveAs(m_saveTarget.path, *exchange, lost);
    return saveAs(m_saveTarget.path, std::get<quorvel::SaveFormat>(*format), lost);
}

quorvel::Failure TableDocument::saveAs(const QString& path, quorvel::SaveFormat format, quorvel::MetadataLosses* lost)
{
    m_savedArchiveHeaderPlain = false;
    if (const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path))
        return saveIntoArchive(path, *member, format, lost);
    // The file is written whole beside the target and put in its place only when complete, so a failure
    // leaves the earlier file as it was. Over the document's own file the save expects what this document
    // last read or wrote there, or what the user agreed to overwrite, and leaves any other program's change.
    const std::optional<quorvel::FileSnapshot>& expected = m_overwriteAsked ? m_overwriteAsked : m_diskState;
    const bool ownFile = expected && namesSameFile(path, this->path());
    // What was written is known from the bytes and the stamp of the file they went into, so it is not read
    // back, and a program writing the file right after this save is not taken for this save.
    quorvel::FileSnapshot written;
    if (quorvel::Failure failure =
            quorvel::saveTable(path, format, table(), lost, ownFile ? &*expected : nullptr, &written))
        return failure;
    m_saveTarget.layout = layoutWrittenBy(format);
    m_saveTarget.exchange.reset();
    takeSavedFile(path, std::move(written));
    return std::nullopt;
}

void TableDocument::takeSavedFile(const QString& path, quorvel::FileSnapshot written)
{
    m_overwriteAsked.reset();
    m_diskState = std::move(written);
    recordSavedEntries();
    setPath(path);
    if (m_codePageChosen)
        rememberCodePage();
    if (m_spellingChosen)
        rememberSpellingLanguage();
    m_undoStack->setClean();
}

void TableDocument::reset(quorvel::StringTable table, const QString& path, FileKind layout)
{
    resetTable(std::move(table), path, layout, std::nullopt);
}

void TableDocument::resetTable(quorvel::StringTable table, const QString& path, std::optional<FileKind> layout,
                               std::optional<quorvel::ExchangeFormat> exchange)
{
    emit aboutToBeReset();
    m_entries.reset(std::move(table));
    ++m_entriesRevision;
    // A table read with a reference open is checked against it at once. Without one there is nothing to
    // check: a fresh record's check is the empty one against the earlier text, which the check rule keeps.
    if (m_reference)
        m_entries.checkAgain();
    countUntranslatedAgain();
    // The typing and what was dropped of it belong to the table before.
    m_droppedTyping.clear();
    m_typingEntry = -1;
    m_saveTarget.layout = layout;
    m_saveTarget.exchange = exchange;
    m_exchangeOriginals.reset();
    m_exchangeSourceName.clear();
    m_fuzzyLeftOut = 0;
    m_diskState.reset();
    m_overwriteAsked.reset();
    emit tableReset();
    setPath(path);
    // The steps before the load belong to another table.
    m_undoStack->clear();
    setChangeState(ChangeState::Unchanged);
    tellCounts();
    // A language that cannot be opened (not installed, or no library) leaves the table unchecked in silence:
    // the user asked for the table, not for its spelling.
    bool chosen = false;
    const QString language = spellingLanguageForLoad(path, chosen);
    if (openSpelling(language))
        chosen = false;
    m_spellingChosen = chosen;
}

quorvel::Failure TableDocument::openReference(const QString& path, const quorvel::CodePage& codePage,
                                              const std::function<void(FileKind)>& recognized)
{
    // A reference inside an archive is read as a table is (TableDocumentArchive.cpp).
    const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path);
    const std::optional<quorvel::ExchangeFormat> exchange = quorvel::exchangeFormatForPath(path);
    quorvel::Result<QByteArray> read =
        member ? readArchiveMember(*member) : quorvel::readFileBytes(path, quorvel::maxReadBytes(exchange.has_value()));
    if (!read)
        return read.error();
    const FileKind kind = exchange ? FileKind::Unknown : quorvel::recognize(read.value());
    if (recognized && !exchange)
        recognized(kind);
    quorvel::CodePage page = codePage;
    quorvel::Result<quorvel::StringTable> loaded = [&]() -> quorvel::Result<quorvel::StringTable> {
        if (!exchange)
            return quorvel::readTable(kind, std::move(read).value());
        quorvel::Result<ExchangeRead> exchangeRead = readExchangeFile(*exchange, read.value(), codePage);
        if (!exchangeRead)
            return exchangeRead.error();
        page = exchangeRead.value().codePage;
        return std::move(exchangeRead.value().table);
    }();
    if (!loaded)
        return loaded.error();
    // A reference whose bytes tell their page (an original with umlauts or Cyrillic) is read in it, as a
    // table is on open: an original and its translation are often in different pages.
    if (!exchange)
        if (const std::optional<quorvel::OfferedCodePage> found = quorvel::detectCodePage(loaded.value()))
            page = quorvel::CodePage(found->converterName);
    // Its entries are shown in a line edit as the table's are, with the same cost.
    if (quorvel::Failure tooLong = quorvel::checkEntryLengths(loaded.value()))
        return tooLong;
    m_reference = ReferenceTable{path, kind, exchange, std::move(loaded).value(), page};
    m_entries.checkAgain();
    countUntranslatedAgain();
    emit referenceChanged();
    markAllEntries();
    tellCounts();
    return std::nullopt;
}

void TableDocument::closeReference()
{
    if (!m_reference)
        return;
    m_reference.reset();
    m_entries.checkAgain();
    countUntranslatedAgain();
    emit referenceChanged();
    markAllEntries();
    tellCounts();
}

void TableDocument::setReferenceCodePage(const quorvel::CodePage& codePage)
{
    if (!m_reference || m_reference->codePage.name() == codePage.name())
        return;
    m_reference->codePage = codePage;
    m_entries.checkAgain();
    countUntranslatedAgain();
    emit referenceChanged();
    markAllEntries();
    tellCounts();
}

std::optional<QString> TableDocument::referenceText(int index) const
{
    if (!m_reference || index < 0 || index >= m_reference->table.count())
        return std::nullopt;
    return m_reference->codePage.toShownText(m_reference->table.entry(index));
}

bool TableDocument::isUntranslated(int index) const
{
    if (!m_reference || index >= m_reference->table.count())
        return false;
    const QByteArray& original = m_reference->table.entry(index);
    const QByteArray& entry = m_entries.entry(index);
    // In two code pages the same text may be other bytes, and the same bytes another text.
    if (m_reference->codePage.name() == m_codePage.name())
        return original == entry;
    return m_reference->codePage.toText(original) == m_codePage.toText(entry);
}

int TableDocument::untranslatedFrom(int first) const
{
    if (!m_reference)
        return 0;
    const int end = std::min(count(), m_reference->table.count());
    int untranslated = 0;
    for (int index = first; index < end; ++index)
        untranslated += int(isUntranslated(index));
    return untranslated;
}

void TableDocument::countUntranslatedAgain()
{
    m_untranslated = untranslatedFrom(0);
}

void TableDocument::tellCounts()
{
    const TableCounts now = counts();
    if (now == m_toldCounts)
        return;
    m_toldCounts = now;
    emit countsChanged();
}

void TableDocument::markAllEntries()
{
    if (!isEmpty())
        emit marksChanged(0, count() - 1);
}

void TableDocument::recordSavedEntries()
{
    const auto [first, last] = m_entries.recordSaved();
    if (first >= 0)
        emit marksChanged(first, last);
    tellCounts();
}

void TableDocument::setChangeState(ChangeState state)
{
    if (state == m_changeState)
        return;
    m_changeState = state;
    emit changeStateChanged(state);
}

void TableDocument::setPath(const QString& path)
{
    m_saveTarget.path = path;
    emit pathChanged(path);
}
