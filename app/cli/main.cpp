#include "CliCodePages.h"
#include "CliCommands.h"
#include "CliCompare.h"
#include "CliConvert.h"
#include "CliMix.h"
#include "CliInput.h"
#include "CliUpdate.h"
#include "LargeBuffers.h"
#include "text/CodePage.h"
#include "files/LocalPath.h"
#include "StandardOutput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

using namespace quorvel;

namespace {

// One row of the command table. The arguments text is more than display: runCommand searches it
// for the options the command takes.
struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
};

constexpr Command kCommands[] = {
    {"identify", "[--json] [--codepage auto] [--from FORMAT] FILE...",
     "print the kind of table each file holds (with --json also its entry count, with --codepage auto\n"
     "      also the code page its bytes read right in); several files: each line after the file's name\n"
     "      and a tab, with --json an array of one object each"},
    {"dump", "[--json] [--codepage NAME] [--from FORMAT] FILE...",
     "print the entries, one line each (or one JSON array); several files only with --json, as an array\n"
     "      of one object each"},
    {"convert",
     "[--from FORMAT] [--as FORMAT] [--language CODE] [--reference ORIGINAL] [--use-fuzzy] [--allow-split] "
     "[--codepage NAME] [--to-codepage NAME] IN OUT",
     "write IN's table to OUT, in the format --as names or OUT's extension: ingame (eng, fre, ger, us),\n"
     "      advanced (ais), text (txt), json, csv, po or pot (a template); PO and CSV take the original from\n"
     "      --reference, PO the language its header names from --language (else from IN's extension);\n"
     "      a PO IN is placed against --reference by its texts, and its fuzzy messages are left out\n"
     "      unless --use-fuzzy is given; text refuses a table it cannot keep unless --allow-split is\n"
     "      given; --to-codepage re-encodes every entry from the --codepage page into another one"},
    {"update",
     "[--from FORMAT] [--as FORMAT] [--language CODE] [--carry-changed] [--use-fuzzy] [--allow-split] "
     "[--codepage NAME] OLD-ORIGINAL NEW-ORIGINAL TRANSLATION OUT",
     "write TRANSLATION carried over to NEW-ORIGINAL to OUT: the originals are aligned by their texts,\n"
     "      each unchanged entry keeps its translation, a new or changed one takes NEW-ORIGINAL's text\n"
     "      (a changed one its old translation with --carry-changed); prints one line each new, changed,\n"
     "      moved and gone entry: change, old index, new index, old text, new text"},
    {"count", "[--match-case] [--json] [--codepage NAME] [--from FORMAT] FILE WORD",
     "print how many entries match the wildcard word (? * # [list])"},
    {"find", "[--match-case] [--json] [--codepage NAME] [--from FORMAT] FILE WORD",
     "print the index (from 0) of each entry that matches the word"},
    {"diff", "[--json] [--by-index] [--codepage NAME] [--from FORMAT] A B",
     "print the entries that differ, paired up by their texts: change (added, removed, changed, moved),\n"
     "      A's index, B's index, A's text, B's text; with --by-index the entries that differ at the same\n"
     "      index: index, change, A's text, B's text"},
    {"check",
     "[--json] [--strict] [--codepage NAME] [--from FORMAT] [--spelling LANGUAGE] TABLE... [--reference ORIGINAL]",
     "print each problem of each translation against the original: index, problem, description and\n"
     "      severity; errors: placeholders, line breaks, line feeds, arrows, control bytes, entries;\n"
     "      warnings: spaces at either end, length (--strict: warnings fail too); with --spelling also\n"
     "      each misspelt word (a warning, with Hunspell's first suggestions) in the dictionary of LANGUAGE\n"
     "      (de_DE, en_US, fr_FR, ...); --reference, --spelling or both"},
    {"codepages", "[--json]", "list the code pages --codepage and --to-codepage take (with --json as one array)"},
    {"mix",
     "list [--json] ARCHIVE [NAME...] | extract ARCHIVE NAME|ID OUT | replace ARCHIVE NAME|ID FILE | create OUT "
     "FILE...",
     "list a MIX archive's entries (id, size, name where known or given, which are tables or archives),\n"
     "      copy one entry out, replace one (the archive rewritten as a save does), or make a new archive;\n"
     "      every command that reads a table also takes ARCHIVE.mix:NAME (or :ID, nested as A.mix:B.MIX:NAME)"},
};

