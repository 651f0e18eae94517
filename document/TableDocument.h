#pragma once

#include "CodePageMemory.h"
#include "EditBoxText.h"
#include "EntryMarks.h"
#include "ReferenceTable.h"
#include "SaveTarget.h"
#include "SpellingMemory.h"
#include "TableCounts.h"
#include "TableEntries.h"
#include "Error.h"
#include "files/FileSnapshot.h"
#include "layouts/FileKind.h"
#include "layouts/TableFile.h"
#include "spelling/SpellingPlaces.h"
#include "spelling/SpellingWords.h"
#include "table/StringTable.h"
#include "text/CodePage.h"
#include "text/TextInEntries.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class SpellChecker;

// Whether the table differs from the file it came from.
enum class ChangeState {
    Unchanged, // the table is taken to equal the file at the document's path
    Changed,   // an edit changed, added or removed an entry since the last load or save
};

struct MixMemberPath;

} // namespace quorvel

class QUndoStack;

// The open string table: its entries, the file they came from and where Save writes them, the code page
// their bytes are in, whether they changed since, the marks and checks of each entry, the reference beside
// it, and the typing not yet kept in the selected entry. Every change goes through here and is signalled,
// and every rule about the table is decided here, so the windows only follow the document and ask it: the
// list model, the caption, the status line, the File and Edit menus.
//
// Every edit is a step of the document's undo stack, and the change state follows the stack: undone back to
// the last load or save, the table is unchanged again.
class TableDocument : public QObject {
    Q_OBJECT

public:
    explicit TableDocument(const quorvel::CodePage& codePage = quorvel::CodePage(), QObject* parent = nullptr);

    const quorvel::StringTable& table() const { return m_entries.table(); }
    int count() const { return m_entries.count(); }
    bool isEmpty() const { return m_entries.table().isEmpty(); }
    // The file of the last load or save and the layout it holds: where Save writes.
    const SaveTarget& saveTarget() const { return m_saveTarget; }
    // The file of the last load or save; empty for a table that never was in a file.
    const QString& path() const { return m_saveTarget.path; }
    // The file on disk that holds the table: path() itself, or for a table inside an archive
    // ("LOCAL.MIX:CONQUER.ENG", see MixMember.h) the archive's file, which the checks for another program's
    // change look at.
    QString diskPath() const;
    // Whether the last save into an archive found its header encrypted and wrote it plain (both games read
    // a plain header); false after any other load or save.
    bool savedArchiveHeaderPlain() const { return m_savedArchiveHeaderPlain; }
    quorvel::ChangeState changeState() const { return m_changeState; }
    bool isModified() const { return m_changeState != quorvel::ChangeState::Unchanged; }
    // The kind of file the table was last read from or written as; nothing before the first load or save.
    std::optional<quorvel::FileKind> layout() const { return m_saveTarget.layout; }
    const quorvel::CodePage& codePage() const { return m_codePage; }
    // What the file at path() was at the last load or save, to tell later whether another program changed
    // it; nothing for a table that was never read from or written to a file.
    const std::optional<quorvel::FileSnapshot>& diskState() const { return m_diskState; }
    // Takes the file as it stands now for the one the table equals: after a look found the same bytes under
    // a new stamp.
    void setDiskState(const quorvel::FileSnapshot& snapshot) { m_diskState = snapshot; }
    // The file as it stood when the user was last asked whether to overwrite another program's change to
    // it (OutsideChangeWatch::overwriteNeedsQuestion); nothing when no question was due. A save over the
    // document's file that the user agreed to may replace that change, and fails
    // (ErrorCode::ChangedOutside) on any other: one made after the question, or since the last load or save
    // when none was asked. Forgotten at the next load or save.
    void setOverwriteAsked(const std::optional<quorvel::FileSnapshot>& found) { m_overwriteAsked = found; }
    // Shows the same bytes in another code page, and takes typed text in it from now on. Changes no entry
    // and not the change state. Typing not yet kept is carried over as the same bytes, or as typed where the
    // old page cannot hold it (keepTyping then says why): the answer is that text, for the edit box to show
    // again once it has followed codePageChanged; nothing when there was no typing.
    std::optional<QString> setCodePage(const quorvel::CodePage& codePage);
    // The user's choice of a page: as setCodePage, and the page is remembered for the document's file, which
    // opens in it from then on (load). A Save As remembers the page chosen for the file it writes as well.
    std::optional<QString> chooseCodePage(const quorvel::CodePage& codePage);
    // Where the pages chosen for files are kept; not owned, and it must outlive the document. Without one
    // (the default) nothing is remembered.
    void setCodePageMemory(CodePageMemory* memory) { m_codePageMemory = memory; }

