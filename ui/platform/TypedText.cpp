/*
 * Judges a key by its text, then its modifiers, then its first character; format characters pass
 * before the Ctrl test.
 */
#include "platform/TypedText.h"

#include <QKeyEvent>

bool isTypedText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    // Characters beyond U+FFFF arrive as two units: U+1F600 is D83D, DE00.
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}
