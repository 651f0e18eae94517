#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace quorvel {

// Where a code page comes from: the ANSI pages of Windows or the OEM pages of DOS.
enum class CodePageFamily {
    Windows, // the ANSI pages
    Dos,     // the OEM pages the games ran under
};

// A code page the user can choose for the open table.
struct OfferedCodePage {
    const char* converterName; // as Qt's converter (ICU) knows it
    const char* shortName;     // the number the command line takes: "437"
    const char* displayName;   // what the menu shows
    CodePageFamily family;
};

// Every page the program knows, in menu order.
std::span<const OfferedCodePage> knownCodePages();

// The pages the user can choose, in menu order: every known page, since each comes with a table of its
// own (CodePageTables.h) and so converts every byte to one character and back whatever the system's
// converters hold.
const QList<OfferedCodePage>& offeredCodePages();

// The offered page named by its short name ("437"), with or without "cp" before it, or by its converter
// name ("IBM437"), case ignored; nothing when no offered page has that name.
std::optional<OfferedCodePage> findOfferedCodePage(QStringView name);

// The short names of the offered pages, in menu order.
QStringList offeredCodePageNames();

// The known page with this converter name, case ignored.
std::optional<OfferedCodePage> knownCodePage(QStringView converterName);

} // namespace quorvel