    // The text of entry index as the windows show it, control bytes as glyphs. Precondition:
    // 0 <= index < count().
    QString text(int index) const;

    // Whether entry index differs from what the file held at the last load or save: its bytes changed, it
    // was added since, or an undo or redo brought it back into a table saved without it. An entry that only
    // moved, as the ones after a removed entry do, keeps its state. Precondition: 0 <= index < count().
    bool isChangedSinceSave(int index) const { return m_entries.isChangedSinceSave(index); }
    // What the check at the last commit into entry index found, kept until the next commit into it (and
    // given back by undo); nothing for an entry not committed into since the load. Precondition:
    // 0 <= index < count().
    const quorvel::CommitCheck& commitCheck(int index) const { return m_entries.record(index).check(); }
    // Whether any entry carries problems from its last commit.
    bool hasProblems() const { return m_entries.entriesWithProblems() > 0; }
    // How many entries are translated, untranslated, missing from the reference, with problems and changed
    // since the last save: the marks of every entry, counted. Kept through every edit, undo, redo, load,
    // save, code page and reference, and answered at once; countsChanged tells when they change.
    TableCounts counts() const;
    // Every mark of entry index. Precondition: 0 <= index < count().
    quorvel::EntryMarks marks(int index) const;
    // The first entry after entry after that carries the mark, going on from the first entry past the last
    // and stopping before after itself; -1 when there is none. after may be -1 (none selected).
    int nextEntryWith(quorvel::EntryMark mark, int after) const;

    // The reference beside the table, if one is open. A load of the table keeps it.
    const std::optional<ReferenceTable>& reference() const { return m_reference; }
    // Reads the file as the reference, in the code page its bytes from 0x80 up read right in
    // (detectCodePage), else in codePage; all or nothing: on failure the reference stays as
    // it was. A table with an entry longer than kMaxEntryBytes is refused, as load does. recognized,
    // when given, hears the kind once it is known and before the table is read.
    // A PO, JSON or CSV file (by its extension, exchangeFormatForPath) is read in that form instead, in the
    // code page it names (which then becomes the reference's page), and recognized is not called.
    quorvel::Failure openReference(const QString& path, const quorvel::CodePage& codePage,
                                   const std::function<void(quorvel::FileKind)>& recognized = {});
    void closeReference();
    // Shows the reference's bytes in another code page; an untranslated entry is one that reads the same.
    void setReferenceCodePage(const quorvel::CodePage& codePage);
    // The reference's entry of index as the windows show it; nothing without a reference or when it has
    // no entry of that index.
    std::optional<QString> referenceText(int index) const;

    // The edits of the table since the last load, for undo and redo; owned by the document. A load clears
    // it and a save marks its current step as the one the file holds.
    QUndoStack& undoStack() const { return *m_undoStack; }

    // Edits; each one that changes the table marks the document changed.
    // Replaces the bytes of entry index, cut at the first NUL as the table stores them; false, changing
    // nothing, when they equal the entry's or are longer than kMaxEntryBytes. The new bytes are checked
    // (commitCheck): against the reference's entry when there is one, else their placeholders against the
    // entry's earlier text. Precondition: 0 <= index < count().
    bool setEntry(int index, QByteArrayView bytes);
    // False, changing nothing, when the table is full or the bytes (cut at the first NUL) are longer than
    // kMaxEntryBytes.
    bool appendEntry(QByteArrayView bytes);
    // Precondition: 0 <= index < count().
    void removeEntry(int index);

