// The built editor under a real window manager (Xvfb with openbox, driven with xdotool), started with a MIX
// archive: the list of the tables inside it comes up active, is answered by keys, and the main window then
// shows the chosen table and holds the activation, so the user's next keys go to it.

#include "core/MixTestArchives.h"
#include "layouts/TableFile.h"
#include "WindowManagerSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;

QByteArray gameArchive()
{
    quorvel::StringTable table;
    table.append("Harvester");
    table.append("Barracks");
    const QByteArray conquer = quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value();
    // In the index's signed order the inner archive (97A79A21) comes before CONQUER.ENG (A22515FC).
    return mixtest::archive(
        {{mixtest::idOf("CONQUER.ENG"), conquer}, {mixtest::idOf("LOCAL.MIX"), mixtest::archive({{0x1u, "x"}})}});
}

} // namespace

class tst_ArchiveOpenUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = m_desktop.findTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(m_folder.isValid());
        const QString failure = m_desktop.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        stopProcess(m_editor);
        m_desktop.stop();
    }

    void theChosenTableOpensInTheActiveWindow()
    {
        const QString archive = m_folder.filePath(QStringLiteral("GAME.MIX"));
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(gameArchive()) == gameArchive().size());
        file.close();

        const QString choice = m_desktop.startEditor(m_editor, {archive}, QStringLiteral("^Quorvel$"));
        QVERIFY2(!choice.isEmpty(), "the list of the archive's tables did not come up");
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), choice, kStepTimeoutMs);
        // The first line is the archive inside; Down goes to CONQUER.ENG.
        QVERIFY(m_desktop.key(QStringLiteral("Down")));
        QVERIFY(m_desktop.key(QStringLiteral("Return")));

        const QStringList caption{QStringLiteral("--name"),
                                  QStringLiteral("^GAME\\.MIX \u203A CONQUER\\.ENG - Quorvel$")};
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(caption).size() == 1, kStepTimeoutMs);
        const QString mainWindow = m_desktop.visibleWindows(caption).first();
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
        QVERIFY(m_desktop.visibleWindows({QStringLiteral("--name"), QStringLiteral("^Quorvel$")}).isEmpty());
    }

private:
    WindowManagerSession m_desktop;
    QProcess m_editor;
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(tst_ArchiveOpenUnderWindowManager)
#include "tst_ArchiveOpenUnderWindowManager.moc"
