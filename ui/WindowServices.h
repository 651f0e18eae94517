#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Everything the windows ask of the window system: questions, file dialogs, the beep, the pointer and the
// screen. The program uses the Qt implementation; tests use a scripted one that answers in order and
// records what was asked.
class WindowServices {
public:
    // Message box values: buttons and icon.
    enum Buttons {
        OkOnly = 0,
        OkQuestion = 32,
        YesNoCancelQuestion = 35,
        YesNoQuestion = 36,
        OkExclamation = 48,
    };
    // Message box answers.
    enum Answer {
        Ok = 1,
        Cancel = 2,
        Yes = 6,
        No = 7,
    };
    // File dialog option flags.
    enum DialogFlag {
        OverwritePrompt = 0x2,
        HideReadOnly = 0x4,
        FileMustExist = 0x1000,
        NoReadOnlyReturn = 0x8000,
        LongNames = 0x200000,
    };

    struct FileDialogRequest {
        QString title;
        // "description|patterns|description|patterns|...", patterns separated by ';'.
        QString filter;
        QString initialName;
        int flags = 0;
    };

    virtual ~WindowServices() = default;

    // Modal; the title is the program's name unless given. Returns an Answer.
    virtual int messageBox(const QString& text, int buttons, const QString& title = QStringLiteral("Quorvel")) = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileDialog(const FileDialogRequest& request) = 0;
    virtual void beep() = 0;

    // The pointer's position in screen pixels.
    virtual QPoint cursorPos() const = 0;
    // A window's outer rectangle (frame included) in screen pixels.
    virtual QRect windowRect(const QWidget* window) const = 0;
    // The screen's size in pixels.
    virtual QSize screenSize() const = 0;
    // Twips per pixel, from the screen's logical DPI (1440 twips to the inch).
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;

    // Conversions for the windows' design sizes.
    int twipsToPixelsX(double twips) const { return qRound(twips / twipsPerPixelX()); }
    int twipsToPixelsY(double twips) const { return qRound(twips / twipsPerPixelY()); }
    double pixelsToTwipsX(double pixels) const { return pixels * twipsPerPixelX(); }
    double pixelsToTwipsY(double pixels) const { return pixels * twipsPerPixelY(); }
    double screenWidthTwips() const { return pixelsToTwipsX(screenSize().width()); }
    double screenHeightTwips() const { return pixelsToTwipsY(screenSize().height()); }

    // Moves a window to the middle of the screen by its outer size, in twips and unrounded as the design
    // places windows: left = (screen width - window width) / 2, likewise top.
    void centreOnScreen(QWidget& window) const;

    // The filter list "description|patterns|description|patterns|..." in Qt's file dialog syntax, one filter
    // a row: the patterns go space-separated into the parentheses the description ends with (or appended in
    // parentheses when it has none), and "*.*" becomes "*" so that names without a dot are listed too.
    static QStringList qtNameFilters(const QString& filter);
};
