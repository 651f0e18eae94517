#include "windows/UndoActions.h"

#include "editbox/EntryEditBox.h"

#include <QAction>
#include <QUndoStack>

namespace {

const QString kTypingStep = QStringLiteral("Typing");

QString caption(const QString& verb, const QString& step)
{
    return step.isEmpty() ? verb : verb + u' ' + step;
}

} // namespace

UndoActions::UndoActions(QUndoStack& stack, EntryEditBox& editBox, QAction& undo, QAction& redo,
                         std::function<std::optional<QString>()> committedText, QObject* parent)
    : QObject(parent)
    , m_stack(stack)
    , m_editBox(editBox)
    , m_undo(undo)
    , m_redo(redo)
    , m_committedText(std::move(committedText))
{
    connect(&m_undo, &QAction::triggered, this, &UndoActions::undo);
    connect(&m_redo, &QAction::triggered, this, &UndoActions::redo);
    connect(&m_stack, &QUndoStack::indexChanged, this, &UndoActions::update);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &UndoActions::update);
    connect(&m_editBox, &EntryEditBox::textChanged, this, &UndoActions::update);
    update();
}

bool UndoActions::typingWithoutHistory() const
{
    if (m_editBox.isUndoAvailable())
        return false;
    const std::optional<QString> committed = m_committedText();
    return committed && m_editBox.text() != *committed;
}

void UndoActions::undo()
{
    if (m_editBox.isUndoAvailable()) {
        m_editBox.undo();
    } else if (typingWithoutHistory()) {
        m_editBox.setText(*m_committedText());
        m_editBox.setCursorPosition(0);
    } else {
        m_stack.undo();
    }
    update();
}

void UndoActions::redo()
{
    // Typing undone in the edit box is redone first; a table step undone has already replaced it.
    if (m_editBox.isRedoAvailable())
        m_editBox.redo();
    else
        m_stack.redo();
    update();
}

void UndoActions::update()
{
    const bool typingToUndo = m_editBox.isUndoAvailable() || typingWithoutHistory();
    const bool typingToRedo = m_editBox.isRedoAvailable();
    m_undo.setText(caption(QStringLiteral("Undo"), typingToUndo ? kTypingStep : m_stack.undoText()));
    m_undo.setEnabled(typingToUndo || m_stack.canUndo());
    m_redo.setText(caption(QStringLiteral("Redo"), typingToRedo ? kTypingStep : m_stack.redoText()));
    m_redo.setEnabled(typingToRedo || m_stack.canRedo());
}
