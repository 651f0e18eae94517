#pragma once

#include "EditBoxText.h"
#include "editbox/ShownTextLayout.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QMenu;
class QStyleOptionFrame;
class QValidator;

namespace quorvel {
class CodePage;
}

// The main window's edit box for the selected entry: a one-line editor that looks and edits like a line
// edit (the same frame, keys, mouse, clipboard, context menu, input methods and accessibility) but lays out
// only the part of its text it shows, so that a key costs the same in an entry of any length. It holds
// entries of any length; its own model has no maximum length, the document's typing has one.
//
// Enter asks to commit the text, Shift+Enter to insert a line break, Escape to put the entry's text back;
// Page Up, Page Down, Up and Down ask to go back to the list without committing. While it is its window's focus widget, a selection set in it
// survives the window's activation and deactivation, in whatever order the window system reports them.
//
// Positions are indexes into text() (UTF-16 code units), as in QLineEdit, whose calls it answers.
class EntryEditBox : public QWidget {
    Q_OBJECT

public:
    // An edit box with a text model of its own.
    explicit EntryEditBox(QWidget* parent = nullptr);
    // An edit box that edits text, a model kept by someone else (the document's typing), which must outlive
    // the box. Nothing else may change the model while the box shows it: the box tells of every change.
    explicit EntryEditBox(EditBoxText& text, QWidget* parent = nullptr);
    ~EntryEditBox() override;

    // How the box has the input method commit what it is composing before the caret moves: by default
    // QInputMethod::commit, which an input method answers with the composed text as an input-method event,
    // sent to the box before the call returns. A test gives an input method's answer in its place.
    void setCommitComposition(std::function<void()> commit) { m_commitComposition = std::move(commit); }

    // The menu's shortcuts, which the edit box leaves to the menu.
    void setMenuShortcuts(const QList<QAction*>& actions) { m_menuShortcuts = actions; }

    QString text() const { return m_text.text(); }
    // Sets the text with the caret at its end, as QLineEdit does; the typing history starts again.
    void setText(const QString& text);
    // Sets the text with the caret before its first character, so that a long entry shows from its start.
    void setTextFromStart(const QString& text);
    // Removes the whole text as one step that Undo gives back, as QLineEdit::clear does.
    void clear();
    // Replaces the selection, or inserts at the caret, as typing does; refused (insertRefused) where the
    // text would be longer than the model's maxLength().
    void insert(const QString& text);

    int cursorPosition() const { return m_text.caret(); }
    // Moves the caret and drops the selection; a position beyond the text is ignored.
    void setCursorPosition(int position);
    // The caret position under a point of the box.
    int cursorPositionAt(const QPoint& point);

    bool hasSelectedText() const { return m_text.hasSelection(); }
    QString selectedText() const { return m_text.selectedText(); }
    // The first selected position, or -1 without a selection.
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;
    // Selects length characters from start with the caret at the far end; a negative length selects
    // backwards, leaving the caret before them. A start outside the text is ignored.
    void setSelection(int start, int length);
    // Selects the whole text with the caret at its end.
    void selectAll();
    // Selects the whole text with the caret at its start, which keeps the start in view.
    void selectAllFromStart();
    void deselect();

    // As in QLineEdit, a read-only box has nothing to undo or redo.
    bool isUndoAvailable() const { return !m_readOnly && m_text.canUndo(); }
    bool isRedoAvailable() const { return !m_readOnly && m_text.canRedo(); }
    void undo();
    void redo();
    // Keeps the text and the caret but forgets how the text was typed: once committed, the typing is no
    // longer the edit box's to undo.
    void forgetTyping();

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Shown greyed, as QLineEdit shows its placeholder, while the text is empty.
    void setPlaceholderText(const QString& text);
    QString placeholderText() const { return m_placeholder; }
    // Each change of the text is put to the validator, which the edit box does not own; an Invalid answer
    // takes the change back, a rewritten text replaces the typed one (and clears the typing history, as in
    // QLineEdit).
    void setValidator(const QValidator* validator) { m_validator = validator; }
    const QValidator* validator() const { return m_validator; }

    // The code page the text is shown in, for the clipboard: a copy then carries the text's bytes too, and a
    // paste of bytes the editor copied shows them in this page (EntryClipboard). Without it the edit box
    // copies and pastes plain text only.
    void setClipboardCodePage(std::function<const quorvel::CodePage&()> codePage)
    {
        m_clipboardCodePage = std::move(codePage);
    }

    void copy() const;
    void cut();
    void paste();

    // Replaces length characters from start with text, as typing over a selection does, but as a step of
    // its own that Undo takes back whole; the caret ends after the new text. Refused as insert is; a span
    // outside the text is ignored.
    void replaceText(int start, int length, const QString& text);

