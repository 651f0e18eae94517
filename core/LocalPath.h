#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvel {

// File names on this system are bytes, usually but not always UTF-8. These two convert between a name's bytes
// and a QString without losing any: valid UTF-8 reads as its characters, and each byte that is not part of
// valid UTF-8 as the lone surrogate U+DC80 + (byte - 0x80), which no real text holds, so it writes back as
// the same byte. Qt's QFile::encodeName/decodeName would turn such a byte into U+FFFD and name another file.
QString pathFromLocalBytes(QByteArrayView bytes);
QByteArray localPathBytes(const QString& path);

} // namespace quorvel
