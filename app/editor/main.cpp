#include "DocumentCaption.h"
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

    // The whole argument text is one path, spaces included.
    mainWindow.startUp(QApplication::arguments().mid(1));
    mainWindow.show();
    return QApplication::exec();
}
