#pragma once

#include "editbox/EntryEditBox.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

// A line edit and an edit box in one active window, for the same keys and clicks to be sent to each: the
// line edit is the oracle the edit box is held to.
struct SideBySide {
    SideBySide()
    {
        // The focus stays on a third widget: a line edit losing the focus drops its selection.
        focus.setFocusPolicy(Qt::StrongFocus);
        lineEdit.setGeometry(0, 0, 300, 20);
        box.setGeometry(0, 30, 300, 20);
        window.show();
        window.activateWindow();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        focus.setFocus();
        return true;
    }
    // The same text in both, the caret at the same place.
    void setText(const QString& text, int caret)
    {
        lineEdit.setText(text);
        box.setText(text);
        lineEdit.setCursorPosition(caret);
        box.setCursorPosition(caret);
    }

    QWidget window;
    QWidget focus{&window};
    QLineEdit lineEdit{&window};
    EntryEditBox box{&window};
};
