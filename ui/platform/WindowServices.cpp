/*
 * Holds the conversions and placement that rest on the virtual screen queries, so they work alike
 * for any implementation.
 */
#include "platform/WindowServices.h"

#include <QWidget>

QStringList WindowServices::qtNameFilters(const QList<FileFilter>& filters)
{
    QStringList rows;
    for (const FileFilter& filter : filters) {
        // A filter without patterns lists every file.
        const QStringList patterns = filter.patterns.isEmpty() ? QStringList{QStringLiteral("*")} : filter.patterns;
        rows << filter.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return rows;
}

QRect WindowServices::twipsToPixels(const QRectF& twips) const
{
    return QRect(twipsToPixelsX(twips.left()), twipsToPixelsY(twips.top()), twipsToPixelsX(twips.width()),
                 twipsToPixelsY(twips.height()));
}

void WindowServices::centreOnScreen(QWidget& window) const
{
    // move() places the frame's corner, so the frame counts: at 15 twips a pixel, 800 of 1920
    // pixels gives left 8400 twips, 560 pixels.
    const QSize outer = window.frameGeometry().size();
    const double left = (screenWidthTwips() - pixelsToTwipsX(outer.width())) / 2;
    const double top = (screenHeightTwips() - pixelsToTwipsY(outer.height())) / 2;
    window.move(twipsToPixelsX(left), twipsToPixelsY(top));
}
