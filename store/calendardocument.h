#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"
#include "store/newcalendar.h"
#include "store/pagesetup.h"

#include <QObject>

class CalendarEdit;

// The calendar being made or edited: its records, and the saving and loading of "caldef.dat".
// The shell creates one and hands it to each window; windows read calendar(), change it through
// edit(), save, and redraw on changed().
class CalendarDocument : public QObject
{
    Q_OBJECT

public:
    explicit CalendarDocument(QObject *parent = nullptr);

    const Calendar &calendar() const { return m_calendar; }
    // The records to change; changed() follows when the returned edit ends, unless a save made
    // while it was open has announced it already. Keep one edit open for changes that belong
    // together, and over their save, so that the windows redraw once.
    [[nodiscard]] CalendarEdit edit();
    // The page values, as the header stores them.
    PageSetup page() const { return pageOf(m_calendar.header); }

    // Replaces the calendar; emits changed().
    void setCalendar(const Calendar &calendar);

    // Replaces the calendar with a new one made of these choices (see newCalendar); emits
    // changed(). Home starts with a blank one.
    void startNew(const NewCalendar &choices = {});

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
    friend class CalendarEdit;
    void announce();

    Calendar m_calendar;
    quint64 m_announcements = 0; // changed() signals so far
    int m_openEdits = 0;
};

// A change to a document's records under way: the records through -> and *; the document
// emits changed() when the edit ends.
class CalendarEdit
{
public:
    explicit CalendarEdit(CalendarDocument &document)
        : m_document(document)
        , m_announcedBefore(document.m_announcements)
    {
        ++m_document.m_openEdits;
    }
    // An edit made inside another is announced with it.
    ~CalendarEdit()
    {
        if (--m_document.m_openEdits == 0 && m_document.m_announcements == m_announcedBefore)
            m_document.announce();
    }
    CalendarEdit(const CalendarEdit &) = delete;
    CalendarEdit &operator=(const CalendarEdit &) = delete;

    Calendar *operator->() const { return &m_document.m_calendar; }
    Calendar &operator*() const { return m_document.m_calendar; }

private:
    CalendarDocument &m_document;
    quint64 m_announcedBefore;
};

inline CalendarEdit CalendarDocument::edit()
{
    return CalendarEdit(*this);
}
