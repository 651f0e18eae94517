#include "SaveTarget.h"

#include <QDir>
#include <QFileInfo>

using quorvel::FileKind;

FileKind layoutWrittenBy(quorvel::SaveFormat format)
{
    switch (format) {
    case quorvel::SaveFormat::IngameStrings:
        return FileKind::IngameStrings;
    case quorvel::SaveFormat::AdvIngameStrings:
        return FileKind::AdvIngameStrings;
    case quorvel::SaveFormat::Text:
        break;
    }
    return FileKind::Unknown;
}

bool namesSameFile(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QFileInfo one(first);
    const QFileInfo other(second);
    if (QDir::cleanPath(one.absoluteFilePath()) == QDir::cleanPath(other.absoluteFilePath()))
        return true;
    const QString canonical = one.canonicalFilePath();
    return !canonical.isEmpty() && canonical == other.canonicalFilePath();
}
