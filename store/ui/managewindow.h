#pragma once

class CalendarDocument;

#include "widgets/windowrole.h"

class JobRunner;
struct CatalogueEntry;

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// The management window: lock, rename, copy or delete the document's calendar, or save it as a
// composite file. Calendars opened here do not show their opening message.
class ManageWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ManageWindow(CalendarDocument &document, QWidget *parent = nullptr);

    // Opens the named catalogued calendar for management and shows the window with the focus
    // on "Done"; an empty name shows it with no calendar. False, with the window closed
    // again, when the calendar cannot be opened.
    bool openCalendar(const QString &name);
    // The same for one catalogue entry (nullptr: no calendar), so that of two entries of one
    // name the one the user chose is managed.
    bool openCalendar(const CatalogueEntry *entry);

    // Asks for a file name and writes the calendar there as a composite file (a job).
    // "Done": back to the activity window.

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape answers "Done".
    void reject() override;

signals:
    // Done here: the window of this role comes next.
    void handOver(WindowRole role);

private slots:
    void lockClicked();
    void renameClicked();
    void copyClicked();
    void deleteClicked();
    void createCompositeClicked();
    void cancelClicked();

private:
    // Fills the window for the current calendar, with its permissions (no notices).
    void prepareForCalendar();
    // The window with no calendar: every calendar operation disabled.
    void prepareWithoutCalendar();
    // Asks CalendarNameDialog for a new name; empty when the user cancelled, the name is taken
    // (with a message) or, when ownNameIsNoChange, the user kept the calendar's own name.
    QString askNewName(const QString &title, const QString &verb, const QString &button,
                       bool ownNameIsNoChange);
    void closeWindow();

    QLabel *m_calendarName;
    QGroupBox *m_lockFrame;
    QPushButton *m_lockButton;
    QLabel *m_lockNote;
    QGroupBox *m_calendarFrame;
    QPushButton *m_renameButton;
    QPushButton *m_copyButton;
    QPushButton *m_deleteButton;
    QGroupBox *m_compositeFrame;
    QLabel *m_compositeNote;
    QPushButton *m_compositeButton;
    QLabel *m_folderNote;
    QPushButton *m_cancelButton;
    bool m_closingByProgram = false;
    CalendarDocument &m_document;
    JobRunner *m_jobs; // writes composite files
};
