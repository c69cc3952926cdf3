#include "shell/commandline.h"

#include <QList>

#include <cstdio>

namespace {
QList<Command> &Commands()
{
    static QList<Command> commands;
    return commands;
}

void Write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int ShowUsage(FILE *stream)
{
    QString text = QStringLiteral("Usage: ombrel [COMMAND [ARGUMENTS]]\n\n"
                                  "Without a command Ombrel starts its windows.\n\nCommands:\n");
    for (const Command &command : Commands()) {
        text += QStringLiteral("  ombrel %1 %2\n      %3\n")
                    .arg(QLatin1String(command.name), QLatin1String(command.usage),
                         QLatin1String(command.summary));
    }
    text += QStringLiteral("  ombrel --help\n      Shows this text.");
    Write(stream, text);
    return stream == stdout ? 0 : 2;
}
} // namespace

bool RegisterCommand(const Command &command)
{
    Commands().append(command);
    return true;
}

bool IsCommandLine(const QStringList &arguments)
{
    return arguments.size() > 1;
}

int RunCommandLine(const QStringList &arguments)
{
    const QString name = arguments.value(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h")
        || name == QLatin1String("help"))
        return ShowUsage(stdout);
    for (const Command &command : Commands()) {
        if (name == QLatin1String(command.name))
            return command.run(arguments.mid(2));
    }
    PrintError(QStringLiteral("ombrel: unknown command \"") + name + QStringLiteral("\"\n"));
    return ShowUsage(stderr);
}

void PrintOut(const QString &text)
{
    Write(stdout, text);
}

void PrintError(const QString &text)
{
    Write(stderr, text);
}
