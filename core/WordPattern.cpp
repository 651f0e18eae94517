/*
 * Compiles a byte pattern with '*', '?', '#' and '[...]' lists into a flat run of one-byte
 * elements, cut into segments at the stars, and matches texts against it. Case folding is spent
 * while compiling: the elements hold the raw bytes that fold into them, so matching reads the text
 * as it is. finish() has to run after the last element, since it gives the segments made of single
 * bytes their finder. A whole match pins the first and last segments to the ends of the text,
 * while the searches place the segments leftmost, one after the other.
 */
#include "WordPattern.h"

#include "CaseFold.h"

#include <QString>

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
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

std::bitset<256> byteRange(unsigned char low, unsigned char high)
{
    std::bitset<256> set;
    // The counter is an int because an unsigned char would wrap at 255 and the loop would not end.
    for (int byte = low; byte <= high; ++byte)
        set.set(static_cast<std::size_t>(byte));
    return set;
}

// Reads the bytes between '[' and ']' into the set of bytes the element matches.
Result<std::bitset<256>> compileList(QByteArrayView body)
{
    std::bitset<256> named;
    qsizetype at = 0;
    const bool negated = !body.isEmpty() && body.at(0) == kListNegation;
    if (negated)
        ++at;
    const qsizetype listStart = at;
    while (at < body.size()) {
        const auto low = static_cast<unsigned char>(body.at(at));
        // A '-' first in the list names itself; so does one last, as nothing follows it to end a range.
        const bool mayStartRange = at != listStart || low != kRangeMark;
        // "a-c-e" gives a, b, c, '-' and e: after the range, the second '-' has only one byte
        // behind it and so names itself.
        if (mayStartRange && at + 2 < body.size() && body.at(at + 1) == kRangeMark) {
            const auto high = static_cast<unsigned char>(body.at(at + 2));
            if (high < low)
                return invalidPattern(QStringLiteral("the range %1-%2 runs from a higher to a lower code")
                                          .arg(printable(low), printable(high)));
            named |= byteRange(low, high);
            at += 3;
            continue;
        }
        named.set(low);
        ++at;
    }
    // "[!]" names nothing, so the flip makes it match every byte. The flip comes before folding,
    // so "[!a]" refuses 'A' as well when the fold takes 'A' to 'a'.
    if (negated)
        named.flip();
    return named;
}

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

// Only the text's side is folded: with 'A' folding to 'a', the set {a} becomes {A, a}, while a set
// of just 'A' matches nothing if no byte folds to 'A'. The pattern therefore has to come already
// folded.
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
    // A set of one byte is stored as that byte, so its segment can still be searched as a plain
    // string. An empty set stays a set and matches nothing.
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

// The first segment is exempt from merging: "*ab" has to become an empty segment and "ab", because
// a lone segment must match the whole text. An empty last segment, as in "ab*", likewise leaves
// the end free.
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
    for (Segment& segment : m_segments) {
        std::string bytes;
        for (qsizetype i = 0; i < segment.size; ++i) {
            const Element& element = m_elements[static_cast<std::size_t>(segment.first + i)];
            // One set in the segment leaves bytes shorter than size, so the segment gets no finder
            // and findSegment tests its elements instead.
            if (!element.single)
                break;
            bytes.push_back(static_cast<char>(element.byte));
        }
        if (static_cast<qsizetype>(bytes.size()) == segment.size) {
            segment.finder = ByteFinder(bytes);
            segment.bytes = std::move(bytes);
        }
    }
}