    // Reads the file and takes its table, path and layout, unchanged; all or nothing: on failure the
    // document stays as it was. recognized, when given, hears the kind once it is known and before the
    // table is read. A table with an entry longer than kMaxEntryBytes is refused (entryTooLong).
    // The table opens in the page the user last chose for the file (chooseCodePage); without one, in the
    // page its bytes from 0x80 up read right in (detectCodePage), and a table without such bytes in the
    // default page. codePageChanged follows the load when the page is another than before.
    // A PO, JSON or CSV file (by its extension, exchangeFormatForPath) is read in that form instead, and
    // recognized is not called: it opens in the code page the file names, or where it names none in the
    // page chosen for it or else the document's page; Save writes it back in the same form (writeFormat),
    // with the originals it held (exchangeOriginals).
    quorvel::Failure load(const QString& path, const std::function<void(quorvel::FileKind)>& recognized = {});
    // Save: writes the table to the save target in the format it decides (SaveTarget::saveFormat), as
    // saveAs does; fails, changing nothing, where the target has no format (Save As must choose).
    quorvel::Failure save(quorvel::MetadataLosses* lost = nullptr);
    // Writes the table to path in the format; on success path and the layout written become the save target
    // and the table counts as unchanged. On failure the document stays as it was and the file at path too.
    // Over the document's own file, fails with ErrorCode::ChangedOutside where another program changed it
    // since the last load or save (or since the question of setOverwriteAsked), or while it was saved.
    // lost, when given, hears what of the replaced file's owner, group, mode, ACL and attributes could not be
    // kept.
    quorvel::Failure saveAs(const QString& path, quorvel::SaveFormat format, quorvel::MetadataLosses* lost = nullptr);
    // The same in an exchange form, in the document's code page. PO and CSV write the originals the table
    // translates beside its entries (as msgids, as the reference column): the ones its exchange file held,
    // else the reference's entries when one is open (in the document's page, '?' for what the page cannot
    // hold), else none. A PO's #: references name the file its originals came from.
    quorvel::Failure saveAs(const QString& path, quorvel::ExchangeFormat format,
                            quorvel::MetadataLosses* lost = nullptr);
    // The originals the exchange file the table was read from held: a PO's msgids, a CSV's reference
    // column; nothing for a table read from a layout, or from a file without them. Kept until the next load.
    const std::optional<quorvel::StringTable>& exchangeOriginals() const { return m_exchangeOriginals; }
    // The fuzzy messages of the PO file of the last load whose translations were left out, as msgfmt leaves
    // them out: their entries hold the original, and a save writes them untranslated. 0 after any other load.
    int fuzzyLeftOut() const { return m_fuzzyLeftOut; }
    // The entries whose original, as the exchange file held it, is not the open reference's entry, as
    // after a spreadsheet changed a CSV's reference column, or for a file made from another original; in
    // order, only the entries both have. Empty without a reference or such originals.
    QList<int> originalsDifferingFromReference() const;
    // Takes a table as if it had been read from path in the layout, unchanged; what the file holds is not
    // known then (no diskState).
    void reset(quorvel::StringTable table, const QString& path, quorvel::FileKind layout);

