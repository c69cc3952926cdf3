/*
 * Keeps a single calendar document for the whole program, created on first use. The other
 * functions reach its calendar and page through it, and save or load it, passing the outcome to
 * showOutcome.
 */
#include "store/caldef.h"

#include "platform/messages.h"

CalendarDocument &activeDocument()
{
    // The function-local static is built once, on the first call.
    static CalendarDocument document;
    return document;
}

Calendar &currentCalendar()
{
    return activeDocument().calendar();
}

PageSetup &currentPage()
{
    return activeDocument().page();
}

void copyPageValues(const CalendarHeader &header)
{
    currentPage() = pageOf(header);
}

bool saveDefinition(const QString &newFolderName)
{
    return showOutcome(activeDocument().save(newFolderName));
}

bool saveWithStage(qint16 stage)
{
    return showOutcome(activeDocument().saveWithStage(stage));
}

bool loadDefinition(const QString &definitionPath, const QString &folderName)
{
    return showOutcome(activeDocument().load(definitionPath, folderName, managingCalendar != True));
}
