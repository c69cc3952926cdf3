/*
 * Presents a list of dates-book entries as a flat table model with When, Title, Kind and Groups
 * columns. setEntries replaces the whole list inside a model reset. data gives display text and a
 * sortable value for the When column. It also gives the uid and the group list through their own
 * roles, whatever the column.
 */
#include "store/ui/dateslistmodel.h"

#include "platform/clock.h"

#include <QDateTime>

namespace {
QString dayText(const QDate &date, bool withYear)
{
    return date.toString(withYear ? QStringLiteral("d MMMM yyyy") : QStringLiteral("d MMMM"));
}

// Where the date comes in this year: yearly dates by their day, others by their own date.
QDate sortDate(const DateEntry &entry)
{
    if (!entry.yearly)
        return entry.first;
    const int year = now().date().year();
    // A yearly date sorts by its day in the current year, so a birthday entered with its birth
    // date sorts among this year's dates.
    QDate date(year, entry.first.month(), entry.first.day());
    return date.isValid() ? date : QDate(year, 2, 28); // 29 February outside leap years
}
} // namespace

QString kindText(DateEntry::Kind kind)
{
    switch (kind) {
    case DateEntry::Kind::Birthday:
        return QStringLiteral("Birthday");
    case DateEntry::Kind::Anniversary:
        return QStringLiteral("Anniversary");
    case DateEntry::Kind::HolidayPeriod:
        return QStringLiteral("Holiday period");
    case DateEntry::Kind::Event:
        break;
    }
    return QStringLiteral("Event");
}

QString whenText(const DateEntry &entry)
{
    // Yearly dates show without a year, as in "3 May to 5 May, yearly (from 1980)", while one-off
    // dates keep theirs.
    QString text = dayText(entry.first, !entry.yearly);
    if (entry.last != entry.first)
        text += QStringLiteral(" to ") + dayText(entry.last, !entry.yearly);
    if (entry.yearly) {
        text += QStringLiteral(", yearly");
        if (entry.originYear != 0)
            text += QStringLiteral(" (from %1)").arg(entry.originYear);
    }
    return text;
}

void DatesListModel::setEntries(const QList<DateEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int DatesListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int DatesListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DatesListModel::data(const QModelIndex &index, int role) const
{
    // A row beyond the list gives an empty value instead of reading past its end.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const DateEntry &entry = m_entries[index.row()];
    if (role == UidRole)
        return entry.uid;
    if (role == GroupsRole)
        return entry.groups;
    // The sort role differs from display only in the When column, where it gives a QDate so that
    // rows sort by date and not by text.
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    switch (index.column()) {
    case When:
        return role == SortRole ? QVariant(sortDate(entry)) : QVariant(whenText(entry));
    case Title:
        return entry.title;
    case Kind:
        return kindText(entry.kind);
    case Groups:
        return entry.groups.join(QStringLiteral(", "));
    default:
        return {};
    }
}

QVariant DatesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case When:
        return QStringLiteral("When");
    case Title:
        return QStringLiteral("Title");
    case Kind:
        return QStringLiteral("Kind");
    case Groups:
        return QStringLiteral("Groups");
    default:
        return {};
    }
}
