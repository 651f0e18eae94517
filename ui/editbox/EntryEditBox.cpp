/*
 * Joins an EditBoxText, which holds the text, caret, selection and typing history, to the widget,
 * the clipboard, the input method and screen readers. A change is bracketed by observe() before it
 * and finishChange() after it, which repaints and signals what differs. Edits pass through edit(),
 * which can take a change back whole when it is too long or the validator rejects it; texts set by
 * the program pass through setWholeText(). Caret moves commit a composition in progress first, so
 * that it does not end up in the wrong place.
 */
#include "editbox/EntryEditBox.h"

#include "editbox/EntryEditBoxAccessible.h"
#include "platform/EntryClipboard.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

// m_text is bound to the model made here, so m_ownText has to be declared before it in the class.
EntryEditBox::EntryEditBox(QWidget* parent)
    : QWidget(parent)
    , m_ownText(std::make_unique<EditBoxText>())
    , m_text(*m_ownText)
{
    setUp();
}

// The model stays the caller's and must outlive the box; m_ownText remains empty.
EntryEditBox::EntryEditBox(EditBoxText& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setUp();
}

void EntryEditBox::setUp()
{
    EntryEditBoxAccessible::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
#ifndef QT_NO_CURSOR
    setCursor(Qt::IBeamCursor);
#endif
    setMouseTracking(true);
    setAcceptDrops(true);
}

EntryEditBox::~EntryEditBox() = default;

// ----- The text and the caret -----------------------------------------------------------------------------

EntryEditBox::Observed EntryEditBox::observe() const
{
    // The text is kept only while accessibility is active, since its one reader is
    // tellScreenReaderOfChange().
    return {m_text.caret(), m_text.selectionStart(), m_text.selectionEnd(),
            QAccessible::isActive() ? m_text.text() : QString()};
}

// before must have been observed ahead of the change. Signals go out in the order text, selection,
// caret, after the repaint is asked for, so slots find the model already in its new state.
void EntryEditBox::finishChange(const Observed& before, bool changedText, bool edited)
{
    const Observed after = observe();
    if (changedText)
        m_shown.clear();
    m_scrollDirty = true;
    restartBlinking();
    update();
    if (changedText) {
        if (QAccessible::isActive())
            tellScreenReaderOfChange(before.text);
        // textEdited comes first and only for edits; setWholeText() and clear() pass false and so
        // cause textChanged alone.
        if (edited)
            emit textEdited(m_text.text());
        emit textChanged(m_text.text());
    }
    const bool hadSelection = before.selectionStart != before.selectionEnd;
    const bool hasSelection = after.selectionStart != after.selectionEnd;
    // Without a selection both ends follow the caret, so a plain move from 3 to 5 changes them
    // too; asking for a selection before or after keeps such a move from being reported as a
    // selection change.
    if ((hadSelection || hasSelection) &&
        (before.selectionStart != after.selectionStart || before.selectionEnd != after.selectionEnd)) {
        if (QAccessible::isActive()) {
            // The ends are read from the model again, because a slot of the text signals may have
            // changed them since after was taken.
            QAccessibleTextSelectionEvent event(this, m_text.selectionStart(), m_text.selectionEnd());
            event.setCursorPosition(m_text.caret());
            QAccessible::updateAccessibility(&event);
        }
        emit selectionChanged();
    }
    if (before.caret != after.caret) {
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, m_text.caret());
            QAccessible::updateAccessibility(&event);
        }
        emit cursorPositionChanged(before.caret, after.caret);
    }
    updateMicroFocus();
}

void EntryEditBox::tellScreenReaderOfChange(const QString& before)
{
    // What was replaced: the text between the parts both texts begin and end with, as a line edit reports
    // its insertions and removals.
    const QString& after = m_text.text();
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    // The suffix may not reach into the prefix, or repeated letters would count twice. From "abc"
    // to "abbc" the prefix is 2 and the suffix is held to 1, so nothing is removed and "b" is
    // inserted at 2.
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const QString removed = before.mid(prefix, before.size() - prefix - suffix);
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, int(prefix), removed);
        QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(this, int(prefix), inserted);
        event.setCursorPosition(m_text.caret());
        QAccessible::updateAccessibility(&event);
    }
}

