#pragma once

class CalendarDocument;
class SharedWindows;

#include "store/catalogue.h"
#include "widgets/windowrole.h"

#include <QFutureWatcher>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class JobRunner;
class QComboBox;
class QLabel;
class QPushButton;

// The home window: create a new calendar, open or manage an existing one, check for updates,
// or leave the program. Every way home loads it, calls prepare and shows it. Its controls
// carry their names as object names (btnOpen, selExCal, ...).
class HomeWindow : public QWidget
{
    Q_OBJECT

public:
    HomeWindow(CalendarDocument &document, SharedWindows &shared, QWidget *parent = nullptr);
    ~HomeWindow() override;

    // Fills the window from a fresh catalogue scan and resets the current calendar for a new
    // one.
    void prepare();
    // Every way home: prepare and show, the window at once and the list once the catalogue,
    // scanned on a worker thread, is read (with thousands of calendars the scan is most of the
    // start). Whatever needs the list first waits for the scan.
    void prepareAndShow();
    // Opens the composite file at path as a listed one opens: unpacked into a new calendar (a
    // job), which continues at its stage; a file that is not one is refused and nothing is
    // made.
    void openFile(const QString &path);
    // The update check asked for by updateCheckRequested is over: the window shows again,
    // unless the program is ending.
    void updateCheckEnded();

    // How the management window is opened for a catalogue entry (nullptr: none chosen); true
    // when it opened.
    void setManagementOpener(std::function<bool(const CatalogueEntry *entry)> opener)
    {
        m_openManagement = std::move(opener);
    }

    // The debug information box's text (label, tab, value per line).
    static QString debugInformation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

signals:
    // Done here: the window of this role comes next.
    void handOver(WindowRole role);
    // The list shows the catalogue just scanned.
    void catalogueShown();
    // The update check: button and shift of the request (0 and 0 for a plain click; 2 and 4
    // for the right button with Alt). The window is hidden until updateCheckEnded.
    void updateCheckRequested(int button, int shift);

private:
    // All of prepare but the catalogue.
    void prepareWindow();
    void showCatalogue(Catalogue catalogue);
    // The controls that open a listed calendar: the label above, the button and the list.
    std::array<QWidget *, 3> listPart() const;
    // Shows the catalogue of a scan under way as soon as it is read; nothing without one.
    void finishScan();
    void createCalendar();
    void openSelected();
    // Unpacks the composite file at path as a job, then opens the new calendar.
    void unpackAndOpen(const QString &path);
    // Goes on after an attempt to open a calendar: at its stage when it opened.
    void continueOpened(bool opened);
    void manageCalendar(const CatalogueEntry *entry);
    // The catalogue entry of the chosen line; nullptr when the list is empty.
    const CatalogueEntry *selectedEntry();
    void askForUpdateCheck();
    void checkForUpdates(int button, int shift);
    void confirmExit();

    QLabel *m_welcome;
    QLabel *m_createNote;
    QPushButton *m_createButton;
    QLabel *m_openNote;
    QPushButton *m_openButton;
    QComboBox *m_calendarList;
    QLabel *m_noCalendars;
    QPushButton *m_manageButton;
    QPushButton *m_setupButton;
    QLabel *m_versionInfo;
    QLabel *m_webLink;
    QPushButton *m_helpButton;
    QPushButton *m_exitButton;
    // Shift state of the last press on the open button: 1 shift, 2 control, 4 alt, added together.
    int m_shift = 0;
    CalendarDocument &m_document;
    SharedWindows &m_shared;           // the preview is closed at a fresh start
    Catalogue m_catalogue;             // as the list shows it
    QList<int> m_lineEntries;          // the catalogue index of each line of the list
    QFutureWatcher<Catalogue> *m_scan; // a scan for the list, while one runs
    JobRunner *m_jobs;                 // unpacks composite files
    std::function<bool(const CatalogueEntry *entry)> m_openManagement;
};
