#pragma once

#include "CliRunner.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

// The base of a suite that runs quorvel-cli on files of its own: a folder for them, removed with the suite,
// and a way to write one. The suite still checks in its initTestCase that the program is built and the
// folder made.
class CliTestCase : public QObject {
protected:
    // Writes bytes as name into the folder and answers its path. A fixture that cannot be written ends the
    // run: every check after it would look at a file that is not there.
    QString fixture(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

    QTemporaryDir m_dir;
};