// Runs change on the model and either finishes it with signals or restores the snapshot. change
// should touch only the model, as the signals are sent from here. edited decides whether
// textEdited is sent; keepInvalid lets a text stand that the validator calls Invalid.
void EntryEditBox::edit(const std::function<void()>& change, bool edited, bool keepInvalid)
{
    const Observed before = observe();
    const unsigned revision = m_text.revision();
    const EditBoxText::Snapshot unchanged = m_text.snapshot();
    // -1 means that nothing was refused; insertText() puts the length that did not fit here while
    // change runs.
    m_refusedLength = -1;
    change();
    if (m_refusedLength >= 0) {
        // The text would have grown past the model's longest: the whole change goes, the selection and
        // what went before the insertion too, so that the box is as it was.
        m_text.restore(unchanged);
        emit insertRefused(std::exchange(m_refusedLength, -1));
        return;
    }
    if (m_validator && m_text.revision() != revision) {
        // The copy shares its characters with the model's string until the validator writes to it,
        // which is what gives the pointer comparison below its meaning.
        QString validated = m_text.text();
        int caret = m_text.caret();
        const QValidator::State state = m_validator->validate(validated, caret);
        // A rejected change vanishes without a signal, since the model is back at what observers
        // last heard of.
        if (state == QValidator::Invalid && !keepInvalid) {
            m_text.restore(unchanged);
            return;
        }
        // A rewritten text is a new text, as in a line edit: the history of the typing is gone. A validator
        // that wrote nothing left the characters where they were, which spares comparing a long entry.
        const bool untouched =
            validated.constData() == m_text.text().constData() && validated.size() == m_text.text().size();
        if (state != QValidator::Invalid && !untouched && validated != m_text.text())
            m_text.setText(validated, caret);
    }
    finishChange(before, m_text.revision() != revision, edited);
}

void EntryEditBox::setWholeText(const QString& text, int caret)
{
    const Observed before = observe();
    // A text set by the program is put to the validator too, as in a line edit; only a rewritten text is
    // taken from it, an Invalid answer keeps the text as given.
    QString validated = text;
    // Only the text is taken from the validator; the caret goes where the caller asked, whatever
    // position comes back.
    if (m_validator) {
        int position = caret;
        if (m_validator->validate(validated, position) == QValidator::Invalid)
            validated = text;
    }
    // The model is given even an equal text, which resets its history, but then no text signal
    // goes out.
    const bool changed = validated != m_text.text();
    m_text.setText(validated, caret);
    finishChange(before, changed, false);
}

void EntryEditBox::setText(const QString& text)
{
    setWholeText(text, int(text.size()));
}

void EntryEditBox::setTextFromStart(const QString& text)
{
    setWholeText(text, 0);
}

void EntryEditBox::clear()
{
    // Done as a removal and not through setWholeText(), so that the step can be undone. separate()
    // keeps later typing out of that step.
    edit(
        [this] {
            m_text.select(0, int(m_text.text().size()));
            m_text.removeSelection();
            m_text.separate();
        },
        false);
}

void EntryEditBox::insert(const QString& text)
{
    edit([this, &text] { insertText(text); });
}

void EntryEditBox::replaceText(int start, int length, const QString& text)
{
    if (m_readOnly || start < 0 || length < 0 || start + length > m_text.text().size())
        return;
    commitPreedit();
    // Separating on both sides makes the replacement an undo step of its own. The old part is
    // selected first so that the insertion replaces it, and a refusal brings back the earlier
    // selection as well.
    edit([this, start, length, &text] {
        m_text.separate();
        m_text.select(start, start + length);
        insertText(text);
        m_text.separate();
    });
}

void EntryEditBox::setMarkedSpans(const QList<MarkedSpan>& spans)
{
    if (spans == m_markedSpans)
        return;
    m_markedSpans = spans;
    update();
}

// To be called inside edit() only: a refusal is just noted here, and edit() restores the model and
// emits insertRefused.
void EntryEditBox::insertText(const QString& text)
{
    if (!m_text.insert(text))
        m_refusedLength = m_text.lengthReplacingSelection(text.size());
}

void EntryEditBox::moveCaret(int position, bool keepAnchor)
{
    // Otherwise the composition would stay drawn where the caret was and be committed where it went.
    commitPreedit();
    const Observed before = observe();
    // Clamped after the commit, which may have changed the length of the text.
    m_text.moveCaret(std::clamp(position, 0, int(m_text.text().size())), keepAnchor);
    finishChange(before, false, false);
}

void EntryEditBox::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    if (m_commitComposition)
        m_commitComposition();
    else
        QGuiApplication::inputMethod()->commit();
    // A composition that is still there after the request is dropped without entering the text, so
    // callers can rely on none being left.
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    m_preeditCaret = 0;
    m_preeditHidesCaret = false;
    m_preeditFormats.clear();
    m_shown.clear();
    update();
}

// The position is found before the commit, while the layout is still the one that was clicked, and
// then shifted by what the commit added. With the caret at 5 and two characters committed, 8
// becomes 10, while 3 stays 3.
int EntryEditBox::positionAtXCommitting(int x)
{
    const int position = positionAtX(x);
    if (m_preedit.isEmpty())
        return position;
    const int caret = m_text.caret();
    const qsizetype size = m_text.text().size();
    commitPreedit();
    if (position <= caret)
        return position;
    return std::clamp(position + int(m_text.text().size() - size), 0, int(m_text.text().size()));
}

void EntryEditBox::setCursorPosition(int position)
{
    // A position past the end is ignored, whereas a negative one goes to the start.
    if (position > m_text.text().size())
        return;
    moveCaret(std::max(0, position), false);
}

