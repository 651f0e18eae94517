#pragma once

#include "windows/MainWindow.h"
#include "editbox/EntryEditBox.h"
#include "list/EntryListView.h"
#include "ScriptedWindowServices.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "platform/ProgramName.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The settings the windows keep between starts (the font, the window's place, the recent files, the code
// page chosen for a file), cleared for the first fixture that lives, so that each test's window starts as
// at a first start whatever a test before it chose. A fixture made while another lives stands for a later
// start within the same test and reads what the first one kept.
struct FreshSettings {
    FreshSettings()
    {
        if (living()++ == 0)
            QSettings(quorvel::programName(), quorvel::programName()).clear();
    }
    ~FreshSettings() { --living(); }
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

private:
    static int& living()
    {
        static int count = 0;
        return count;
    }
};

// A main window on scripted services, with a folder for the files a test opens and saves.
struct MainWindowFixture {
    FreshSettings freshSettings;
    ScriptedWindowServices services;
    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the window goes before the folder and the
    // services it was given.
    std::unique_ptr<MainWindow> mainWindow = std::make_unique<MainWindow>(services);

    static quorvel::StringTable tableOf(const QList<QByteArray>& entries)
    {
        quorvel::StringTable table;
        for (const QByteArray& entry : entries)
            table.append(entry);
        return table;
    }

    // Numbers start at zero: a count of 3 gives "entry 0", "entry 1" and "entry 2".
    static quorvel::StringTable numberedTable(int count)
    {
        quorvel::StringTable table;
        table.reserve(count);
        for (int i = 0; i < count; ++i)
            table.append("entry " + QByteArray::number(i));
        return table;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return file;
    }

    // A file that cannot be opened reads as empty, the same as one with no bytes.
    static QByteArray readFile(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Writes the table in the layout and opens it through the start-up open; answers its path.
    QString open(const QList<QByteArray>& entries, const QString& name = QStringLiteral("table.eng"))
    {
        return openTable(tableOf(entries), name);
    }

    QString openTable(const quorvel::StringTable& table, const QString& name,
                      quorvel::SaveFormat format = quorvel::SaveFormat::IngameStrings)
    {
        const QString file = writeFile(name, quorvel::writeTable(format, table).value());
        mainWindow->startUp({file});
        return file;
    }

    // Shortcuts act only in the active window.
    bool showActive()
    {
        // Activation takes effect asynchronously, so the result comes from waiting; false means
        // the window did not become active within the wait's timeout.
        mainWindow->show();
        mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(mainWindow.get());
    }

    QListView* entryList() const { return mainWindow->entryList(); }
    EntryEditBox* editBox() const { return mainWindow->editBox(); }
};
