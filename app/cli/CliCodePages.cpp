/*
 * Turns code page names given as options into CodePage objects, finds the page of a file from its
 * contents, and lists the pages on offer. A match from the offered list or from detection becomes
 * a CodePage through its converterName, while the listing shows shortName and displayName.
 */
#include "CliCodePages.h"

#include "CliInput.h"
#include "exchange/ExchangeFormat.h"
#include "layouts/TableFile.h"
#include "text/CodePageDetection.h"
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

bool namesAutomaticCodePage(const QString& name)
{
    return name.compare(QLatin1StringView(kAutomaticCodePage), Qt::CaseInsensitive) == 0;
}

CodePage foundCodePage(const QString& path)
{
    // Standard input has no file name to tell an exchange form by, so "-" goes on to be read and
    // has to load as a table before its page can be detected.
    if (!isStandardStream(path) && exchangeFormatForPath(path))
        return CodePage();
    Result<QByteArray> bytes = readInput(path);
    if (!bytes)
        return CodePage();
    const Result<LoadedTable> loaded = loadTable(std::move(bytes).value());
    if (!loaded)
        return CodePage();
    const std::optional<OfferedCodePage> found = detectCodePage(loaded.value().table);
    return found ? CodePage(found->converterName) : CodePage();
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
    // The text lines went out inside the loop; the array can only be written once it is complete.
    if (json)
        output.out << QString::fromUtf8(QJsonDocument(pages).toJson(QJsonDocument::Indented));
    output.out.flush();
    return kExitOk;
}

} // namespace quorvel::cli
