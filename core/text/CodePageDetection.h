#pragma once

#include "text/OfferedCodePages.h"

#include <QByteArrayView>

#include <optional>

namespace quorvel {

class StringTable;

// The offered page under which the table's bytes from 0x80 up read most like the letters of a language
// (umlauts, accents, Cyrillic) rather than as box drawing, symbols or rare characters; ties go to the page
// first in menu order, the default page first of all. Nothing when the table holds no byte from 0x80 up:
// every offered page reads the 7-bit bytes alike, so they say nothing of the page.
std::optional<OfferedCodePage> detectCodePage(const StringTable& table);

// Whether bytes hold one from 0x80 up. A table read from bytes without one holds none either, and
// detectCodePage gives nothing for it.
bool holdsHighByte(QByteArrayView bytes);

} // namespace quorvel
