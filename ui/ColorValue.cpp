#include "ColorValue.h"

namespace ColorValue {

// The palette role closest to each system colour, as Qt's own Windows theme pairs them.
static QPalette::ColorRole roleForSystemColor(int index)
{
    switch (index) {
    case 5: // COLOR_WINDOW
        return QPalette::Base;
    case 8: // COLOR_WINDOWTEXT
        return QPalette::Text;
    case 13: // COLOR_HIGHLIGHT
        return QPalette::Highlight;
    case 14: // COLOR_HIGHLIGHTTEXT
        return QPalette::HighlightedText;
    case 15: // COLOR_BTNFACE
        return QPalette::Button;
    case 16: // COLOR_BTNSHADOW
        return QPalette::Dark;
    case 18: // COLOR_BTNTEXT
        return QPalette::ButtonText;
    case 20: // COLOR_BTNHIGHLIGHT
        return QPalette::Light;
    case k3DDarkShadow:
        return QPalette::Shadow;
    case k3DLight:
        return QPalette::Midlight;
    case kInfoText:
        return QPalette::ToolTipText;
    case kInfoBackground:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

QColor resolve(quint32 value, const QPalette& palette)
{
    if (value & kSystemColorFlag)
        return palette.color(QPalette::Active, roleForSystemColor(int(value & ~kSystemColorFlag)));
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

} // namespace ColorValue
