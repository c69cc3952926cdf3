/*
 * Shows the dates book in a table that can be searched, filtered by group and sorted, and turns
 * each button, shortcut or activated row into a change of the book. The book is read once, in the
 * constructor. Every change goes through m_book, is saved with store() and is then shown again
 * with refresh(). refresh() rebuilds the group list, reloads DatesListModel and reapplies
 * DatesFilter, the proxy that also does the sorting. Each deleted entry is kept in m_deleted so
 * the latest one can be added back. When loading reports a problem, m_writable is false and every
 * action that changes the book returns early, so a book that failed to load is shown but never
 * saved over.
 */
#include "store/ui/dateswindow.h"

#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/ui/dateentrydialog.h"
#include "store/ui/dateslistmodel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Line break used between the lines of an import report.
const QString CRLF = QStringLiteral("\r\n");
// Always the combo's first item. Index 0 means "no group filter", so refresh, addClicked and
// exportClicked test currentIndex() > 0 rather than the text, and a group that happens to carry
// this name still filters.
const QString AllGroups = QStringLiteral("All groups");
const QString ICalendarFilter = QStringLiteral("iCalendar files (*.ics *.ical);;All files (*)");
// Lines of skipped dates a report names before it only counts the rest.
constexpr int ReportedSkips = 15;

// Rows whose title or groups hold the search text, in the chosen group.
class DatesFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Trimming means a search of only spaces shows every row. invalidateFilter() makes the proxy
    // run filterAcceptsRow again for every source row.
    void setSearch(const QString &text, const QString &group)
    {
        m_text = text.trimmed();
        m_groupWanted = group;
        invalidateFilter();
    }