    // A stretch of the text underlined as misspelt (a spell-check underline in red).
    struct MarkedSpan {
        int start = 0;
        int length = 0;
        friend bool operator==(const MarkedSpan&, const MarkedSpan&) = default;
    };
    // The spans underlined from now on, in positions of text(), until set again; whoever sets them sets them
    // anew when the text changes. Only the part of a span that is shown is painted, and a span past the
    // text is not.
    void setMarkedSpans(const QList<MarkedSpan>& spans);
    const QList<MarkedSpan>& markedSpans() const { return m_markedSpans; }
    // Items put at the top of the context menu, before the edit box's own: called as the menu is built with
    // the menu and the position it is for (under the pointer for a click, the caret for the Menu key). The
    // items' actions may change the text.
    void setContextMenuAdditions(std::function<void(QMenu& menu, int position)> additions)
    {
        m_contextMenuAdditions = std::move(additions);
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The caret's rectangle in the box's coordinates, for the accessibility interface and input methods.
    QRect cursorRect();
    // The rectangle of the character at position, when it is shown; an empty one otherwise.
    QRect characterRect(int position);

signals:
    void textChanged(const QString& text);
    // As in QLineEdit: for every change but those of setText, setTextFromStart and clear.
    void textEdited(const QString& text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();

    // Typing, a paste, a drop, an input method's text or insert would have made the text length characters
    // long, more than the model's maxLength(): nothing changed, the selection included.
    void insertRefused(qsizetype length);

    void commitRequested();
    void lineBreakRequested();
    void leaveRequested();
    // Escape: the entry's text is wanted back in place of what was typed.
    void revertRequested();
    // The pointer moved over the edit box with no button held.
    void pointerMoved();
    // A mouse button was released over the edit box.
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void setUp();
    // What the signals compare against after a change; the text only while a screen reader listens.
    struct Observed {
        int caret;
        int selectionStart;
        int selectionEnd;
        QString text;
    };

    Observed observe() const;
    // Emits what changed since before, then scrolls, repaints and tells input methods and screen readers.
    void finishChange(const Observed& before, bool changedText, bool edited);
    // Tells a screen reader of the characters a change removed and inserted.
    void tellScreenReaderOfChange(const QString& before);
    // Makes a change to the text through change, which edits m_text, then puts the new text to the
    // validator (an Invalid answer takes the change back unless keepInvalid) and finishes the change. An
    // insertion the model refuses takes the whole change back and is signalled (insertRefused).
    void edit(const std::function<void()>& change, bool edited = true, bool keepInvalid = false);
    void setWholeText(const QString& text, int caret);
    void moveCaret(int position, bool keepAnchor);
    // Has the input method commit what it is composing, and drops what it leaves, as a line edit does
    // before its caret moves.
    void commitPreedit();
    // The caret position under x, as it will be once the composition is committed: the committed text
    // comes before a position past the composition, which moves on by as much.
    int positionAtXCommitting(int x);
    void pasteFrom(QClipboard::Mode mode);
    // The model's insert for the changes edit makes: a refusal is noted for edit to take the change back.
    void insertText(const QString& text);
    void copySelectionForMiddleClick() const;
    // Puts text from the box on the clipboard, in the editor's own form too where a code page is set.
    void putOnClipboard(const QString& text, QClipboard::Mode mode) const;
    bool handleStandardKey(QKeyEvent* event);
    bool takesShortcutOverride(QKeyEvent* event) const;
    // The context menu for the position (contextMenuAdditions).
    QMenu* createContextMenu(int position);
    // Whether x lies over the selected text as shown.
    bool isOverSelection(int x);
    // Drags the selected text out of the box, or within it; a move out removes it here.
    void dragSelection();

    void initStyleOption(QStyleOptionFrame* option) const;
    // Where the text is drawn: the frame's inside less the line edit's margins.
    QRect lineRect() const;
    // Lays out what is shown, scrolled so that the caret is in view.
    void ensureLayout();
    int positionAtX(int x);
    // Selects to the pointer of a drag, scrolling when it is past an edge.
    void dragSelect();
    // The position as far from from as distance pixels of text, forwards or backwards, at least a
    // character away.
    int positionPast(int from, qreal distance, bool forwards) const;
    // The last caret position inside the box's right edge.
    int lastPositionShown();
    void restartBlinking();
    void stopBlinking();
    bool showsCaret() const;

    // Set only for a box with a model of its own.
    std::unique_ptr<EditBoxText> m_ownText;
    EditBoxText& m_text;
    ShownTextLayout m_shown;
    int m_firstShown = 0;
    // The caret or the text moved since the scroll was last fitted.
    bool m_scrollDirty = true;
    // An input method's text being composed, shown at the caret, with its caret and its look.
    QString m_preedit;
    int m_preeditCaret = 0;
    bool m_preeditHidesCaret = false;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    std::function<void()> m_commitComposition;
    bool m_readOnly = false;
    QString m_placeholder;
    const QValidator* m_validator = nullptr;
    std::function<const quorvel::CodePage&()> m_clipboardCodePage;
    // Within edit: the length an insertion refused by the model would have made; -1 for none.
    qsizetype m_refusedLength = -1;
    QBasicTimer m_blinkTimer;
    bool m_caretOn = true;
    // A double-click selects a word, a third click soon after the whole text.
    QBasicTimer m_tripleClickTimer;
    QPoint m_doubleClickPoint;
    bool m_selectingWithMouse = false;
    // While a drag selects, where the pointer is; past an edge, the timer scrolls on with it held still.
    int m_dragX = 0;
    QBasicTimer m_dragScrollTimer;
    // While the button of a double-click is held, the word it selected: a drag then selects whole words.
    bool m_selectingWords = false;
    int m_clickedWordStart = 0;
    int m_clickedWordEnd = 0;
    QList<QAction*> m_menuShortcuts;
    // Where a drag over the box would drop its text, shown as a second caret; -1 without one.
    int m_dropPosition = -1;
    // A press on the selection, which a move beyond the drag distance makes a drag of the selected text.
    bool m_pressedOnSelection = false;
    QPoint m_pressPoint;
    // Set when the box's own dragged text was dropped into it, moved there already.
    bool m_droppedWithin = false;
    QList<MarkedSpan> m_markedSpans;
    std::function<void(QMenu&, int)> m_contextMenuAdditions;
};
