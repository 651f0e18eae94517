#pragma once

#include <QLabel>

// A label whose width stays as set and whose height follows its text, word-wrapped at that width: after
// setText(), a new width or a new font, height() is the height of the wrapped text.
class WrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that the height follows; call it through a WrapLabel.
    void setText(const QString& text);
    // Sets the width in pixels; the height follows.
    void setWidth(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitHeight();
};
