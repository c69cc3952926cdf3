#pragma once

#include "platform/appinfo.h"

#include <QString>

// One message for the user: what a box shows, or what the command line prints. Texts use
// CR LF line breaks.

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageReply { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    QString title = AppInfo::Title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    MessageReply defaultReply = MessageReply::Ok;
    bool operator==(const MessageRequest &) const = default;
};

// A Yes/No question with No as the default answer unless said otherwise.
MessageRequest yesNoQuestion(const QString &text, MessageReply defaultReply = MessageReply::No,
                             const QString &title = AppInfo::Title);
