#pragma once

// A real X display for the tests that run the built editor: Xvfb on a display number it picks itself, and
// xdotool to find, drive and measure the windows on it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// How long the real-window tests wait for a program to start, a window to appear or a tool to finish.
constexpr int kRealDisplayTimeoutMs = 20000;
// How long a stopped program gets to end before it is killed.
constexpr int kStopTimeoutMs = 5000;

// Runs a program to its end; answers what went wrong, or an empty text.
inline QString runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                       QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(kRealDisplayTimeoutMs)) {
        process.kill();
        process.waitForFinished(kStopTimeoutMs);
        return QStringLiteral("%1 did not finish").arg(program);
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString();
}

// Ends a program the test started: asked first, killed when it does not go.
inline void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStopTimeoutMs)) {
        process.kill();
        process.waitForFinished(kStopTimeoutMs);
    }
}

class RealDisplay {
public:
    RealDisplay() = default;
    ~RealDisplay() { stop(); }
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    // Starts the X server; answers what went wrong, or an empty text.
    QString start(const QString& xvfb, const QString& xdotool)
    {
        m_xdotool = xdotool;
        // Xvfb picks a free display itself and writes its number to the descriptor given (here its stdout).
        m_xvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-br")});
        if (!m_xvfb.waitForStarted(kRealDisplayTimeoutMs))
            return QStringLiteral("Xvfb did not start");
        QByteArray number;
        const QDeadlineTimer deadline(kRealDisplayTimeoutMs);
        while (!number.contains('\n') && !deadline.hasExpired() && m_xvfb.state() == QProcess::Running) {
            m_xvfb.waitForReadyRead(100);
            number += m_xvfb.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return QStringLiteral("Xvfb did not name its display");
        m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        return QString();
    }

    void stop() { stopProcess(m_xvfb); }

    // What a program on the display is started with: DISPLAY, the xcb platform, English and whatever was
    // added.
    QProcessEnvironment environment() const { return m_environment; }
    void addEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }
    void removeEnvironment(const QString& name) { m_environment.remove(name); }

    // Runs xdotool on the display; answers its standard output, or nothing when it failed.
    std::optional<QByteArray> xdotool(const QStringList& arguments) const
    {
        QByteArray output;
        if (!runTool(m_xdotool, arguments, m_environment, &output).isEmpty())
            return std::nullopt;
        return output;
    }

    // The visible windows whose names (or whatever else the xdotool search options say) match, as xdotool
    // numbers them.
    QStringList visibleWindows(const QStringList& match) const
    {
        // xdotool answers 1 when nothing matches.
        const std::optional<QByteArray> found =
            xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + match);
        QStringList windows;
        if (found)
            for (const QByteArray& line : found->trimmed().split('\n'))
                if (!line.isEmpty())
                    windows << QString::fromLatin1(line);
        return windows;
    }

    QRect windowGeometry(const QString& window) const
    {
        const std::optional<QByteArray> shell =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QRect rect;
        if (!shell)
            return rect;
        for (const QByteArray& line : shell->split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() != 2)
                continue;
            const int value = pair[1].toInt();
            if (pair[0] == "X")
                rect.moveLeft(value);
            else if (pair[0] == "Y")
                rect.moveTop(value);
            else if (pair[0] == "WIDTH")
                rect.setWidth(value);
            else if (pair[0] == "HEIGHT")
                rect.setHeight(value);
        }
        return rect;
    }

private:
    QProcess m_xvfb;
    QString m_xdotool;
    QProcessEnvironment m_environment = [] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The editor speaks the desktop's language; the tests find its windows by their English texts,
        // whatever the language of the machine they run on. A test of the translations sets its own.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        return env;
    }();
};
