#include "LongLineCheck.h"

#include "WindowServices.h"
#include "WrapLabel.h"
#include "LongLineTooltip.h"

#include <QLabel>

#include <algorithm>

void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, const QString& text, double textWidthTwips,
                   double innerWidthTwips)
{
    tooltip.hideTip();
    if (textWidthTwips >= innerWidthTwips - kLongLineSlackTwips) {
        const double tipWidthTwips = std::min(textWidthTwips, kMaxTipWidthTwips);
        tooltip.label()->setWidth(services.twipsToPixelsX(tipWidthTwips));
        tooltip.setText(text);
        tooltip.showTip();
    } else {
        tooltip.setText(QString());
    }
}

void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, QLabel& Tex, const QString& text,
                   int innerWidthPixels)
{
    Tex.setText(text);
    Tex.adjustSize();
    longLineCheck(tooltip, services, text, services.pixelsToTwipsX(Tex.width()),
                  services.pixelsToTwipsX(innerWidthPixels));
}
