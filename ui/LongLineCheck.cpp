#include "LongLineCheck.h"

#include "WindowServices.h"
#include "WrapLabel.h"
#include "frmTooltip.h"

#include <QLabel>

#include <algorithm>

void longLineCheck(frmTooltip& tooltip, const WindowServices& services, const QString& text, double textWidthTwips,
                   double innerWidthTwips)
{
    tooltip.HideTip();
    if (textWidthTwips >= innerWidthTwips - kLongLineSlackTwips) {
        const double tipWidthTwips = std::min(textWidthTwips, kMaxTipWidthTwips);
        tooltip.lblTip()->setWidth(services.twipsToPixelsX(tipWidthTwips));
        tooltip.setText(text);
        tooltip.ShowTip();
    } else {
        tooltip.setText(QString());
    }
}

void longLineCheck(frmTooltip& tooltip, const WindowServices& services, QLabel& Tex, const QString& text,
                   int innerWidthPixels)
{
    Tex.setText(text);
    Tex.adjustSize();
    longLineCheck(tooltip, services, text, services.pixelsToTwipsX(Tex.width()),
                  services.pixelsToTwipsX(innerWidthPixels));
}
