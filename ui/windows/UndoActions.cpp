/*
 * Carries out Undo and Redo by asking the document, at the moment of the trigger, which step is
 * next, and passing it to the edit box, the undo stack or the bringBack callback. Signals from the
 * stack and the edit box lead to update(), which asks the document again, so no history state is
 * kept here.
 */
#include "windows/UndoActions.h"

#include "TableDocument.h"
#include "editbox/EntryEditBox.h"

#include <QAction>
#include <QUndoStack>

using HistoryStep = TableDocument::HistoryStep;

UndoActions::UndoActions(TableDocument& document, EntryEditBox& editBox, QAction& undo, QAction& redo,
                         std::function<void(const TableDocument::DroppedTyping&)> bringBack, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_editBox(editBox)
    , m_undo(undo)
    , m_redo(redo)
    , m_bringBack(std::move(bringBack))
{
    connect(&m_undo, &QAction::triggered, this, &UndoActions::undo);
    connect(&m_redo, &QAction::triggered, this, &UndoActions::redo);
    QUndoStack& stack = m_document.undoStack();
    connect(&stack, &QUndoStack::indexChanged, this, &UndoActions::update);
    connect(&stack, &QUndoStack::cleanChanged, this, &UndoActions::update);
    connect(&m_editBox, &EntryEditBox::textChanged, this, &UndoActions::update);
    // Sets captions and enabling before the first signal comes.
    update();
}

void UndoActions::undo()
{
    switch (m_document.nextUndo()) {
    case HistoryStep::Typing:
        m_editBox.undo();
        break;
    // Takes the typing back in one step: the document's text of the entry replaces what the box
    // holds, and the cursor goes to the start.
    case HistoryStep::TypingAsWhole:
        m_editBox.setText(m_document.text(m_document.typingEntry()));
        m_editBox.setCursorPosition(0);
        break;
    case HistoryStep::DroppedTyping:
        // The typing is taken out of the document before the callback runs with it.
        m_bringBack(m_document.takeDroppedTyping());
        break;
    case HistoryStep::TableEdit:
        m_document.undoStack().undo();
        break;
    case HistoryStep::Nothing:
        break;
    }
    update();
}

void UndoActions::redo()
{
    switch (m_document.nextRedo()) {
    case HistoryStep::Typing:
        m_editBox.redo();
        break;
    case HistoryStep::TableEdit:
        m_document.undoStack().redo();
        break;
    case HistoryStep::TypingAsWhole:
    case HistoryStep::DroppedTyping:
    case HistoryStep::Nothing:
        break;
    }
    update();
}

void UndoActions::update()
{
    m_undo.setText(m_document.undoCaption());
    m_undo.setEnabled(m_document.nextUndo() != HistoryStep::Nothing);
    m_redo.setText(m_document.redoCaption());
    m_redo.setEnabled(m_document.nextRedo() != HistoryStep::Nothing);
}
