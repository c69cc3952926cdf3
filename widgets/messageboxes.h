#pragma once

#include "platform/messages.h"

// Message boxes on the screen: QMessageBox with the request's title, icon and buttons.
class QtMessages : public Messages
{
public:
    MessageReply show(const MessageRequest &request) override;
};
