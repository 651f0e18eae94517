#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QString;
class QStringView;
class QTextStream;

namespace quorvel::cli {

// Exit statuses of quorvel-cli.
enum ExitStatus {
    kExitOk = 0,
    kExitFileFailure = 1,
    kExitUsage = 2,
};

// Where a command writes; tests may point these at buffers.
struct Output {
    QTextStream& out;
    QTextStream& err;
};

// "quorvel-cli: PATH: " and the description on standard error; a description that names several
// problems, a line each, gets the prefix on every line, so each reads alone (and greps) as one.
void printFileProblem(Output output, const QString& path, const QString& description);

// A file's name or a file's text as a message shows it: every control character written visibly, so that a
// name or an entry cannot move the cursor, clear the screen or retitle the terminal it is printed on. The C0
// controls (line feed and tab too) and DEL become \xHH, the C1 controls U+0080 to U+009F \u{HH}.
QString escapeControls(QStringView text);

// The bytes of a message on their way to a terminal, as UTF-8, escaped as escapeControls escapes text, but
// for the line feeds and tabs that lay messages out. The caller keeps the incomplete UTF-8 sequence that may
// end bytes, pending, for the next call, and gives it again with the bytes that follow.
QByteArray escapeMessageBytes(QByteArrayView bytes, QByteArray& pending);

// JSON text as the commands print it: QJsonDocument writes DEL and the C1 controls as they are, which a
// terminal acts on as on any other control; these become \u007f and \u0080 to \u009f, as JSON allows
// within a string, the only place the UTF-8 text of a document can hold them.
QByteArray jsonWithoutRawControls(QByteArray json);

// text as one JSON string, quotes included, as jsonWithoutRawControls writes it.
QString jsonString(const QString& text);

} // namespace quorvel::cli