int EntryEditBox::selectionStart() const
{
    // The model's own ends meet at the caret when nothing is selected, so -1 is made here;
    // selectionLength() uses the model's ends and gives 0 then.
    return m_text.hasSelection() ? m_text.selectionStart() : -1;
}

int EntryEditBox::selectionEnd() const
{
    return m_text.hasSelection() ? m_text.selectionEnd() : -1;
}

int EntryEditBox::selectionLength() const
{
    return m_text.selectionEnd() - m_text.selectionStart();
}

void EntryEditBox::setSelection(int start, int length)
{
    const int size = int(m_text.text().size());
    if (start < 0 || start > size)
        return;
    // A negative length selects backwards from start. In a text of 10 characters, start 6 with
    // length -4 covers 2 to 6, and start 6 with length 9 is cut at 10.
    const Observed before = observe();
    if (length > 0)
        m_text.select(start, std::min(size, start + length));
    else if (length < 0)
        m_text.select(start, std::max(0, start + length));
    else
        m_text.moveCaret(start, false);
    finishChange(before, false, false);
}

void EntryEditBox::selectAll()
{
    const Observed before = observe();
    // A line edit selects all by moving its caret over the text, which ends the typing step.
    if (!m_text.text().isEmpty())
        m_text.separate();
    m_text.select(0, int(m_text.text().size()));
    finishChange(before, false, false);
}

void EntryEditBox::selectAllFromStart()
{
    const Observed before = observe();
    if (!m_text.text().isEmpty())
        m_text.separate();
    // The ends are given in reverse to selectAll(), which leaves the caret at 0 instead of after
    // the last character.
    m_text.select(int(m_text.text().size()), 0);
    finishChange(before, false, false);
}

void EntryEditBox::deselect()
{
    // Without moving the caret, and so, as in a line edit, leaving a composition in progress as it is.
    const Observed before = observe();
    m_text.moveCaret(m_text.caret(), false);
    finishChange(before, false, false);
}

void EntryEditBox::undo()
{
    // The last argument keeps a text from the history even if the validator calls it Invalid;
    // otherwise that step would be taken back at once and undo could not get past it.
    edit([this] { m_text.undo(); }, true, true);
}

void EntryEditBox::redo()
{
    edit([this] { m_text.redo(); }, true, true);
}

void EntryEditBox::forgetTyping()
{
    // No signal goes out, so whatever shows whether undo is possible has to be refreshed by the
    // caller.
    m_text.clearHistory();
}

void EntryEditBox::setPlaceholderText(const QString& text)
{
    if (text == m_placeholder)
        return;
    m_placeholder = text;
    if (m_text.text().isEmpty())
        update();
}

void EntryEditBox::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
#ifndef QT_NO_CURSOR
    setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
#endif
    if (readOnly)
        stopBlinking();
    else if (hasFocus())
        restartBlinking();
    if (QAccessible::isActive()) {
        // The flags name the states that changed, not their new values, so both are set in either
        // direction.
        QAccessible::State changed;
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

// ----- The clipboard ---------------------------------------------------------------------------------------

void EntryEditBox::copy() const
{
    if (m_text.hasSelection())
        putOnClipboard(m_text.selectedText(), QClipboard::Clipboard);
}

void EntryEditBox::putOnClipboard(const QString& text, QClipboard::Mode mode) const
{
    // The code page is asked for at each copy, so a page chosen later is followed without telling
    // the box.
    if (m_clipboardCodePage)
        QGuiApplication::clipboard()->setMimeData(EntryClipboard::fromShownText(text, m_clipboardCodePage()), mode);
    else
        QGuiApplication::clipboard()->setText(text, mode);
}

void EntryEditBox::cut()
{
    if (!m_text.hasSelection() || m_readOnly)
        return;
    copy();
    edit([this] { m_text.removeSelection(); });
}

void EntryEditBox::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void EntryEditBox::pasteFrom(QClipboard::Mode mode)
{
    if (m_readOnly)
        return;
    // Qt gives a null pointer for a clipboard mode the platform lacks, which counts as an empty
    // paste.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    const QString pasted = !data                 ? QString()
                           : m_clipboardCodePage ? EntryClipboard::shownText(*data, m_clipboardCodePage())
                                                 : data->text();
    // An empty paste goes on only when there is a selection for it to replace.
    if (pasted.isEmpty() && !m_text.hasSelection())
        return;
    // Refused before anything changes: a paste too long for the model leaves even the grouping of the
    // typing around it as it was.
    if (const qsizetype length = m_text.lengthReplacingSelection(pasted.size()); length > m_text.maxLength()) {
        emit insertRefused(length);
        return;
    }
    edit([this, &pasted] {
        // Keeps the paste apart from the typing before and after it, so one undo takes back just
        // the paste.
        m_text.separate();
        insertText(pasted);
        m_text.separate();
    });
}

void EntryEditBox::copySelectionForMiddleClick() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have a selection clipboard. With nothing selected its
    // earlier content is left alone.
    if (m_text.hasSelection() && clipboard->supportsSelection())
        putOnClipboard(m_text.selectedText(), QClipboard::Selection);
}
