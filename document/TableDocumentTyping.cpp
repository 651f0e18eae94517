// The document's typing not yet kept: what the edit box holds for the selected entry, kept by Enter and
// taken back by Undo before the table's own edits.

#include "TableDocument.h"

#include <QUndoStack>

namespace {

const char* const kTypingStep = QT_TRANSLATE_NOOP("TableDocument", "Typing");

// "Undo" or "Redo" with the step, as a whole sentence for the translations.
QString undoCaptionOf(const QString& step)
{
    return step.isEmpty() ? TableDocument::tr("Undo") : TableDocument::tr("Undo %1").arg(step);
}

QString redoCaptionOf(const QString& step)
{
    return step.isEmpty() ? TableDocument::tr("Redo") : TableDocument::tr("Redo %1").arg(step);
}

} // namespace

bool TableDocument::setTypingEntry(int index)
{
    const bool dropped = holdsTyping() && !m_carryingTypingOver;
    if (dropped)
        m_droppedTyping.append({m_typingEntry, m_typing.text(), m_undoStack->index()});
    m_typingEntry = index;
    return dropped;
}

const TableDocument::DroppedTyping* TableDocument::droppedTyping() const
{
    return m_droppedTyping.isEmpty() ? nullptr : &m_droppedTyping.constLast();
}

TableDocument::DroppedTyping TableDocument::takeDroppedTyping()
{
    return m_droppedTyping.takeLast();
}

bool TableDocument::holdsTyping() const
{
    if (m_typingEntry < 0 || m_typingEntry >= count())
        return false;
    HeldTypingAnswer& answer = m_heldTyping;
    if (!answer.known || answer.typingRevision != m_typing.revision() || answer.entry != m_typingEntry ||
        answer.entriesRevision != m_entriesRevision || answer.codePageName != m_codePage.name()) {
        answer.holds = !m_codePage.showsAs(m_entries.entry(m_typingEntry), m_typing.text());
        answer.typingRevision = m_typing.revision();
        answer.entry = m_typingEntry;
        answer.entriesRevision = m_entriesRevision;
        answer.codePageName = m_codePage.name();
        answer.known = true;
    }
    return answer.holds;
}

std::optional<TableDocument::UnencodableCharacter> TableDocument::keepTyping()
{
    if (m_typingEntry < 0 || m_typingEntry >= count())
        return std::nullopt;
    // What goes into the table ends at the first NUL.
    const QString& typed = m_typing.text();
    const qsizetype nul = typed.indexOf(QChar(u'\0'));
    const QStringView stored = nul < 0 ? QStringView(typed) : QStringView(typed).left(nul);
    // Every file holds one byte per character: a character outside the code page would be stored as
    // something else.
    if (std::optional<UnencodableCharacter> refused = firstUnencodable(stored))
        return refused;
    setEntry(m_typingEntry, m_codePage.fromText(stored));
    // Once kept, the typing is the table's to undo, no longer the edit box's.
    m_typing.clearHistory();
    return std::nullopt;
}

std::optional<TableDocument::UnencodableCharacter> TableDocument::firstUnencodable(QStringView text) const
{
    if (m_codePage.canEncode(text))
        return std::nullopt;
    UnencodableCharacter refused;
    while (refused.at < text.size() && m_codePage.canEncode(text.mid(refused.at, 1)))
        ++refused.at;
    const qsizetype at = refused.at;
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate())
        refused.length = 2;
    refused.character = text.mid(at, refused.length).toString();
    return refused;
}

TableDocument::HistoryStep TableDocument::nextUndo() const
{
    // With no entry selected the edit box is read-only and has nothing of its own to undo.
    if (m_typingEntry >= 0) {
        if (m_typing.canUndo())
            return HistoryStep::Typing;
        // Some changes of the text clear its history (a paste the glyph validator rewrites, a text carried
        // over to another code page): Undo then gives the entry's text back rather than undoing a table edit
        // behind the typing.
        if (holdsTyping())
            return HistoryStep::TypingAsWhole;
    }
    // Dropped typing comes back where it was dropped in the history: after the edits made since.
    if (const DroppedTyping* dropped = droppedTyping();
        dropped && dropped->undoIndex == m_undoStack->index() && dropped->entry < count())
        return HistoryStep::DroppedTyping;
    return m_undoStack->canUndo() ? HistoryStep::TableEdit : HistoryStep::Nothing;
}

TableDocument::HistoryStep TableDocument::nextRedo() const
{
    // Typing undone in the edit box is redone first; a table step undone has already replaced it.
    if (m_typingEntry >= 0 && m_typing.canRedo())
        return HistoryStep::Typing;
    // A table step redone would show another text in the edit box, or select another entry: typing not yet
    // kept would be gone without a word.
    if (holdsTyping())
        return HistoryStep::Nothing;
    return m_undoStack->canRedo() ? HistoryStep::TableEdit : HistoryStep::Nothing;
}

QString TableDocument::undoCaption() const
{
    switch (nextUndo()) {
    case HistoryStep::Typing:
    case HistoryStep::TypingAsWhole:
        return undoCaptionOf(tr(kTypingStep));
    case HistoryStep::DroppedTyping:
        // The index from 0, as the table's own steps name theirs ("Edit of 12").
        return undoCaptionOf(tr("Typing in %1").arg(droppedTyping()->entry));
    case HistoryStep::TableEdit:
    case HistoryStep::Nothing:
        break;
    }
    return undoCaptionOf(m_undoStack->undoText());
}

QString TableDocument::redoCaption() const
{
    switch (nextRedo()) {
    case HistoryStep::Typing:
        return redoCaptionOf(tr(kTypingStep));
    case HistoryStep::TableEdit:
        return redoCaptionOf(m_undoStack->redoText());
    default:
        return tr("Redo");
    }
}
