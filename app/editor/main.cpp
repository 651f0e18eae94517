#include "DocumentCaption.h"
#include "MainWindow.h"
#include "QtWindowServices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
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
