#pragma once

#include "text/ByteFinder.h"
#include "text/CaseFold.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// A text found inside entries and replaced there, as Edit > Replace does. Unlike EntryMatcher (Search), the
// text stands for itself, wildcards included, and is looked for as a stretch of the entry. With match case
// off both sides are compared through the table's CaseFold, so the letters the Search window takes as equal
// apart from case are the same here. An empty text occurs nowhere.
class TextInEntries {
public:
    TextInEntries(QByteArrayView text, bool matchCase, const CaseFold& fold = CaseFold::standard());

    const QByteArray& text() const { return m_text; }
    bool matchCase() const { return m_matchCase; }

    // The first place of the text in entry at or after from, or -1 where it does not occur there.
    qsizetype indexIn(QByteArrayView entry, qsizetype from = 0) const;
    bool occursIn(QByteArrayView entry) const { return indexIn(entry) >= 0; }

    // The entry with every occurrence of the text replaced, left to right, none overlapping another; the
    // replacement is written as given, its case is not matched to what it replaces. replaced, when given,
    // hears how many occurrences there were.
    QByteArray replacedIn(QByteArrayView entry, QByteArrayView replacement, int* replaced = nullptr) const;

private:
    QByteArray m_text; // folded when match case is off
    bool m_matchCase;
    CaseFold m_fold;
    ByteFinder m_finder;
    // Where the entries are folded when match case is off, reused from one entry to the next.
    mutable QByteArray m_folded;
};

} // namespace quorvel
