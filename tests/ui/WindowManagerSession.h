#pragma once

// A desktop of a test's own for the built editor: Xvfb, openbox on it, which activates, stacks and minimises
// windows as a desktop does, and, when asked, a session bus with the accessibility bus, through which
// pyatspi reads the widgets from outside as a screen reader does. Everything is driven with xdotool.

#include "RealDisplay.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A text box of the editor's as a screen reader reads it.
struct AccessibleTextBox {
    QString window; // the title of the window it is in
    QString text;
    int selectionStart = -1; // -1 for no selection
    int selectionEnd = -1;
    int caret = -1;
    bool focused = false;
    QString name; // its accessible name: a labelled box has its label's

    QString describe() const;
};

class WindowManagerSession {
public:
    enum class Accessibility { Off, On };

    explicit WindowManagerSession(Accessibility accessibility = Accessibility::Off);
    ~WindowManagerSession() { stop(); }
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    // Looks for the programs the session runs; answers why it cannot run here, naming the Debian packages
    // to install, or an empty text. A test skips with that reason; start() needs the programs it found.
    QString findTools();

    // Starts the display, the buses and openbox, and waits until the window manager (and pyatspi) answer;
    // answers what went wrong (for openbox, what it said on both channels and how it ended), or an empty
    // text. A display another window manager took is left for a fresh one, a few times at most. Also checks
    // that QUORVEL_BIN_DIR names the editor's folder.
    QString start();
    // Stops what start() started, the last first. Programs the test started on the display are the test's
    // to stop before.
    void stop();

    // What a program on the desktop is started with: the display, the buses and the xcb platform.
    QProcessEnvironment environment() const { return m_display.environment(); }

    // Starts the built editor in editor with the arguments and waits for a visible window whose name matches
    // the caption pattern, and that accept, when given, takes; answers that window, or an empty text when
    // the editor ended or no such window came within the display's timeout. editor's working directory is
    // left as the caller set it.
    QString startEditor(QProcess& editor, const QStringList& arguments,
                        const QString& caption = QStringLiteral(" - Quorvel$"),
                        const std::function<bool(const QString&)>& accept = {}) const;

    // The text boxes in the editor's windows, read from outside through the accessibility bus; nothing when
    // they could not be read. Only for a session with Accessibility::On.
    std::optional<QList<AccessibleTextBox>> editorTextBoxes() const;

    // Runs a Python script with pyatspi on the accessibility bus, its standard output into output; answers
    // what went wrong, or an empty text. Only for a session with Accessibility::On.
    QString runAccessibility(const char* script, QByteArray* output) const
    {
        return runAccessibilityScript(script, output);
    }

    // Sets or removes a variable of the environment the programs started from now on get.
    void addEnvironment(const QString& name, const QString& value) { m_display.addEnvironment(name, value); }
    void removeEnvironment(const QString& name) { m_display.removeEnvironment(name); }

    std::optional<QByteArray> xdotool(const QStringList& arguments) const { return m_display.xdotool(arguments); }
    QStringList visibleWindows(const QStringList& match) const { return m_display.visibleWindows(match); }
    QRect windowGeometry(const QString& window) const { return m_display.windowGeometry(window); }
    // The window the window manager holds active, or an empty text.
    QString activeWindow() const;
    // Stops the window manager where it is, or lets it go on, as one too busy to answer for a while: what it
    // does for a window shown meanwhile waits. Answers whether the signal reached it.
    bool pauseWindowManager(bool paused);
    // Presses keys, in xdotool's names, in whichever window has the focus.
    bool key(const QString& keys) const;
    // Types text into whichever window has the focus, a key at a time as a person would.
    bool type(const QString& text) const;

private:
    // One try of start() on a display of its own. displayTaken is set when the window manager found the
    // display in another's hands, which a fresh display mends.
    QString startOnce(bool& displayTaken);
    // Runs a Python script with the system's python3 and its pyatspi on the accessibility bus; answers what
    // went wrong, or an empty text.
    QString runAccessibilityScript(const char* script, QByteArray* output) const;

    const Accessibility m_accessibility;
    QString m_xvfb;
    QString m_xdotool;
    QString m_openbox;
    QString m_sessionBusDaemon;
    QString m_busLauncher;
    QString m_python;

    RealDisplay m_display;
    QProcess m_sessionBus;
    QProcess m_accessibilityBus;
    QProcess m_windowManager;
};
