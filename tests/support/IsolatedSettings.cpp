// Linked into every test: before main runs, points XDG_CONFIG_HOME and XDG_DATA_HOME at folders of the
// test's own, removed when the test ends, so that no run reads or writes the user's settings (the code page
// remembered for a file), dictionaries and personal word lists, or another run's, and hides the dictionaries
// the machine has installed. Programs the test starts, the editor under a window manager among them, inherit
// the folders through the environment; a test that starts itself again (as a helper) keeps its parent's.

#include <QString>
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
        dataFolder.emplace();
        const QByteArray path = folder->path().toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", path);
        qputenv("XDG_DATA_HOME", dataFolder->path().toLocal8Bit());
        // The dictionaries installed on the machine stay out of sight: a test finds the ones it writes.
        qputenv("QUORVEL_DICTIONARY_PATH", (dataFolder->path() + QStringLiteral("/hunspell")).toLocal8Bit());
        qputenv(kMarker, path);
    }
    std::optional<QTemporaryDir> folder;
    std::optional<QTemporaryDir> dataFolder;
};

const IsolatedSettings kIsolatedSettings;

} // namespace
