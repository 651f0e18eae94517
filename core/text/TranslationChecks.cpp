/*
 * Compares a translated entry with its original and reports each difference as a problem with a
 * kind and a description. checkTranslation first compares the printf conversions of both texts,
 * then counts the control bytes of each in one walk and lets the checks for line breaks, line
 * feeds, arrows and other control bytes read those counts. The spaces at both ends and the length
 * come last. The kind alone decides the name and the severity of a problem.
 */
#include "text/TranslationChecks.h"

#include <QStringList>

#include <array>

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
    // Past the end this yields '\0', which is no digit, flag, size letter or conversion, so
    // looking ahead ends there without a bounds check at each step.
    const auto at = [&text](qsizetype pos) { return pos < text.size() ? text[pos] : '\0'; };
    if (at(i) == '%')
        return 2;
    // The argument's position, "2$" in "%2$s", where the text names which argument goes where.
    const auto skipPosition = [&] {
        // The digits are taken only when a '$' follows. In "%10d" i stays where it was, and
        // skipNumber later reads the 10 as a width.
        qsizetype digits = i;
        while (isDigit(at(digits)))
            ++digits;
        if (digits > i && at(digits) == '$')
            i = digits + 1;
    };
    // A width or a precision: a star (with the position of its argument, "*3$"), or digits.
    const auto skipNumber = [&] {
        if (at(i) == '*') {
            ++i;
            skipPosition();
        } else {
            while (isDigit(at(i)))
                ++i;
        }
    };
    // The parts are skipped in the order printf has them: position, flags, width, precision, size
    // letters, conversion. In "%-5.2lf" these are '-', 5, .2, 'l' and 'f', which gives a length of
    // 7. A space is a flag, so "% d" is one conversion.
    skipPosition();
    while (isFlag(at(i)))
        ++i;
    skipNumber();
    if (at(i) == '.') {
        ++i;
        skipNumber();
    }
    // The doubled letters are tried first: after a single 'h' of "%hhd" the next character would
    // be another 'h', which is no conversion.
    if ((at(i) == 'h' && at(i + 1) == 'h') || (at(i) == 'l' && at(i + 1) == 'l'))
        i += 2;
    else if (QByteArrayView("hlLqjzt").contains(at(i)))
        ++i;
    // "%%" has returned 2 above, so a '%' met here comes after other parts, as in "%5%", and does
    // not count as a conversion.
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

constexpr char kDeleteByte = '\x7F';
constexpr char kSpace = ' ';

// A control byte that no check of its own counts: line breaks, line feeds and arrows have theirs.
bool isOtherControlByte(char byte)
{
    // The size is passed along because kArrowBytes is a plain array without a closing zero byte.
    if (byte == kLineBreakByte || byte == kLineFeedByte ||
        QByteArrayView(kArrowBytes, sizeof kArrowBytes).contains(byte))
        return false;
    // A zero byte is not counted here. Bytes from 80 up fail one of the two comparisons whether
    // char is signed or not.
    return (byte > '\0' && byte < kSpace) || byte == kDeleteByte;
}

// How many times each control byte (below the space, and DEL) occurs in a text. The checks ask for the count
// of every one of them; one walk over the text finds them all, where a walk each would take the time of
// dozens of walks over a long entry at every commit.
class ControlByteCounts {
public:
    explicit ControlByteCounts(QByteArrayView text)
    {
        constexpr qsizetype kBlock = 64;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const qsizetype size = text.size();
        // Shared by both loops: for 150 bytes the first takes two blocks of 64, the second the
        // remaining 22.
        qsizetype at = 0;
        // Blocks without a control byte, the common case, are passed over by a test the compiler does for
        // several bytes at a time; the rare block with one is counted byte by byte.
        for (; at + kBlock <= size; at += kBlock) {
            const unsigned char* block = bytes + at;
            unsigned found = 0;
            for (int i = 0; i < int(kBlock); ++i)
                found |= unsigned(block[i] < kSpace) | unsigned(block[i] == kDeleteByte);
            if (found != 0)
                for (int i = 0; i < int(kBlock); ++i)
                    add(block[i]);
        }
        for (; at < size; ++at)
            add(bytes[at]);
    }

    qsizetype of(char byte) const
    {
        // Unsigned before it serves as an index, as a char from 80 up may be negative. Bytes that
        // are not counted give 0.
        const auto value = static_cast<unsigned char>(byte);
        return value < kSpace ? m_belowSpace[value] : value == kDeleteByte ? m_delete : 0;
    }

private:
    void add(unsigned char byte)
    {
        if (byte < kSpace)
            ++m_belowSpace[byte];
        else if (byte == kDeleteByte)
            ++m_delete;
    }

    // One slot for each byte from 00 to 1F, as the space is 32. The braces zero them, which add
    // relies on, since it only increments.
    std::array<qsizetype, kSpace> m_belowSpace{};
    qsizetype m_delete = 0;
};

qsizetype leadingSpaces(QByteArrayView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[count] == kSpace)
        ++count;
    return count;
}

qsizetype trailingSpaces(QByteArrayView text)
{
    qsizetype count = 0;
    // The bound is tested first, so a text of spaces alone stops at its size. Such a text counts
    // in full both here and in leadingSpaces.
    while (count < text.size() && text[text.size() - 1 - count] == kSpace)
        ++count;
    return count;
}

} // namespace

QByteArrayList printfPlaceholders(QByteArrayView text)
{
    QByteArrayList placeholders;
    for (qsizetype i = text.indexOf('%'); i >= 0; i = text.indexOf('%', i)) {
        const qsizetype length = conversionLength(text, i);
        if (length == 0) {
            // Only the '%' is passed over, so a conversion right behind is still found: "%5%d"
            // gives "%d".
            ++i;
            continue;
        }
        placeholders.append(text.sliced(i, length).toByteArray());
        // Going past the whole conversion keeps the second '%' of "%%d" from starting a "%d".
        i += length;
    }
    return placeholders;
}

