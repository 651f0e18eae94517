#include "LongLineCheck.h"

#include "WindowServices.h"
#include "WrapLabel.h"
#include "LongLineTooltip.h"

#include <QLabel>

#include <algorithm>

namespace {

// How many characters the check measures first, and by how much it multiplies them while they are too
// narrow to decide: 256 characters of the Font menu's fonts are wider than the cap and the usual window; a
// wider window takes another step.
constexpr qsizetype kFirstMeasuredChars = 256;
constexpr qsizetype kMeasuredCharsGrowth = 4;

} // namespace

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
    // The check only asks whether the text reaches the threshold and how wide the tooltip gets, which is
    // capped: a start of the text at least as wide as both answers both, and laying out all of an entry of a
    // million characters on every key would stall the window. The start measured grows until it is that
    // wide or is the whole text; ordinary text gets there with the first step.
    const double neededTwips = std::max(services.pixelsToTwipsX(innerWidthPixels) - kLongLineSlackTwips,
                                        kMaxTipWidthTwips);
    qsizetype measured = std::min(text.size(), kFirstMeasuredChars);
    for (;;) {
        measuringLabel.setText(measured == text.size() ? text : text.first(measured));
        measuringLabel.adjustSize();
        if (measured == text.size() || services.pixelsToTwipsX(measuringLabel.width()) >= neededTwips)
            break;
        measured = std::min(text.size(), measured * kMeasuredCharsGrowth);
    }
    longLineCheck(tooltip, services, text, services.pixelsToTwipsX(measuringLabel.width()),
                  services.pixelsToTwipsX(innerWidthPixels));
}
