#pragma once

#include <QString>

class QLabel;
class WindowServices;
class LongLineTooltip;

// A text at least this much narrower than the main window's inner width still counts as too long, in twips.
inline constexpr double kLongLineSlackTwips = 30;
// The tooltip wraps its text at no more than this width, in twips.
inline constexpr double kMaxTipWidthTwips = 5000;

// When the check shows a tooltip it has found too long: at once at the pointer (the edit box's, which follows
// every change of its text), or only when its owner next shows it, as the pointer comes over the box it
// belongs to (the reference box's); a tooltip already up is updated where it is either way.
enum class LongLineShowing { AtOnce, WhenPointed };

// The long-line check, run on every change of the edit box text and after every resize of the main window:
// hides the tooltip, then, when the text is at least the inner width minus kLongLineSlackTwips wide, gives
// the tooltip the text at its own width (at most kMaxTipWidthTwips, set before the text so that the label
// wraps at it) and shows it at the pointer; otherwise clears the tooltip's text so that mouse moves show
// nothing. Widths in twips.
void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, const QString& text, double textWidthTwips,
                   double innerWidthTwips, LongLineShowing showing = LongLineShowing::AtOnce);

// The same, measuring the text with the main window's hidden measuring label (no word wrap, the edit box's
// font), which takes the text and sizes itself to it. Only a start of a long text is measured, at least as
// wide as the threshold and the tooltip's cap, so the label may hold just that start. The inner width in
// pixels.
void longLineCheck(LongLineTooltip& tooltip, const WindowServices& services, QLabel& measuringLabel,
                   const QString& text, int innerWidthPixels, LongLineShowing showing = LongLineShowing::AtOnce);
