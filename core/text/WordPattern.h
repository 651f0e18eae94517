#pragma once

#include "text/ByteFinder.h"
#include "Error.h"

#include <QByteArrayView>
#include <QString>

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class CaseFold;

// A search word compiled as a wildcard pattern over bytes:
//   ?  any one byte          *  any run of bytes, the empty run included
//   #  one digit 0 to 9      [list] / [!list]  one byte the list names / does not name
//   [] nothing (dropped)     anything else, ] ! - included, stands for itself
// A list is single bytes and ranges x-y (byte codes x to y, both included); '-' first or last names itself,
// '!' names itself except right after '['; ? * # [ name themselves; the first ']' ends the list.
//
// A word is compiled from its characters as typed, each with its byte in the text's code page or none. A
// character without a byte is in no text: outside a list it makes the pattern match nothing at all, inside
// a list it names no byte (so [!x] of such an x takes any byte), and as the end of a range it is an error,
// as the range has no codes to run over.
//
// Runs of stars are merged, which splits the pattern into segments of one-byte elements separated by single
// stars. Matching places each segment at its leftmost possible place after the one before: when a segment
// does not fit, only the most recent star takes more text. That is exact for these patterns and costs at
// most O(text length x pattern length), whatever the word; backtracking over every star would be exponential.
// The places a segment is tried at come from its rarest element (memchr on its one or two bytes), so a
// word of many common letters and one rare one costs about a search for the rare one. Where too many of
// those places fail, a long segment reads the rest of the text once, bit-parallel: O(text length x segment
// length / 64) at worst.
class WordPattern {
public:
    // One character of a search word.
    struct Character {
        // Its byte in the code page the texts are in; nothing when the page cannot hold it.
        std::optional<unsigned char> byte;
        // The character as the user typed it, which messages about the word show.
        QString typed;
        // Whether byte was lower-cased from the typed character's own byte (match case off).
        bool folded = false;
    };
    // Every byte a character of its own, typed as itself where it is printable ASCII, else as \xNN.
    static std::vector<Character> charactersOfBytes(QByteArrayView bytes);

    // Fails with ErrorCode::InvalidPattern on a '[' without a ']' after it, on a range written from a
    // higher to a lower code, or on a range with an end that has no byte; the description names the
    // characters as typed, positions counted in characters from 1. With a fold, every byte of a text is
    // read as its folded form, as if the text had been folded first; the pattern itself is taken as it is
    // (fold it before, if it needs folding).
    static Result<WordPattern> compile(std::span<const Character> pattern, const CaseFold* fold = nullptr);
    // The same over bytes, each a character of its own.
    static Result<WordPattern> compile(QByteArrayView pattern, const CaseFold* fold = nullptr);
    // A pattern in which every character stands for itself, for the search of a word as plain text; a
    // character without a byte makes it match nothing.
    static WordPattern plain(std::span<const Character> text, const CaseFold* fold = nullptr);
    static WordPattern plain(QByteArrayView text, const CaseFold* fold = nullptr);

    // Whether the whole text matches the whole pattern.
    bool matches(QByteArrayView text) const;
    // Whether the pattern matches some stretch of the text (the empty stretch and the whole text included):
    // the pattern with a star added before and after it.
    bool matchesSomeStretch(QByteArrayView text) const;

    // The bytes the pattern stands for when it holds no wildcard at all (one segment of single bytes), so
    // that matching is comparing and searching plain bytes; nothing otherwise.
    std::optional<std::string_view> plainBytes() const;

    struct Stretch {
        qsizetype start;
        qsizetype length;
        friend bool operator==(const Stretch&, const Stretch&) = default;
    };
    // The leftmost stretch of the text the pattern matches, the shortest at that place; nothing when the
    // pattern matches no stretch.
    std::optional<Stretch> leftmostShortestStretch(QByteArrayView text) const;

private:
    // One byte of the text: a single byte, or any byte of a set (wildcards, lists, and letters read apart
    // from case).
    struct Element {
        bool single;
        unsigned char byte; // single
        std::uint32_t set;  // !single: index into m_sets
    };
    // A run of elements between stars, each taking exactly one byte.
    struct Segment {
        qsizetype first = 0;
        qsizetype size = 0;
        std::string bytes; // every element single: the bytes, for a substring search
        ByteFinder finder; // over bytes
        // Otherwise the places to try are found from the element that takes the rarest bytes (a letter
        // rather than its neighbours, whatever the case): its index in the segment, and when it takes one
        // or two bytes, those, for memchr.
        qsizetype anchor = 0;
        int anchorByteCount = 0; // 1, 2, or 0 for more
        unsigned char anchorBytes[2] = {0, 0};
        // A long segment also keeps, for every byte, the elements that take it as bits (Shift-And), so
        // that a text where many places fail deep inside it is read once instead: 256 rows of shiftWords
        // words.
        std::vector<std::uint64_t> shiftMasks;
        qsizetype shiftWords = 0;
    };

    WordPattern() = default;

    void addElement(unsigned char byte, const CaseFold* fold);
    void addElement(const std::bitset<256>& set, const CaseFold* fold);
    void addStar();
    void finish();

    bool elementMatches(const Element& element, unsigned char byte) const;
    bool segmentMatchesAt(const Segment& segment, const unsigned char* text) const;
    void chooseAnchor(Segment& segment) const;
    void buildShiftMasks(Segment& segment) const;
    // The leftmost place >= from where the segment fits into text[..limit), reading the text once.
    qsizetype findSegmentBitParallel(const Segment& segment, const unsigned char* text, qsizetype from,
                                     qsizetype limit) const;
    // The leftmost place >= from where the segment fits into text[..limit), or -1.
    qsizetype findSegment(const Segment& segment, QByteArrayView text, qsizetype from, qsizetype limit) const;
    // Places segments [first, last) leftmost one after the other in text[from..limit); the end of the last
    // one placed, or -1 when one does not fit.
    qsizetype placeSegments(std::size_t first, std::size_t last, QByteArrayView text, qsizetype from,
                            qsizetype limit) const;

    std::vector<Element> m_elements;
    std::vector<std::bitset<256>> m_sets;
    // Some element takes no byte at all (a character the code page cannot hold, or a list of only such):
    // the pattern matches no text.
    bool m_matchesNothing = false;
    // Always one more than the number of star runs; the first and the last may be empty.
    std::vector<Segment> m_segments;
};

} // namespace quorvel
