#pragma once

#include <QByteArrayView>
#include <QStringView>

class QMimeData;

namespace quorvel {
class CodePage;
}

// What the list and the edit box put on the clipboard, and how a paste reads it back. Beside the text as
// plain text, for other programs, the clipboard gets a form of the editor's own: the entry's bytes and the
// code page they are in, so that a copy and a paste within the editor keep every byte, whatever glyph or
// character shows for it.
namespace EntryClipboard {

// The editor's own form: "codepage=NAME", a line feed, then the bytes as they are.
inline constexpr char kEntryBytesMimeType[] = "application/x-quorvel-entry-bytes";

// The bytes in the page, as the shown text and in the editor's own form; the caller owns the result.
QMimeData* fromBytes(QByteArrayView bytes, const quorvel::CodePage& page);
// A text shown in the page (the edit box's): as plain text, and in the editor's own form only where the page
// holds every character of it.
QMimeData* fromShownText(QStringView text, const quorvel::CodePage& page);

// The text to paste into an entry shown in the page: the editor's own form where the data has it, its bytes
// shown in this page (the characters read in the page they were copied in, the control bytes as their
// glyphs); any other data's plain text.
QString shownText(const QMimeData& data, const quorvel::CodePage& page);

} // namespace EntryClipboard
