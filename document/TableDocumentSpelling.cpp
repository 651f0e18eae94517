// The document's spelling: the language the table is checked in, remembered per file, the misspelt words
// of the typing and the walk to the next misspelt word.

#include "TableDocument.h"

#include "spelling/SpellChecker.h"
#include "spelling/SpellingLanguages.h"

#include <algorithm>
#include <cstdlib>

// The new checker is opened before any member changes. If it fails to open, the document ends up
// with no language and no checker, not with the pair it had before, and the error is returned
// after that state is set. An empty language turns checking off and cannot fail.
quorvel::Failure TableDocument::openSpelling(const QString& language)
{
    if (language == m_spellingLanguage && (language.isEmpty() || m_spellChecker))
        return std::nullopt;
    quorvel::Failure failure;
    std::shared_ptr<quorvel::SpellChecker> checker;
    if (!language.isEmpty()) {
        quorvel::Result<std::shared_ptr<quorvel::SpellChecker>> opened =
            quorvel::SpellChecker::open(language, m_spellingPlaces);
        if (opened)
            checker = std::move(opened).value();
        else
            failure = opened.error();
    }
    const QString now = checker ? language : QString();
    // A failed open while spelling was already off changes neither member, so nothing is
    // signalled.
    const bool changed = now != m_spellingLanguage || checker != m_spellChecker;
    m_spellingLanguage = now;
    m_spellChecker = std::move(checker);
    if (changed) {
        // Raised before the signal, so a slot that asks for misspeltInTyping() gets words checked
        // anew, not the cached ones.
        ++m_spellingGeneration;
        emit spellingChanged();
    }
    return failure;
}

quorvel::Failure TableDocument::chooseSpellingLanguage(const QString& language)
{
    // On failure this returns before the choice is marked or remembered, so the memory keeps what
    // it held for this path.
    quorvel::Failure failure = openSpelling(language);
    if (failure)
        return failure;
    m_spellingChosen = true;
    rememberSpellingLanguage();
    return std::nullopt;
}

// Switches the language without marking it as chosen or writing it to the memory, unlike
// chooseSpellingLanguage().
quorvel::Failure TableDocument::setSpellingLanguage(const QString& language)
{
    return openSpelling(language);
}

void TableDocument::rememberSpellingLanguage()
{
    if (m_spellingMemory && !path().isEmpty())
        m_spellingMemory->rememberSpellingLanguage(path(), m_spellingLanguage);
}

QString TableDocument::spellingLanguageForLoad(const QString& path, bool& chosen) const
{
    // The user's choice stands over the extension's suggestion, None included: it is how a wrong guess is
    // put right for good.
    chosen = false;
    // The optional is tested, not the string, so a remembered empty language still counts as a
    // choice.
    if (m_spellingMemory)
        if (const std::optional<QString> remembered = m_spellingMemory->chosenSpellingLanguage(path)) {
            chosen = true;
            return *remembered;
        }
    return quorvel::languageForTableName(path);
}

// The list returned lives in m_typingSpelling and is replaced when the text, the generation or the
// caret's neighbourhood changes, so callers should not hold the reference across such a change.
const QList<quorvel::WordSpan>& TableDocument::misspeltInTyping() const
{
    const QString& text = m_typing.text();
    const qsizetype caret = m_typing.caret();
    // A caret moved less than a quarter of the stretch still has what a box shows around it checked.
    if (m_typingSpelling && m_typingSpelling->revision == m_typing.revision() &&
        m_typingSpelling->generation == m_spellingGeneration &&
        std::abs(m_typingSpelling->around - caret) <= kSpellingStretch / 4)
        return m_typingSpelling->misspelt;
    TypingSpelling checked{m_typing.revision(), caret, m_spellingGeneration, {}};
    if (m_spellChecker) {
        const qsizetype from = std::max<qsizetype>(0, caret - kSpellingStretch);
        const qsizetype to = std::min<qsizetype>(text.size(), caret + kSpellingStretch);
        const QStringView stretch = QStringView(text).mid(from, to - from);
        for (quorvel::WordSpan word : quorvel::misspeltWords(stretch, *m_spellChecker)) {
            // A word the stretch cuts at either end is only a part of one, which would read as misspelt.
            if ((from > 0 && word.start == 0) || (to < text.size() && word.start + word.length == stretch.size()))
                continue;
            // Spans are counted from the start of the stretch: with from at 100, a word at 5
            // becomes 105 in the whole text.
            word.start += from;
            checked.misspelt.append(word);
        }
    }
    m_typingSpelling = std::move(checked);
    return m_typingSpelling->misspelt;
}

std::optional<quorvel::WordSpan> TableDocument::misspeltInTypingAt(qsizetype position) const
{
    // Both ends count: a word at 4 of length 3 matches positions 4 to 7, so a caret just behind
    // its last letter finds it. Only words within the stretch around the caret can be found.
    for (const quorvel::WordSpan& word : misspeltInTyping())
        if (position >= word.start && position <= word.start + word.length)
            return word;
    return std::nullopt;
}

std::optional<TableDocument::MisspeltWord> TableDocument::nextMisspelt(int entry, qsizetype from) const
{
    const int count = m_entries.count();
    if (!m_spellChecker || count == 0)
        return std::nullopt;
    // The entry being typed is read from m_typing, so the spans returned fit the text as typed.
    auto textOf = [this](int index) { return index == m_typingEntry ? m_typing.text() : text(index); };
    if (entry >= 0 && entry < count) {
        const QString current = textOf(entry);
        for (const quorvel::WordSpan& word : quorvel::misspeltWords(current, *m_spellChecker))
            if (word.start >= from)
                return MisspeltWord{entry, word};
    }
    // With 5 entries and entry 3, the walk visits 4, 0, 1, 2 and stops on reaching 3 again. A
    // negative entry starts at 0 and visits all 5.
    const int start = entry < 0 ? 0 : entry + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (index == entry)
            break;
        const QList<quorvel::WordSpan> misspelt = quorvel::misspeltWords(textOf(index), *m_spellChecker);
        if (!misspelt.isEmpty())
            return MisspeltWord{index, misspelt.constFirst()};
    }
    return std::nullopt;
}

void TableDocument::ignoreWord(const QString& word)
{
    if (!m_spellChecker)
        return;
    m_spellChecker->ignore(word);
    // The checker stays the same object while its answers change, so only the generation tells the
    // cache that its words are out of date.
    ++m_spellingGeneration;
    emit spellingChanged();
}

quorvel::Failure TableDocument::addToPersonalWords(const QString& word)
{
    if (!m_spellChecker)
        return std::nullopt;
    quorvel::Failure failure = m_spellChecker->addToPersonalWords(word);
    // Raised whether or not the add succeeded, so the typing is checked again before the failure
    // reaches the caller.
    ++m_spellingGeneration;
    emit spellingChanged();
    return failure;
}
