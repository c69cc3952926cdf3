/*
 * Sends every message through one installed Messages implementation, falling back to a static
 * ConsoleMessages when none is installed. showMessage sets busy indicators aside while a message
 * is shown. The show, ask and outcome helpers only build MessageRequests and pass them on. On the
 * console, each message becomes one escaped line.
 */
#include "platform/messages.h"

#include "platform/support.h"

#include <cstdio>

namespace {
ConsoleMessages consoleMessages;
Messages *installed = nullptr;

// CR LF becomes LF for the terminal, and a title other than the program's is kept as a prefix:
// title "Print" with text "Done" gives "Print: Done".
QString forConsole(const MessageRequest &request)
{
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (request.title != AppInfo::Title)
        text = request.title + QLatin1String(": ") + text;
    return withControlsEscaped(text);
}
} // namespace

QString withControlsEscaped(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        // Example: ESC (0x1B) is written as the four characters \x1b, with lowercase hex digits.
        if (ch.category() != QChar::Other_Control || ch == QLatin1Char('\n')
            || ch == QLatin1Char('\t'))
            shown += ch;
        else if (ch.unicode() <= 0xFF)
            shown += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

MessageReply ConsoleMessages::show(const MessageRequest &request)
{
    const bool toError
        = request.icon == MessageIcon::Warning || request.icon == MessageIcon::Critical;
    // Each line is flushed as soon as it is written, so lines on stdout and stderr appear in the
    // order they were shown.
    const QByteArray line = forConsole(request).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), toError ? stderr : stdout);
    std::fflush(toError ? stderr : stdout);
    return request.defaultReply;
}

Messages &currentMessages()
{
    return installed ? *installed : consoleMessages;
}

void installMessages(Messages *messages)
{
    installed = messages;
}

MessageReply showMessage(const MessageRequest &request)
{
    // The busy cursor and indicators stay hidden while the user reads or answers, and they come
    // back when aside is destroyed after show returns.
    const BusySetAside aside;
    return currentMessages().show(request);
}

void showInformation(const QString &text, const QString &title)
{
    showMessage({title, text, MessageIcon::Information});
}

void showWarning(const QString &text, const QString &title)
{
    showMessage({title, text, MessageIcon::Warning});
}

void showError(const QString &text, const QString &title)
{
    showMessage({title, text, MessageIcon::Critical});
}

bool askYesNo(const QString &text, MessageReply defaultReply, const QString &title)
{
    return showMessage(yesNoQuestion(text, defaultReply, title)) == MessageReply::Yes;
}

bool showOutcome(const Outcome &outcome)
{
    for (const MessageRequest &message : outcome.messages())
        showMessage(message);
    return outcome.ok();
}

bool askUser(const MessageRequest &question)
{
    const MessageReply reply = showMessage(question);
    // OK counts as a yes, so an Ok-only notice answers true, even on the console, where it takes
    // its Ok default.
    return reply == MessageReply::Yes || reply == MessageReply::Ok;
}
