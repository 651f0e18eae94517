// The main window's commands for working through a table: walking the entries that carry a mark.

#include "MainWindow.h"

#include "TableDocument.h"
#include "WindowServices.h"

#include <QAction>
#include <QMenu>

using quorvel::EntryMark;

void MainWindow::buildEntryWalks(QMenu* searchMenu)
{
    searchMenu->addSeparator();
    connect(addMenuAction(searchMenu, "menuNextChanged", QStringLiteral("Next changed"), QKeySequence(Qt::Key_F7)),
            &QAction::triggered, this, [this] { selectNextWith(EntryMark::Changed); });
}

void MainWindow::selectNextWith(EntryMark mark)
{
    const int next = m_document->nextEntryWith(mark, currentIndex());
    if (next < 0) {
        m_services.beep();
        return;
    }
    selectEntry(next);
    goToList();
}
