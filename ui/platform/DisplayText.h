#pragma once

#include <QString>

// The program's messages break their lines with CR LF; Qt's labels break at LF alone.
inline QString withLineBreaks(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}
