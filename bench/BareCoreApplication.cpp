// The least a Qt command-line program does: start, construct its QCoreApplication, end. The baseline of
// quorvel-cli's own start in bench/cli-speed.sh.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
