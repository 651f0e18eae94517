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

void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, QLabel& measuringLabel, const QString& text,
                   int innerWidthPixels)
{
    measuringLabel.setText(text);
    measuringLabel.adjustSize();
    longLineCheck(tooltip, services, text, services.pixelsToTwipsX(measuringLabel.width()),
                  services.pixelsToTwipsX(innerWidthPixels));
}
