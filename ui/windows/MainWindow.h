#pragma once

#include "text/CodePage.h"
#include "text/OfferedCodePages.h"
#include "windows/ReplaceTarget.h"
#include "windows/SearchTarget.h"
#include "windows/SearchWindowOwner.h"
#include "windows/SettingsRecentFiles.h"
#include "layouts/TableFile.h"
#include "SaveTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

namespace quorvel {
enum class EntryMark;
} // namespace quorvel

class ClientArea;
class EntryEditBox;
class EntryListView;
class LongLineTooltip;
class OutsideChangeGuard;
class QAction;
class QActionGroup;
class QDropEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QUrl;
class ReferenceBox;
class ReplaceWindow;
class StatusWindow;
class StringTableModel;
class TableDocument;
class CodePageMemory;
class SpellingMemory;
class UndoActions;
class WindowServices;

// The main window: the list of entries, the edit box for the selected entry, the status line and the menu
// bar with every command. It shows the document (TableDocument) and follows its signals; every change to
// the table goes through the document.
//
// Every question and dialog goes through the WindowServices given to the constructor, which must outlive
// the window. Entries are bytes; the windows show them as text through the document's code page.
//
// A file dropped anywhere on the window opens through openFile once the drop has returned to its source;
// several files, or a URL that is no local file, are refused with a message. Plain text dropped on the edit
// box goes into it as usual, but a file's URL never does.
class MainWindow : public QMainWindow, public SearchTarget, public ReplaceTarget {
    Q_OBJECT

public:
    explicit MainWindow(WindowServices& services, const quorvel::CodePage& codePage = quorvel::CodePage(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    TableDocument& document() const override { return *m_document; }

    // Puts up the status window with the message (lines separated by CR LF), painted before this returns.
    void showStatus(const QString& text) override;
    // Takes the status window down; harmless when it is not up.
    void closeStatus() override;

    // Keeps typing not yet kept first, then writes the table where and as the document's save target says
    // (the layout the file was read in, at its path), or goes to Save As where the target cannot say. On
    // success the table counts as unchanged and the caption names the path; a failure is reported to the
    // user and changes neither.
    // When another program changed the file since it was loaded or saved, the user is asked first.
    // Answers whether the file was written.
    bool save();

    // The start-up open: the arguments joined by single spaces are the whole argument text, taken as one
    // path, opened without the dialog and the question. An empty file starts the editor empty; a path that
    // names no file, or one that cannot be read, is reported as a failed open is, and the editor starts
    // empty.
    void startUp(const QStringList& arguments);
    // Opens the file as the Open command does once its dialog has chosen it: the question about unsaved
    // changes first (a failed save stops the open), then the load, which reports a failure to the user.
    void openFile(const QString& path);

    const quorvel::StringTable& table() const override;
    // The selected entry, or -1 when none is.
    int currentIndex() const override;
    // Selects entry index (-1: none) and runs the selection effects, as a click on the entry does.
    void selectEntry(int index) override;

    const quorvel::CodePage& codePage() const override;
    WindowServices& services() const override { return m_services; }

    EntryListView* entryList() const { return m_entryList; }
    EntryEditBox* editBox() const override;
    QLabel* statusLine() const { return m_statusLine; }
    // The table's counts at the left of the status line's row, in the room its text leaves (shown cut short
    // with an ellipsis where that is too little): translated, untranslated, missing from the reference, with
    // problems and changed, or without a reference changed and with problems; empty while the table has no
    // entries.
    QLabel* countsLine() const { return m_countsLine; }
    // The line under the edit box that tells what the check at the last commit into the selected entry
    // found; there only while some entry of the table has such problems, null otherwise.
    QLabel* checkLine() const { return m_checkLine; }
    // The reference's entry of the selected index above the edit box; there only while a reference is open,
    // null otherwise.
    ReferenceBox* referenceBox() const { return m_referenceBox; }
    // The reference box's tooltip for an original too wide for it; it lives as long as the window.
    LongLineTooltip* referenceTooltip() const;
    // Never shown: it carries the font of the edit box so that it measures texts as the edit box shows them.
    QLabel* measuringLabel() const { return m_measuringLabel; }
    // The long-line tooltip, created at start-up; gone once the program has begun to close.
    LongLineTooltip* tooltip() const;
    // The status window, or null before the first message.
    StatusWindow* statusWindow() const { return m_statusWindow.get(); }
    // The Search window, or null before the first selection or Find and after its close box.
    SearchWindow* searchWindow() const { return m_search.window(); }
    // The Replace window, or null before the first Replace or Find next.
    ReplaceWindow* replaceWindow() const { return m_replaceWindow; }

    // Keeps the typing not yet kept as Enter would; false, having told why, when a character cannot be kept.
    bool keepTypingFirst() override;

    // A file kind's name as the status window shows it, in the user's language.
    static QString fileKindName(quorvel::FileKind kind);
    // The name of a PO, JSON or CSV file's form as the status window shows it after "Filetype: ".
    static QString exchangeFormatName(quorvel::ExchangeFormat format);

public slots:
    void openCommand();
    void saveCommand();
    void saveAsCommand();
    void addEntry();
    void removeEntry();
    // The Font menu's items by index: 0 Courier New 8 pt, 1 MS Sans Serif 9 pt, 2 Terminal 10 pt.
    void chooseFont(int index);
    // The Code Page menu: shows the same bytes in the page and takes typed text in it from now on.
    void chooseCodePage(const quorvel::OfferedCodePage& page);
    // Types the byte's glyph into the edit box at the caret, as Edit > Insert and Shift+Enter do; nothing
    // while no entry is selected.
    void insertShownByte(unsigned char byte);
    // Asks for an index from 0 and selects that entry; anything else is refused with a message.
    void goToIndexCommand();
    // File > Open Reference...: a table to translate from, chosen in the open dialog and read as Open
    // reads, in the table's code page; a failure is reported and keeps the reference there was.
    void openReferenceCommand();
    // Reads the file as the reference, as Open Reference... does once its dialog has chosen it.
    void openReference(const QString& path);
    // File > Recent's item: the question about unsaved changes, then the file, its reference where that file
    // is still there, its spelling language where it can be opened, and its entry, as far as the table now
    // reaches. A file no longer there is said and taken
    // off the list.
    void openRecent(const SettingsRecentFiles::RecentFile& recent);
    void closeReferenceCommand();
    // Edit > Copy original: the reference's entry of the selected index into the edit box, in place of its
    // text, as typing that Enter keeps and Undo takes back; a beep where the reference has no such entry.
    void copyOriginal();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The window's size and place go into the settings as they change.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildEntryWalks(QMenu* searchMenu);
    // Search > Next misspelt and Search > Spelling language, and the spelling's part of the edit box
    // (MainWindowSpelling.cpp).
    void buildSpellingMenu(QMenu* searchMenu);
    // Makes the Spelling language menu anew: None and the languages installed, the one the table is checked
    // in checked.
    void updateSpellingMenu();
    void addSpellingLanguageItem(const QString& language);
    // Checks the item of the language the table is checked in now.
    void updateSpellingChecks();
    // The menu's choice; a language that cannot be opened is told, and the table is checked in none.
    void chooseSpellingLanguage(const QString& language);
    // The edit box's underline under the misspelt words of the typing around its caret.
    void updateSpellingMarks();
    // The context menu's suggestions, Ignore and Add to word list, for a misspelt word at position.
    void addSpellingItems(QMenu& menu, int position);
    // Selects the next misspelt word from the edit box's caret (the end of its selection) on, in the entries
    // after it from the first entry past the last; a beep when no other is left.
    void nextMisspeltCommand();
    void buildReferenceMenu(QMenu* fileMenu);
    // File > Recent's items, from the settings' list: "&1 name" and so on, the full path as status tip.
    void updateRecentMenu();
    // Puts the document's file first on File > Recent, with its reference and selected entry.
    void rememberOpenFile();
    // The window's size and place and the font from the last run, where it left any.
    void restoreRemembered();
    // The window's geometry and the selected entry wait for the settings timer, so that a drag of the window
    // or a walk through the list writes the settings once it stops rather than at every step.
    void rememberGeometry();
    void rememberSelectedIndex(int index);
    // Writes what waits for the timer now.
    void writePendingSettings();
    void updateReferenceMenu();
    void followWorkbench();
    // Makes or takes away the rows for the translator's work, and lays the window out again when that
    // changed. A row is made only when needed, so that a window without them is the window it always was,
    // also to a screen reader.
    void updateWorkbenchRows();
    // The check line's and the reference box's texts for the selected entry.
    void updateWorkbenchLines();
    std::optional<QString> chooseReferenceFile();
    // Selects the next entry after the selected one that carries the mark, from the first entry past the
    // last; a beep when no other entry carries it.
    void selectNextWith(quorvel::EntryMark mark);
    void buildInsertMenu(QMenu* editMenu);
    void buildCodePageMenu(QMenuBar* bar);
    // The page's name as the Code Page menus show it, in the user's language.
    static QString codePageMenuName(const quorvel::OfferedCodePage& page);
    void followCodePage();
    void updateCodePageMenus();
    void followDocument();
    QAction* addMenuAction(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut);
    void placeAtStart();
    void layoutControls();
    // The check line's height for the width, wrapped as its text needs; 0 without one.
    double checkLineHeightTwips(int widthPixels) const;
    // Holds the client area to the list's one row above the rows under it, rowsHeightTwips high in all.
    void updateMinimumSize(double rowsHeightTwips);
    void keepCurrentInView();

    void selectionEffects();
    void updateStatusLine();
    void updateCountsLine();
    // Gives the counts line the room the status line's text leaves in their row.
    void placeCountsLine();
    // Puts the notice before what the status line says, until another entry is selected.
    void showStatusNotice(const QString& notice);
    void updateFileMenu();
    // Remove and Insert need a selected entry; Find and the walks through the marks need an entry.
    void updateEntryCommands();
    void commitEdit();
    // Escape in the edit box: the entry's text back in place of the typing, as a step Undo takes back.
    void revertTyping();
    // Selects the entry an undo or redo changed, or the last one when it took away the last entry.
    void followHistory(int index);
    // Puts the current entry on the clipboard, as text and as the editor's own form of its bytes.
    void copyEntry();
    // Tells that the character at at (length code units) of the typing cannot be stored, and selects it.
    void refuseUnencodable(const QString& character, qsizetype at, qsizetype length);
    // An insertion into the edit box that would have made the entry length characters long.
    void refuseTooLong(qsizetype length);
    void applyFont(const QFont& font);
    // Into the edit box with the whole entry selected; typed, when given, replaces it as typing does.
    void goToEditBox(const QString& typed);
    void goToList();

    void longLineCheck();
    void showTooltip();
    void destroyTooltip();
    // The reference box's own long-line tooltip, for an original too wide for it: set for every entry shown
    // and every width, shown while the pointer moves over the box, in place of the edit box's.
    void referenceLongLineCheck();
    void showReferenceTooltip();
    void aboutCommand();
    // Edit > Replace...: the Replace window, created at the first use.
    void replaceCommand();
    // Search > Find next: the Replace window's text found again without the window; the window itself
    // while it has no text to find.
    void findNextCommand();

    // The question before the table's changes could be lost, with Yes and No, or Yes, No and Cancel; Yes
    // saves first. Answers whether to go on: not after Cancel, nor after a failed save, which has told the
    // user why (going on would lose the edits). True at once when nothing changed.
    bool saveChangesFirst(bool offerCancel);
    // The Open command's dialog: the chosen path, or nothing when it was cancelled.
    std::optional<QString> chooseFileToOpen();
    // The table to open for a chosen path: the path itself, or for a MIX archive the table the user
    // chooses from the list of those inside it (MainWindowArchive.cpp); nothing when the user cancels or
    // the archive holds none, which has been said.
    std::optional<QString> chooseTableInArchive(const QString& path);
    // Answers whether the file was read.
    bool loadDocument(const QString& path);
    // Names the entries whose original, as the table's PO or CSV file holds it, is not the reference's.
    void warnOfDifferingOriginals();
    // Where Save As writes, as its dialog and questions chose it.
    struct SaveAsChoice {
        QString path;
        DocumentFormat format;
    };
    // Writes the table: where and as the document decides (Save), or as chosen (Save As). A failure is told
    // to the user; answers whether the file was written.
    bool saveDocument(const std::optional<SaveAsChoice>& saveAs);
    // Save As: keeps typing first, asks for the file and the format; answers whether the file was written.
    bool saveAs();
    // Takes a drag of files (DragEnter, DragMove or Drop) or refuses any other drag; a drop opens later.
    void takeFileDrag(QDropEvent* event);
    void openDropped(const QList<QUrl>& urls);

    WindowServices& m_services;
    // The pages chosen for files, in the user's settings; the document asks it at every load.
    std::unique_ptr<CodePageMemory> m_codePageMemory;
    // The languages chosen for files, in the same settings; the document asks it at every load.
    std::unique_ptr<SpellingMemory> m_spellingMemory;
    // The recent files, the window's size and place and the font, in the same settings.
    SettingsRecentFiles m_remembered;
    QTimer* m_settingsTimer = nullptr;
    bool m_geometryPending = false;
    struct PendingIndex {
        QString path;
        int index;
    };
    std::optional<PendingIndex> m_indexPending;
    TableDocument* m_document = nullptr;
    OutsideChangeGuard* m_outsideChanges = nullptr;
    StringTableModel* m_model = nullptr;

    ClientArea* m_clientArea = nullptr;
    EntryListView* m_entryList = nullptr;
    EntryEditBox* m_editBox = nullptr;
    QLabel* m_statusLine = nullptr;
    QLabel* m_countsLine = nullptr;
    QLabel* m_measuringLabel = nullptr;
    QLabel* m_checkLine = nullptr;
    ReferenceBox* m_referenceBox = nullptr;
    std::unique_ptr<StatusWindow> m_statusWindow;
    // A QPointer: after destroyTip the tooltip deletes itself at its next close request.
    QPointer<LongLineTooltip> m_tooltip;
    QPointer<LongLineTooltip> m_referenceTooltip;
    SearchWindowOwner m_search{*this};

    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QMenu* m_recentMenu = nullptr;
    QList<QAction*> m_shortcutActions;
    UndoActions* m_undoActions = nullptr;
    QAction* m_removeAction = nullptr;
    QMenu* m_insertMenu = nullptr;
    QAction* m_findAction = nullptr;
    QAction* m_replaceAction = nullptr;
    QAction* m_findNextAction = nullptr;
    // A child of the window, created at the first Replace or Find next.
    ReplaceWindow* m_replaceWindow = nullptr;
    QAction* m_closeReferenceAction = nullptr;
    QAction* m_copyOriginalAction = nullptr;
    QAction* m_nextUntranslatedAction = nullptr;
    QAction* m_nextChangedAction = nullptr;
    QAction* m_nextProblemAction = nullptr;
    QAction* m_nextMisspeltAction = nullptr;
    QMenu* m_spellingMenu = nullptr;
    QActionGroup* m_spellingActions = nullptr;
    QMenu* m_referenceCodePageMenu = nullptr;
    QActionGroup* m_referenceCodePageActions = nullptr;
    QActionGroup* m_codePageActions = nullptr;
    // Edit > Insert and its Control byte submenu: each item and the byte it types, its caption showing the
    // byte's glyph in the page; the line break's item in Insert itself also shows its key.
    struct InsertAction {
        QAction* action;
        QString caption;
        unsigned char byte;
        bool showsKey = true;
    };
    QList<InsertAction> m_insertActions;
    // What the status line says once, and the entry selected when it was given.
    struct StatusNotice {
        QString text;
        int index;
    };
    std::optional<StatusNotice> m_statusNotice;
};
