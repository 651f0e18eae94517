#pragma once

#include "platform/WindowServices.h"

#include <QPointer>

// The window services on Qt: QMessageBox, QFileDialog, QInputDialog, QApplication::beep, QCursor and QScreen.
class QtWindowServices : public WindowServices {
public:
    // Boxes and dialogs are modal over this window (none: application modal).
    void setParentWindow(QWidget* window) { m_parent = window; }

    Answer messageBox(const QString& text, Buttons buttons, Icon icon, QWidget* owner = nullptr) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    void beep() override;
    std::optional<QString> askText(const TextRequest& request) override;
    std::optional<int> chooseItem(const ChoiceRequest& request) override;

    QPoint cursorPos() const override;
    QRect windowRect(const QWidget* window) const override;
    QSize screenSize() const override;
    QSize availableScreenSize() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;

private:
    std::optional<QString> fileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_parent;
};
