#pragma once

#include <QList>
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
    enum class Buttons {
        Ok,
        YesNo,       // default Yes, Esc answers No
        YesNoCancel, // default Yes, Esc answers Cancel
        // default No, Esc answers No: for a question whose Yes loses something that No keeps
        YesNoDefaultNo,
    };
    enum class Icon {
        None,
        Question,
        Warning,
    };
    enum class Answer {
        Ok,
        Cancel,
        Yes,
        No,
    };

    // One entry of a file dialog's type list: "Text file" with {"*.txt"}. "*" lists every file.
    struct FileFilter {
        QString description;
        QStringList patterns;
        friend bool operator==(const FileFilter&, const FileFilter&) = default;
    };

    struct FileDialogRequest {
        QString title;
        QList<FileFilter> filters;
        QString initialName;
        // Without an initial name: the folder the dialog starts in, with no file chosen.
        QString initialFolder = {};
        // Open: only an existing file can be chosen.
        bool mustExist = false;
        // Save: choosing an existing file asks before it is replaced.
        bool confirmOverwrite = false;
    };

    // A one-line question: the prompt above a text box that starts with the initial text.
    struct TextRequest {
        QString prompt;
        QString initialText;
        friend bool operator==(const TextRequest&, const TextRequest&) = default;
    };

    // A choice of one line from a list: the prompt above the lines, the one chosen at first.
    struct ChoiceRequest {
        QString prompt;
        QStringList items;
        int current = 0;
        friend bool operator==(const ChoiceRequest&, const ChoiceRequest&) = default;
    };

    virtual ~WindowServices() = default;

    // Modal over its owner, the window the user was in (none: the services' own parent window), titled
    // with the program's name. When it closes, its owner comes back to the front.
    virtual Answer messageBox(const QString& text, Buttons buttons, Icon icon, QWidget* owner = nullptr) = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileDialog(const FileDialogRequest& request) = 0;
    virtual void beep() = 0;
    // Modal over the services' parent window, titled with the program's name: the text typed, or nothing
    // when the user cancelled.
    virtual std::optional<QString> askText(const TextRequest& request) = 0;
    // Modal over the services' parent window, titled with the program's name: the index of the line
    // chosen, or nothing when the user cancelled. Services that never show one cancel.
    virtual std::optional<int> chooseItem(const ChoiceRequest& request)
    {
        (void)request;
        return std::nullopt;
    }

    // The pointer's position in screen pixels.
    virtual QPoint cursorPos() const = 0;
    // A window's outer rectangle (frame included) in screen pixels.
    virtual QRect windowRect(const QWidget* window) const = 0;
    // The screen's size in pixels.
    virtual QSize screenSize() const = 0;
    // The part of the screen windows may take (without panels and task bars), in pixels; the whole screen
    // unless a platform says otherwise.
    virtual QSize availableScreenSize() const { return screenSize(); }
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
    // A design rectangle (left, top, width, height in twips) in pixels, each value rounded on its own.
    QRect twipsToPixels(const QRectF& twips) const;

    // Moves a window to the middle of the screen by its outer size, in twips and unrounded as the design
    // places windows: left = (screen width - window width) / 2, likewise top.
    void centreOnScreen(QWidget& window) const;

    // The filters in Qt's file dialog syntax, one a row: "Text file (*.txt)".
    static QStringList qtNameFilters(const QList<FileFilter>& filters);
};
