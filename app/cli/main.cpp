#include "CliCodePages.h"
#include "CliCommands.h"
#include "CodePage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace quorvel;

namespace {

struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
};

constexpr Command kCommands[] = {
    {"identify", "FILE", "print the kind of table the file holds"},
    {"dump", "[--json] [--codepage NAME] FILE", "print the entries, one line each (or one JSON array)"},
    {"convert", "[--as ingame|advanced|text] [--codepage NAME --to-codepage NAME] IN OUT",
     "write IN's table to OUT, re-encoded into another code page if asked"},
    {"count", "[--match-case] [--codepage NAME] FILE WORD",
     "print how many entries match the wildcard word (? * # [list])"},
    {"find", "[--match-case] [--codepage NAME] FILE WORD",
     "print the index (from 0) of each entry that matches the word"},
    {"codepages", "", "list the code pages --codepage and --to-codepage take"},
};

QString commandsHelp()
{
    QString help = QStringLiteral("Commands:\n");
    for (const Command& command : kCommands)
        help += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1StringView(command.name), QLatin1StringView(command.arguments),
                         QLatin1StringView(command.summary));
    return help;
}

int usageError(QTextStream& err, const QString& message)
{
    err << "quorvel-cli: " << message << "\nTry 'quorvel-cli --help'." << Qt::endl;
    return cli::kExitUsage;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const cli::Output output{out, err};

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads, converts and searches the string tables of the Quorvel editor.\n\n") + commandsHelp());
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("dump: one JSON array of strings"));
    const QCommandLineOption asOption(QStringLiteral("as"), QStringLiteral("convert: the output layout"),
                                      QStringLiteral("ingame|advanced|text"));
    const QCommandLineOption matchCaseOption(QStringLiteral("match-case"),
                                             QStringLiteral("count, find: tell capitals from small letters"));
    const QCommandLineOption codePageOption(
        QStringLiteral("codepage"),
        QStringLiteral("dump, count, find, convert: the code page the file is in (%1 unless given; see codepages)")
            .arg(QLatin1StringView(offeredCodePages().first().shortName)),
        QStringLiteral("NAME"));
    const QCommandLineOption toCodePageOption(QStringLiteral("to-codepage"),
                                              QStringLiteral("convert: re-encode every entry into this code page"),
                                              QStringLiteral("NAME"));
    parser.addOption(jsonOption);
    parser.addOption(codePageOption);
    parser.addOption(toCodePageOption);
    parser.addOption(asOption);
    parser.addOption(matchCaseOption);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("identify, dump, convert, count, find or codepages"));

    if (!parser.parse(app.arguments()))
        return usageError(err, parser.errorText());
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        return cli::kExitOk;
    }
    if (parser.isSet(versionOption)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << Qt::endl;
        return cli::kExitOk;
    }

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    const QString command = args.first();
    const QStringList operands = args.mid(1);
    std::optional<CodePage> chosenPage = CodePage();
    if (parser.isSet(codePageOption))
        chosenPage = cli::codePageNamed(codePageOption.names().first(), parser.value(codePageOption), output);
    if (!chosenPage)
        return cli::kExitUsage;
    const CodePage& codePage = *chosenPage;
    std::optional<CodePage> targetPage;
    if (parser.isSet(toCodePageOption)) {
        if (command != QLatin1StringView("convert"))
            return usageError(err, QStringLiteral("--to-codepage is an option of convert only"));
        targetPage = cli::codePageNamed(toCodePageOption.names().first(), parser.value(toCodePageOption), output);
        if (!targetPage)
            return cli::kExitUsage;
    }

    if (command == QLatin1StringView("identify") && operands.size() == 1)
        return cli::identify(operands[0], output);
    if (command == QLatin1StringView("dump") && operands.size() == 1)
        return cli::dump(operands[0], parser.isSet(jsonOption), codePage, output);
    if (command == QLatin1StringView("convert") && operands.size() == 2) {
        std::optional<cli::Reencoding> reencoding;
        if (targetPage)
            reencoding.emplace(cli::Reencoding{codePage, *targetPage});
        return cli::convert(operands[0], operands[1], parser.value(asOption), output, reencoding);
    }
    if (command == QLatin1StringView("codepages") && operands.isEmpty())
        return cli::codePages(output);
    if (command == QLatin1StringView("count") && operands.size() == 2)
        return cli::count(operands[0], operands[1], parser.isSet(matchCaseOption), codePage, output);
    if (command == QLatin1StringView("find") && operands.size() == 2)
        return cli::find(operands[0], operands[1], parser.isSet(matchCaseOption), codePage, output);
    for (const Command& known : kCommands)
        if (command == QLatin1StringView(known.name))
            return usageError(err, QStringLiteral("usage: quorvel-cli %1 %2")
                                       .arg(QLatin1StringView(known.name), QLatin1StringView(known.arguments)));
    return usageError(err, QStringLiteral("unknown command \"%1\"").arg(command));
}
