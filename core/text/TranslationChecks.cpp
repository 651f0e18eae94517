#include "text/TranslationChecks.h"

namespace quorvel {
namespace {

bool isFlag(char ch)
{
    return ch == '-' || ch == '+' || ch == ' ' || ch == '#' || ch == '0' || ch == '\'';
}

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool isConversion(char ch)
{
    return QByteArrayView("diouxXeEfFgGaAcspn%").contains(ch);
}

// The length of the conversion that starts with the '%' at start, or 0 when none does (a lone "50%").
qsizetype conversionLength(QByteArrayView text, qsizetype start)
{
    qsizetype i = start + 1;
    const auto at = [&text](qsizetype pos) { return pos < text.size() ? text[pos] : '\0'; };
    if (at(i) == '%')
        return 2;
    // A width or a precision: a star, or digits.
    const auto skipNumber = [&] {
        if (at(i) == '*')
            ++i;
        else
            while (isDigit(at(i)))
                ++i;
    };
    while (isFlag(at(i)))
        ++i;
    skipNumber();
    if (at(i) == '.') {
        ++i;
        skipNumber();
    }
    if ((at(i) == 'h' && at(i + 1) == 'h') || (at(i) == 'l' && at(i + 1) == 'l'))
        i += 2;
    else if (QByteArrayView("hlLqjzt").contains(at(i)))
        ++i;
    return at(i) != '%' && isConversion(at(i)) ? i + 1 - start : 0;
}

QString placeholderList(const QByteArrayList& placeholders)
{
    return placeholders.isEmpty() ? QStringLiteral("none") : QString::fromLatin1(placeholders.join(' '));
}

QString byteName(char byte)
{
    return QStringLiteral("%1").arg(int(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QByteArrayList printfPlaceholders(QByteArrayView text)
{
    QByteArrayList placeholders;
    for (qsizetype i = text.indexOf('%'); i >= 0; i = text.indexOf('%', i)) {
        const qsizetype length = conversionLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        placeholders.append(text.sliced(i, length).toByteArray());
        i += length;
    }
    return placeholders;
}

std::optional<TranslationProblem> checkPlaceholders(QByteArrayView original, QByteArrayView translation)
{
    const QByteArrayList originalPlaceholders = printfPlaceholders(original);
    const QByteArrayList translationPlaceholders = printfPlaceholders(translation);
    if (originalPlaceholders == translationPlaceholders)
        return std::nullopt;
    return TranslationProblem{
        TranslationProblemKind::Placeholders,
        QStringLiteral("the placeholders differ: the original has %1, the translation %2")
            .arg(placeholderList(originalPlaceholders), placeholderList(translationPlaceholders))};
}

QList<TranslationProblem> checkTranslation(QByteArrayView original, QByteArrayView translation)
{
    QList<TranslationProblem> problems;
    if (original == translation)
        return problems;

    if (std::optional<TranslationProblem> placeholders = checkPlaceholders(original, translation))
        problems.append(std::move(*placeholders));

    const qsizetype originalBreaks = original.count(kLineBreakByte);
    const qsizetype translationBreaks = translation.count(kLineBreakByte);
    if (originalBreaks != translationBreaks)
        problems.append({TranslationProblemKind::LineBreaks,
                         QStringLiteral("the original has %1 line breaks (byte 0D), the translation %2")
                             .arg(originalBreaks)
                             .arg(translationBreaks)});

    for (const char arrow : kArrowBytes) {
        const qsizetype originalArrows = original.count(arrow);
        const qsizetype translationArrows = translation.count(arrow);
        if (originalArrows != translationArrows)
            problems.append({TranslationProblemKind::Arrows,
                             QStringLiteral("the original has %1 arrow bytes %2, the translation %3")
                                 .arg(originalArrows)
                                 .arg(byteName(arrow))
                                 .arg(translationArrows)});
    }

    if (original.size() >= kMinOriginalLengthForLengthCheck &&
        double(translation.size()) > kMaxTranslationLengthFactor * double(original.size()))
        problems.append({TranslationProblemKind::TooLong,
                         QStringLiteral("the translation has %1 characters, more than %2 times the original's %3")
                             .arg(translation.size())
                             .arg(kMaxTranslationLengthFactor)
                             .arg(original.size())});
    return problems;
}

QString translationProblemName(TranslationProblemKind kind)
{
    switch (kind) {
    case TranslationProblemKind::Placeholders:
        return QStringLiteral("placeholders");
    case TranslationProblemKind::LineBreaks:
        return QStringLiteral("line breaks");
    case TranslationProblemKind::Arrows:
        return QStringLiteral("arrows");
    case TranslationProblemKind::TooLong:
        break;
    }
    return QStringLiteral("length");
}

} // namespace quorvel