const char kFilesAndExitCodes[] =
    "\nFiles: '-' reads standard input (and the OUT of convert and update writes standard "
    "output, with --as);\nnames ending in .json, .csv, .po or .pot are read as those "
    "forms, every other file by its contents;\n--from json, csv, po or table says the form of the file the command "
    "reads (TRANSLATION for update, A and B for diff),\nstandard input included.\n\n"
    "Exit status:\n"
    "  0  success; for diff, the tables are equal; for check, no error was found (nor a\n"
    "     warning, with --strict)\n"
    "  1  a file could not be read or written; for diff, the tables differ; for "
    "check,\n     errors were found (or warnings, with --strict)\n"
    "  2  a usage error; for diff and check, also a file that could not be read, or\n"
    "     output that could not be written\n";

// The three texts go into a single arg() call, which fills its places at once, so a percent sign
// followed by a digit in a summary would not be taken for another place. A command with empty
// arguments, such as codepages, gets no trailing blank after its name.
QString commandsHelp()
{
    QString help = QStringLiteral("Commands:\n");
    for (const Command& command : kCommands)
        help += QStringLiteral("  %1%2\n      %3\n")
                    .arg(QLatin1StringView(command.name),
                         *command.arguments ? QLatin1Char(' ') + QLatin1StringView(command.arguments) : QString(),
                         QLatin1StringView(command.summary));
    return help + QLatin1StringView(kFilesAndExitCodes);
}

int usageError(QTextStream& err, const QString& message)
{
    // The message may echo an argument, which is a file's name or a word as the shell passed it.
    err << "quorvel-cli: " << cli::escapeControls(message) << "\nTry 'quorvel-cli --help'." << Qt::endl;
    return cli::kExitUsage;
}

// The arguments as the bytes they are, file names included: QCoreApplication::arguments() would turn bytes
// that are not UTF-8 into U+FFFD, and the name would then name no file.
QStringList argumentsAsGiven(int argc, char* argv[])
{
    // The program's name in argv[0] is kept, because QCommandLineParser::parse() skips the first
    // element.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += pathFromLocalBytes(argv[i]);
    return arguments;
}

// The options of every command; each command takes only those its arguments in kCommands name.
struct Options {
    QCommandLineOption json{QStringLiteral("json"),
                            QStringLiteral("print JSON: identify, dump, count, find, diff, check, codepages")};
    QCommandLineOption as{QStringLiteral("as"), QStringLiteral("convert, update: the output format"),
                          QStringLiteral("FORMAT")};
    QCommandLineOption reference{QStringLiteral("reference"),
                                 QStringLiteral("convert to PO or CSV, convert from PO, check: the original table"),
                                 QStringLiteral("ORIGINAL")};
    QCommandLineOption useFuzzy{QStringLiteral("use-fuzzy"),
                                QStringLiteral("convert, update: take a PO file's fuzzy messages as translations")};
    QCommandLineOption carryChanged{QStringLiteral("carry-changed"),
                                    QStringLiteral("update: a changed entry keeps its old translation")};
    QCommandLineOption allowSplit{QStringLiteral("allow-split"),
                                  QStringLiteral("convert, update: write text even where it splits entries")};
    QCommandLineOption byIndex{QStringLiteral("by-index"),
                               QStringLiteral("diff: compare the entries of the same index, as before")};
    QCommandLineOption strict{QStringLiteral("strict"), QStringLiteral("check: a warning is a failure too")};
    QCommandLineOption spelling{QStringLiteral("spelling"),
                                QStringLiteral("check: the misspelt words in this language's dictionary too"),
                                QStringLiteral("LANGUAGE")};
    QCommandLineOption matchCase{QStringLiteral("match-case"),
                                 QStringLiteral("count, find: tell capitals from small letters")};
    // Its description names the default page, and finding that checks every page the program knows
    // (OfferedCodePages.h), which costs more than a whole identify: only the help, which shows it, describes it.
    QCommandLineOption codePage{QStringLiteral("codepage"), QString(), QStringLiteral("NAME")};
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("the form of the input: json, csv, po, or table (by its contents)"),
                            QStringLiteral("FORMAT")};
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("convert, update: the language a PO output's header names"),
                                QStringLiteral("CODE")};
    QCommandLineOption toCodePage{QStringLiteral("to-codepage"),
                                  QStringLiteral("convert: re-encode every entry into this code page"),
                                  QStringLiteral("NAME")};
};

// Puts the description, the options and the command argument on parser; returns the help and version
// options it adds.
std::pair<QCommandLineOption, QCommandLineOption> setUpParser(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(
        QStringLiteral("Reads, converts and searches the string tables of the Quorvel editor.\n\n") + commandsHelp());
    // Not addHelpOption(): that also adds --help-all, which only QCommandLineParser::process() answers, and a
    // program without a GUI has no Qt options for it to show.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    std::pair standardOptions{help, parser.addVersionOption()};
    parser.addOption(options.json);
    parser.addOption(options.codePage);
    parser.addOption(options.toCodePage);
    parser.addOption(options.as);
    parser.addOption(options.matchCase);
    parser.addOption(options.reference);
    parser.addOption(options.allowSplit);
    parser.addOption(options.useFuzzy);
    parser.addOption(options.carryChanged);
    parser.addOption(options.byIndex);
    parser.addOption(options.strict);
    parser.addOption(options.spelling);
    parser.addOption(options.from);
    parser.addOption(options.language);
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("identify, dump, convert, update, count, find, diff, check or codepages"));
    return standardOptions;
}

