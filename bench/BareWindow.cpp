// The baseline of the idle measurement: a Qt window with nothing in it, shown and left alone.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(466, 315);
    window.show();
    return QApplication::exec();
}
