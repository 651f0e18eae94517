#pragma once

// What the tests on real files and folders share, the editor's core and quorvel-cli alike.

#include <QByteArray>
#include <QList>

#include <algorithm>

#include <dirent.h>
#include <sys/types.h>

// A user and a group that own nothing else here.
constexpr uid_t kOtherUser = 12345;
constexpr gid_t kOtherGroup = 23456;
// An open, a save or a program that waits for a FIFO's other end would hang the test for good; an alarm
// this long ends it instead.
constexpr unsigned kHangSeconds = 20;

// The names in folder as the bytes they are (QDir would decode them), sorted.
inline QList<QByteArray> folderNames(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names += name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
