#include "Names.h"
#include "QtWindowServices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QtWindowServices services;
    Names names(services);
    services.setParentWindow(&names);

    // The whole argument text is one path, spaces included.
    names.startUp(QApplication::arguments().mid(1));
    names.show();
    return QApplication::exec();
}
