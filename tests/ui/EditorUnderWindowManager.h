#pragma once

// What the suites that drive the built editor on a WindowManagerSession share: starting the desktop in
// initTestCase, and reading the main window's text boxes from outside through the accessibility bus.

#include "WindowManagerSession.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>

class QTemporaryDir;

// The accessible name of the main window's edit box, as a screen reader says it.
inline constexpr QLatin1StringView kEditBoxName("Text of the selected entry");

// For a suite's initTestCase, which must return right after it: skips the suite when the desktop's programs
// are missing, and fails it when the folder is not valid or the desktop does not start.
void startDesktopOrSkip(WindowManagerSession& desktop, const QTemporaryDir& folder);

// The text box of that accessible name in the main window (a window whose name ends in " - Quorvel");
// nothing when the boxes could not be read or there is not exactly one such box.
std::optional<AccessibleTextBox> readMainWindowTextBox(const WindowManagerSession& desktop, const QString& name);

// Whether that text box comes to hold the text within timeoutMs and, when focused is given, to have the
// focus or not as it says.
bool waitForMainWindowTextBox(const WindowManagerSession& desktop, const QString& name, const QString& text,
                              std::optional<bool> focused, int timeoutMs);
