#include "text/WordPattern.h"

#include "text/CaseFold.h"

#include <QString>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>
#include <string_view>

namespace quorvel {
namespace {

constexpr char kStar = '*';
constexpr char kAnyByte = '?';
constexpr char kDigit = '#';
constexpr char kListOpen = '[';
constexpr char kListClose = ']';
constexpr char kListNegation = '!';
constexpr char kRangeMark = '-';

Error invalidPattern(const QString& why)
{
    return Error{ErrorCode::InvalidPattern, why};
}

QString printable(unsigned char byte)
{
    if (byte >= 0x20 && byte < 0x7f)
        return QString(QChar(byte));
    return QStringLiteral("\\x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

bool isSpecial(const WordPattern::Character& character, char special)
{
    return character.byte && *character.byte == static_cast<unsigned char>(special);
}

std::bitset<256> byteRange(unsigned char low, unsigned char high)
{
    std::bitset<256> set;
    for (int byte = low; byte <= high; ++byte)
        set.set(static_cast<std::size_t>(byte));
    return set;
}

// Reads the characters between '[' and ']' into the set of bytes the element matches. A character without
// a byte names none.
Result<std::bitset<256>> compileList(std::span<const WordPattern::Character> body)
{
    std::bitset<256> named;
    std::size_t at = 0;
    const bool negated = !body.empty() && isSpecial(body[0], kListNegation);
    if (negated)
        ++at;
    const std::size_t listStart = at;
    while (at < body.size()) {
        const WordPattern::Character& low = body[at];
        // A '-' first in the list names itself; so does one last, as nothing follows it to end a range.
        const bool mayStartRange = at != listStart || !isSpecial(low, kRangeMark);
        if (mayStartRange && at + 2 < body.size() && isSpecial(body[at + 1], kRangeMark)) {
            const WordPattern::Character& high = body[at + 2];
            if (!low.byte || !high.byte)
                return invalidPattern(
                    QStringLiteral("the range %1-%2 has an end the code page cannot hold").arg(low.typed, high.typed));
            if (*high.byte < *low.byte) {
                // Folding can turn a valid range around (Z-a is z-a once folded): say so, as the
                // typed characters alone do not show it.
                const bool folded = low.folded || high.folded;
                return invalidPattern(
                    QStringLiteral("the range %1-%2 runs from a higher to a lower code%3")
                        .arg(low.typed, high.typed, folded ? QStringLiteral(" (case folded)") : QString()));
            }
            named |= byteRange(*low.byte, *high.byte);
            at += 3;
            continue;
        }
        if (low.byte)
            named.set(*low.byte);
        ++at;
    }
    if (negated)
        named.flip();
    return named;
}

// The first place in bytes[from..to) holding first or second, or -1: a letter in either case, in one pass
// over the text where two memchr calls would read it twice. Sixteen bytes at a time where SSE2 is there
// (every x86-64 processor); the C library has no memchr for a choice of two bytes.
qsizetype findEitherByte(const unsigned char* bytes, qsizetype from, qsizetype to, unsigned char first,
                         unsigned char second)
{
    qsizetype at = from;
#ifdef __SSE2__
    const __m128i firstBytes = _mm_set1_epi8(static_cast<char>(first));
    const __m128i secondBytes = _mm_set1_epi8(static_cast<char>(second));
    for (; at + 16 <= to; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, firstBytes), _mm_cmpeq_epi8(block, secondBytes)));
        if (hits != 0)
            return at + std::countr_zero(static_cast<unsigned>(hits));
    }
#endif
    for (; at < to; ++at)
        if (bytes[at] == first || bytes[at] == second)
            return at;
    return -1;
}

// Segments of at least this many elements keep Shift-And masks; shorter ones cost little at every place.
constexpr qsizetype kBitParallelMinElements = 32;
// How many failed places a segment's search allows before it turns bit-parallel: this many, and one more
// for every so many bytes it has passed.
constexpr qsizetype kFailuresAllowed = 16;
constexpr qsizetype kBytesPerFailureAllowed = 8;

} // namespace

void WordPattern::addElement(unsigned char byte, const CaseFold* fold)
{
    if (!fold) {
        m_elements.push_back(Element{true, byte, 0});
        ++m_segments.back().size;
        return;
    }
    std::bitset<256> set;
    set.set(byte);
    addElement(set, fold);
}

