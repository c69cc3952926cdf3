#pragma once

#include "store/dateentry.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Adds or edits one date of the dates book: title, kind, the day or days, yearly or once, the
// year of origin and the groups. OK is offered only for a date the book can hold.
class DateEntryDialog : public QDialog
{
    Q_OBJECT

public:
    // knownGroups are offered as the groups are typed.
    DateEntryDialog(const DateEntry &entry, const QStringList &knownGroups,
                    QWidget *parent = nullptr);

    // The date as the dialog shows it (the uid kept from the one given).
    DateEntry entry() const;

    // Shows the dialog; the date as the user left it, none when cancelled.
    static std::optional<DateEntry> edit(const DateEntry &entry, const QStringList &knownGroups,
                                         QWidget *parent);

private:
    void updateState();

    QString m_uid;
    QLineEdit *m_title;
    QComboBox *m_kind;
    QDateEdit *m_first;
    QCheckBox *m_severalDays;
    QDateEdit *m_last;
    QCheckBox *m_yearly;
    QSpinBox *m_origin;
    QLineEdit *m_groups;
    QLabel *m_problem;
    QPushButton *m_okButton;
};