std::optional<TranslationProblem> checkPlaceholders(QByteArrayView original, QByteArrayView translation)
{
    const QByteArrayList originalPlaceholders = printfPlaceholders(original);
    const QByteArrayList translationPlaceholders = printfPlaceholders(translation);
    // Compared as written and in order: "%s %d" differs from "%d %s", and "%1$s" from "%s".
    if (originalPlaceholders == translationPlaceholders)
        return std::nullopt;
    // Both lists go into one arg call on purpose. With chained calls, a placeholder such as "%2$s"
    // from the first list would be taken for a marker by the second.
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

    // The checks below follow the order of TranslationProblemKind, which the header promises for
    // the list; a new check belongs at the place of its kind.
    if (std::optional<TranslationProblem> placeholders = checkPlaceholders(original, translation))
        problems.append(std::move(*placeholders));

    const ControlByteCounts originalControls(original);
    const ControlByteCounts translationControls(translation);
    const qsizetype originalBreaks = originalControls.of(kLineBreakByte);
    const qsizetype translationBreaks = translationControls.of(kLineBreakByte);
    if (originalBreaks != translationBreaks)
        problems.append({TranslationProblemKind::LineBreaks,
                         QStringLiteral("the original has %1 line breaks (byte 0D), the translation %2")
                             .arg(originalBreaks)
                             .arg(translationBreaks)});

    const qsizetype originalFeeds = originalControls.of(kLineFeedByte);
    const qsizetype translationFeeds = translationControls.of(kLineFeedByte);
    // Only added line feeds are reported; a translation with fewer of them passes, unlike the line
    // breaks above, which must be equal in number.
    if (translationFeeds > originalFeeds)
        problems.append({TranslationProblemKind::LineFeeds,
                         QStringLiteral("the translation has %1 line feeds (byte 0A), the original %2; the game "
                                        "breaks lines at 0D only")
                             .arg(translationFeeds)
                             .arg(originalFeeds)});

    // Each arrow byte is compared by itself, so writing 11 where the original has 10 gives two
    // problems, one for each byte.
    for (const char arrow : kArrowBytes) {
        const qsizetype originalArrows = originalControls.of(arrow);
        const qsizetype translationArrows = translationControls.of(arrow);
        if (originalArrows != translationArrows)
            problems.append({TranslationProblemKind::Arrows,
                             QStringLiteral("the original has %1 arrow bytes %2, the translation %3")
                                 .arg(originalArrows)
                                 .arg(byteName(arrow))
                                 .arg(translationArrows)});
    }

    QStringList addedControls;
    // The counter is an int and starts at 1, leaving out the zero byte. A byte is listed once
    // however many were added: one 07 in the original and three in the translation give a single
    // "07".
    for (int value = 1; value <= int(static_cast<unsigned char>(kDeleteByte)); ++value) {
        const char byte = static_cast<char>(value);
        if (isOtherControlByte(byte) && translationControls.of(byte) > originalControls.of(byte))
            addedControls.append(byteName(byte));
    }
    if (!addedControls.isEmpty())
        problems.append({TranslationProblemKind::ControlBytes,
                         QStringLiteral("the translation has control bytes the original lacks: %1")
                             .arg(addedControls.join(QLatin1Char(' ')))});

    const auto compareSpaces = [&](const char* where, qsizetype inOriginal, qsizetype inTranslation) {
        if (inOriginal != inTranslation)
            problems.append(
                {TranslationProblemKind::Spaces, QStringLiteral("the original has %1 %2 spaces, the translation %3")
                                                     .arg(inOriginal)
                                                     .arg(QLatin1StringView(where))
                                                     .arg(inTranslation)});
    };
    // Each end is its own check and may add its own problem: two spaces translated as one space
    // differ at both ends and are reported twice.
    compareSpaces("leading", leadingSpaces(original), leadingSpaces(translation));
    compareSpaces("trailing", trailingSpaces(original), trailingSpaces(translation));

    // The limit itself is still allowed: an original of 10 bytes takes a translation of up to 15,
    // and 16 is reported. With 9 bytes or fewer the length is not checked.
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
    case TranslationProblemKind::LineFeeds:
        return QStringLiteral("line feeds");
    case TranslationProblemKind::Arrows:
        return QStringLiteral("arrows");
    case TranslationProblemKind::ControlBytes:
        return QStringLiteral("control bytes");
    case TranslationProblemKind::Spaces:
        return QStringLiteral("spaces");
    // Leaves the switch for the return below. Without a default label, compilers that check
    // switches over enums can point out a kind added later and not handled here.
    case TranslationProblemKind::TooLong:
        break;
    }
    return QStringLiteral("length");
}

TranslationProblemSeverity translationProblemSeverity(TranslationProblemKind kind)
{
    switch (kind) {
    case TranslationProblemKind::Spaces:
    case TranslationProblemKind::TooLong:
        return TranslationProblemSeverity::Warning;
    // These kinds share the return below, so a value without a case of its own also counts as an
    // error rather than a warning.
    case TranslationProblemKind::Placeholders:
    case TranslationProblemKind::LineBreaks:
    case TranslationProblemKind::LineFeeds:
    case TranslationProblemKind::Arrows:
    case TranslationProblemKind::ControlBytes:
        break;
    }
    return TranslationProblemSeverity::Error;
}

QString translationSeverityName(TranslationProblemSeverity severity)
{
    return severity == TranslationProblemSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

} // namespace quorvel
