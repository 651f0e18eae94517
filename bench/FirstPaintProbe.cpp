// Loaded into a Qt program with LD_PRELOAD by bench/start-paint: ends the program as soon as its first
// paint of the window named by QUORVEL_FIRST_PAINT_WINDOW (a class name; any window without it) is done,
// so that the program's run, timed from outside, is its start up to that picture. The editor shows its
// status window during a load, before its main window paints.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window paints itself and its children in one pass: the exit waits until that pass is over. A
        // widget rendered while hidden (into a picture, during the program's set-up) is no paint on the screen.
        if (event->type() != QEvent::Paint || m_painted || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isVisible() && (m_windowClass.isEmpty() || widget->window()->inherits(m_windowClass.constData()))) {
            m_painted = true;
            QTimer::singleShot(0, [] { ::_exit(0); });
        }
        return false;
    }

private:
    const QByteArray m_windowClass = qgetenv("QUORVEL_FIRST_PAINT_WINDOW");
    bool m_painted = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
