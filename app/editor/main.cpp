#include "platform/ProgramName.h"
#include "files/LocalPath.h"
#include "windows/MainWindow.h"
#include "platform/QtWindowServices.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const char kHelp[] =
    "Usage: quorvel [FILE]\n"
    "\n"
    "Opens FILE in the editor for the in-game string tables of two classic strategy games: the language\n"
    "files *.eng, *.fre, *.ger and *.us (16-bit offsets), *.ais (32-bit offsets), text and NUL-separated\n"
    "files. The whole command line is one path, spaces included; without one, or when the file is empty, the\n"
    "editor starts empty. When it does not exist or cannot be read, the editor says so and starts empty.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Either is answered only when it is the whole command line and no file of that name exists; otherwise it\n"
    "is a path like any other.\n"
    "\n"
    "quorvel-cli reads, converts, compares and checks tables without a window: see quorvel-cli --help.\n";

// --help and --version, answered before the application starts, so they need no display. The command line
// is a path first: a file named like the option is opened as such.
std::optional<int> answerInformationOption(int argc, char* argv[])
{
    if (argc != 2 || QFileInfo::exists(QString::fromLocal8Bit(argv[1])))
        return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("quorvel %s\n", QUORVEL_VERSION);
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = answerInformationOption(argc, argv))
        return *answered;

    QApplication app(argc, argv);
    QApplication::setApplicationName(quorvel::programName());
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // The windows speak the desktop's language when they can; before the first window, which reads its texts
    // as it is built.
    quorvel::installTranslations(app, quorvel::catalogueFolders(QStringLiteral(QUORVEL_TRANSLATIONS_PATH)));

    QtWindowServices services;
    MainWindow mainWindow(services);
    services.setParentWindow(&mainWindow);

    // The whole argument text is one path, spaces included, taken as its bytes: QApplication::arguments()
    // would turn bytes that are not UTF-8 into U+FFFD and name another file. argv holds what QApplication
    // left of it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += quorvel::pathFromLocalBytes(argv[i]);
    mainWindow.startUp(arguments);
    mainWindow.show();
    return QApplication::exec();
}
