#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// What a translated entry may have broken that the games rely on.
enum class TranslationProblemKind {
    Placeholders, // the printf placeholders (%d, %s, %3d.%02d, %2$s, %% ...) differ in kind, number or order
    LineBreaks,   // the count of line-break bytes (0D) differs
    LineFeeds,    // the translation has more line feeds (0A) than the original: the games break lines at 0D only
    Arrows,       // the count of one of the arrow bytes 10 11 1E 1F differs
    ControlBytes, // the translation has control bytes (01-1F but 0A 0D and the arrows, and 7F) the original lacks
    Spaces,       // the spaces the text begins or ends with differ in number
    TooLong,      // longer than the original by more than kMaxTranslationLengthFactor
};

// Errors break what the games do with the text (fill in placeholders, break lines, draw arrows, act on
// control bytes); warnings are worth a look but may be meant (a longer text, a space less).
enum class TranslationProblemSeverity {
    Error,
    Warning,
};

struct TranslationProblem {
    TranslationProblemKind kind;
    // What differs, in words and without a final full stop: "the original has 2 line breaks (byte 0D), the
    // translation 1".
    QString description;
};

// The games' message boxes are of fixed size: a translation longer than this many times its original is
// likely to run out of the box.
inline constexpr double kMaxTranslationLengthFactor = 1.5;
// Short labels ("OK", "No") vary most between languages and sit in buttons that grow; the length check
// starts at originals of this many characters.
inline constexpr int kMinOriginalLengthForLengthCheck = 10;

// The games draw these bytes as the arrows of the options screens.
inline constexpr char kArrowBytes[] = {'\x10', '\x11', '\x1E', '\x1F'};
inline constexpr char kLineBreakByte = '\r';
inline constexpr char kLineFeedByte = '\n';

// The printf conversions of the text in order, each as written ("%3d", "%%").
QByteArrayList printfPlaceholders(QByteArrayView text);

// The problems of translation against its original, in the order of TranslationProblemKind; an entry
// equal to its original has none.
QList<TranslationProblem> checkTranslation(QByteArrayView original, QByteArrayView translation);

// Only the placeholder check of checkTranslation: for a text checked against an earlier text of the same
// entry, whose line breaks and length may change at will but whose placeholders the game still fills in.
std::optional<TranslationProblem> checkPlaceholders(QByteArrayView original, QByteArrayView translation);

// A short name of the kind for lists and scripts: "placeholders", "line breaks", "line feeds", "arrows",
// "control bytes", "spaces", "length".
QString translationProblemName(TranslationProblemKind kind);

TranslationProblemSeverity translationProblemSeverity(TranslationProblemKind kind);
// "error" or "warning".
QString translationSeverityName(TranslationProblemSeverity severity);

} // namespace quorvel
