#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace quorvel {

// Words to and from the encoding a Hunspell dictionary declares (its affix file's SET line, "UTF-8",
// "ISO8859-1", "ISO8859-15", "KOI8-R", ...): Qt's own converters for UTF-8 and Latin-1, glibc's iconv for
// every other.
class DictionaryText {
public:
    // Fails with ErrorCode::MalformedFile on an encoding neither Qt nor iconv knows.
    static Result<DictionaryText> forEncoding(const QByteArray& encoding);

    // The word in the dictionary's encoding; nothing when the encoding cannot hold one of its characters.
    std::optional<QByteArray> encode(QStringView word) const;
    // A word of the dictionary's (a suggestion) as text; empty when iconv finds it invalid in the encoding.
    QString decode(const char* bytes) const;

private:
    enum class Kind { Utf8, Latin1, Iconv };
    struct IconvPair;

    Kind m_kind = Kind::Utf8;
    std::shared_ptr<IconvPair> m_iconv;
};

} // namespace quorvel
