#pragma once

#include "store/datesbook.h"

#include <QDialog>
#include <QList>

class DatesListModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// The user's dates book: a list to search and sort, filtered by group, where dates are added,
// edited, deleted (and a delete undone), imported from and exported to iCalendar files. Every
// change is saved at once; a book that cannot be read is shown but never written over.
class DatesWindow : public QDialog
{
    Q_OBJECT

public:
    // Reads the book at path (DatesBook::standardPath() in the program), telling the user what
    // went wrong with it.
    explicit DatesWindow(const QString &path, QWidget *parent = nullptr);

    const DatesBook &book() const { return m_book; }

private slots:
    void addClicked();
    void editClicked();
    void deleteClicked();
    void undoDeleteClicked();
    void importClicked();
    void exportClicked();

private:
    // The uid of the selected date; empty when none is selected.
    QString selectedUid() const;
    // Shows the book again, keeping the group chosen and selecting uid when given.
    void refresh(const QString &uid = QString());
    // Saves the book; false, with the reason shown, when it could not be saved.
    bool store();
    void updateButtons();

    QString m_path;
    DatesBook m_book;
    bool m_writable = true;
    QList<DateEntry> m_deleted; // the dates deleted, the last one last, for undo
    DatesListModel *m_model;
    QSortFilterProxyModel *m_filter;
    QLineEdit *m_search;
    QComboBox *m_group;
    QTableView *m_table;
    QPushButton *m_addButton;
    QPushButton *m_editButton;
    QPushButton *m_deleteButton;
    QPushButton *m_undoButton;
    QPushButton *m_importButton;
};
