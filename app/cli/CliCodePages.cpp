#include "CliCodePages.h"

#include "text/OfferedCodePages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace quorvel::cli {

std::optional<CodePage> codePageNamed(const QString& optionName, const QString& name, Output output)
{
    if (const std::optional<OfferedCodePage> page = findOfferedCodePage(name))
        return CodePage(page->converterName);
    output.err << "quorvel-cli: --" << optionName << ": unknown code page \"" << name << "\" (use one of "
               << offeredCodePageNames().join(QStringLiteral(", ")) << ")" << Qt::endl;
    return std::nullopt;
}

int codePages(bool json, Output output)
{
    QJsonArray pages;
    for (const OfferedCodePage& page : offeredCodePages()) {
        if (json)
            pages.append(QJsonObject{{QStringLiteral("name"), QLatin1StringView(page.shortName)},
                                     {QStringLiteral("description"), QLatin1StringView(page.displayName)}});
        else
            output.out << page.shortName << '\t' << page.displayName << '\n';
    }
    if (json)
        output.out << QString::fromUtf8(QJsonDocument(pages).toJson(QJsonDocument::Indented));
    output.out.flush();
    return kExitOk;
}

} // namespace quorvel::cli
