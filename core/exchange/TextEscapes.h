#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quorvel {

class CodePage;

// The text escapes the exchange forms write the bytes in that the form itself cannot carry: a backslash is
// \\, a control byte \xHH, and the games' line break (byte 0D) whatever the form keeps best.
enum class EscapedForm {
    // PO: the line break is PO's own line break, so that a translator presses Enter for one, except at
    // either end of a text (msgfmt --check refuses a msgid and msgstr of which only one begins or ends
    // with one), where it is \x0D; a LF byte is \x0A. Reading takes a line break, and the CR that files
    // written before PO's line break stood for it hold, as byte 0D.
    Po,
    // CSV: the line break is \r, since a spreadsheet turns a CR into LF; LF and Tab stay themselves, which
    // a spreadsheet keeps inside a cell.
    Csv,
};

// The entry's bytes as the form's UTF-8 text.
QByteArray escapedText(const QByteArray& entry, const CodePage& codePage, EscapedForm form);

// The entry's bytes from a text of the form, the escapes undone; a character the page cannot hold fails as
// encodeEntry fails, and a backslash that begins no escape fails with strayBackslash.
Result<QByteArray> unescapedText(QStringView text, int index, const CodePage& codePage, EscapedForm form,
                                 const QString& strayBackslash);

} // namespace quorvel