protected:
    // The group test comes first and uses the whole GroupsRole list of column 0, matching a group
    // exactly but ignoring case. For example, the group "Work" keeps a row whose groups are
    // {"work", "home"} but drops one whose groups are {"Workshop"}. Only rows that pass it are
    // searched for the text.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QAbstractItemModel *model = sourceModel();
        const QStringList groups
            = model->index(row, 0, parent).data(DatesListModel::GroupsRole).toStringList();
        if (!m_groupWanted.isEmpty() && !groups.contains(m_groupWanted, Qt::CaseInsensitive))
            return false;
        if (m_text.isEmpty())
            return true;
        // The text is sought in the display text of every column, not only the title and groups.
        // So a search can also match the words shown under When and Kind.
        for (int column = 0; column < DatesListModel::ColumnCount; ++column) {
            if (model->index(row, column, parent)
                    .data()
                    .toString()
                    .contains(m_text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

private:
    QString m_text;
    QString m_groupWanted;
};

// With auto-default off, none of these buttons becomes the dialog's default when it gets focus.
// Enter is therefore not turned into a click of Add, Delete or Close.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

// An error overrides the counts. Otherwise, for 3 taken and 17 skipped, the text is: "3 dates were
// imported.", a blank line, "17 were left out:", fifteen lines of the form "- "title": reason",
// and "- and 2 more.".
QString reportText(const ImportReport &report)
{
    if (!report.error.isEmpty())
        return QStringLiteral("No dates were imported: ") + report.error;
    QString text = report.taken == 1 ? QStringLiteral("1 date was imported.")
                                     : QStringLiteral("%1 dates were imported.").arg(report.taken);
    if (report.skipped.isEmpty())
        return text;
    text += CRLF + CRLF
            + (report.skipped.size() == 1
                   ? QStringLiteral("1 was left out:")
                   : QStringLiteral("%1 were left out:").arg(report.skipped.size()));
    for (qsizetype at = 0; at < report.skipped.size() && at < ReportedSkips; ++at) {
        const SkippedDate &skipped = report.skipped[at];
        text += CRLF + QStringLiteral("- \"%1\": %2").arg(skipped.title, skipped.reason);
    }
    if (report.skipped.size() > ReportedSkips)
        text += CRLF + QStringLiteral("- and %1 more.").arg(report.skipped.size() - ReportedSkips);
    return text;
}
} // namespace

// The book is read and its outcome shown before any widget exists. A failed load still yields
// whatever m_book holds, which is shown read-only.
DatesWindow::DatesWindow(const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
{
    setObjectName(QStringLiteral("DatesWindow"));
    setWindowTitle(QStringLiteral("Your dates"));
    Outcome loaded;
    m_book = DatesBook::load(path, loaded);
    // This single flag guards every change: each add, edit, delete, undo and import checks it, and
    // updateButtons greys out their buttons.
    m_writable = loaded.ok();
    showOutcome(loaded);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search titles, days and groups"));
    m_search->setClearButtonEnabled(true);
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("cboGroup"));
    m_model = new DatesListModel(this);
    m_filter = new DatesFilter(this);
    m_filter->setSourceModel(m_model);
    // The proxy sorts by the model's SortRole values, not by the display text. Case is ignored
    // where those values are strings.
    m_filter->setSortRole(DatesListModel::SortRole);
    m_filter->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblDates"));
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    // The list opens sorted by the When column, ascending.
    m_table->sortByColumn(DatesListModel::When, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. Activating a row (double-click or Enter) emits activated,
    // which is connected to editClicked below.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_addButton = button(QStringLiteral("btnAdd"), QStringLiteral("&Add..."), this);
    m_editButton = button(QStringLiteral("btnEdit"), QStringLiteral("&Edit..."), this);
    m_deleteButton = button(QStringLiteral("btnDelete"), QStringLiteral("&Delete"), this);
    m_undoButton = button(QStringLiteral("btnUndo"), QStringLiteral("&Undo delete"), this);
    m_importButton = button(QStringLiteral("btnImport"), QStringLiteral("&Import..."), this);
    auto *exportButton = button(QStringLiteral("btnExport"), QStringLiteral("E&xport..."), this);
    auto *closeButton = button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    m_addButton->setToolTip(QStringLiteral("Add a date (Ctrl+N)"));
    m_deleteButton->setToolTip(QStringLiteral("Delete the selected date (Del)"));
    m_undoButton->setToolTip(QStringLiteral("Bring back the date deleted last (Ctrl+Z)"));
    exportButton->setToolTip(QStringLiteral("Save the dates of the group shown as an iCalendar "
                                            "file"));

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_search, 1);
    filters->addWidget(m_group);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *each : {m_addButton, m_editButton, m_deleteButton, m_undoButton})
        buttons->addWidget(each);
    buttons->addStretch(1);
    for (QPushButton *each : {m_importButton, exportButton, closeButton})
        buttons->addWidget(each);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    // Both filters pass the current selection on, so a selected date stays selected when it still
    // passes the new filter.
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(selectedUid()); });
    connect(m_group, &QComboBox::currentIndexChanged, this, [this] { refresh(selectedUid()); });
    connect(m_table, &QTableView::activated, this, &DatesWindow::editClicked);
    // The buttons follow the selection: Edit and Delete need one row selected.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DatesWindow::updateButtons);
    connect(m_addButton, &QPushButton::clicked, this, &DatesWindow::addClicked);
    connect(m_editButton, &QPushButton::clicked, this, &DatesWindow::editClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &DatesWindow::deleteClicked);
    connect(m_undoButton, &QPushButton::clicked, this, &DatesWindow::undoDeleteClicked);
    connect(m_importButton, &QPushButton::clicked, this, &DatesWindow::importClicked);
    connect(exportButton, &QPushButton::clicked, this, &DatesWindow::exportClicked);
    connect(closeButton, &QPushButton::clicked, this, &DatesWindow::accept);
    // Each QShortcut is a child of the dialog, so it lives and works only while the window does.
    // The generic slot takes member functions and lambdas alike.
    const auto shortcut = [this](const QKeySequence &keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::New, &DatesWindow::addClicked);
    shortcut(QKeySequence::Delete, &DatesWindow::deleteClicked);
    shortcut(QKeySequence::Undo, &DatesWindow::undoDeleteClicked);
    shortcut(QKeySequence::Find, [this] { m_search->setFocus(); });
    // Fills the group list and the table once, after every connection has been made.
    refresh();
    m_table->setFocus();
}

// SelectRows with SingleSelection gives at most one row. Its index belongs to the proxy, and
// reading UidRole through it reaches the source model's row.
QString DatesWindow::selectedUid() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.first().data(DatesListModel::UidRole).toString();
}

// The group chosen is read before the combo is cleared, because clearing loses it.
void DatesWindow::refresh(const QString &uid)
{
    const QString group = m_group->currentIndex() > 0 ? m_group->currentText() : QString();
    {
        // Blocking the combo's signals stops clear() and setCurrentIndex() from emitting
        // currentIndexChanged, which would call refresh again from inside refresh.
        const QSignalBlocker blocker(m_group);
        m_group->clear();
        m_group->addItem(AllGroups);
        m_group->addItems(m_book.groups());
        // MatchFixedString compares without case. When the chosen group no longer exists (for
        // example, its last date was deleted), findText gives -1 and qMax turns it into 0, "All
        // groups".
        m_group->setCurrentIndex(qMax(0, m_group->findText(group, Qt::MatchFixedString)));
    }
    m_model->setEntries(m_book.entries());
    // m_filter is assigned only in the constructor, where it is a DatesFilter, so the cast
    // matches. The search is reapplied after setEntries because the model has been loaded anew.
    static_cast<DatesFilter *>(m_filter)->setSearch(
        m_search->text(), m_group->currentIndex() > 0 ? m_group->currentText() : QString());
    // An empty uid skips the loop and leaves no row selected. So does a uid whose date the current
    // filter hides.
    for (int row = 0; row < m_filter->rowCount() && !uid.isEmpty(); ++row) {
        if (m_filter->index(row, 0).data(DatesListModel::UidRole).toString() == uid) {
            m_table->selectRow(row);
            break;
        }
    }
    m_table->resizeColumnsToContents();
    updateButtons();
}