Result<WordPattern> WordPattern::compile(QByteArrayView pattern, const CaseFold* fold)
{
    static const std::bitset<256> anyByte = std::bitset<256>().set();
    static const std::bitset<256> digits = byteRange('0', '9');

    WordPattern compiled;
    compiled.m_segments.emplace_back();
    qsizetype at = 0;
    while (at < pattern.size()) {
        const char ch = pattern.at(at);
        if (ch == kStar) {
            compiled.addStar();
            ++at;
        } else if (ch == kAnyByte) {
            compiled.addElement(anyByte, nullptr);
            ++at;
        } else if (ch == kDigit) {
            compiled.addElement(digits, fold);
            ++at;
        } else if (ch == kListOpen) {
            const qsizetype close = pattern.sliced(at + 1).indexOf(kListClose);
            if (close < 0)
                return invalidPattern(QStringLiteral("the '[' at character %1 has no closing ']'").arg(at + 1));
            const QByteArrayView body = pattern.sliced(at + 1, close);
            // close counts from the byte after '[', so 2 more step over both brackets: in
            // "a[bc]d", at goes from 1 to 1 + 2 + 2 = 5, the 'd'.
            at += close + 2;
            if (body.isEmpty())
                continue; // "[]" matches the empty stretch
            const Result<std::bitset<256>> list = compileList(body);
            if (!list)
                return list.error();
            compiled.addElement(list.value(), fold);
        } else {
            compiled.addElement(static_cast<unsigned char>(ch), fold);
            ++at;
        }
    }
    compiled.finish();
    return compiled;
}

// Wildcards have no meaning here: a '*' in text stands for itself.
WordPattern WordPattern::plain(QByteArrayView text, const CaseFold* fold)
{
    WordPattern compiled;
    compiled.m_segments.emplace_back();
    for (const char ch : text)
        compiled.addElement(static_cast<unsigned char>(ch), fold);
    compiled.finish();
    return compiled;
}

// The view points into this pattern and must not outlive it. An empty pattern gives an empty view,
// not nullopt; a segment that holds a set has empty bytes but a size above 0, which the comparison
// rejects.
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

// The caller must make sure that segment.size bytes can be read from text on.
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
    // limit is the end the segment must not cross: between 2 and 7, a segment of 3 bytes can start
    // at 4 at the latest.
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
    const Element& head = m_elements[static_cast<std::size_t>(segment.first)];
    if (head.single) {
        // Jump from one occurrence of the segment's first byte to the next.
        for (qsizetype start = from; start <= lastStart; ++start) {
            // Only valid starts are searched, so a hit leaves room for the whole segment. After a
            // failed test the loop goes on one byte past the hit.
            const void* hit = std::memchr(bytes + start, head.byte, static_cast<std::size_t>(lastStart - start + 1));
            if (!hit)
                return -1;
            start = static_cast<const unsigned char*>(hit) - bytes;
            if (segmentMatchesAt(segment, bytes + start))
                return start;
        }
        return -1;
    }
    const std::bitset<256>& first = m_sets[head.set];
    for (qsizetype start = from; start <= lastStart; ++start)
        if (first[bytes[start]] && segmentMatchesAt(segment, bytes + start))
            return start;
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
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const Segment& head = m_segments.front();
    if (m_segments.size() == 1)
        return text.size() == head.size && segmentMatchesAt(head, bytes);
    const Segment& tail = m_segments.back();
    // Head and tail must not share bytes, or "ab*ba" would accept "aba". The check also keeps both
    // tests below inside the text.
    if (text.size() < head.size + tail.size)
        return false;
    if (!segmentMatchesAt(head, bytes) || !segmentMatchesAt(tail, bytes + text.size() - tail.size))
        return false;
    // With two segments there is nothing to place between them, and placeSegments returns
    // head.size, which counts as a match.
    return placeSegments(1, m_segments.size() - 1, text, head.size, text.size() - tail.size) >= 0;
}

bool WordPattern::matchesSomeStretch(QByteArrayView text) const
{
    return placeSegments(0, m_segments.size(), text, 0, text.size()) >= 0;
}

std::optional<WordPattern::Stretch> WordPattern::leftmostShortestStretch(QByteArrayView text) const
{
    // The leftmost stretch begins where the first segment first fits: if the rest does not fit after that
    // place, it fits after no later one.
    const qsizetype start = findSegment(m_segments.front(), text, 0, text.size());
    if (start < 0)
        return std::nullopt;
    const qsizetype end = placeSegments(1, m_segments.size(), text, start + m_segments.front().size, text.size());
    if (end < 0)
        return std::nullopt;
    // "a*c" in "xabcc" starts at 1 and ends after the first 'c', which gives {1, 3}. In "aabc" it
    // gives {0, 4}: the leftmost start wins over the shorter stretch from 1.
    return Stretch{start, end - start};
}

} // namespace quorvel
