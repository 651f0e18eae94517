#pragma once

#include "table/StringTable.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>

#include <initializer_list>

// Builds bytes from a list of byte values: bytes({0x04, 0x00, 'A'}).
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(values.size()));
    for (const int value : values)
        out.append(static_cast<char>(value));
    return out;
}

inline quorvel::StringTable tableOf(const QList<QByteArray>& entries)
{
    quorvel::StringTable table;
    for (const QByteArray& entry : entries)
        table.append(entry);
    return table;
}

// One entry per byte 1-255, then all of them in one entry: every character a code page gives a byte.
inline quorvel::StringTable everyByteTable()
{
    quorvel::StringTable table;
    QByteArray all;
    for (int byte = 1; byte < 256; ++byte) {
        table.append(QByteArray(1, char(byte)));
        all.append(char(byte));
    }
    table.append(all);
    return table;
}

// n entries of the given text.
inline quorvel::StringTable repeatedTable(int n, const QByteArray& text)
{
    quorvel::StringTable table;
    table.reserve(n);
    for (int i = 0; i < n; ++i)
        table.append(text);
    return table;
}

using Entries = QList<QByteArray>;