bool DatesWindow::store()
{
    return showOutcome(m_book.save(m_path));
}

// Undo depends only on m_deleted, not on the selection. Its tooltip names the title that
// takeLast() would bring back.
void DatesWindow::updateButtons()
{
    const bool selected = !selectedUid().isEmpty();
    m_addButton->setEnabled(m_writable);
    m_importButton->setEnabled(m_writable);
    m_editButton->setEnabled(m_writable && selected);
    m_deleteButton->setEnabled(m_writable && selected);
    m_undoButton->setEnabled(m_writable && !m_deleted.isEmpty());
    if (!m_deleted.isEmpty())
        m_undoButton->setToolTip(
            QStringLiteral("Bring back \"%1\" (Ctrl+Z)").arg(m_deleted.last().title));
}

void DatesWindow::addClicked()
{
    if (!m_writable)
        return;
    // A new date starts on today for both its first and last day. It is put in the group shown, if
    // there is one, so it stays visible after saving.
    DateEntry fresh;
    fresh.first = fresh.last = QDate::currentDate();
    if (m_group->currentIndex() > 0)
        fresh.groups = QStringList{m_group->currentText()};
    const auto added = DateEntryDialog::edit(fresh, m_book.groups(), this);
    if (!added)
        return;
    // The uid that add() returns is passed to refresh so the new date ends up selected.
    const QString uid = m_book.add(*added);
    store();
    refresh(uid);
}

void DatesWindow::editClicked()
{
    const QString uid = selectedUid();
    if (!m_writable || uid.isEmpty())
        return;
    // The dialog edits a copy of the book's entry with the selected uid. Only the first match is
    // used, and cancelling the dialog changes nothing.
    for (const DateEntry &entry : m_book.entries()) {
        if (entry.uid != uid)
            continue;
        if (const auto edited = DateEntryDialog::edit(entry, m_book.groups(), this)) {
            m_book.replace(*edited);
            store();
            refresh(uid);
        }
        return;
    }
}

void DatesWindow::deleteClicked()
{
    const QString uid = selectedUid();
    if (!m_writable || uid.isEmpty())
        return;
    // The entry is copied to m_deleted before remove(), because afterwards it can no longer be
    // found for undo.
    for (const DateEntry &entry : m_book.entries()) {
        if (entry.uid == uid) {
            m_deleted.append(entry);
            break;
        }
    }
    m_book.remove(uid);
    store();
    // No uid is given, so no row stays selected after a delete.
    refresh();
}

void DatesWindow::undoDeleteClicked()
{
    if (!m_writable || m_deleted.isEmpty())
        return;
    // takeLast() undoes the most recent delete first. The date is added back through add() and
    // selected by the uid that add() returns.
    const QString uid = m_book.add(m_deleted.takeLast());
    store();
    refresh(uid);
}

void DatesWindow::importClicked()
{
    if (!m_writable)
        return;
    const QString path = currentDialogs().openFileName(QStringLiteral("Import dates"),
                                                       documentsFolder(), ICalendarFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showWarning(QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString()));
        return;
    }
    // Reads at most one byte more than ICalendarLimits::MaxBytes. A longer file therefore reaches
    // import() as more than the limit rather than cut to exactly the limit.
    const ImportReport report = m_book.import(file.read(ICalendarLimits::MaxBytes + 1));
    // The book is saved only when something was taken, but it is shown again in any case.
    if (report.taken > 0)
        store();
    refresh();
    if (report.error.isEmpty())
        showInformation(reportText(report));
    else
        showWarning(reportText(report));
}

// Export does not change the book, so it does not check m_writable. It writes only the group
// shown, or every date when "All groups" is chosen, and suggests "<group>.ics" or "dates.ics" in
// the documents folder.
void DatesWindow::exportClicked()
{
    const QString group = m_group->currentIndex() > 0 ? m_group->currentText() : QString();
    const QString suggested = QDir(documentsFolder())
                                  .filePath((group.isEmpty() ? QStringLiteral("dates") : group)
                                            + QStringLiteral(".ics"));
    const QString path = currentDialogs().saveFileName(QStringLiteral("Export dates"), suggested,
                                                       ICalendarFilter, QStringLiteral("ics"));
    if (path.isEmpty())
        return;
    // QSaveFile writes to a separate file and replaces the target only on commit(), so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_book.exportICalendar(group)) < 0
        || !file.commit())
        showWarning(QStringLiteral("\"%1\" cannot be written: %2").arg(path, file.errorString()));
}