    // Typing: the selected entry's text as the edit box holds it while the user types, with its caret,
    // selection and typing history. The edit box edits this model (it must not outlive the document); the
    // window names the entry it belongs to whenever it selects one. What is typed here is not in the table
    // until keepTyping. Its maxLength() is kMaxEntryBytes: an insertion that would pass it changes nothing.
    EditBoxText& typing() { return m_typing; }
    const EditBoxText& typing() const { return m_typing; }
    // The entry the typing belongs to; -1 while none is selected.
    int typingEntry() const { return m_typingEntry; }
    // Names the entry the edit box shows from now on (-1: none), before the window gives the edit box that
    // entry's text. Typing not yet kept in the entry it showed is dropped then, as leaving an entry without
    // Enter drops it, but not lost: it becomes the next step Undo takes back (HistoryStep::DroppedTyping),
    // which brings it back into its entry's edit box. Answers whether typing was dropped, for the window to
    // say how to bring it back.
    bool setTypingEntry(int index);
    // Typing dropped by leaving its entry, as Undo brings it back.
    struct DroppedTyping {
        int entry = -1;
        QString text;
        // The undo stack's index when it was dropped: Undo comes to it once the edits since are undone.
        int undoIndex = 0;
    };
    // The typing dropped last, which Undo brings back next once the edits made since are undone; null when
    // none is waiting.
    const DroppedTyping* droppedTyping() const;
    // Takes the dropped typing that Undo brings back now (nextUndo() == HistoryStep::DroppedTyping), for
    // the window to select its entry and give the edit box its text.
    DroppedTyping takeDroppedTyping();
    // Whether the edit box holds typing that Enter would keep: its text is not the entry's as shown.
    bool holdsTyping() const;
    // Whether anything would be lost if the table were read again: unsaved edits or typing not yet kept.
    bool holdsUnsavedWork() const { return isModified() || holdsTyping(); }
    // A character of the typing that the code page cannot hold: where it is and what it is (two code units
    // for a character beyond the first 65536).
    struct UnencodableCharacter {
        qsizetype at = 0;
        qsizetype length = 1;
        QString character;
    };
    // Keeps the typing in its entry, as Enter does: up to its first NUL, as the table stores it, as one undo
    // step (none when the bytes are the entry's); the typing history is forgotten then, since the step is
    // the table's to undo. A character the code page cannot hold keeps the entry as it was and the typing
    // as typed, and is answered. Nothing happens while no entry is selected.
    std::optional<UnencodableCharacter> keepTyping();

    // Text inside entries, as Edit > Replace finds and writes it. The texts are typed as the edit box shows
    // entries: a glyph stands for its byte (the bent arrow for the line break 0x0D). Letters are compared
    // apart from case through the code page's folding unless matchCase is set. A text the code page cannot
    // hold occurs in no entry.
    quorvel::TextInEntries textInEntries(const QString& text, bool matchCase) const;
    // The first entry after entry after (-1: none selected) that holds the text, up to the last entry; with
    // wrap, going on from the first entry and ending with after itself. -1 when no such entry holds it.
    int nextEntryHolding(const quorvel::TextInEntries& text, int after, bool wrap) const;
    // What a replace did, or why it did nothing.
    struct ReplaceOutcome {
        // How many entries changed.
        int entries = 0;
        // A character of the replacement that the code page cannot hold.
        std::optional<UnencodableCharacter> unencodable;
        // The first entry the replacement would make longer than kMaxEntryBytes; -1 for none.
        int tooLongEntry = -1;
        bool refused() const { return unencodable.has_value() || tooLongEntry >= 0; }
    };
    // Replaces every occurrence of the text in the entries from first to last (both included) with the
    // replacement, as one undo step ("Replace in 37 entries"), each entry checked as a commit into it is.
    // A replacement the code page cannot hold, or one that would make an entry longer than kMaxEntryBytes,
    // is refused before any entry changes. Typing not yet kept is the caller's to keep first: an entry shown
    // in the edit box with nothing typed shows its new text (typingEntryChanged). Precondition:
    // 0 <= first, last < count().
    ReplaceOutcome replaceText(const quorvel::TextInEntries& text, const QString& replacement, int first, int last);

