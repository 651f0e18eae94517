/*
 * Turns the kind of file a table came from into the format it is written as, and a path into
 * either sort of format. Both choices try an exchange form before a layout.
 */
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
    // Text is recorded as Unknown, which saveFormatFor() turns back into Text, so a table saved as
    // text is saved as text again.
    case quorvel::SaveFormat::Text:
        break;
    }
    return FileKind::Unknown;
}

std::optional<quorvel::SaveFormat> saveFormatFor(FileKind layout)
{
    switch (layout) {
    case FileKind::IngameStrings:
        return quorvel::SaveFormat::IngameStrings;
    case FileKind::AdvIngameStrings:
        return quorvel::SaveFormat::AdvIngameStrings;
    case FileKind::Unknown:
        return quorvel::SaveFormat::Text;
    case FileKind::Binary:
        break;
    }
    return std::nullopt;
}

std::optional<quorvel::SaveFormat> SaveTarget::saveFormat() const
{
    // An unset layout differs from Unknown, which would give Text.
    if (path.isEmpty() || !layout)
        return std::nullopt;
    return saveFormatFor(*layout);
}

std::optional<DocumentFormat> SaveTarget::writeFormat() const
{
    if (!path.isEmpty() && exchange)
        return *exchange;
    if (const std::optional<quorvel::SaveFormat> format = saveFormat())
        return *format;
    return std::nullopt;
}

std::optional<DocumentFormat> documentFormatForPath(const QString& path)
{
    // An exchange form by its whole extension, so that a name merely ending in the same letters is not one.
    if (const std::optional<quorvel::ExchangeFormat> exchange = quorvel::exchangeFormatForPath(path))
        return *exchange;
    if (const std::optional<quorvel::SaveFormat> format = quorvel::saveFormatForPath(path))
        return *format;
    return std::nullopt;
}

bool namesSameFile(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QFileInfo one(first);
    const QFileInfo other(second);
    if (QDir::cleanPath(one.absoluteFilePath()) == QDir::cleanPath(other.absoluteFilePath()))
        return true;
    // A missing file has an empty canonical path: without the check for it, two different missing
    // files would count as one. The comparison above needs no file on disk, so "a/../b" and "b"
    // match even before either exists.
    const QString canonical = one.canonicalFilePath();
    return !canonical.isEmpty() && canonical == other.canonicalFilePath();
}
