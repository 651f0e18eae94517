#include "tooltip/LongLineCheck.h"

#include "platform/WindowServices.h"
#include "tooltip/WrapLabel.h"
#include "tooltip/LongLineTooltip.h"

#include <QLabel>

#include <algorithm>

namespace {

// How many characters the check measures first, as a multiple of those of an average width that would be
// as wide as it needs (at least kFewestMeasuredChars), and by how much it multiplies them while they are too
// narrow to decide: ordinary text decides with the first step, text of narrow letters takes another.
constexpr double kFirstMeasuredFactor = 1.5;
constexpr qsizetype kFewestMeasuredChars = 32;
constexpr qsizetype kMeasuredCharsGrowth = 4;

} // namespace

void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, const QString& text, double textWidthTwips,
                   double innerWidthTwips, LongLineShowing showing)
{
    if (textWidthTwips >= innerWidthTwips - kLongLineSlackTwips) {
        const double tipWidthTwips = std::min(textWidthTwips, kMaxTipWidthTwips);
        tooltip.label()->setWidth(services.twipsToPixelsX(tipWidthTwips));
        // Hidden and shown again, in one step: a tooltip that stays up is updated where it is.
        if (showing == LongLineShowing::AtOnce || tooltip.isVisible())
            tooltip.showAgainWithText(text);
        else
            tooltip.setText(text);
    } else {
        tooltip.hideTip();
        tooltip.setText(QString());
    }
}

void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, QLabel& measuringLabel,
                   const QString& text, int innerWidthPixels, LongLineShowing showing)
{
    // The check only asks whether the text reaches the threshold and how wide the tooltip gets, which is
    // capped: a start of the text at least as wide as both answers both, and laying out all of an entry of a
    // million characters on every key would stall the window. The start measured grows until it is that
    // wide or is the whole text; ordinary text gets there with the first step.
    const double neededTwips = std::max(services.pixelsToTwipsX(innerWidthPixels) - kLongLineSlackTwips,
                                        kMaxTipWidthTwips);
    const double averageTwips = services.pixelsToTwipsX(std::max(1, measuringLabel.fontMetrics().averageCharWidth()));
    const auto firstMeasured =
        std::max(kFewestMeasuredChars, qsizetype(neededTwips / averageTwips * kFirstMeasuredFactor));
    qsizetype measured = std::min(text.size(), firstMeasured);
    for (;;) {
        measuringLabel.setText(measured == text.size() ? text : text.first(measured));
        measuringLabel.adjustSize();
        if (measured == text.size() || services.pixelsToTwipsX(measuringLabel.width()) >= neededTwips)
            break;
        measured = std::min(text.size(), measured * kMeasuredCharsGrowth);
    }
    longLineCheck(tooltip, services, text, services.pixelsToTwipsX(measuringLabel.width()),
                  services.pixelsToTwipsX(innerWidthPixels), showing);
}
