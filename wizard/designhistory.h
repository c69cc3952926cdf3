#pragma once

#include "store/calendar.h"

#include <QList>

#include <optional>

// The designer's undo and redo: the calendar's records after each design change, kept while
// the designer is open.
class DesignHistory
{
public:
    // Starts afresh from the records as they stand, with nothing to undo or redo.
    void reset(const Calendar &current);
    // Takes the records after a change as a new step, which drops the steps undone. Records
    // that differ from the last step only in when they were saved make no step.
    void record(const Calendar &current);
    // The records to go back or forward to; nothing at either end.
    std::optional<Calendar> undo();
    std::optional<Calendar> redo();

private:
    QList<Calendar> m_undone;
    QList<Calendar> m_redone;
    Calendar m_current;
};
