/*
 * Holds the calendar being edited and moves it between memory and caldef.dat through
 * readDefinition and writeDefinition. Each replacement, save and load ends in announce(), which
 * counts the changed() signals. A CalendarEdit left open across a save compares that count with
 * the one it started from. When the save has already announced the change, the edit stays silent.
 */
#include "store/calendardocument.h"

#include "platform/support.h"
#include "store/calendarfile.h"
#include "store/permissions.h"

#include <QDir>

namespace {
const QString CRLF = QStringLiteral("\r\n");
} // namespace

CalendarDocument::CalendarDocument(QObject *parent)
    : QObject(parent)
{}

void CalendarDocument::setCalendar(const Calendar &calendar)
{
    m_calendar = calendar;
    announce();
}

void CalendarDocument::startNew(const NewCalendar &choices)
{
    setCalendar(newCalendar(choices));
}

void CalendarDocument::announce()
{
    // CalendarEdit compares this count with the value it saw when it opened. Without the
    // increment, an edit spanning this call would emit changed() a second time.
    ++m_announcements;
    emit changed();
}

QString CalendarDocument::folderPath() const
{
    return calendarFolderPath(m_calendar.header.folderName);
}

Outcome CalendarDocument::save(const QString &newFolderName)
{
    if (!newFolderName.isEmpty()) {
        m_calendar.header.folderName = newFolderName;
        // The new folder name stays in the header even when the write below fails.
        makeFolder(calendarFolderPath(newFolderName));
    }
    const Outcome outcome = writeDefinition(m_calendar);
    // The records in memory are what was edited, whether or not they reached the disk.
    announce();
    if (outcome)
        emit saved();
    else
        emit saveFailed(outcome);
    return outcome;
}

Outcome CalendarDocument::saveWithStage(Stage stage)
{
    m_calendar.header.stageReached = stage;
    return save();
}

Outcome CalendarDocument::load(const QString &definitionPath, const QString &folderName,
                               bool withLoadMessage)
{
    ReadDefinition read = readDefinition(definitionPath, folderName);
    if (!read.calendar)
        return read.outcome;

    Outcome outcome;
    Calendar &loaded = *read.calendar;
    // A mismatch is repaired by writing the loaded records. writeDefinition also restamps their
    // lastSaved, so the document receives the stamped header.
    if (loaded.header.folderName != folderName) {
        outcome.inform(QStringLiteral("This calendar was expected to be present within the "
                                      "resource directory '")
                       + loaded.header.folderName
                       + QStringLiteral("', but it now appears to exist within the directory '")
                       + folderName + QStringLiteral("'...") + CRLF
                       + QStringLiteral("The references will be updated, but please note that "
                                        "you should have no need to rename the calendar "
                                        "directories, as you refer to calendars by their "
                                        "assigned names."));
        loaded.header.folderName = folderName;
        // A repair that cannot be saved is reported; the calendar is open all the same.
        outcome.appendMessages(writeDefinition(loaded));
    }
    if (withLoadMessage) {
        if (const auto message = embeddedMessage(loaded.texts.loadMessage))
            outcome.inform(message->text, message->title);
    }
    // The calendar is replaced last, after any repair and message, so the windows redraw once from
    // the final records.
    setCalendar(loaded);
    return outcome;
}
