#pragma once

#include "platform/message.h"
#include "platform/outcome.h"

#include <QString>

// Every message box of the program goes through this seam, so that the command line can print
// messages instead and tests can answer them. Only windows and the command line use it; logic
// returns an Outcome (platform/outcome.h) and asks through an Ask it is given.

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

// The text with every control character but line feed and tab shown as \xNN (\uNNNN beyond
// Latin-1): names and messages read from files cannot send escape sequences to a terminal.
QString withControlsEscaped(const QString &text);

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

// Shows the outcome's messages in order; true when the outcome succeeded.
bool showOutcome(const Outcome &outcome);

// Asks the question through the seam: true for Yes (or OK).
bool askUser(const MessageRequest &question);