    // Spelling: the language the table is checked in, as the Spelling language menu names it ("de_DE"), and
    // the checker open for it; an empty language and a null checker when the table is checked in none.
    // A load takes the language the user last chose for the file (chooseSpellingLanguage), else the one its
    // extension suggests (languageForTableName: ".ger" German, ".fre" French, ".eng" and ".us" English), and
    // none where that language cannot be opened (its dictionary or the library is missing). The checker stays
    // open across loads in the same language.
    const QString& spellingLanguage() const { return m_spellingLanguage; }
    const std::shared_ptr<quorvel::SpellChecker>& spellChecker() const { return m_spellChecker; }
    // The user's choice of a language (empty: none): its checker is opened and the choice remembered for the
    // document's file, which opens in it from then on; a Save As remembers it for the file it writes too.
    // On failure, the error for the user (the library or the dictionary missing), and the table is checked
    // in no language; nothing is remembered then.
    quorvel::Failure chooseSpellingLanguage(const QString& language);
    // As chooseSpellingLanguage, but not remembered for the file: a language given back from elsewhere, as
    // File > Recent gives the one a file had.
    quorvel::Failure setSpellingLanguage(const QString& language);
    // Where the languages chosen for files are kept; not owned, and it must outlive the document. Without one
    // (the default) nothing is remembered.
    void setSpellingMemory(SpellingMemory* memory) { m_spellingMemory = memory; }
    // Where the dictionaries, the personal word lists and the library are looked for; the system's places
    // (SpellingPlaces::system) unless set. The next opening of a checker looks there.
    const quorvel::SpellingPlaces& spellingPlaces() const { return m_spellingPlaces; }
    void setSpellingPlaces(quorvel::SpellingPlaces places) { m_spellingPlaces = std::move(places); }
    // How far either side of the caret the typing's words are checked: more than the widest edit box shows
    // (a box of 4000 pixels holds some 800 characters of the smallest font), so that what the box shows is
    // checked, yet a key in an entry of megabytes costs no more than in a short one.
    static constexpr qsizetype kSpellingStretch = 1024;
    // The misspelt words of the typing within kSpellingStretch either side of its caret, in order; empty
    // without a checker. The words are checked again only when the typing's text changed, the caret went a
    // quarter of the stretch from where they were checked (a box then still shows only checked words), or
    // the words accepted changed; otherwise the last answer is given at once.
    const QList<quorvel::WordSpan>& misspeltInTyping() const;
    // The misspelt word of misspeltInTyping that position lies in or at either end of; nothing for none.
    std::optional<quorvel::WordSpan> misspeltInTypingAt(qsizetype position) const;
    // A misspelt word in an entry, in positions of the entry's text as the windows show it.
    struct MisspeltWord {
        int entry = -1;
        quorvel::WordSpan word;
        friend bool operator==(const MisspeltWord&, const MisspeltWord&) = default;
    };
    // The next misspelt word from position from of entry entry on (the typing's text when entry is the
    // typing's), then in the entries after it, going on from the first entry past the last and stopping
    // before entry itself, as nextEntryWith does; entry may be -1 (none selected: every entry from the
    // first). Nothing without a checker or when no such word is left.
    std::optional<MisspeltWord> nextMisspelt(int entry, qsizetype from) const;
    // The word is accepted until the program ends (SpellChecker::ignore).
    void ignoreWord(const QString& word);
    // The word goes into the language's personal word list and is accepted from now on; a failure to write
    // the list is the error for the user. Nothing happens without a checker.
    quorvel::Failure addToPersonalWords(const QString& word);

