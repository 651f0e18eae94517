#include "CliCodePages.h"

#include "text/OfferedCodePages.h"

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

int codePages(Output output)
{
    for (const OfferedCodePage& page : offeredCodePages())
        output.out << page.shortName << '\t' << page.displayName << '\n';
    output.out.flush();
    return kExitOk;
}

} // namespace quorvel::cli
