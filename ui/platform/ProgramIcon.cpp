#include "platform/ProgramIcon.h"

// Resources of a static library must be registered by hand before use.
static void registerIconResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(registered);
}

QPixmap programIconPixmap()
{
    registerIconResources();
    return QPixmap(QStringLiteral(":/icons/quorvel-32.png"));
}

QIcon programIcon()
{
    return QIcon(programIconPixmap());
}
