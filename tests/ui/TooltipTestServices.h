#pragma once

#include "WindowServices.h"

#include <QWidget>

// The pointer, the screen and the beep as the tooltip and the About box see them, set by the test.
class TooltipTestServices : public WindowServices {
public:
    QPoint pointer{100, 100};
    QSize screen{1280, 1024};
    // The parent window's outer rectangle; empty means the window's own frame geometry.
    QRect parentRect;
    double twipsPerPixel = 15;
    int beeps = 0;

    int messageBox(const QString&, int, const QString&) override { return Ok; }
    std::optional<QString> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void beep() override { ++beeps; }
    QPoint cursorPos() const override { return pointer; }
    QRect windowRect(const QWidget* window) const override
    {
        return parentRect.isNull() ? window->frameGeometry() : parentRect;
    }
    QSize screenSize() const override { return screen; }
    double twipsPerPixelX() const override { return twipsPerPixel; }
    double twipsPerPixelY() const override { return twipsPerPixel; }
};
