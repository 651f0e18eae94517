// Linked into every test: before main runs, points XDG_CONFIG_HOME at a folder of the test's own, removed
// when the test ends, so that no run reads or writes the user's settings (the code page remembered for a
// file) or another run's. Programs the test starts, the editor under a window manager among them, inherit
// the folder through the environment.

#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct IsolatedSettings {
    IsolatedSettings() { qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit()); }
    QTemporaryDir folder;
};

const IsolatedSettings kIsolatedSettings;

} // namespace
