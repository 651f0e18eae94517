#include "platform/ControlGlyphFont.h"

#include <QFontDatabase>
#include <QStringList>

QString loadControlGlyphFont()
{
    static const QString family = [] {
        // Resources of a static library must be registered by hand before use.
        Q_INIT_RESOURCE(fonts);
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/quorvel-control-glyphs.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.value(0);
    }();
    return family;
}