    // What Undo and Redo take back next: typing in the edit box first, then typing dropped by leaving its
    // entry, then the table's edits. Redo never replaces typing not yet kept.
    enum class HistoryStep {
        Nothing,
        Typing,         // a step of the typing history
        TypingAsWhole,  // typing with no history (a text rewritten or carried over): back to the entry's text
        DroppedTyping,  // typing dropped by leaving its entry: back into its entry's edit box
        TableEdit,      // the undo stack's next step
    };
    HistoryStep nextUndo() const;
    HistoryStep nextRedo() const;
    // The captions of Edit > Undo and Redo for those steps: "Undo Typing", "Undo Edit of 12", "Undo".
    QString undoCaption() const;
    QString redoCaption() const;

signals:
    void entryChanged(int index);
    void entryAboutToBeInserted(int index);
    void entryInserted(int index);
    void entryAboutToBeRemoved(int index);
    void entryRemoved(int index);
    void aboutToBeReset();
    void tableReset();
    // After every load and save; the path may be the same as before.
    void pathChanged(const QString& path);
    void changeStateChanged(quorvel::ChangeState state);
    // After an undo or redo of an edit: the entry it changed. For an entry it took away, the index the
    // entry had, which may now be one past the last entry.
    void historyStepped(int index);
    // Entries from first to last changed their marks without changing their text. A change of text
    // (entryChanged) may change the entry's marks too, unsignalled.
    void marksChanged(int first, int last);
    // Every entry now reads differently, although no byte changed.
    void codePageChanged();
    // A reference was opened or closed, or reads differently; every entry is checked against it again
    // before, and the marks of every entry may have changed with it (marksChanged follows).
    void referenceChanged();
    // The entry the edit box shows changed while the edit box held no typing (an undo, or an edit made
    // behind it): the edit box is to show its new text.
    void typingEntryChanged(int index);
    // counts() answers otherwise than before: after the edit, undo, redo, load, save or change of the code
    // page or the reference that changed it.
    void countsChanged();
    // The spelling language changed, or the words its checker accepts did (an ignore, an addition): every
    // word shown is to be checked again.
    void spellingChanged();

private:
    // The first character of the text that the code page cannot hold; nothing when it holds them all.
    std::optional<UnencodableCharacter> firstUnencodable(QStringView text) const;
    quorvel::CommitCheck checkCommit(int index, QByteArrayView bytes) const;
    // The check rule of the entries (TableEntries::CheckRule).
    quorvel::CommitCheck checkAgain(int index, QByteArrayView bytes, const QByteArray* savedBytes,
                                    const quorvel::CommitCheck& carried) const;

    // reset, with what Save writes: the layout or the exchange form.
    void resetTable(quorvel::StringTable table, const QString& path, std::optional<quorvel::FileKind> layout,
                    std::optional<quorvel::ExchangeFormat> exchange);
    quorvel::Failure loadExchange(const QString& path, quorvel::ExchangeFormat format, QByteArray bytes,
                                  const std::optional<quorvel::FileStamp>& stamp);
    // Takes a file just written at path as the save target and what it holds.
    void takeSavedFile(const QString& path, quorvel::FileSnapshot written);
    // The originals saveAs writes beside the entries in PO and CSV, as it says.
    std::optional<quorvel::StringTable> originalsToWrite() const;
    void setChangeState(quorvel::ChangeState state);
    void setPath(const QString& path);
    // Takes the entries as they are now for what the file holds.
    void recordSavedEntries();
    // load and saveAs for a table inside an archive (TableDocumentArchive.cpp): the open reads the index and
    // the entry only, and remembers the archive's stamp; the save writes the archive anew around the table.
    static quorvel::Result<QByteArray> readArchiveMember(const quorvel::MixMemberPath& member);
    quorvel::Failure loadArchiveMember(const QString& path, const quorvel::MixMemberPath& member,
                                       const std::function<void(quorvel::FileKind)>& recognized);
    quorvel::Failure saveIntoArchive(const QString& path, const quorvel::MixMemberPath& member,
                                     quorvel::SaveFormat format, quorvel::MetadataLosses* lost);
    bool isUntranslated(int index) const;
    // How many entries from first on read as the reference's entry of their index.
    int untranslatedFrom(int first) const;
    // Counts the untranslated entries again, after the reference or the code page changed every entry's.
    void countUntranslatedAgain();
    // Emits countsChanged when counts() differs from what it last told.
    void tellCounts();
    void markAllEntries();
    // Keeps the page as the one chosen for the document's file, where it has one.
    void rememberCodePage();
    // The page a table read from path opens in (load); chosen hears whether it is the user's choice. A table
    // whose file was seen to hold no byte from 0x80 up (mayHoldHighByte false) is not searched for one.
    quorvel::CodePage codePageForLoad(const QString& path, const quorvel::StringTable& table, bool mayHoldHighByte,
                                      bool& chosen) const;
    // The end of every load of a table: reads bytes as the table recognize() takes them for (recognized, when
    // given, hears the kind first), within the entry limit, takes the page it opens in (codePageForLoad),
    // and makes it the document's, read from path, whose file is now diskState. mayHoldHighByte is false
    // only when the bytes were seen to hold no byte from 0x80 up.
    quorvel::Failure adoptTable(QByteArray bytes, const QString& path, quorvel::FileSnapshot diskState,
                                bool mayHoldHighByte, const std::function<void(quorvel::FileKind)>& recognized);