int printHelp(Options& options, QTextStream& out)
{
    options.codePage.setDescription(
        QStringLiteral("dump, convert, update, count, find, diff, check: the code page the files are in (%1 unless given; "
                       "see codepages); auto: the page the first file's bytes read right in, as the editor "
                       "finds it on open")
            .arg(QLatin1StringView(offeredCodePages().first().shortName)));
    QCommandLineParser described;
    setUpParser(described, options);
    // The parser's usage line names the program by the path it was started by (argv[0]); the help names
    // it as a user types it.
    QString help = described.helpText();
    const QString startedAs = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
    if (help.startsWith(startedAs))
        help.replace(0, startedAs.size(), QStringLiteral("Usage: ") + QCoreApplication::applicationName());
    out << help;
    return cli::kExitOk;
}

// An option is a usage error on a command whose arguments do not name it, rather than silently ignored:
// the status of that error, or nothing when every option given is the command's own.
std::optional<int> refuseOptionsNotTaken(const QString& command, const QCommandLineParser& parser, QTextStream& err)
{
    for (const Command& known : kCommands) {
        if (command != QLatin1StringView(known.name))
            continue;
        for (const QString& option : parser.optionNames())
            if (!QLatin1StringView(known.arguments).contains(QStringLiteral("--") + option))
                return usageError(err, QStringLiteral("%1 does not take --%2").arg(command, option));
    }
    return std::nullopt;
}

// Sets page to the code page option names, when it is given; false when the name is unknown, which has
// been reported on err. automatic, where given, hears whether the option names the automatic page (and page
// stays empty then); where not, the automatic page is an unknown name.
bool readCodePageOption(const QCommandLineParser& parser, const QCommandLineOption& option, cli::Output output,
                        std::optional<CodePage>& page, bool* automatic = nullptr)
{
    if (!parser.isSet(option))
        return true;
    if (automatic && cli::namesAutomaticCodePage(parser.value(option))) {
        *automatic = true;
        return true;
    }
    page = cli::codePageNamed(option.names().first(), parser.value(option), output);
    return page.has_value();
}

// A command line parsed and its options checked.
struct Invocation {
    const QString& command;
    const QStringList& operands;
    const QCommandLineParser& parser;
    const Options& options;
    // --codepage auto: the page is found in the first file the command reads.
    bool automaticCodePage = false;
};

