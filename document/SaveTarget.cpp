#include "SaveTarget.h"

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
