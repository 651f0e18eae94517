#include "DocumentCaption.h"
#include "LocalPath.h"
#include "MainWindow.h"
#include "QtWindowServices.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // Answered before the application starts, so it needs no display; every other argument is a path.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quorvel %s\n", QUORVEL_VERSION);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(quorvel::programName());
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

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
