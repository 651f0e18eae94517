#pragma once

#include "Error.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

class CodePage;

// The writer hands libgettextpo this many messages at a time, which bounds the memory it takes to a few
// times their text: 256 of the largest text table's lines are about 130 KB (a quarter of the 1024 measured
// first, for 2 MiB less at the peak and the same speed).
inline constexpr int kPoMessagesPerWrite = 256;

// A gettext PO file, UTF-8, through libgettextpo: one message an entry, msgctxt the index, msgid the
// reference's entry (the entry itself without a reference, or where the reference has none), msgstr the
// entry, left empty where it equals the msgid so that tools count it untranslated. An empty entry whose
// msgid is not empty carries the extracted comment kPoEmptyTranslationNote. Bytes that are control
// characters in the page (CR and TAB excepted, which PO writes as \r and \t) are written as the text
// \xHH, a backslash as \\, as the header comment explains; the header names the code page.
Result<QByteArray> writePoTable(const StringTable& table, const CodePage& codePage,
                                const StringTable* reference = nullptr);

// msgstr, or msgid where msgstr is empty. The messages' contexts must be the indexes 0 to n-1 in order;
// a file that breaks that, or the PO syntax, or the text escapes, fails with the line it happened in. A
// header that names another code page than codePage fails too, since its texts were meant for that page.
Result<StringTable> readPoTable(QByteArrayView bytes, const CodePage& codePage);

// The extracted comment that marks an entry translated as empty, which PO cannot tell from untranslated.
inline constexpr char kPoEmptyTranslationNote[] = "quorvel: the translation is empty";

} // namespace quorvel
