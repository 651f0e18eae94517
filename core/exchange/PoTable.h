#pragma once

#include "Error.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class CodePage;

// The writer hands libgettextpo this many messages at a time, which bounds the memory it takes to a few
// times their text: 256 of the largest text table's lines are about 130 KB (a quarter of the 1024 measured
// first, for 2 MiB less at the peak and the same speed).
inline constexpr int kPoMessagesPerWrite = 256;

// What the PO header tells beyond the code page.
struct PoHeader {
    // The language the translation is in, as gettext names it ("de", "fr", "pt_BR"), for the Language field
    // and, where the language is one gettext's rules are known for here, Plural-Forms; empty leaves both
    // empty, as in a template.
    QString language;
    // The program that wrote the file, for X-Generator ("Quorvel 1.3.0"); empty leaves the field out.
    QString generator;
    // A gettext template (.pot): every msgstr empty, the Language field too.
    bool isTemplate = false;
};

// A gettext PO file, UTF-8, through libgettextpo, keyed as gettext keys messages: one message an entry,
// msgid the original's text (the reference's entry, or the entry itself without a reference or where the
// reference has none), msgctxt only where the msgid alone does not tell the message (see
// poContextFor), and the entry's index in a "#: sourceName:INDEX" reference. msgstr is the entry, left
// empty where it equals the msgid so that tools count it untranslated; an empty entry whose msgid is not
// empty carries the translator comment kPoEmptyTranslationNote, which msgmerge keeps. A message whose
// original is a printf format (%d, %s) is marked c-format, so that gettext's tools check the translation's
// placeholders. The games' line break (byte 0D) is a line break of the PO file, except at the very start
// or end of a text; there, and for the other bytes that are control characters in the page (TAB
// excepted), the text holds \xHH, and a backslash is \\, as the header comment explains; the header
// names the code page, the table (Project-Id-Version: sourceName) and what header gives. sourceName is the
// original's file name; one that gettext would not read back as a name ("" or one with spaces or colons)
// becomes "table" in the references.
Result<QByteArray> writePoTable(const StringTable& table, const CodePage& codePage,
                                const StringTable* reference = nullptr, const QString& sourceName = QString(),
                                const PoHeader& header = {});

class WrittenPoFile;

// writePoTable's file, left in a file of the temporary folder without a name until its bytes are taken: for a
// caller that frees the tables first, which at the largest table take as much memory as the file's bytes.
Result<WrittenPoFile> writePoFile(const StringTable& table, const CodePage& codePage,
                                  const StringTable* reference = nullptr, const QString& sourceName = QString(),
                                  const PoHeader& header = {});

// A PO file writePoFile wrote; the file without a name goes with this object.
class WrittenPoFile {
public:
    WrittenPoFile(WrittenPoFile&&) noexcept;
    WrittenPoFile& operator=(WrittenPoFile&&) noexcept;
    ~WrittenPoFile();

    // The whole file, the same bytes as writePoTable's; an error when it cannot be read back.
    Result<QByteArray> bytes();

private:
    struct Contents;
    explicit WrittenPoFile(std::unique_ptr<Contents> contents);
    friend Result<WrittenPoFile> writePoFile(const StringTable&, const CodePage&, const StringTable*, const QString&,
                                             const PoHeader&);

    std::unique_ptr<Contents> m_contents;
};

// The language a table's file name tells by the games' extensions: "de" for .ger, "fr" for .fre, "en" for
// .eng and .us; empty for any other.
QString poLanguageForFileName(const QString& fileName);

// The msgctxt of the message of an entry whose original text is the occurrence-th (from 1) entry of that
// text in the original: none for the first occurrence of a text, "occurrence N" for a later one, and
// "empty entry N" for every empty text, whose msgid is "(empty)" since gettext takes an empty msgid for the
// header. Counting occurrences rather than taking the index keeps the key of every entry whose text did
// not move when an entry is added or removed elsewhere, so msgmerge carries its translation. Files written
// before, whose empty originals have "occurrence N" and the msgid "", are read as well.
QByteArray poContextFor(const QByteArray& originalText, int occurrence);

struct PoReadOptions {
    // The original the messages translate. With it, entry i of the result is taken from the message
    // keyed by original entry i's text, as writePoTable keys it, and is the original's text where no
    // message translates it; messages of texts the original lacks are passed over. Without it, each
    // message goes to the index its #: reference gives.
    const StringTable* original = nullptr;
    // Take the translations of messages marked fuzzy as well. Without it their originals stand, as
    // msgfmt leaves fuzzy messages out: a fuzzy one is a guess of msgmerge's, often another message's
    // translation.
    bool useFuzzy = false;
    // Keep every message's msgid in PoReadNotes::originals. A caller that takes the table alone leaves it
    // off, which spares a second copy of every text a translated file holds.
    bool keepOriginals = true;
};

// What a read passed over, for the caller to tell.
struct PoReadNotes {
    int fuzzyLeftOut = 0;  // fuzzy messages with a translation not taken
    int notInOriginal = 0; // messages keyed by a text the original lacks (with an original only)
    // Without an original: each entry's msgid, the original text it translates, for a writer to key the
    // messages by again (empty unless PoReadOptions::keepOriginals); and the file name the first #:
    // reference gives (empty without one).
    StringTable originals;
    QString sourceName;
};

// The messages may come in any order. A line break in a text is the games' line break (byte 0D), as is
// the CR that files written before held for one. Each entry is its message's msgstr, or its msgid where
// the msgstr is empty (and no note marks the translation empty on purpose) or where the message is fuzzy
// and fuzzy messages are not taken. Files of the earlier form, whose msgctxt is the entry's index and which
// have no #: references with an index, are read by that index. Without an original, the indexes must be 0
// to n-1, each once; a file that breaks that, or the PO syntax, or the text escapes, fails with the line it
// happened in, every such problem named (up to kMaxReportedProblems). A header that names another code page
// than codePage fails too, since its texts were meant for that page, as do a NUL byte or an escape making
// one (which would cut a text short), a file without even a header, and more messages than the list holds
// entries, the last refused before libgettextpo parses the file. The copy libgettextpo reads is a file
// without a name in the temporary folder, which no end of the process leaves behind.
Result<StringTable> readPoTable(QByteArrayView bytes, const CodePage& codePage, const PoReadOptions& options = {},
                                PoReadNotes* notes = nullptr);

// The translator comment that marks an entry translated as empty, which an empty msgstr cannot tell from
// untranslated. Files of the earlier form carry it as an extracted comment (#.), which is read as well.
inline constexpr char kPoEmptyTranslationNote[] = "quorvel: the translation is empty";

// The code page the header names, found without reading the whole file; nothing where it names none.
std::optional<QByteArray> poCodePageName(QByteArrayView bytes);

} // namespace quorvel
