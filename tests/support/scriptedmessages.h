#pragma once

#include "platform/messages.h"

#include <QList>
#include <QQueue>

// Records every message box and answers from a queue (then with each box's default answer).
// Installed for its lifetime.
class ScriptedMessages : public Messages
{
public:
    ScriptedMessages() { installMessages(this); }
    ~ScriptedMessages() override { installMessages(nullptr); }
    MessageReply show(const MessageRequest &request) override
    {
        shown.append(request);
        return replies.isEmpty() ? request.defaultReply : replies.dequeue();
    }
    QStringList texts() const
    {
        QStringList texts;
        for (const MessageRequest &request : shown)
            texts.append(request.text);
        return texts;
    }

    QList<MessageRequest> shown;
    QQueue<MessageReply> replies;
};
