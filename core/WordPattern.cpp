#include "WordPattern.h"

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

Error invalidPattern(const QString& why) {
    return Error{ErrorCode::InvalidPattern, why};
}

QString printable(unsigned char byte) {
    if (byte >= 0x20 && byte < 0x7f)
        return QString(QChar(byte));
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Reads the bytes between '[' and ']' into the set of bytes the element matches.
Result<std::bitset<256>> compileList(QByteArrayView body) {
    std::bitset<256> named;
    qsizetype at = 0;
    const bool negated = !body.isEmpty() && body.at(0) == kListNegation;
    if (negated)
        ++at;
    const qsizetype listStart = at;
    while (at < body.size()) {
        const auto low = static_cast<unsigned char>(body.at(at));
        // A '-' first in the list names itself; so does one last, as nothing follows it to end a range.
        const bool range = at != listStart || low != kRangeMark;
        if (range && at + 2 < body.size() && body.at(at + 1) == kRangeMark) {
            const auto high = static_cast<unsigned char>(body.at(at + 2));
            if (high < low)
                return invalidPattern(QStringLiteral("the range %1-%2 runs from a higher to a lower code")
                                          .arg(printable(low), printable(high)));
            for (int byte = low; byte <= high; ++byte)
                named.set(static_cast<std::size_t>(byte));
            at += 3;
            continue;
        }
        named.set(low);
        ++at;
    }
    if (negated)
        named.flip();
    return named;
}

} // namespace

Result<WordPattern> WordPattern::compile(QByteArrayView pattern) {
    WordPattern compiled;
    compiled.m_segments.emplace_back();
    qsizetype at = 0;
    while (at < pattern.size()) {
        const char ch = pattern.at(at);
        Segment& current = compiled.m_segments.back();
        if (ch == kStar) {
            // A star right after a star (or after lists that were dropped) adds nothing: merge them.
            if (current.size != 0 || compiled.m_segments.size() == 1)
                compiled.m_segments.push_back(
                    Segment{static_cast<qsizetype>(compiled.m_elements.size()), 0, {}, -1});
            ++at;
            continue;
        }
        Element element{Element::Literal, static_cast<unsigned char>(ch), 0};
        if (ch == kAnyByte) {
            element.kind = Element::AnyByte;
            ++at;
        } else if (ch == kDigit) {
            element.kind = Element::Digit;
            ++at;
        } else if (ch == kListOpen) {
            const qsizetype close = pattern.sliced(at + 1).indexOf(kListClose);
            if (close < 0)
                return invalidPattern(QStringLiteral("a '[' at character %1 has no closing ']'").arg(at + 1));
            const QByteArrayView body = pattern.sliced(at + 1, close);
            at += close + 2;
            if (body.isEmpty())
                continue; // "[]" matches the empty stretch
            Result<std::bitset<256>> list = compileList(body);
            if (!list)
                return list.error();
            element.kind = Element::List;
            element.list = static_cast<std::uint32_t>(compiled.m_lists.size());
            compiled.m_lists.push_back(list.value());
        } else {
            ++at;
        }
        compiled.m_elements.push_back(element);
        ++current.size;
    }

    // The segments' helpers for the search of their first place.
    for (Segment& segment : compiled.m_segments) {
        bool allLiteral = true;
        for (qsizetype i = 0; i < segment.size; ++i) {
            const Element& element = compiled.m_elements[static_cast<std::size_t>(segment.first + i)];
            if (element.kind == Element::Literal) {
                if (segment.anchorOffset < 0)
                    segment.anchorOffset = i;
            } else {
                allLiteral = false;
            }
        }
        if (allLiteral)
            for (qsizetype i = 0; i < segment.size; ++i)
                segment.literal.push_back(
                    static_cast<char>(compiled.m_elements[static_cast<std::size_t>(segment.first + i)].byte));
    }
    return compiled;
}

bool WordPattern::segmentMatchesAt(const Segment& segment, const unsigned char* text) const {
    const Element* element = m_elements.data() + segment.first;
    for (qsizetype i = 0; i < segment.size; ++i, ++element) {
        const unsigned char byte = text[i];
        switch (element->kind) {
        case Element::Literal:
            if (byte != element->byte)
                return false;
            break;
        case Element::AnyByte:
            break;
        case Element::Digit:
            if (byte < '0' || byte > '9')
                return false;
            break;
        case Element::List:
            if (!m_lists[element->list].test(byte))
                return false;
            break;
        }
    }
    return true;
}

qsizetype WordPattern::findSegment(const Segment& segment, QByteArrayView text, qsizetype from,
                                   qsizetype limit) const {
    const qsizetype lastStart = limit - segment.size;
    if (lastStart < from)
        return -1;
    if (segment.size == 0)
        return from;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (!segment.literal.empty()) {
        const std::string_view window(text.data() + from, static_cast<std::size_t>(limit - from));
        const std::size_t found = window.find(segment.literal);
        return found == std::string_view::npos ? -1 : from + static_cast<qsizetype>(found);
    }
    if (segment.anchorOffset < 0) {
        for (qsizetype start = from; start <= lastStart; ++start)
            if (segmentMatchesAt(segment, bytes + start))
                return start;
        return -1;
    }
    // Jump from one occurrence of the segment's first literal to the next.
    const unsigned char anchor =
        m_elements[static_cast<std::size_t>(segment.first + segment.anchorOffset)].byte;
    qsizetype start = from;
    while (start <= lastStart) {
        const unsigned char* scan = bytes + start + segment.anchorOffset;
        const void* hit = std::memchr(scan, anchor, static_cast<std::size_t>(lastStart - start + 1));
        if (!hit)
            return -1;
        start = static_cast<const unsigned char*>(hit) - bytes - segment.anchorOffset;
        if (segmentMatchesAt(segment, bytes + start))
            return start;
        ++start;
    }
    return -1;
}

qsizetype WordPattern::placeSegments(std::size_t first, std::size_t last, QByteArrayView text, qsizetype from,
                                     qsizetype limit) const {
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

bool WordPattern::matches(QByteArrayView text) const {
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

bool WordPattern::matchesSomeStretch(QByteArrayView text) const {
    return placeSegments(0, m_segments.size(), text, 0, text.size()) >= 0;
}

std::optional<WordPattern::Stretch> WordPattern::leftmostShortestStretch(QByteArrayView text) const {
    // The leftmost stretch begins where the first segment first fits: if the rest does not fit after that
    // place, it fits after no later one.
    const qsizetype start = findSegment(m_segments.front(), text, 0, text.size());
    if (start < 0)
        return std::nullopt;
    const qsizetype end =
        placeSegments(1, m_segments.size(), text, start + m_segments.front().size, text.size());
    if (end < 0)
        return std::nullopt;
    return Stretch{start, end - start};
}

} // namespace quorvel
