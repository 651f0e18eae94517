#include "TableDocument.h"

#include "EditableEntries.h"
#include "TableEditCommands.h"

#include <QUndoStack>

using quorvel::ChangeState;
using quorvel::FileKind;

TableDocument::TableDocument(const quorvel::CodePage& codePage, QObject* parent)
    : QObject(parent)
    , m_codePage(codePage)
    , m_undoStack(new QUndoStack(this))
{
    connect(m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setChangeState(clean ? ChangeState::Unchanged : ChangeState::Changed); });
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
    emit codePageChanged();
    // Whether an entry reads as the reference's may have changed with it.
    if (m_reference)
        markAllEntries();
    if (typed && before.canEncode(*typed))
        typed = m_codePage.toShownText(before.fromText(*typed));
    return typed;
}

QString TableDocument::text(int index) const
{
    return m_codePage.toShownText(m_table.entry(index));
}

const QByteArray* TableDocument::savedBytes(int index) const
{
    const EntryRecord& record = m_records.at(index);
    return record.savedBytes && record.savedAt == m_savedAt ? &*record.savedBytes : nullptr;
}

bool TableDocument::isChangedSinceSave(int index) const
{
    const QByteArray* saved = savedBytes(index);
    return !saved || *saved != m_table.entry(index);
}

quorvel::EntryMarks TableDocument::marks(int index) const
{
    quorvel::EntryMarks marks;
    marks.setFlag(quorvel::EntryMark::Changed, isChangedSinceSave(index));
    marks.setFlag(quorvel::EntryMark::Problem, !m_records.at(index).check.problems.isEmpty());
    if (m_reference) {
        marks.setFlag(quorvel::EntryMark::MissingFromReference, index >= m_reference->table.count());
        marks.setFlag(quorvel::EntryMark::Untranslated, isUntranslated(index));
    }
    return marks;
}

int TableDocument::nextEntryWith(quorvel::EntryMark mark, int after) const
{
    const int count = m_table.count();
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
    if (stored == QByteArrayView(m_table.entry(index)))
        return false;
    m_undoStack->push(new SetEntryCommand(*this, index, m_table.entry(index), m_records.at(index).check,
                                          stored.toByteArray(), checkCommit(index, stored)));
    return true;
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
    const std::optional<QByteArray>& saved = m_records.at(index).savedBytes;
    const QByteArrayView earlier = saved ? QByteArrayView(*saved) : QByteArrayView(m_table.entry(index));
    if (std::optional<quorvel::TranslationProblem> problem = quorvel::checkPlaceholders(earlier, bytes))
        check.problems.append(std::move(*problem));
    return check;
}

bool TableDocument::appendEntry(QByteArrayView bytes)
{
    if (m_table.isFull())
        return false;
    m_undoStack->push(
        new AppendEntryCommand(*this, m_table.count(), quorvel::StringTable::cutAtNul(bytes).toByteArray()));
    return true;
}

void TableDocument::removeEntry(int index)
{
    m_undoStack->push(new RemoveEntryCommand(*this, index));
}

void TableDocument::replaceEntry(int index, const QByteArray& bytes, const quorvel::CommitCheck& check)
{
    m_table.setEntry(index, bytes);
    m_entriesWithProblems += int(!check.problems.isEmpty()) - int(!m_records[index].check.problems.isEmpty());
    m_records[index].check = check;
    emit entryChanged(index);
}

void TableDocument::insertEntry(int index, const QByteArray& bytes, const EntryRecord& record)
{
    emit entryAboutToBeInserted(index);
    m_table.insert(index, bytes);
    m_records.insert(index, record);
    if (!record.check.problems.isEmpty())
        ++m_entriesWithProblems;
    emit entryInserted(index);
}

EntryRecord TableDocument::takeEntry(int index)
{
    emit entryAboutToBeRemoved(index);
    m_table.remove(index);
    EntryRecord record = m_records.takeAt(index);
    if (!record.check.problems.isEmpty())
        --m_entriesWithProblems;
    emit entryRemoved(index);
    return record;
}

