#pragma once

#include <QList>

class QAction;
class QKeyEvent;

// Whether the key event is the shortcut of one of the actions. The list and the edit box claim keys such
// as Ctrl+A and Ctrl+C for themselves; they ask this to leave the menu's shortcuts to the menu.
bool isShortcutOf(const QList<QAction*>& actions, const QKeyEvent& event);
