#pragma once

#include "platform/outcome.h"

#include <QStringList>

// The texts of the outcome's messages, in order.
inline QStringList texts(const Outcome &outcome)
{
    QStringList texts;
    for (const MessageRequest &message : outcome.messages())
        texts.append(message.text);
    return texts;
}
