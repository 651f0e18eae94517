#pragma once

#include <QString>

#include <utility>

// Where the caret goes by a character (a grapheme: a letter with its accents, a surrogate pair) or by a word,
// as in a line edit. Each looks only at the text near the position, so a step costs the same in an entry
// of any length; only a word of hundreds of characters makes it look further, as far as the word goes.
int nextCharacterPosition(const QString& text, int position);
int previousCharacterPosition(const QString& text, int position);
// The start of the next word, past the spaces after the current one.
int nextWordPosition(const QString& text, int position);
// The start of the word before the position, or of the word it is in.
int previousWordPosition(const QString& text, int position);
// The word a double-click at the position selects, without the spaces after it: start and end.
std::pair<int, int> wordAround(const QString& text, int position);
