/*
 * Chooses the window an opened calendar continues in, from the stage stored in its header, and may
 * change the calendar's year on the way. The permission check comes first, so a calendar that
 * allows neither modifying nor printing gets the warning whatever stage it reached.
 */
#include "shell/stageresume.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "store/permissions.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
} // namespace

std::optional<WindowRole> resumeAtStage(Calendar &calendar)
{
    // The warning needs both checks to fail; a calendar that may only be printed, or only
    // modified, still resumes at its stage.
    if (!checkPermission(calendar, Operation::Modify)
        && !checkPermission(calendar, Operation::Print)) {
        showWarning(QStringLiteral("Unexpected weirdness - the permissions for calendar file allow "
                                   "you to neither modify nor print it! Effectively, you can do "
                                   "nothing with this file...")
                    + CRLF
                    + QStringLiteral("Please contact the person who created this file to let "
                                     "them know of this bizarre situation, and to ask for a "
                                     "version which may be used in some way..."));
        // Activity is the home window, so the user lands there instead of getting no window at
        // all.
        return WindowRole::Activity;
    }
    switch (calendar.header.stageReached) {
    case Stage::Named:
        return WindowRole::PaperSize;
    case Stage::PaperChosen:
        return WindowRole::Designer;
    case Stage::Designed:
        return WindowRole::Association;
    case Stage::PicturesChosen: {
        // A reference into the calendar's grid: a Yes below changes the caller's calendar in
        // memory, though nothing here saves it.
        qint16 &year = calendar.grid.year;
        // Enter keeps the stored year: a finished calendar for next year must not turn into
        // this year's by accident.
        const int currentYear = calendarYear();
        // The question is asked only when the years differ; the && stops askYesNo being called
        // otherwise. A stored year one behind the current one asks, and a No keeps the stored
        // year.
        if (year != currentYear
            && askYesNo(QStringLiteral("This calendar is currently set for the year %1.").arg(year)
                        + CRLF
                        + QStringLiteral("Would you like to update this to %1?").arg(currentYear)))
            year = qint16(currentYear);
        return WindowRole::PrintStep;
    }
    default:
        // Any stage other than the four listed, such as none reached, gives no window.
        return std::nullopt;
    }
}