void WordPattern::addElement(const std::bitset<256>& set, const CaseFold* fold)
{
    // Reading the text folded is reading it raw against every byte that folds into the set.
    std::bitset<256> raw = set;
    if (fold) {
        raw.reset();
        for (std::size_t byte = 0; byte < 256; ++byte)
            if (set[fold->lower(static_cast<unsigned char>(byte))])
                raw.set(byte);
    }
    Element element{false, 0, 0};
    if (raw.count() == 1) {
        element.single = true;
        for (std::size_t byte = 0; byte < 256; ++byte)
            if (raw[byte])
                element.byte = static_cast<unsigned char>(byte);
    } else {
        element.set = static_cast<std::uint32_t>(m_sets.size());
        m_sets.push_back(raw);
    }
    m_elements.push_back(element);
    ++m_segments.back().size;
}

void WordPattern::addStar()
{
    // A star right after a star (or after lists that were dropped) adds nothing: merge them.
    if (m_segments.back().size == 0 && m_segments.size() > 1)
        return;
    Segment next;
    next.first = static_cast<qsizetype>(m_elements.size());
    m_segments.push_back(std::move(next));
}

void WordPattern::finish()
{
    for (const Element& element : m_elements)
        if (!element.single && m_sets[element.set].none())
            m_matchesNothing = true;
    for (Segment& segment : m_segments) {
        std::string bytes;
        for (qsizetype i = 0; i < segment.size; ++i) {
            const Element& element = m_elements[static_cast<std::size_t>(segment.first + i)];
            if (!element.single)
                break;
            bytes.push_back(static_cast<char>(element.byte));
        }
        if (static_cast<qsizetype>(bytes.size()) == segment.size) {
            segment.finder = ByteFinder(bytes);
            segment.bytes = std::move(bytes);
        } else {
            chooseAnchor(segment);
            if (segment.size >= kBitParallelMinElements)
                buildShiftMasks(segment);
        }
    }
}

void WordPattern::buildShiftMasks(Segment& segment) const
{
    segment.shiftWords = (segment.size + 63) / 64;
    segment.shiftMasks.assign(static_cast<std::size_t>(256 * segment.shiftWords), 0);
    for (qsizetype i = 0; i < segment.size; ++i) {
        const Element& element = m_elements[static_cast<std::size_t>(segment.first + i)];
        for (int byte = 0; byte < 256; ++byte)
            if (elementMatches(element, static_cast<unsigned char>(byte)))
                segment.shiftMasks[static_cast<std::size_t>(byte * segment.shiftWords + i / 64)] |= std::uint64_t(1)
                                                                                                    << (i % 64);
    }
}

qsizetype WordPattern::findSegmentBitParallel(const Segment& segment, const unsigned char* text, qsizetype from,
                                              qsizetype limit) const
{
    // Bit i of the state: elements 0 to i match the text ending at the current byte.
    std::vector<std::uint64_t> state(static_cast<std::size_t>(segment.shiftWords), 0);
    const qsizetype lastWord = segment.shiftWords - 1;
    const std::uint64_t lastBit = std::uint64_t(1) << ((segment.size - 1) % 64);
    for (qsizetype at = from; at < limit; ++at) {
        const std::uint64_t* mask = segment.shiftMasks.data() + text[at] * segment.shiftWords;
        std::uint64_t carry = 1;
        for (qsizetype word = 0; word <= lastWord; ++word) {
            const std::uint64_t next = state[static_cast<std::size_t>(word)] >> 63;
            state[static_cast<std::size_t>(word)] = ((state[static_cast<std::size_t>(word)] << 1) | carry) & mask[word];
            carry = next;
        }
        if (state[static_cast<std::size_t>(lastWord)] & lastBit)
            return at - segment.size + 1;
    }
    return -1;
}

