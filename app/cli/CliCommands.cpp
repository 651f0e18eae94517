#include "CliCommands.h"

#include "CodePage.h"
#include "TableFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace quorvel::cli {
namespace {

int reportFailure(Output output, const QString& path, const Error& error)
{
    output.err << "quorvel-cli: " << path << ": " << error.description << Qt::endl;
    return kExitFileFailure;
}

} // namespace

QString escapeForDump(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\':
            escaped += QLatin1StringView("\\\\");
            break;
        case '\r':
            escaped += QLatin1StringView("\\r");
            break;
        case '\n':
            escaped += QLatin1StringView("\\n");
            break;
        case '\t':
            escaped += QLatin1StringView("\\t");
            break;
        default:
            if (ch.unicode() < 0x20)
                escaped +=
                    QStringLiteral("\\x%1").arg(QString::number(ch.unicode(), 16).toUpper(), 2, QLatin1Char('0'));
            else
                escaped += ch;
        }
    }
    return escaped;
}

int identify(const QString& path, Output output)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return reportFailure(output, path, bytes.error());
    output.out << fileKindText(recognize(bytes.value())) << Qt::endl;
    return kExitOk;
}

int dump(const QString& path, bool json, const CodePage& codePage, Output output)
{
    const Result<LoadedTable> loaded = loadFile(path);
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    const StringTable& table = loaded.value().table;
    if (json) {
        QJsonArray array;
        for (const QByteArray& entry : table.entries())
            array.append(codePage.toText(entry));
        output.out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        output.out.flush();
        return kExitOk;
    }
    for (const QByteArray& entry : table.entries())
        output.out << escapeForDump(codePage.toText(entry)) << '\n';
    output.out.flush();
    return kExitOk;
}

int convert(const QString& in, const QString& outPath, const QString& format, Output output)
{
    std::optional<SaveFormat> chosen;
    if (format == QLatin1StringView("ingame"))
        chosen = SaveFormat::IngameStrings;
    else if (format == QLatin1StringView("advanced"))
        chosen = SaveFormat::AdvIngameStrings;
    else if (format == QLatin1StringView("text"))
        chosen = SaveFormat::Text;
    else if (!format.isEmpty()) {
        output.err << "quorvel-cli: unknown format \"" << format << "\" (use ingame, advanced or text)" << Qt::endl;
        return kExitUsage;
    } else
        chosen = saveFormatForPath(outPath);
    if (!chosen) {
        output.err << "quorvel-cli: " << outPath
                   << ": the extension names no format; choose one with --as ingame|advanced|text" << Qt::endl;
        return kExitUsage;
    }

    const Result<LoadedTable> loaded = loadFile(in);
    if (!loaded)
        return reportFailure(output, in, loaded.error());
    if (const Failure failure = saveTable(outPath, *chosen, loaded.value().table))
        return reportFailure(output, outPath, *failure);
    return kExitOk;
}

} // namespace quorvel::cli
