#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"
#include "store/pagesetup.h"

#include <QObject>

// The calendar being made or edited: its records, the paper step's working values beside
// them, and the saving and loading of "caldef.dat". The shell creates one and hands it to each
// window; windows edit calendar() in place, save, and redraw on changed().
class CalendarDocument : public QObject
{
    Q_OBJECT

public:
    explicit CalendarDocument(QObject *parent = nullptr);

    const Calendar &calendar() const { return m_calendar; }
    Calendar &calendar() { return m_calendar; }
    PageSetup &page() { return m_page; }
    const PageSetup &page() const { return m_page; }

    // Replaces the calendar (and takes its page values); emits changed().
    void setCalendar(const Calendar &calendar);

    // A new, unnamed calendar by this user: A4 portrait, no texts, the paper step's defaults,
    // and grid and picture unplaced (left -1) so that the designer places them anew.
    void startNew();

    // The calendar's folder in the resource folder.
    QString folderPath() const;

    // Saves "caldef.dat" atomically. A non-empty newFolderName first becomes the calendar's
    // folder and that folder is created. Emits changed() whether or not the write succeeded,
    // then saved() or saveFailed().
    Outcome save(const QString &newFolderName = QString());
    // Sets the stage reached and saves in place.
    Outcome saveWithStage(Stage stage);

    // Loads the definition at definitionPath, found by the catalogue in folderName. The
    // document changes only when the whole definition was read; a header naming another folder
    // is repaired (with a message) and saved. The calendar's own load message comes last
    // unless withLoadMessage is false (the management window opens calendars without it).
    Outcome load(const QString &definitionPath, const QString &folderName,
                 bool withLoadMessage = true);

signals:
    // The records may differ from what the windows show: redraw from them.
    void changed();
    // save() wrote "caldef.dat"; the file holds the records.
    void saved();
    // save() could not write "caldef.dat": the file is as it was; the outcome says why.
    void saveFailed(const Outcome &outcome);

private:
    Calendar m_calendar;
    PageSetup m_page;
};

// The page values a header stores, as the paper step works with them.
PageSetup pageOf(const CalendarHeader &header);