    // Opens the checker for language (empty: none), keeping the one open when it is the same; on failure
    // none is open. Emits spellingChanged when the language changed.
    quorvel::Failure openSpelling(const QString& language);
    // The language a table read from path is checked in (load); chosen hears whether it is the user's choice.
    QString spellingLanguageForLoad(const QString& path, bool& chosen) const;
    void rememberSpellingLanguage();

    quorvel::CodePage m_codePage;
    CodePageMemory* m_codePageMemory = nullptr;
    quorvel::SpellingPlaces m_spellingPlaces = quorvel::SpellingPlaces::system();
    QString m_spellingLanguage;
    std::shared_ptr<quorvel::SpellChecker> m_spellChecker;
    SpellingMemory* m_spellingMemory = nullptr;
    // Whether the language is one the user chose, which a Save As remembers for the new file.
    bool m_spellingChosen = false;
    // The last answer of misspeltInTyping and what it was for: the typing's revision, the caret it was
    // checked around and the generation of the words accepted, which every change of them counts up.
    struct TypingSpelling {
        unsigned revision = 0;
        qsizetype around = -1;
        unsigned generation = 0;
        QList<quorvel::WordSpan> misspelt;
    };
    mutable std::optional<TypingSpelling> m_typingSpelling;
    unsigned m_spellingGeneration = 0;
    // Whether the page is one the user chose (chooseCodePage, or remembered at the load), which a Save As
    // remembers for the new file.
    bool m_codePageChosen = false;
    TableEntries m_entries;
    SaveTarget m_saveTarget;
    std::optional<quorvel::StringTable> m_exchangeOriginals;
    // The file a PO read names in its #: references, which a PO written again names too.
    QString m_exchangeSourceName;
    int m_fuzzyLeftOut = 0;
    std::optional<quorvel::FileSnapshot> m_diskState;
    std::optional<quorvel::FileSnapshot> m_overwriteAsked;
    quorvel::ChangeState m_changeState = quorvel::ChangeState::Unchanged;
    QUndoStack* m_undoStack = nullptr;
    std::optional<ReferenceTable> m_reference;
    EditBoxText m_typing;
    int m_typingEntry = -1;
    // Oldest first; only the last can be the next step of Undo.
    QList<DroppedTyping> m_droppedTyping;
    // Set while the edit box is filled again in another code page, which carries the typing over.
    bool m_carryingTypingOver = false;
    // Set from entryAboutToChange to entryChanged: the edit box shows the changing entry as it was.
    bool m_typingShowsChangingEntry = false;
    // Moves with every change of the entries' bytes, their order or the table.
    quint64 m_entriesRevision = 0;
    // holdsTyping's last answer, which the menus ask for several times at every key: it holds while the
    // typing, its entry, the entries and the code page are those it was found for, so that a key in a long
    // entry compares the entry with the typing once.
    struct HeldTypingAnswer {
        bool known = false;
        bool holds = false;
        unsigned typingRevision = 0;
        int entry = -1;
        quint64 entriesRevision = 0;
        QByteArray codePageName;
    };
    mutable HeldTypingAnswer m_heldTyping;
    bool m_savedArchiveHeaderPlain = false;
    // How many entries read as the reference's entry of their index; 0 without a reference.
    int m_untranslated = 0;
    // What countsChanged last told.
    TableCounts m_toldCounts;
};
