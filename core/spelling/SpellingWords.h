#pragma once

#include <QList>
#include <QStringView>

namespace quorvel {

class SpellChecker;

struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};
// The words of text (an entry's text as the editor shows it: decoded in the table's code page) to check:
// runs of letters, with apostrophes and hyphens inside a word; printf placeholders (%d, %3d.%02d, %-5s,
// %1$s, %%), numbers, words that hold digits and the glyphs shown for special bytes are not words.
// Positions and lengths count UTF-16 code units of text.
QList<WordSpan> spellingWords(QStringView text);
// The words of text that checker does not accept, in order.
QList<WordSpan> misspeltWords(QStringView text, const SpellChecker& checker);

} // namespace quorvel
