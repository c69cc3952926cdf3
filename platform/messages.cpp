#include "platform/messages.h"

#include <cstdio>

namespace {
ConsoleMessages consoleMessages;
Messages *installed = nullptr;

QString ForConsole(const MessageRequest &request)
{
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (request.title != AppInfo::Title)
        text = request.title + QLatin1String(": ") + text;
    return text;
}
} // namespace

MessageReply ConsoleMessages::show(const MessageRequest &request)
{
    const bool toError
        = request.icon == MessageIcon::Warning || request.icon == MessageIcon::Critical;
    const QByteArray line = ForConsole(request).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), toError ? stderr : stdout);
    std::fflush(toError ? stderr : stdout);
    return request.defaultReply;
}

Messages &CurrentMessages()
{
    return installed ? *installed : consoleMessages;
}

void InstallMessages(Messages *messages)
{
    installed = messages;
}

MessageReply ShowMessage(const MessageRequest &request)
{
    return CurrentMessages().show(request);
}

void ShowInformation(const QString &text, const QString &title)
{
    ShowMessage({title, text, MessageIcon::Information});
}

void ShowWarning(const QString &text, const QString &title)
{
    ShowMessage({title, text, MessageIcon::Warning});
}

void ShowError(const QString &text, const QString &title)
{
    ShowMessage({title, text, MessageIcon::Critical});
}

bool AskYesNo(const QString &text, MessageReply defaultReply, const QString &title)
{
    return ShowMessage({title, text, MessageIcon::Question, MessageButtons::YesNo, defaultReply})
           == MessageReply::Yes;
}
