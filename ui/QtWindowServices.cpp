/*
 * Answers requests for message boxes, file dialogs, a beep, and pointer and screen measurements
 * through Qt. Opening and saving share one helper that takes the direction as a flag. Message
 * boxes and file dialogs block in exec() until the user answers. Screen size and twips come from
 * the parent's screen, or from the primary screen when there is no parent.
 */
#include "QtWindowServices.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>

namespace {

// Twips are 1/1440 of an inch.
constexpr double kTwipsPerInch = 1440.0;
// What a screen reports when none can be asked (96 dots per inch, 15 twips a pixel).
constexpr double kFallbackDpi = 96.0;

// Can return null when the application has no screen, so callers test the result.
QScreen* screenOf(const QWidget* widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

// The texts hold Windows line ends; Qt's labels break at LF alone.
QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

int QtWindowServices::messageBox(const QString& text, int buttons, const QString& title)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(displayText(text));
    // Left to itself, Qt guesses the format and would render quoted text that looks like HTML as
    // markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case YesNoCancelQuestion:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Esc and the close box answer Cancel here, and No in the two-button question below.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case YesNoQuestion:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case OkQuestion:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkExclamation:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkOnly:
    default:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    case QMessageBox::Cancel:
        return Cancel;
    default:
        break;
    }
    // Reached by the boxes whose sole button is Ok, also when they are dismissed with Esc.
    return Ok;
}

std::optional<QString> QtWindowServices::fileDialog(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(m_parent, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((request.flags & FileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's option is the negation of the request flag: with OverwritePrompt set the option is off,
    // and the save dialog asks before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OverwritePrompt));
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog without a name counts as cancelled, so a returned path is never empty.
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

std::optional<QString> QtWindowServices::openFileDialog(const FileDialogRequest& request)
{
    return fileDialog(request, false);
}

std::optional<QString> QtWindowServices::saveFileDialog(const FileDialogRequest& request)
{
    return fileDialog(request, true);
}

void QtWindowServices::beep()
{
    QApplication::beep();
}

QPoint QtWindowServices::cursorPos() const
{
    return QCursor::pos();
}

QRect QtWindowServices::windowRect(const QWidget* window) const
{
    // The rectangle includes the title bar and borders; a null window gives an empty one.
    return window ? window->frameGeometry() : QRect();
}

QSize QtWindowServices::screenSize() const
{
    const QScreen* screen = screenOf(m_parent);
    return screen ? screen->geometry().size() : QSize();
}

double QtWindowServices::twipsPerPixelX() const
{
    const QScreen* screen = screenOf(m_parent);
    const double dpi = screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
    // At 144 dots per inch a pixel is 1440 / 144 = 10 twips. The check on dpi keeps a screen that
    // reports zero from causing a division by zero.
    return kTwipsPerInch / (dpi > 0 ? dpi : kFallbackDpi);
}

double QtWindowServices::twipsPerPixelY() const
{
    const QScreen* screen = screenOf(m_parent);
    const double dpi = screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
    return kTwipsPerInch / (dpi > 0 ? dpi : kFallbackDpi);
}
