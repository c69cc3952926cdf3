/*
 * Shows a form for one dates-book entry, keeps its problem message and OK button current on every
 * edit, and reads the widgets back into a DateEntry. The constructor fills the widgets from the
 * given entry and connects the title, groups, date and check box changes to updateState.
 * updateState rebuilds the entry with entry() and checks it. edit runs the dialog modally and
 * returns entry() only when it is accepted. The uid is not shown and is carried over unchanged.
 */
#include "store/ui/dateentrydialog.h"

#include "store/ui/dateslistmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QDateEdit *makeDateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    edit->setDateRange(QDate(DateLimits::FirstYear, 1, 1), QDate(DateLimits::LastYear, 12, 31));
    return edit;
}
} // namespace

DateEntryDialog::DateEntryDialog(const DateEntry &entry, const QStringList &knownGroups,
                                 QWidget *parent)
    : QDialog(parent)
    , m_uid(entry.uid)
{
    setObjectName(QStringLiteral("DateEntryDialog"));
    // An empty uid marks a new date, hence the title.
    setWindowTitle(entry.uid.isEmpty() ? QStringLiteral("Add a date")
                                       : QStringLiteral("Edit a date"));
    m_title = new QLineEdit(entry.title, this);
    m_title->setObjectName(QStringLiteral("txtTitle"));
    m_title->setPlaceholderText(QStringLiteral("Anna, Wedding day, Summer holidays..."));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cboKind"));
    for (const DateEntry::Kind kind : {DateEntry::Kind::Birthday, DateEntry::Kind::Anniversary,
                                       DateEntry::Kind::Event, DateEntry::Kind::HolidayPeriod})
        m_kind->addItem(kindText(kind), int(kind));
    // A kind not in the list makes findData return -1, which leaves no item selected.
    m_kind->setCurrentIndex(m_kind->findData(int(entry.kind)));
    m_first = makeDateEdit(QStringLiteral("dateFirst"), this);
    m_first->setDate(entry.first);
    m_severalDays = new QCheckBox(QStringLiteral("Several days, to"), this);
    m_severalDays->setObjectName(QStringLiteral("chkSeveralDays"));
    // A one-day date has last equal to first, so the box starts ticked exactly when the entry
    // spans several days.
    m_severalDays->setChecked(entry.last != entry.first);
    m_last = makeDateEdit(QStringLiteral("dateLast"), this);
    m_last->setDate(entry.last);
    m_yearly = new QCheckBox(QStringLiteral("Every year"), this);
    m_yearly->setObjectName(QStringLiteral("chkYearly"));
    m_yearly->setChecked(entry.yearly);
    m_origin = new QSpinBox(this);
    m_origin->setObjectName(QStringLiteral("spnOrigin"));
    // 0 is the lowest value and shows as "Not known", matching an originYear of 0.
    m_origin->setRange(0, DateLimits::LastYear);
    m_origin->setSpecialValueText(QStringLiteral("Not known"));
    m_origin->setValue(entry.originYear);
    m_origin->setToolTip(QStringLiteral("The year of birth or of the wedding: the calendar then "
                                        "shows the age or the anniversary's number."));
    m_groups = new QLineEdit(entry.groups.join(QStringLiteral(", ")), this);
    m_groups->setObjectName(QStringLiteral("txtGroups"));
    m_groups->setPlaceholderText(QStringLiteral("family, school"));
    m_groups->setToolTip(QStringLiteral("Words, separated by commas, by which a calendar chooses "
                                        "the dates it shows."));
    // The completer is a child of the line edit and completes its whole text.
    m_groups->setCompleter(new QCompleter(knownGroups, m_groups));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblem"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *days = new QHBoxLayout;
    days->addWidget(m_first);
    days->addWidget(m_severalDays);
    days->addWidget(m_last);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Title:"), m_title);
    form->addRow(QStringLiteral("&Kind:"), m_kind);
    // The days are a row of their own, so the label needs its buddy named.
    auto *dateLabel = new QLabel(QStringLiteral("&Date:"), this);
    dateLabel->setBuddy(m_first);
    form->addRow(dateLabel, days);
    form->addRow(QString(), m_yearly);
    form->addRow(QStringLiteral("Year of &origin:"), m_origin);
    form->addRow(QStringLiteral("&Groups:"), m_groups);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    // The kind and the year of origin are not connected, since neither takes part in the check.
    for (QLineEdit *edit : {m_title, m_groups})
        connect(edit, &QLineEdit::textChanged, this, &DateEntryDialog::updateState);
    for (QDateEdit *edit : {m_first, m_last})
        connect(edit, &QDateEdit::dateChanged, this, &DateEntryDialog::updateState);
    for (QCheckBox *box : {m_severalDays, m_yearly})
        connect(box, &QCheckBox::toggled, this, &DateEntryDialog::updateState);
    updateState();
}

DateEntry DateEntryDialog::entry() const
{
    DateEntry entry;
    entry.uid = m_uid;
    entry.title = m_title->text().trimmed();
    entry.kind = DateEntry::Kind(m_kind->currentData().toInt());
    entry.first = m_first->date();
    // With the box unticked the date lasts one day, whatever m_last shows.
    entry.last = m_severalDays->isChecked() ? m_last->date() : entry.first;
    entry.yearly = m_yearly->isChecked();
    // The year of origin counts only for yearly dates; a one-off date stores 0.
    entry.originYear = entry.yearly ? m_origin->value() : 0;
    // For example, "family, , school " splits into "family", " ", " school ". Trimming gives
    // "family", "", "school", and removeAll drops the empty one.
    entry.groups = m_groups->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &group : entry.groups)
        group = group.trimmed();
    entry.groups.removeAll(QString());
    return entry;
}

std::optional<DateEntry> DateEntryDialog::edit(const DateEntry &entry,
                                               const QStringList &knownGroups, QWidget *parent)
{
    DateEntryDialog dialog(entry, knownGroups, parent);
    // Anything but Accepted, closing the window included, counts as cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry();
}

void DateEntryDialog::updateState()
{
    m_last->setEnabled(m_severalDays->isChecked());
    m_origin->setEnabled(m_yearly->isChecked());
    // The check runs on entry(), so it sees the trimmed title and one-day dates as they would be
    // returned.
    const DateEntry date = entry();
    QString problem;
    if (date.title.isEmpty())
        problem = QStringLiteral("A date needs a title.");
    else if (date.last < date.first)
        problem = QStringLiteral("The last day comes before the first.");
    else if (date.first.daysTo(date.last) >= 366)
        problem = QStringLiteral("A date lasts a year at most.");
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // The disabled OK keeps the button from accepting a date that failed these checks.
    m_okButton->setEnabled(problem.isEmpty());
}