// Runs the command with its operands, or reports the usage of a known command given the wrong operands.
int runInvocation(const Invocation& call, std::optional<CodePage>& chosenPage,
                  const std::optional<CodePage>& targetPage, cli::Output output)
{
    const QString& command = call.command;
    const QStringList& operands = call.operands;
    const QCommandLineParser& parser = call.parser;
    const Options& options = call.options;
    const bool json = parser.isSet(options.json);
    if (parser.isSet(options.from)) {
        const std::optional<cli::InputForm> form = cli::inputFormNamed(parser.value(options.from));
        if (!form)
            return usageError(output.err, QStringLiteral("unknown input format \"%1\" (use json, csv, po or table)")
                                              .arg(parser.value(options.from)));
        // The operands that are the tables the command reads, not the originals beside them nor an output:
        // update's TRANSLATION, convert's IN, diff's A and B, and every FILE or TABLE of the others.
        const bool update = command == QLatin1StringView("update");
        const bool convert = command == QLatin1StringView("convert");
        const qsizetype first = update ? 2 : 0;
        const qsizetype count = update || convert ? 1 : command == QLatin1StringView("diff") ? 2 : operands.size();
        for (qsizetype i = first; i < std::min(operands.size(), first + count); ++i)
            cli::sayInputForm(operands[i], *form);
    }
    if (command == QLatin1StringView("identify") && !operands.isEmpty()) {
        // Only the page found is one identify can report.
        if (chosenPage)
            return usageError(output.err, QStringLiteral("identify takes --codepage auto only"));
        return cli::identify(operands, json, call.automaticCodePage, output);
    }
    if (!chosenPage && call.automaticCodePage && !operands.isEmpty())
        chosenPage.emplace(cli::foundCodePage(operands[0]));
    if (!chosenPage)
        chosenPage.emplace();
    const CodePage& codePage = *chosenPage;
    if (command == QLatin1StringView("dump") && (operands.size() == 1 || (json && !operands.isEmpty())))
        return cli::dump(operands, json, codePage, output);
    if (command == QLatin1StringView("convert") && operands.size() == 2) {
        std::optional<cli::Reencoding> reencoding;
        if (targetPage)
            reencoding.emplace(cli::Reencoding{codePage, *targetPage});
        return cli::convert({operands[0], operands[1], parser.value(options.as), parser.value(options.reference),
                             parser.isSet(options.allowSplit), reencoding, parser.isSet(options.useFuzzy),
                             parser.value(options.language)},
                            codePage, output);
    }
    if (command == QLatin1StringView("update") && operands.size() == 4)
        return cli::update({operands[0], operands[1], operands[2], operands[3], parser.value(options.as),
                            parser.isSet(options.allowSplit), parser.isSet(options.useFuzzy),
                            parser.isSet(options.carryChanged), parser.value(options.language)},
                           codePage, output);
    if (command == QLatin1StringView("codepages") && operands.isEmpty())
        return cli::codePages(json, output);
    if (command == QLatin1StringView("mix") && !operands.isEmpty())
        return cli::mix(operands, json, output);
    // A count is a number, which is JSON as it stands.
    if (command == QLatin1StringView("count") && operands.size() == 2)
        return cli::count(operands[0], operands[1], parser.isSet(options.matchCase), codePage, output);
    if (command == QLatin1StringView("find") && operands.size() == 2)
        return cli::find(operands[0], operands[1], parser.isSet(options.matchCase), json, codePage, output);
    if (command == QLatin1StringView("diff") && operands.size() == 2)
        return cli::diff(operands[0], operands[1], json, parser.isSet(options.byIndex), codePage, output);
    if (command == QLatin1StringView("check") && !operands.isEmpty() &&
        (parser.isSet(options.reference) || parser.isSet(options.spelling))) {
        if (parser.isSet(options.spelling) && parser.value(options.spelling).isEmpty())
            return usageError(output.err, QStringLiteral("--spelling needs a language (de_DE, en_US, fr_FR, ...)"));
        if (parser.isSet(options.reference) && parser.value(options.reference).isEmpty())
            return usageError(output.err, QStringLiteral("--reference needs a table"));
        return cli::check(operands, parser.value(options.reference), parser.value(options.spelling), json,
                          parser.isSet(options.strict), codePage, output);
    }
    for (const Command& known : kCommands)
        if (command == QLatin1StringView(known.name))
            return usageError(output.err, QStringLiteral("usage: quorvel-cli %1 %2")
                                              .arg(QLatin1StringView(known.name), QLatin1StringView(known.arguments)));
    return usageError(output.err, QStringLiteral("unknown command \"%1\"").arg(command));
}

// The status to end with when standard output could not be written: 1, but for diff and check, whose 1 is
// an answer ("differ", "problems") that a script must not read from output it never got.
int outputFailureStatus(const QString& command)
{
    return command == QLatin1StringView("diff") || command == QLatin1StringView("check") ? int(cli::kCompareTrouble)
                                                                                         : int(cli::kExitFileFailure);
}

// Runs the command line; failedOutput hears the status to end with should standard output fail.
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, int& failedOutput)
{
    const cli::Output output{out, err};
    Options options;
    QCommandLineParser parser;
    const auto [helpOption, versionOption] = setUpParser(parser, options);
    if (!parser.parse(arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(helpOption))
        return printHelp(options, out);
    if (parser.isSet(versionOption)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << Qt::endl;
        return cli::kExitOk;
    }

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    const QString command = args.first();
    const QStringList operands = args.mid(1);
    failedOutput = outputFailureStatus(command);
    if (const std::optional<int> refused = refuseOptionsNotTaken(command, parser, err))
        return *refused;
    std::optional<CodePage> chosenPage;
    std::optional<CodePage> targetPage;
    bool automaticCodePage = false;
    if (!readCodePageOption(parser, options.codePage, output, chosenPage, &automaticCodePage) ||
        !readCodePageOption(parser, options.toCodePage, output, targetPage))
        return cli::kExitUsage;
    return runInvocation({command, operands, parser, options, automaticCodePage}, chosenPage, targetPage, output);
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the first allocation of a file's size, so that every such buffer is given back when freed.
    cli::giveLargeBuffersMappingsOfTheirOwn();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    cli::StandardOutput standardOutput;
    // Every message goes out with its control characters made visible, whichever part of the program wrote
    // it: a name or a text it echoes cannot act on the terminal.
    cli::StandardOutput standardError(STDERR_FILENO, cli::StandardOutput::Controls::Escaped);
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    int failedOutput = cli::kExitFileFailure;
    const int status = runCommand(argumentsAsGiven(argc, argv), out, err, failedOutput);
    return cli::finishStandardOutput(out, standardOutput, err, status, failedOutput);
}
