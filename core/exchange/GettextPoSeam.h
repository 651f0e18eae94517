#pragma once

// Exists for tests only: the PO reader and writer load libgettextpo through gettextPo() in GettextPo.h.
// A machine without the library, or with one that lacks a function, is shown by loading another file in
// its place.

#include "Error.h"

#include <QByteArray>

namespace quorvel {

// The file gettextPo() opens in place of the build's libgettextpo. Takes effect only before the first PO
// read or write of the process, which opens the library once for good.
void setGettextPoLibraryFileName(const QByteArray& fileName);

// Opens fileName as libgettextpo and looks up every function, without putting it in place: empty when the
// file would do, otherwise the Error a PO read or write would report with it. The file stays loaded.
Failure probeGettextPoLibrary(const QByteArray& fileName);

} // namespace quorvel
