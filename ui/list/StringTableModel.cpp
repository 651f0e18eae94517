#include "list/StringTableModel.h"

#include "list/ProblemColour.h"
#include "TableDocument.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

using quorvel::EntryMark;
using quorvel::EntryMarks;

namespace {

// A changed entry's background: this amber over the list's own, light enough to keep the text readable in
// a light or a dark palette.
const QColor kChangedTint(255, 196, 0);
constexpr double kChangedTintShare = 0.28;

// Opaque, so that a delegate that fills a row's background in more than one part shows it evenly.
QColor changedBackground()
{
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    const auto mix = [](int under, int over) { return qRound(under + (over - under) * kChangedTintShare); };
    return QColor(mix(base.red(), kChangedTint.red()), mix(base.green(), kChangedTint.green()),
                  mix(base.blue(), kChangedTint.blue()));
}
// Grey as what is still to be done; never together with a problem, since an entry that reads as the
// reference has nothing to check.
const QColor kUntranslatedText(128, 128, 128);

// The marks in words, for screen readers.
QString marksDescription(EntryMarks marks)
{
    QStringList words;
    if (marks.testFlag(EntryMark::Changed))
        words << StringTableModel::tr("changed");
    if (marks.testFlag(EntryMark::Problem))
        words << StringTableModel::tr("problem");
    if (marks.testFlag(EntryMark::Untranslated))
        words << StringTableModel::tr("untranslated");
    if (marks.testFlag(EntryMark::MissingFromReference))
        words << StringTableModel::tr("not in the reference");
    return words.join(QStringLiteral(", "));
}

} // namespace

StringTableModel::StringTableModel(const TableDocument& document, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    connect(&document, &TableDocument::entryChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    });
    connect(&document, &TableDocument::entryAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(&document, &TableDocument::entryInserted, this, [this] { endInsertRows(); });
    connect(&document, &TableDocument::entryAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&document, &TableDocument::entryRemoved, this, [this] { endRemoveRows(); });
    connect(&document, &TableDocument::marksChanged, this, [this](int first, int last) {
        emit dataChanged(index(first), index(last),
                         {EntryMarksRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole,
                          Qt::AccessibleDescriptionRole});
    });
    // One reset for a whole new table, which is what keeps a load of the largest table quick.
    connect(&document, &TableDocument::aboutToBeReset, this, [this] { beginResetModel(); });
    connect(&document, &TableDocument::tableReset, this, [this] { endResetModel(); });
    // The same bytes read as other characters: every row's text changes, none moves.
    connect(&document, &TableDocument::codePageChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
    });
}

QModelIndex StringTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= m_document.count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

int StringTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_document.count();
}

QVariant StringTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole) {
        const QByteArray& entry = m_document.table().entry(index.row());
        return m_document.codePage().toShownText(QByteArrayView(entry).first(qMin(entry.size(), kMaxShownChars)));
    }
    switch (role) {
    case EntryMarksRole:
        return QVariant::fromValue(m_document.marks(index.row()));
    case Qt::BackgroundRole:
        if (m_document.marks(index.row()).testFlag(EntryMark::Changed))
            return changedBackground();
        break;
    case Qt::ForegroundRole: {
        const EntryMarks marks = m_document.marks(index.row());
        if (marks.testFlag(EntryMark::Problem))
            return quorvel::kProblemTextColour;
        if (marks.testFlag(EntryMark::Untranslated))
            return kUntranslatedText;
        break;
    }
    case Qt::FontRole:
        if (m_document.marks(index.row()).testFlag(EntryMark::MissingFromReference)) {
            // Only the style: the list's own font stays.
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        break;
    case Qt::AccessibleDescriptionRole: {
        // The index the row's gutter shows, from 0 as everywhere else, which a screen reader does not read
        // from the painted row; then the marks in words.
        QString description = tr("entry %1").arg(index.row());
        if (const EntryMarks marks = m_document.marks(index.row()))
            description += QStringLiteral(", ") + marksDescription(marks);
        return description;
    }
    default:
        break;
    }
    return {};
}
