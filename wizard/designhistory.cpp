/*
 * Keeps the standing calendar records with a stack to go back to and one to go forward to; record
 * pushes the standing records onto the undo stack and clears redo, while undo and redo each move
 * them onto the opposite stack.
 */
#include "wizard/designhistory.h"

void DesignHistory::reset(const Calendar &current)
{
    m_undone.clear();
    m_redone.clear();
    m_current = current;
}

void DesignHistory::record(const Calendar &current)
{
    // Every save stamps the header; a save that changed nothing else is no step.
    Calendar unstamped = current;
    // Copying the kept stamp in makes the comparison ignore lastSaved alone; m_current still takes
    // the new stamp.
    unstamped.header.lastSaved = m_current.header.lastSaved;
    if (unstamped == m_current)
        return;
    m_undone.append(m_current);
    m_redone.clear();
    m_current = current;
}

std::optional<Calendar> DesignHistory::undo()
{
    if (m_undone.isEmpty())
        return std::nullopt;
    m_redone.append(m_current);
    m_current = m_undone.takeLast();
    return m_current;
}

std::optional<Calendar> DesignHistory::redo()
{
    if (m_redone.isEmpty())
        return std::nullopt;
    m_undone.append(m_current);
    m_current = m_redone.takeLast();
    return m_current;
}
