#pragma once

#include "widgets/windowrole.h"

#include <QList>
#include <QObject>

#include <functional>
#include <map>

// Records the windows that watched windows hand over to, so tests see which window comes next.
// A role's extra action (when set) runs after it is recorded.
class RecordedWindows
{
public:
    template<typename Window> void watch(Window &window)
    {
        QObject::connect(&window, &Window::handOver, &context, [this](WindowRole role) {
            opened.append(role);
            if (const auto action = actions.find(role); action != actions.end())
                action->second();
        });
    }

    QList<WindowRole> opened;
    std::map<WindowRole, std::function<void()>> actions;

private:
    QObject context; // ends the connections with the recorder
};
