#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quorvel {

// The id a MIX archive's index files an entry under: a hash of its name, upper-cased. Both games compute
// it the same way: each whole four bytes of the name, read as a little-endian 32-bit word, are added to
// the sum rotated left by one bit; the last one to three bytes are padded with zero bytes to a word.
// Only ASCII letters are upper-cased, as the games' strupr does.
quint32 mixEntryId(QByteArrayView name);
quint32 mixEntryId(const QString& name);

// The names of the files the games keep their text in (CONQUER.ENG, DEBUG.ENG and the other languages)
// and of the archives that hold them (LOCAL.MIX, REDALERT.MIX and the like), which the program names in an
// archive's list without being told.
const QStringList& knownMixEntryNames();

// The known name whose id is id, or nothing.
std::optional<QString> knownMixEntryName(quint32 id);

// The id as the list shows it and as a user may give it: eight upper-case hex digits.
QString mixEntryIdText(quint32 id);

// The id text names: eight hex digits or "0x" and one to eight; nothing for anything else.
std::optional<quint32> parseMixEntryId(const QString& text);

} // namespace quorvel
