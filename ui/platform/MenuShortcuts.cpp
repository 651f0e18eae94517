/*
 * Builds one key sequence from the pressed key and its modifiers and looks for an exact match.
 */
#include "platform/MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>

bool isShortcutOf(const QList<QAction*>& actions, const QKeyEvent& event)
{
    const QKeySequence pressed(event.keyCombination());
    for (const QAction* action : actions)
        if (action->shortcuts().contains(pressed))
            return true;
    return false;
}