void WordPattern::chooseAnchor(Segment& segment) const
{
    // How often an element's bytes occur together; the element with the lowest count is the anchor.
    const auto expectedCount = [this](const Element& element) {
        if (element.single)
            return ByteFinder::frequencyRank(element.byte);
        int sum = 0;
        const std::bitset<256>& set = m_sets[element.set];
        for (std::size_t byte = 0; byte < 256; ++byte)
            if (set[byte])
                sum += ByteFinder::frequencyRank(static_cast<unsigned char>(byte));
        return sum;
    };
    int best = 0;
    for (qsizetype i = 0; i < segment.size; ++i) {
        const int count = expectedCount(m_elements[static_cast<std::size_t>(segment.first + i)]);
        if (i == 0 || count < best) {
            best = count;
            segment.anchor = i;
        }
    }
    const Element& anchor = m_elements[static_cast<std::size_t>(segment.first + segment.anchor)];
    if (anchor.single) {
        segment.anchorByteCount = 1;
        segment.anchorBytes[0] = anchor.byte;
        return;
    }
    const std::bitset<256>& set = m_sets[anchor.set];
    if (set.count() != 2)
        return;
    int found = 0;
    for (std::size_t byte = 0; byte < 256; ++byte)
        if (set[byte])
            segment.anchorBytes[found++] = static_cast<unsigned char>(byte);
    segment.anchorByteCount = 2;
}

std::vector<WordPattern::Character> WordPattern::charactersOfBytes(QByteArrayView bytes)
{
    std::vector<Character> characters;
    characters.reserve(static_cast<std::size_t>(bytes.size()));
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        characters.push_back(Character{code, printable(code)});
    }
    return characters;
}

Result<WordPattern> WordPattern::compile(std::span<const Character> pattern, const CaseFold* fold)
{
    static const std::bitset<256> anyByte = std::bitset<256>().set();
    static const std::bitset<256> digits = byteRange('0', '9');

    WordPattern compiled;
    compiled.m_segments.emplace_back();
    std::size_t at = 0;
    while (at < pattern.size()) {
        const Character& ch = pattern[at];
        if (!ch.byte) {
            compiled.addElement(std::bitset<256>(), nullptr);
            ++at;
        } else if (*ch.byte == kStar) {
            compiled.addStar();
            ++at;
        } else if (*ch.byte == kAnyByte) {
            compiled.addElement(anyByte, nullptr);
            ++at;
        } else if (*ch.byte == kDigit) {
            compiled.addElement(digits, fold);
            ++at;
        } else if (*ch.byte == kListOpen) {
            std::size_t close = at + 1;
            while (close < pattern.size() && !isSpecial(pattern[close], kListClose))
                ++close;
            if (close == pattern.size())
                return invalidPattern(QStringLiteral("the '[' at character %1 has no closing ']'").arg(at + 1));
            const std::span<const Character> body = pattern.subspan(at + 1, close - at - 1);
            at = close + 1;
            if (body.empty())
                continue; // "[]" matches the empty stretch
            const Result<std::bitset<256>> list = compileList(body);
            if (!list)
                return list.error();
            compiled.addElement(list.value(), fold);
        } else {
            compiled.addElement(*ch.byte, fold);
            ++at;
        }
    }
    compiled.finish();
    return compiled;
}

Result<WordPattern> WordPattern::compile(QByteArrayView pattern, const CaseFold* fold)
{
    return compile(charactersOfBytes(pattern), fold);
}

WordPattern WordPattern::plain(std::span<const Character> text, const CaseFold* fold)
{
    WordPattern compiled;
    compiled.m_segments.emplace_back();
    for (const Character& ch : text) {
        if (ch.byte)
            compiled.addElement(*ch.byte, fold);
        else
            compiled.addElement(std::bitset<256>(), nullptr);
    }
    compiled.finish();
    return compiled;
}

WordPattern WordPattern::plain(QByteArrayView text, const CaseFold* fold)
{
    WordPattern compiled;
    compiled.m_segments.emplace_back();
    for (const char ch : text)
        compiled.addElement(static_cast<unsigned char>(ch), fold);
    compiled.finish();
    return compiled;
}

std::optional<std::string_view> WordPattern::plainBytes() const
{
    const Segment& only = m_segments.front();
    if (m_segments.size() != 1 || static_cast<qsizetype>(only.bytes.size()) != only.size)
        return std::nullopt;
    return std::string_view(only.bytes);
}

inline bool WordPattern::elementMatches(const Element& element, unsigned char byte) const
{
    return element.single ? byte == element.byte : m_sets[element.set][byte];
}

bool WordPattern::segmentMatchesAt(const Segment& segment, const unsigned char* text) const
{
    const Element* element = m_elements.data() + segment.first;
    for (qsizetype i = 0; i < segment.size; ++i)
        if (!elementMatches(element[i], text[i]))
            return false;
    return true;
}

