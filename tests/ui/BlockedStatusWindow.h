#pragma once

// A status window put up by a child process of the test, whose event loop then blocks as a long open does,
// so that the test can look at the screen meanwhile; and the brightness by which a shot shows the window.

#include "windows/MainWindow.h"
#include "platform/QtWindowServices.h"
#include "windows/StatusWindow.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <cstdio>

// How long the child keeps its event loop blocked with the status window up.
inline constexpr unsigned long kBlockedSeconds = 4;
// The argument with which the test's own executable runs as that child instead of as the test.
inline constexpr char kStatusWindowHelper[] = "--status-window-helper";

// Mean brightness (0 to 255) of an image; the bare desktop is black, a painted window light.
inline double brightness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return image.isNull() ? 0 : sum / (double(image.width()) * image.height());
}

// The child's main: puts the message of an open up, writes where its window is ("x y width height") to
// standard output, then blocks the event loop for kBlockedSeconds.
inline int statusWindowHelper(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtWindowServices services;
    MainWindow mainWindow(services);
    mainWindow.showStatus(QStringLiteral("Filename: /home/user/outpost.eng\r\nFiletype: Ingame Strings\r\n\r\n"
                                         "Opening file..."));
    const QRect frame = mainWindow.statusWindow()->frameGeometry();
    std::printf("%d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    std::fflush(stdout);
    QThread::sleep(kBlockedSeconds);
    return 0;
}

// What the child started in helper writes before it blocks, read until a whole line came, the child ended or
// timeoutMs passed; the caller checks that it is the frame's four numbers.
inline QByteArray readStatusWindowFrame(QProcess& helper, int timeoutMs)
{
    QByteArray line;
    QDeadlineTimer deadline(timeoutMs);
    while (!line.contains('\n') && !deadline.hasExpired() && helper.state() == QProcess::Running) {
        helper.waitForReadyRead(100);
        line += helper.readAllStandardOutput();
    }
    return line;
}
