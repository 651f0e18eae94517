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
    Placeholders, // the printf placeholders (%d, %s, %3d.%02d, %% ...) differ in kind, number or order
    LineBreaks,   // the count of line-break bytes (0D) differs
    Arrows,       // the count of one of the arrow bytes 10 11 1E 1F differs
    TooLong,      // longer than the original by more than kMaxTranslationLengthFactor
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

// The printf conversions of the text in order, each as written ("%3d", "%%").
QByteArrayList printfPlaceholders(QByteArrayView text);

// The problems of translation against its original, in the order of TranslationProblemKind; an entry
// equal to its original has none.
QList<TranslationProblem> checkTranslation(QByteArrayView original, QByteArrayView translation);

// Only the placeholder check of checkTranslation: for a text checked against an earlier text of the same
// entry, whose line breaks and length may change at will but whose placeholders the game still fills in.
std::optional<TranslationProblem> checkPlaceholders(QByteArrayView original, QByteArrayView translation);

// A short name of the kind for lists and scripts: "placeholders", "line breaks", "arrows", "length".
QString translationProblemName(TranslationProblemKind kind);

} // namespace quorvel
