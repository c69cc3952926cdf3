/*
 * Puts the abandon question to the user as a Yes/No box and returns the answer.
 */
#include "app/ui/abandon.h"

#include "app/messages.h"

bool AskAbandonCalendar()
{
    return AskYesNo(QStringLiteral("Are you sure you wish to abandon making your calendar?\r\n"
                                   "(you can re-open it to pick up where you left off)"));
}
