#pragma once

#include "platform/message.h"

#include <QList>

#include <functional>

// What a piece of logic did and what the user should be told about it, in the order it
// happened. Logic never shows a box: it returns an Outcome, and the window or the command line
// that called it shows the messages (showOutcome in platform/messages.h).
class Outcome
{
public:
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QList<MessageRequest> &messages() const { return m_messages; }

    Outcome &inform(const QString &text, const QString &title = AppInfo::Title);
    Outcome &warn(const QString &text, const QString &title = AppInfo::Title);
    Outcome &error(const QString &text, const QString &title = AppInfo::Title);
    // A warning that ends the work: the outcome has failed.
    Outcome &fail(const QString &text, const QString &title = AppInfo::Title);
    // Failed without anything more to say (the reason has been told already, or the user chose).
    Outcome &failQuietly();
    // Takes over the other outcome's messages after its own, and its failure.
    Outcome &append(const Outcome &other);
    // Takes over only the other outcome's messages: its failure does not end this work.
    Outcome &appendMessages(const Outcome &other);

private:
    bool m_ok = true;
    QList<MessageRequest> m_messages;
};

// How logic asks the user a question (a box in the windows, the default answer on the
// command line); true for Yes.
using Ask = std::function<bool(const MessageRequest &question)>;
