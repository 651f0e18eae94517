#pragma once

#include "TableDocument.h"

#include <QObject>

#include <functional>

class EntryEditBox;
class QAction;

// Edit > Undo and Redo, as the document decides them (TableDocument::nextUndo): typing not yet kept first,
// undone and redone in the edit box as its own keys would, then the document's edits, whose names the
// captions carry ("Undo Edit of 12"). The document, the edit box and the actions must outlive this object.
class UndoActions : public QObject {
    Q_OBJECT

public:
    // bringBack selects the entry of typing dropped by leaving it and gives the edit box that typing.
    UndoActions(TableDocument& document, EntryEditBox& editBox, QAction& undo, QAction& redo,
                std::function<void(const TableDocument::DroppedTyping&)> bringBack, QObject* parent = nullptr);

    void undo();
    void redo();
    // Captions and enabling again, after the edit box's history changed without a change of its text (a new
    // text equal to the old, or typing forgotten at a commit).
    void update();

private:
    TableDocument& m_document;
    EntryEditBox& m_editBox;
    QAction& m_undo;
    QAction& m_redo;
    std::function<void(const TableDocument::DroppedTyping&)> m_bringBack;
};