qsizetype WordPattern::findSegment(const Segment& segment, QByteArrayView text, qsizetype from, qsizetype limit) const
{
    const qsizetype lastStart = limit - segment.size;
    if (lastStart < from)
        return -1;
    if (segment.size == 0)
        return from;
    if (!segment.bytes.empty()) {
        const std::string_view window(text.data() + from, static_cast<std::size_t>(limit - from));
        const std::size_t found = segment.finder.find(window);
        return found == std::string_view::npos ? -1 : from + static_cast<qsizetype>(found);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The anchor element lies at this offset in the segment: the places its bytes may take.
    const qsizetype anchor = segment.anchor;
    const qsizetype firstAt = from + anchor;
    const qsizetype lastAt = lastStart + anchor;
    // The next place at or after at where byte occurs, or lastAt + 1 for none.
    const auto next = [bytes, lastAt](unsigned char byte, qsizetype at) -> qsizetype {
        if (at > lastAt)
            return lastAt + 1;
        const void* hit = std::memchr(bytes + at, byte, static_cast<std::size_t>(lastAt - at + 1));
        return hit ? static_cast<const unsigned char*>(hit) - bytes : lastAt + 1;
    };
    // Places that fail cost up to the segment's length each; once they come too thick, a long segment
    // takes the rest of the text bit-parallel, from the place after the last one tried.
    qsizetype failures = 0;
    const auto failedTooOften = [&](qsizetype at) {
        return !segment.shiftMasks.empty() && ++failures > kFailuresAllowed + (at - firstAt) / kBytesPerFailureAllowed;
    };
    // The anchor's set, when it takes more than two bytes.
    const std::bitset<256>* set = segment.anchorByteCount == 0
                                      ? &m_sets[m_elements[static_cast<std::size_t>(segment.first + anchor)].set]
                                      : nullptr;
    for (qsizetype at = firstAt; at <= lastAt; ++at) {
        switch (segment.anchorByteCount) {
        case 1:
            at = next(segment.anchorBytes[0], at);
            break;
        case 2:
            at = findEitherByte(bytes, at, lastAt + 1, segment.anchorBytes[0], segment.anchorBytes[1]);
            break;
        default:
            while (at <= lastAt && !(*set)[bytes[at]])
                ++at;
            break;
        }
        if (at < 0 || at > lastAt)
            return -1;
        if (segmentMatchesAt(segment, bytes + at - anchor))
            return at - anchor;
        if (failedTooOften(at))
            return findSegmentBitParallel(segment, bytes, at - anchor + 1, limit);
    }
    return -1;
}

qsizetype WordPattern::placeSegments(std::size_t first, std::size_t last, QByteArrayView text, qsizetype from,
                                     qsizetype limit) const
{
    // The leftmost place of each segment leaves the most room for the ones after it, so a segment that
    // does not fit there fits nowhere later either: no earlier choice needs to be undone.
    qsizetype at = from;
    for (std::size_t i = first; i < last; ++i) {
        const qsizetype found = findSegment(m_segments[i], text, at, limit);
        if (found < 0)
            return -1;
        at = found + m_segments[i].size;
    }
    return at;
}

bool WordPattern::matches(QByteArrayView text) const
{
    if (m_matchesNothing)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const Segment& head = m_segments.front();
    if (m_segments.size() == 1)
        return text.size() == head.size && segmentMatchesAt(head, bytes);
    const Segment& tail = m_segments.back();
    if (text.size() < head.size + tail.size)
        return false;
    if (!segmentMatchesAt(head, bytes) || !segmentMatchesAt(tail, bytes + text.size() - tail.size))
        return false;
    return placeSegments(1, m_segments.size() - 1, text, head.size, text.size() - tail.size) >= 0;
}

bool WordPattern::matchesSomeStretch(QByteArrayView text) const
{
    if (m_matchesNothing)
        return false;
    return placeSegments(0, m_segments.size(), text, 0, text.size()) >= 0;
}

std::optional<WordPattern::Stretch> WordPattern::leftmostShortestStretch(QByteArrayView text) const
{
    if (m_matchesNothing)
        return std::nullopt;
    // The leftmost stretch begins where the first segment first fits: if the rest does not fit after that
    // place, it fits after no later one.
    const qsizetype start = findSegment(m_segments.front(), text, 0, text.size());
    if (start < 0)
        return std::nullopt;
    const qsizetype end = placeSegments(1, m_segments.size(), text, start + m_segments.front().size, text.size());
    if (end < 0)
        return std::nullopt;
    return Stretch{start, end - start};
}

} // namespace quorvel
