#pragma once

#include "store/calendar.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/pagesetup.h"

#include <QString>

// Transitional: the one document the windows still reach globally, and the old calls on it.
CalendarDocument &activeDocument();
Calendar &currentCalendar();
PageSetup &currentPage();

// -1 while the management window is open: loads then do not show the calendar's LoadMessage.
inline Flag managingCalendar = False;

bool saveDefinition(const QString &newFolderName);
bool saveWithStage(qint16 stage);
bool loadDefinition(const QString &definitionPath, const QString &folderName);
void copyPageValues(const CalendarHeader &header);
