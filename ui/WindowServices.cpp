/*
 * Turns Windows-style filter strings into Qt's name filters, and places a window in the middle of
 * the screen from the measures that the implementation of the interface reports.
 */
#include "WindowServices.h"

#include <QWidget>

QStringList WindowServices::qtNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, so a description left without patterns at the end is dropped:
    // "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns << (trimmed == QLatin1StringView("*.*") ? QStringLiteral("*") : trimmed);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt reads the patterns from the last parentheses, separated by blanks; the Windows-style description
        // already names them there, separated by semicolons.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

void WindowServices::centreOnScreen(QWidget& window) const
{
    const QSize outer = window.frameGeometry().size();
    // A screen of 1920 pixels and a window of 800, at 15 twips per pixel, give (28800 - 12000) / 2
    // = 8400 twips, which is pixel 560.
    const double left = (screenWidthTwips() - pixelsToTwipsX(outer.width())) / 2;
    const double top = (screenHeightTwips() - pixelsToTwipsY(outer.height())) / 2;
    window.move(twipsToPixelsX(left), twipsToPixelsY(top));
}
