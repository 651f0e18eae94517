#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// One entry as one line of dump output: UTF-8 text of the code page's characters, with backslash escapes
// for '\\' and for every byte whose character is a control character in the page (C1 ones included):
// \r \n \t, else \xHH with the byte's value.
QString escapeForDump(QByteArrayView entry, const CodePage& codePage);

} // namespace quorvel::cli
