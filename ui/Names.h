#pragma once

#include "CodePage.h"
#include "Document.h"
#include "SearchHost.h"
#include "StringTable.h"
#include "TableFile.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class State;
class StringTableModel;
class WindowServices;
class frmTooltip;

// The main window: the list of entries (Li), the edit box for the selected entry (Te), the status line (St)
// and the menu bar with every command. It owns the document: the table, its path and its change state.
//
// Every question and dialog goes through the WindowServices given to the constructor, which must outlive
// the window. Entries are bytes; the windows show them as text through the code page.
class Names : public QMainWindow, public SearchHost {
    Q_OBJECT

public:
    explicit Names(WindowServices& services, const quorvel::CodePage& codePage = quorvel::CodePage(),
                   QWidget* parent = nullptr);
    ~Names() override;

    // Takes the status window down; harmless when it is not up.
    void CloseMSG() override;
    // Write the table to currentPath(): 16-bit layout, 32-bit layout, text. On success the table counts as
    // unchanged and the caption names the path; a failure is reported to the user and changes neither.
    // They answer whether the file was written.
    bool SaveFile();
    bool SaveFileADV();
    bool SaveTextFile();
    // Puts up the status window with the message (lines separated by CR LF), painted before this returns.
    void ShowMSG(const QString& text) override;

    // The start-up open: the arguments joined by single spaces are the whole argument text, taken as one
    // path; an existing, non-empty file of that name is opened without the dialog and the question.
    void startUp(const QStringList& arguments);

    const quorvel::StringTable& table() const override;
    // The selected entry, or -1 when none is.
    int currentIndex() const override;
    // Selects entry index (-1: none) and runs the selection effects, as a click on the entry does.
    void selectEntry(int index) override;

    quorvel::ChangeState changeState() const { return m_changeState; }
    QString currentPath() const { return m_currentPath; }
    const quorvel::CodePage& codePage() const override { return m_codePage; }
    WindowServices& services() const override { return m_services; }

    QListView* Li() const { return m_li; }
    QLineEdit* Te() const override { return m_te; }
    QLabel* St() const { return m_st; }
    // Never shown: it carries the font of Te so that it measures texts as the edit box shows them.
    QLabel* Tex() const { return m_tex; }
    // The long-line tooltip, created at start-up; gone once the program has begun to close.
    frmTooltip* Tooltip() const;
    // The status window, or null before the first message.
    State* statusWindow() const { return m_state.get(); }

public slots:
    void openCommand();
    void saveCommand();
    void saveAsCommand();
    void addEntry();
    void removeEntry();
    // The Font menu's items by index: 0 Courier New 8 pt, 1 MS Sans Serif 9 pt, 2 Terminal 10 pt.
    void chooseFont(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    QAction* addMenuAction(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut);
    void placeAtStart();
    void layoutControls();

    void selectionEffects();
    void commitEdit();
    void refuseUnencodable(QStringView text);
    void updateFileMenu();
    void applyFont(const QFont& font);

    bool listKeyPress(QKeyEvent* event);
    void goToEditBox();
    bool editKeyPress(QKeyEvent* event);
    bool isMenuShortcut(const QKeyEvent* event) const;

    // Hooks for the Search window, the long-line tooltip and the About box.
    void hideSearchWindow();
    void longLineCheck();
    void showTooltip();
    void destroyTooltip();
    void findCommand();
    void aboutCommand();

    void loadDocument(const QString& path);
    bool saveDocument(quorvel::SaveFormat format, const QString& path);

    WindowServices& m_services;
    quorvel::CodePage m_codePage;
    StringTableModel* m_model = nullptr;

    QListView* m_li = nullptr;
    QLineEdit* m_te = nullptr;
    QLabel* m_st = nullptr;
    QLabel* m_tex = nullptr;
    std::unique_ptr<State> m_state;
    // A QPointer: after DestroyTip the tooltip deletes itself at its next close request.
    QPointer<frmTooltip> m_tooltip;

    QMenu* m_menuFile = nullptr;
    QAction* m_menuSave = nullptr;
    QAction* m_menuSaveAs = nullptr;
    QList<QAction*> m_shortcutActions;

    QString m_currentPath;
    quorvel::ChangeState m_changeState = quorvel::ChangeState::Unchanged;
    // The command-line file while the start-up open runs, and the caption to go back to if it fails.
    QString m_startupPath;
    QString m_captionBeforeStartup;
};
