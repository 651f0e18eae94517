#pragma once

// What the translator's tests do and read over and over: the marks the list shows, a commit through the
// keys, and a walk with one of the Next keys.

#include "MainWindowFixture.h"

#include "list/StringTableModel.h"
#include "TableDocument.h"

#include <QApplication>
#include <QTest>

inline quorvel::EntryMarks marksOf(const MainWindowFixture& f, int row)
{
    const QAbstractItemModel* model = f.entryList()->model();
    return model->data(model->index(row, 0), StringTableModel::EntryMarksRole).value<quorvel::EntryMarks>();
}

// The rows that carry the mark, in order.
inline QList<int> rowsWith(const MainWindowFixture& f, quorvel::EntryMark mark)
{
    QList<int> rows;
    for (int row = 0; row < f.entryList()->model()->rowCount(); ++row)
        if (marksOf(f, row).testFlag(mark))
            rows << row;
    return rows;
}

// Commits text into entry index through the keys: selected, typed over, Enter.
inline void commit(MainWindowFixture& f, int index, const QString& text)
{
    f.mainWindow->selectEntry(index);
    f.entryList()->setFocus();
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), text);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
}

// The entries a walk with the key selects from the current one on, until it beeps or has gone round twice.
inline QList<int> walk(MainWindowFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QList<int> selected;
    const int beeps = f.services.beeps();
    for (int step = 0; step < 2 * f.mainWindow->table().count() && f.services.beeps() == beeps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        if (f.services.beeps() == beeps)
            selected << f.mainWindow->currentIndex();
    }
    return selected;
}
