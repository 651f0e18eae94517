#pragma once

#include <QList>
#include <QUrl>

class QMimeData;

// The URLs a drag brings: those of its URL list or, without one, those its text names when every line of
// the text is a file URL, as some programs drag files. Empty for any other drag, plain text among them.
// The URLs may be of any kind, local files or not; a caller that opens files checks.
QList<QUrl> droppedUrls(const QMimeData& data);
