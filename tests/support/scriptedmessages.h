#pragma once

#include "platform/messages.h"

#include <QGuiApplication>
#include <QList>
#include <QQueue>
#include <QWindow>

// Records every message box, and whether the busy window or the hourglass was on the screen
// with it, and answers from a queue (then with each box's default answer). Installed for its
// lifetime.
class ScriptedMessages : public Messages
{
public:
    ScriptedMessages() { installMessages(this); }
    ~ScriptedMessages() override { installMessages(nullptr); }
    MessageReply show(const MessageRequest &request) override
    {
        shown.append(request);
        busyAtBox.append(busyOnScreen());
        return replies.isEmpty() ? request.defaultReply : replies.dequeue();
    }
    QStringList texts() const
    {
        QStringList texts;
        for (const MessageRequest &request : shown)
            texts.append(request.text);
        return texts;
    }

    // Each box's "busy" things on the screen: "window" (a busy window), "cursor" (an override
    // pointer).
    static QStringList busyOnScreen()
    {
        QStringList busy;
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return busy;
        for (const QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->objectName().startsWith(QLatin1String("BusyWindow")))
                busy.append(QStringLiteral("window"));
        }
        if (QGuiApplication::overrideCursor())
            busy.append(QStringLiteral("cursor"));
        return busy;
    }

    QList<MessageRequest> shown;
    QList<QStringList> busyAtBox;
    QQueue<MessageReply> replies;
};
