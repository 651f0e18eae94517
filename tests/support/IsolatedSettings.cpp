// Linked into every test: before main runs, points XDG_CONFIG_HOME at a folder of the test's own, removed
// when the test ends, so that no run reads or writes the user's settings (the code page remembered for a
// file) or another run's. Programs the test starts, the editor under a window manager among them, inherit
// the folder through the environment; a test that starts itself again (as a helper) keeps its parent's.

#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

namespace {

// Set to the folder by the run that made it, for the processes it starts.
constexpr char kMarker[] = "QUORVEL_TEST_CONFIG_HOME";

struct IsolatedSettings {
    IsolatedSettings()
    {
        if (qEnvironmentVariableIsSet(kMarker) && qgetenv("XDG_CONFIG_HOME") == qgetenv(kMarker))
            return;
        folder.emplace();
        const QByteArray path = folder->path().toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", path);
        qputenv(kMarker, path);
    }
    std::optional<QTemporaryDir> folder;
};

const IsolatedSettings kIsolatedSettings;

} // namespace
