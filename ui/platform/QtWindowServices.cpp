/*
 * Puts the windows' questions to the user through Qt's modal dialogs and reads the pointer, screen
 * and DPI from Qt. A box or dialog is built on the stack, run with exec() and read once it closes,
 * so the caller waits for the answer. The parent window is held in a QPointer, which turns null
 * when that window is destroyed; dialogs then open without a parent and the screen queries use the
 * primary screen. Opening and saving share fileDialog().
 */
#include "platform/QtWindowServices.h"

#include "platform/DisplayText.h"
#include "platform/ProgramName.h"
#include "files/LocalPath.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace {

// Twips are 1/1440 of an inch.
constexpr double kTwipsPerInch = 1440.0;
// What a screen reports when none can be asked (96 dots per inch, 15 twips a pixel).
constexpr double kFallbackDpi = 96.0;

// The result can still be null, when Qt has no primary screen either, so the callers check it
// before use.
QScreen* screenOf(const QWidget* widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

WindowServices::Answer QtWindowServices::messageBox(const QString& text, Buttons buttons, Icon icon, QWidget* owner)
{
    QMessageBox box(owner ? owner : m_parent.data());
    box.setWindowTitle(quorvel::programName());
    box.setText(withLineBreaks(text));
    // Left to itself, Qt guesses the format, and a message holding something like "<b>" could be
    // shown as markup.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // Ok has no case of its own: any result other than Yes, No and Cancel is answered as Ok.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    return Answer::Ok;
}

std::optional<QString> QtWindowServices::askText(const TextRequest& request)
{
    QInputDialog dialog(m_parent.data());
    dialog.setWindowTitle(quorvel::programName());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.initialText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty text that was accepted comes back as an empty string, which differs from the
    // nothing of a cancelled dialog.
    return dialog.textValue();
}

std::optional<int> QtWindowServices::chooseItem(const ChoiceRequest& request)
{
    QInputDialog dialog(m_parent.data());
    dialog.setWindowTitle(quorvel::programName());
    dialog.setLabelText(request.prompt);
    dialog.setComboBoxItems(request.items);
    dialog.setComboBoxEditable(false);
    // A list rather than a drop-down: every line in sight at once, chosen with the arrows and Enter.
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    // The dialog selects a line by its text, not its index; an index outside the items is ignored
    // and Qt's own first choice stands.
    if (request.current >= 0 && request.current < request.items.size())
        dialog.setTextValue(request.items.at(request.current));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text is turned back into an index by the first match, so the items must differ: with
    // "a", "b", "b", choosing the third line answers 1.
    const qsizetype chosen = request.items.indexOf(dialog.textValue());
    return chosen < 0 ? std::nullopt : std::optional<int>(int(chosen));
}

std::optional<QString> QtWindowServices::fileDialog(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(m_parent, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's option is the negative of the request's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = qtNameFilters(request.filters);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // An initial name takes precedence, and the folder is then not looked at; with neither, Qt
    // picks where to start.
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    else if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A dialog of the desktop (through the portal) gives the name's bytes in the URL; Qt's own dialog has
    // already read them as UTF-8, and the URL says no more than the name.
    const QList<QUrl> chosenUrls = dialog.selectedUrls();
    // Only the first URL counts, and one that is not a local file falls through to the plain names
    // below.
    if (!chosenUrls.isEmpty() && chosenUrls.constFirst().isLocalFile())
        return quorvel::pathFromFileUrl(chosenUrls.constFirst());
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog that names no file is answered like a cancelled one.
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
    return window ? window->frameGeometry() : QRect();
}

QSize QtWindowServices::screenSize() const
{
    const QScreen* screen = screenOf(m_parent);
    // Without a screen the size is QSize(), whose width and height are -1, not 0.
    return screen ? screen->geometry().size() : QSize();
}

QSize QtWindowServices::availableScreenSize() const
{
    const QScreen* screen = screenOf(m_parent);
    return screen ? screen->availableGeometry().size() : QSize();
}

double QtWindowServices::twipsPerPixelX() const
{
    const QScreen* screen = screenOf(m_parent);
    const double dpi = screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
    // The result is a divisor in twipsToPixelsX(), so a DPI of 0 or less is replaced to keep it
    // finite and positive: 96 dpi gives 15 twips a pixel, 144 dpi gives 10.
    return kTwipsPerInch / (dpi > 0 ? dpi : kFallbackDpi);
}

double QtWindowServices::twipsPerPixelY() const
{
    const QScreen* screen = screenOf(m_parent);
    const double dpi = screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
    return kTwipsPerInch / (dpi > 0 ? dpi : kFallbackDpi);
}
