#pragma once

#include "store/dateentry.h"

#include <QAbstractTableModel>
#include <QList>

// The dates of the book as a table for the dates window: when, title, kind and groups. The
// sort role orders dates as they come in a year (a yearly date by its day in the current year).
class DatesListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { When, Title, Kind, Groups, ColumnCount };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int UidRole = Qt::UserRole + 1;
    static constexpr int GroupsRole = Qt::UserRole + 2; // the groups as a list

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(const QList<DateEntry> &entries);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<DateEntry> m_entries;
};

// How the list and the entry dialog name a kind of date.
QString kindText(DateEntry::Kind kind);
// When a date falls, in words: "15 March, yearly (from 1987)", "8 July 2027 to 31 August 2027".
QString whenText(const DateEntry &entry);
