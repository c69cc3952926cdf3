/*
 * Builds Outcomes by appending messages in order and clearing m_ok on failure; each method returns
 * *this, so calls can be chained.
 */
#include "platform/outcome.h"

MessageRequest yesNoQuestion(const QString &text, MessageReply defaultReply, const QString &title)
{
    return {title, text, MessageIcon::Question, MessageButtons::YesNo, defaultReply};
}

Outcome &Outcome::inform(const QString &text, const QString &title)
{
    m_messages.append({title, text, MessageIcon::Information});
    return *this;
}

Outcome &Outcome::warn(const QString &text, const QString &title)
{
    m_messages.append({title, text, MessageIcon::Warning});
    return *this;
}

Outcome &Outcome::error(const QString &text, const QString &title)
{
    m_messages.append({title, text, MessageIcon::Critical});
    return *this;
}

// A failure is shown as a warning, not as an error box.
Outcome &Outcome::fail(const QString &text, const QString &title)
{
    m_ok = false;
    return warn(text, title);
}

Outcome &Outcome::failQuietly()
{
    m_ok = false;
    return *this;
}

Outcome &Outcome::append(const Outcome &other)
{
    m_messages.append(other.m_messages);
    // Once either side has failed, the result stays failed; append never turns a failure back into
    // success.
    m_ok = m_ok && other.m_ok;
    return *this;
}

Outcome &Outcome::appendMessages(const Outcome &other)
{
    m_messages.append(other.m_messages);
    return *this;
}
