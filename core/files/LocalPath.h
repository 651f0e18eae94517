#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

namespace quorvel {

// File names on this system are bytes, usually but not always UTF-8. These two convert between a name's bytes
// and a QString without losing any: valid UTF-8 reads as its characters, and each byte that is not part of
// valid UTF-8 as the lone surrogate U+DC80 + (byte - 0x80), which no real text holds, so it writes back as
// the same byte. Qt's QFile::encodeName/decodeName would turn such a byte into U+FFFD and name another file.
QString pathFromLocalBytes(QByteArrayView bytes);
QByteArray localPathBytes(const QString& path);

// The local file a file: URL names, from the bytes its percent-escapes stand for, where QUrl::toLocalFile
// would read them as UTF-8. Precondition: url.isLocalFile().
QString pathFromFileUrl(const QUrl& url);

} // namespace quorvel
