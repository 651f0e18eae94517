// The words spelling checks, read from arbitrary text: lone surrogates, marks, digits, joiners and printf
// placeholders in any order. Every word must lie inside the text, after the one before, hold no digit and
// no '%', begin and end on a letter or mark without splitting a surrogate pair, and read as one whole word
// when scanned alone.
//
// Input: the text as UTF-16, two bytes a code unit, low byte first (an odd last byte is dropped).

#include "FuzzCheck.h"

#include "spelling/SpellingWords.h"

#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace quorvel;

namespace {

// The code point whose last code unit is at index end - 1.
char32_t codePointEndingAt(const QString& text, qsizetype end)
{
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[end - 2], last);
    return last.unicode();
}

char32_t codePointStartingAt(const QString& text, qsizetype start)
{
    const QChar first = text[start];
    if (first.isHighSurrogate() && start + 1 < text.size() && text[start + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[start + 1]);
    return first.unicode();
}

bool isLetterOrMark(char32_t codePoint)
{
    return QChar::isLetter(codePoint) || QChar::isMark(codePoint);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text;
    text.reserve(qsizetype(size / 2));
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));

    qsizetype previousEnd = -1;
    for (const WordSpan& span : spellingWords(text)) {
        FUZZ_CHECK(span.length > 0);
        FUZZ_CHECK(span.start > previousEnd);
        FUZZ_CHECK(span.start + span.length <= text.size());
        previousEnd = span.start + span.length;
        // No surrogate pair is cut at either end.
        FUZZ_CHECK(!(text[span.start].isLowSurrogate() && span.start > 0 && text[span.start - 1].isHighSurrogate()));
        FUZZ_CHECK(!(previousEnd < text.size() && text[previousEnd].isLowSurrogate() &&
                     text[previousEnd - 1].isHighSurrogate()));
        FUZZ_CHECK(isLetterOrMark(codePointStartingAt(text, span.start)));
        FUZZ_CHECK(isLetterOrMark(codePointEndingAt(text, previousEnd)));
        const QString word = text.sliced(span.start, span.length);
        FUZZ_CHECK(!word.contains(u'%'));
        for (qsizetype i = 0; i < word.size(); ++i)
            FUZZ_CHECK(!QChar::isDigit(codePointStartingAt(word, i)));
        const QList<WordSpan> alone = spellingWords(word);
        FUZZ_CHECK(alone.size() == 1 && alone.first() == (WordSpan{0, word.size()}));
    }
    return 0;
}
