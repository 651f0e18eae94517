#include "spelling/SpellingWords.h"

#include "spelling/SpellChecker.h"

#include <QChar>

namespace quorvel {

namespace {

bool isAsciiDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The length of the printf conversion that starts with the '%' at start, or 0 when none does (a lone
// "50%"): the rule the translation check reads placeholders by (position "2$", flags, width, precision,
// length, conversion), over text.
qsizetype placeholderLength(QStringView text, qsizetype start)
{
    qsizetype i = start + 1;
    const auto at = [&text](qsizetype pos) { return pos < text.size() ? text[pos].unicode() : char16_t(0); };
    const auto among = [](char16_t ch, const char* set) {
        return ch != 0 && ch < 0x80 && QByteArrayView(set).contains(char(ch));
    };
    if (at(i) == u'%')
        return 2;
    const auto skipPosition = [&] {
        qsizetype digits = i;
        while (isAsciiDigit(at(digits)))
            ++digits;
        if (digits > i && at(digits) == u'$')
            i = digits + 1;
    };
    const auto skipNumber = [&] {
        if (at(i) == u'*') {
            ++i;
            skipPosition();
        } else {
            while (isAsciiDigit(at(i)))
                ++i;
        }
    };
    skipPosition();
    while (among(at(i), "-+ #0'"))
        ++i;
    skipNumber();
    if (at(i) == u'.') {
        ++i;
        skipNumber();
    }
    if ((at(i) == u'h' && at(i + 1) == u'h') || (at(i) == u'l' && at(i + 1) == u'l'))
        i += 2;
    else if (among(at(i), "hlLqjzt"))
        ++i;
    return at(i) != u'%' && among(at(i), "diouxXeEfFgGaAcspn") ? i + 1 - start : 0;
}

// The code point at i and the code units it takes (two for a surrogate pair).
char32_t codePointAt(QStringView text, qsizetype i, qsizetype& units)
{
    const QChar ch = text[i];
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(ch, text[i + 1]);
    }
    units = 1;
    return ch.unicode();
}

// A letter, or a mark that belongs to the letter before it (a combining accent).
bool isLetterPart(char32_t codePoint)
{
    return QChar::isLetter(codePoint) || QChar::isMark(codePoint);
}

bool isDigitPart(char32_t codePoint)
{
    return QChar::isDigit(codePoint);
}

// Characters that join two parts of one word: "don't", "l'unité", "Panzer-Abwehr".
bool isJoiner(char32_t codePoint)
{
    return codePoint == U'\'' || codePoint == U'\u2019' || codePoint == U'-' || codePoint == U'\u2010' ||
           codePoint == U'\u2011';
}

} // namespace

QList<WordSpan> spellingWords(QStringView text)
{
    QList<WordSpan> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'%') {
            qsizetype length = placeholderLength(text, i);
            // "50% off" reads as the conversion "% o" (a space flag, octal), which prose means far more often:
            // with a space flag, a conversion that runs on into a letter is the start of a word.
            if (length > 0 && text.sliced(i, length).contains(u' ') && i + length < text.size() &&
                text[i + length].isLetter())
                length = 0;
            i += length > 0 ? length : 1;
            continue;
        }
        qsizetype units = 1;
        const char32_t first = codePointAt(text, i, units);
        if (!isLetterPart(first) && !isDigitPart(first)) {
            i += units;
            continue;
        }
        // A run of letters and digits, joined by single apostrophes and hyphens that stand between two of
        // them; a placeholder ends it.
        const qsizetype start = i;
        bool holdsDigit = false;
        qsizetype end = i;
        while (end < text.size()) {
            const char32_t codePoint = codePointAt(text, end, units);
            if (isLetterPart(codePoint) || isDigitPart(codePoint)) {
                holdsDigit = holdsDigit || isDigitPart(codePoint);
                end += units;
                continue;
            }
            if (isJoiner(codePoint) && end + units < text.size()) {
                qsizetype nextUnits = 1;
                const char32_t next = codePointAt(text, end + units, nextUnits);
                if (isLetterPart(next) || isDigitPart(next)) {
                    end += units;
                    continue;
                }
            }
            break;
        }
        if (!holdsDigit)
            words.append(WordSpan{start, end - start});
        i = end;
    }
    return words;
}

QList<WordSpan> misspeltWords(QStringView text, const SpellChecker& checker)
{
    QList<WordSpan> misspelt;
    for (const WordSpan& word : spellingWords(text)) {
        if (!checker.isCorrect(text.sliced(word.start, word.length)))
            misspelt.append(word);
    }
    return misspelt;
}

} // namespace quorvel
