// The main window's commands for the games' own text: the Code Page menu, Edit > Insert for the control
// bytes, and Go to index.

#include "windows/MainWindow.h"

#include "editbox/EntryEditBox.h"
#include "list/EntryListView.h"
#include "TableDocument.h"
#include "platform/WindowServices.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

using quorvel::CodePage;
using quorvel::OfferedCodePage;

namespace {

// The control bytes the games' texts use: the line break of a message and the arrows of the option screens.
struct InsertableByte {
    const char* objectName;
    const char* caption;
    unsigned char byte;
};
constexpr InsertableByte kInsertableBytes[] = {
    {"menuInsertLineBreak", QT_TRANSLATE_NOOP("MainWindow", "&Line break"), CodePage::kLineBreakByte},
    {"menuInsertRightArrow", QT_TRANSLATE_NOOP("MainWindow", "&Right arrow"), 0x10},
    {"menuInsertLeftArrow", QT_TRANSLATE_NOOP("MainWindow", "L&eft arrow"), 0x11},
    {"menuInsertUpArrow", QT_TRANSLATE_NOOP("MainWindow", "&Up arrow"), 0x1E},
    {"menuInsertDownArrow", QT_TRANSLATE_NOOP("MainWindow", "&Down arrow"), 0x1F},
};

// Every control byte an entry can hold, by its name in ASCII, for Edit > Insert > Control byte: a text
// may need one the games use that has no item of its own.
struct NamedControlByte {
    unsigned char byte;
    const char* name;
};
constexpr NamedControlByte kNamedControlBytes[] = {
    {0x01, QT_TRANSLATE_NOOP("MainWindow", "Start of heading")},
    {0x02, QT_TRANSLATE_NOOP("MainWindow", "Start of text")},
    {0x03, QT_TRANSLATE_NOOP("MainWindow", "End of text")},
    {0x04, QT_TRANSLATE_NOOP("MainWindow", "End of transmission")},
    {0x05, QT_TRANSLATE_NOOP("MainWindow", "Enquiry")},
    {0x06, QT_TRANSLATE_NOOP("MainWindow", "Acknowledge")},
    {0x07, QT_TRANSLATE_NOOP("MainWindow", "Bell")},
    {0x08, QT_TRANSLATE_NOOP("MainWindow", "Backspace")},
    {0x09, QT_TRANSLATE_NOOP("MainWindow", "Horizontal tab")},
    {0x0A, QT_TRANSLATE_NOOP("MainWindow", "Line feed")},
    {0x0B, QT_TRANSLATE_NOOP("MainWindow", "Vertical tab")},
    {0x0C, QT_TRANSLATE_NOOP("MainWindow", "Form feed")},
    {0x0D, QT_TRANSLATE_NOOP("MainWindow", "Carriage return, the line break")},
    {0x0E, QT_TRANSLATE_NOOP("MainWindow", "Shift out")},
    {0x0F, QT_TRANSLATE_NOOP("MainWindow", "Shift in")},
    {0x10, QT_TRANSLATE_NOOP("MainWindow", "Data link escape, the right arrow")},
    {0x11, QT_TRANSLATE_NOOP("MainWindow", "Device control 1, the left arrow")},
    {0x12, QT_TRANSLATE_NOOP("MainWindow", "Device control 2")},
    {0x13, QT_TRANSLATE_NOOP("MainWindow", "Device control 3")},
    {0x14, QT_TRANSLATE_NOOP("MainWindow", "Device control 4")},
    {0x15, QT_TRANSLATE_NOOP("MainWindow", "Negative acknowledge")},
    {0x16, QT_TRANSLATE_NOOP("MainWindow", "Synchronous idle")},
    {0x17, QT_TRANSLATE_NOOP("MainWindow", "End of transmission block")},
    {0x18, QT_TRANSLATE_NOOP("MainWindow", "Cancel")},
    {0x19, QT_TRANSLATE_NOOP("MainWindow", "End of medium")},
    {0x1A, QT_TRANSLATE_NOOP("MainWindow", "Substitute")},
    {0x1B, QT_TRANSLATE_NOOP("MainWindow", "Escape")},
    {0x1C, QT_TRANSLATE_NOOP("MainWindow", "File separator")},
    {0x1D, QT_TRANSLATE_NOOP("MainWindow", "Group separator")},
    {0x1E, QT_TRANSLATE_NOOP("MainWindow", "Record separator, the up arrow")},
    {0x1F, QT_TRANSLATE_NOOP("MainWindow", "Unit separator, the down arrow")},
    {CodePage::kDeleteByte, QT_TRANSLATE_NOOP("MainWindow", "Delete")},
};

// Shift+Enter in the edit box, shown beside the line break; the edit box handles the key itself, so that
// Enter alone still commits and the list keeps Shift+Enter as a way into the edit box.
const char* const kLineBreakKeyText = QT_TRANSLATE_NOOP("MainWindow", "Shift+Enter");

// The names of the code pages as the menus show them, for the translations: the core names each page in
// English (OfferedCodePages.cpp), and the menus translate that name.
[[maybe_unused]] constexpr const char* kCodePageMenuNames[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Windows Western 1252"),
    QT_TRANSLATE_NOOP("MainWindow", "DOS 437 (the games' own)"),
    QT_TRANSLATE_NOOP("MainWindow", "DOS Western Europe 850"),
    QT_TRANSLATE_NOOP("MainWindow", "DOS Central Europe 852"),
    QT_TRANSLATE_NOOP("MainWindow", "DOS Cyrillic 866"),
    QT_TRANSLATE_NOOP("MainWindow", "Windows Central Europe 1250"),
    QT_TRANSLATE_NOOP("MainWindow", "Windows Cyrillic 1251"),
};

} // namespace

