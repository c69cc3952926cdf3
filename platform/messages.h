#pragma once

#include "platform/appinfo.h"

#include <QString>

// Every message box of the program goes through this seam, so that the command line can print
// messages instead and tests can answer them. Texts use CR LF line breaks.

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageReply { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    QString title = AppInfo::Title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    MessageReply defaultReply = MessageReply::Ok;
};

class Messages
{
public:
    virtual ~Messages() = default;
    virtual MessageReply show(const MessageRequest &request) = 0;
};

// Prints information to standard output and warnings and errors to standard error;
// a question takes its default answer. Installed until a window layer installs its own.
class ConsoleMessages : public Messages
{
public:
    MessageReply show(const MessageRequest &request) override;
};

Messages &currentMessages();
// Installs an implementation owned by the caller; nullptr goes back to the console.
void installMessages(Messages *messages);

MessageReply showMessage(const MessageRequest &request);
void showInformation(const QString &text, const QString &title = AppInfo::Title);
void showWarning(const QString &text, const QString &title = AppInfo::Title);
void showError(const QString &text, const QString &title = AppInfo::Title);
// A Yes/No question; true for Yes.
bool askYesNo(const QString &text, MessageReply defaultReply = MessageReply::No,
              const QString &title = AppInfo::Title);
