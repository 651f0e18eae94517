#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the code page the user chose for a file is kept between runs. The document asks it at every load
// and tells it of every choice from the Code Page menu; the windows give it one that keeps the pages in the
// user's settings, the tests one of their own.
class CodePageMemory {
public:
    virtual ~CodePageMemory() = default;

    // The name of the page last chosen for the file at path (as CodePage's offered pages are named: "437");
    // nothing when none was, or for a path that names no file.
    virtual std::optional<QByteArray> chosenCodePage(const QString& path) const = 0;
    // Keeps name as the page chosen for the file at path; nothing happens for a path that names no file.
    virtual void rememberCodePage(const QString& path, const QByteArray& name) = 0;
};