QString MainWindow::codePageMenuName(const OfferedCodePage& page)
{
    return tr(page.displayName);
}

void MainWindow::buildInsertMenu(QMenu* editMenu)
{
    m_insertMenu = editMenu->addMenu(tr("&Insert"));
    m_insertMenu->setObjectName(QStringLiteral("menuInsert"));
    for (const InsertableByte& insertable : kInsertableBytes) {
        QAction* action = m_insertMenu->addAction(QString());
        action->setObjectName(QLatin1StringView(insertable.objectName));
        const unsigned char byte = insertable.byte;
        connect(action, &QAction::triggered, this, [this, byte] { insertShownByte(byte); });
        m_insertActions.append({action, tr(insertable.caption), byte});
    }
    // The items name the byte by its value, so that a text's byte is found by the number a file shows.
    QMenu* controlBytes = m_insertMenu->addMenu(tr("&Control byte"));
    controlBytes->setObjectName(QStringLiteral("menuInsertControlByte"));
    for (const NamedControlByte& named : kNamedControlBytes) {
        const QString value = QStringLiteral("%1").arg(named.byte, 2, 16, QLatin1Char('0')).toUpper();
        QAction* action = controlBytes->addAction(QString());
        action->setObjectName(QStringLiteral("menuInsertByte") + value);
        const unsigned char byte = named.byte;
        connect(action, &QAction::triggered, this, [this, byte] { insertShownByte(byte); });
        m_insertActions.append({action,
                                tr("0x%1 %2", "a control byte's value in hex and its name").arg(value, tr(named.name)),
                                byte, false});
    }
}

void MainWindow::buildCodePageMenu(QMenuBar* bar)
{
    QMenu* menu = bar->addMenu(tr("&Code Page"));
    menu->setObjectName(QStringLiteral("menuCodePage"));
    m_codePageActions = new QActionGroup(this);
    m_codePageActions->setExclusive(true);
    for (const OfferedCodePage& page : quorvel::offeredCodePages()) {
        QAction* action = menu->addAction(codePageMenuName(page));
        action->setObjectName(QStringLiteral("menuCodePage") + QLatin1StringView(page.shortName));
        action->setCheckable(true);
        m_codePageActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, page] { chooseCodePage(page); });
    }
    updateCodePageMenus();
}

void MainWindow::chooseCodePage(const OfferedCodePage& page)
{
    // The edit box is filled again in the new page (followCodePage); the typing not yet kept comes back.
    // The choice is remembered for the file, which opens in it from then on.
    if (const std::optional<QString> typed = m_document->chooseCodePage(CodePage(page.converterName)))
        m_editBox->setTextFromStart(*typed);
}

void MainWindow::followCodePage()
{
    updateCodePageMenus();
    // The edit box shows the entry in the new page, as if it had just been selected.
    selectionEffects();
}

void MainWindow::updateCodePageMenus()
{
    const QByteArray current = codePage().name();
    const QList<OfferedCodePage>& pages = quorvel::offeredCodePages();
    const QList<QAction*> actions = m_codePageActions->actions();
    for (qsizetype i = 0; i < actions.size() && i < pages.size(); ++i)
        actions[i]->setChecked(current.compare(pages[i].converterName, Qt::CaseInsensitive) == 0);
    for (const InsertAction& insert : m_insertActions) {
        QString text = insert.caption + QStringLiteral(" (") + codePage().shownChar(insert.byte) + u')';
        if (insert.showsKey && insert.byte == CodePage::kLineBreakByte)
            text += u'\t' + tr(kLineBreakKeyText);
        insert.action->setText(text);
    }
}

void MainWindow::insertShownByte(unsigned char byte)
{
    if (m_editBox->isReadOnly())
        return;
    m_editBox->setFocus(Qt::OtherFocusReason);
    m_editBox->insert(QString(codePage().shownChar(byte)));
}

void MainWindow::goToIndexCommand()
{
    const int count = table().count();
    if (count == 0) {
        m_services.messageBox(tr("The table has no entries to go to."), WindowServices::Buttons::Ok,
                              WindowServices::Icon::Warning);
        return;
    }
    const int last = count - 1;
    const std::optional<QString> typed = m_services.askText(
        {tr("Index of the entry, from 0 to %1:").arg(last), QString::number(qMax(currentIndex(), 0))});
    if (!typed)
        return;
    const QString text = typed->trimmed();
    bool isNumber = false;
    const qlonglong index = text.toLongLong(&isNumber, 10);
    if (!isNumber) {
        m_services.messageBox(
            tr("'%1' is not an index. Type the number of an entry, from 0 to %2.").arg(text).arg(last),
            WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
        return;
    }
    if (index < 0 || index > last) {
        m_services.messageBox(tr("There is no entry %1. The entries are numbered from 0 to %2.").arg(index).arg(last),
                              WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
        return;
    }
    // The focus stays where the user had it, in the list or in the edit box.
    selectEntry(static_cast<int>(index));
}
