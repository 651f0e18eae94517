#include "CommandOutput.h"

#include <QList>
#include <QString>
#include <QTextStream>

namespace quorvel::cli {

void printFileProblem(Output output, const QString& path, const QString& description)
{
    for (const QStringView line : QStringView(description).split(QLatin1Char('\n')))
        output.err << "quorvel-cli: " << path << ": " << line << '\n';
    output.err.flush();
}

} // namespace quorvel::cli
