/*
 * Builds the program's icon from a picture in the Qt resources.
 */
#include "ProgramIcon.h"

QPixmap programIconPixmap()
{
    return QPixmap(QStringLiteral(":/icons/quorvel-32.png"));
}

QIcon programIcon()
{
    return QIcon(programIconPixmap());
}