quorvel::Failure TableDocument::load(const QString& path, const std::function<void(FileKind)>& recognized)
{
    const std::optional<quorvel::FileStamp> stamp = quorvel::FileSnapshot::stampAt(path);
    quorvel::Result<QByteArray> read = quorvel::readFileBytes(path);
    if (!read)
        return read.error();
    QByteArray bytes = std::move(read).value();
    const FileKind kind = quorvel::recognize(bytes);
    if (recognized)
        recognized(kind);
    // Taken before the reader has the bytes: it may write over them (a text line's end) as it cuts the
    // entries, which then share the file's one buffer instead of a copy of it.
    quorvel::FileSnapshot diskState = quorvel::FileSnapshot::of(stamp, bytes);
    quorvel::Result<quorvel::StringTable> loaded = quorvel::readTable(kind, std::move(bytes));
    if (!loaded)
        return loaded.error();
    if (quorvel::Failure tooLong = checkEditableEntries(loaded.value()))
        return tooLong;
    reset(std::move(loaded).value(), path, kind);
    m_diskState = std::move(diskState);
    return std::nullopt;
}

quorvel::Failure TableDocument::save(quorvel::MetadataLosses* lost)
{
    return saveAs(m_saveTarget.path, m_saveTarget.saveFormat(), lost);
}

quorvel::Failure TableDocument::saveAs(const QString& path, quorvel::SaveFormat format, quorvel::MetadataLosses* lost)
{
    // The file is written whole beside the target and put in its place only when complete, so a failure
    // leaves the earlier file as it was.
    if (quorvel::Failure failure = quorvel::saveTable(path, format, m_table, lost))
        return failure;
    // The bytes are made once more rather than read back, so that a program writing the file right after
    // this save is not taken for this save.
    m_diskState = quorvel::FileSnapshot::ofBytes(path, quorvel::writeTable(format, m_table).value());
    m_saveTarget.layout = layoutWrittenBy(format);
    recordSavedEntries();
    setPath(path);
    m_undoStack->setClean();
    return std::nullopt;
}

void TableDocument::reset(quorvel::StringTable table, const QString& path, FileKind layout)
{
    emit aboutToBeReset();
    m_table = std::move(table);
    m_saveTarget.layout = layout;
    m_diskState.reset();
    m_records.clear();
    m_records.resize(m_table.count());
    ++m_savedAt;
    m_entriesWithProblems = 0;
    for (int index = 0; index < m_table.count(); ++index) {
        m_records[index].savedBytes = m_table.entry(index);
        m_records[index].savedAt = m_savedAt;
    }
    emit tableReset();
    setPath(path);
    // The steps before the load belong to another table.
    m_undoStack->clear();
    setChangeState(ChangeState::Unchanged);
}

quorvel::Failure TableDocument::openReference(const QString& path, const quorvel::CodePage& codePage,
                                              const std::function<void(FileKind)>& recognized)
{
    quorvel::Result<QByteArray> read = quorvel::readFileBytes(path);
    if (!read)
        return read.error();
    const FileKind kind = quorvel::recognize(read.value());
    if (recognized)
        recognized(kind);
    quorvel::Result<quorvel::StringTable> loaded = quorvel::readTable(kind, std::move(read).value());
    if (!loaded)
        return loaded.error();
    // Its entries are shown in a line edit as the table's are, with the same cost.
    if (quorvel::Failure tooLong = checkEditableEntries(loaded.value()))
        return tooLong;
    m_reference = ReferenceTable{path, kind, std::move(loaded).value(), codePage};
    emit referenceChanged();
    markAllEntries();
    return std::nullopt;
}

void TableDocument::closeReference()
{
    if (!m_reference)
        return;
    m_reference.reset();
    emit referenceChanged();
    markAllEntries();
}

void TableDocument::setReferenceCodePage(const quorvel::CodePage& codePage)
{
    if (!m_reference || m_reference->codePage.name() == codePage.name())
        return;
    m_reference->codePage = codePage;
    emit referenceChanged();
    markAllEntries();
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
    const QByteArray& entry = m_table.entry(index);
    // In two code pages the same text may be other bytes, and the same bytes another text.
    if (m_reference->codePage.name() == m_codePage.name())
        return original == entry;
    return m_reference->codePage.toText(original) == m_codePage.toText(entry);
}

void TableDocument::markAllEntries()
{
    if (!m_table.isEmpty())
        emit marksChanged(0, m_table.count() - 1);
}

void TableDocument::recordSavedEntries()
{
    int first = -1;
    int last = -1;
    const quint64 savedAt = m_savedAt + 1;
    for (int index = 0; index < m_table.count(); ++index) {
        EntryRecord& record = m_records[index];
        if (isChangedSinceSave(index)) {
            record.savedBytes = m_table.entry(index);
            if (first < 0)
                first = index;
            last = index;
        }
        record.savedAt = savedAt;
    }
    m_savedAt = savedAt;
    if (first >= 0)
        emit marksChanged(first, last);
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
