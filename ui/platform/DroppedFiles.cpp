#include "platform/DroppedFiles.h"

#include <QMimeData>

QList<QUrl> droppedUrls(const QMimeData& data)
{
    if (data.hasUrls())
        return data.urls();
    if (!data.hasText())
        return {};
    // A URL list in text has one URL a line, ended by CR LF.
    QList<QUrl> urls;
    for (const QString& line : data.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            return {};
        urls.append(url);
    }
    return urls;
}
