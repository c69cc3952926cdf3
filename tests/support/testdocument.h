#pragma once

#include "platform/messages.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"

// The calendar document the windows under test are given: one for the whole test program, as
// the program has one for its whole run.
inline CalendarDocument &testDocument()
{
    static CalendarDocument document;
    return document;
}
