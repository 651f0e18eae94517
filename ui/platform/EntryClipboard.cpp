#include "platform/EntryClipboard.h"

#include "text/CodePage.h"

#include <QMimeData>

#include <optional>

using quorvel::CodePage;

namespace EntryClipboard {
namespace {

const QByteArray kPagePrefix = QByteArrayLiteral("codepage=");

QByteArray encoded(QByteArrayView bytes, const CodePage& page)
{
    QByteArray data = kPagePrefix + page.name() + '\n';
    data.append(bytes);
    return data;
}

struct CopiedBytes {
    QByteArray pageName;
    QByteArray bytes;
};

std::optional<CopiedBytes> decoded(const QByteArray& data)
{
    const qsizetype lineEnd = data.indexOf('\n');
    if (!data.startsWith(kPagePrefix) || lineEnd < 0)
        return std::nullopt;
    return CopiedBytes{data.sliced(kPagePrefix.size(), lineEnd - kPagePrefix.size()), data.sliced(lineEnd + 1)};
}

} // namespace

QMimeData* fromBytes(QByteArrayView bytes, const CodePage& page)
{
    auto* data = new QMimeData;
    data->setText(page.toShownText(bytes));
    data->setData(QLatin1StringView(kEntryBytesMimeType), encoded(bytes, page));
    return data;
}

QMimeData* fromShownText(QStringView text, const CodePage& page)
{
    auto* data = new QMimeData;
    data->setText(text.toString());
    // A character the page lacks has no byte; the paste then takes the plain text and the page refuses it
    // when it is kept, as it would refuse it typed.
    if (page.canEncode(text))
        data->setData(QLatin1StringView(kEntryBytesMimeType), encoded(page.fromText(text), page));
    return data;
}

QString shownText(const QMimeData& data, const CodePage& page)
{
    const std::optional<CopiedBytes> copied = decoded(data.data(QLatin1StringView(kEntryBytesMimeType)));
    if (!copied)
        return data.text();
    if (copied->pageName == page.name())
        return page.toShownText(copied->bytes);
    const CodePage from(copied->pageName);
    if (!from.isValid())
        return data.text();
    // From a table in another page: the same characters, which this page may lack, and the same control
    // bytes, which every page shows alike.
    QString text(copied->bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < copied->bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(copied->bytes.at(i));
        text[i] = CodePage::isShownAsGlyph(byte) ? page.shownChar(byte) : from.toChar(byte);
    }
    return text;
}

} // namespace EntryClipboard
