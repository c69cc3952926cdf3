#pragma once

#include "platform/navigation.h"

#include <QList>

#include <functional>
#include <map>

// Wires every window role to a recorder while installed, so tests see which windows the
// program asked for. A role's extra action (when set) runs after it is recorded.
class RecordedWindows
{
public:
    RecordedWindows()
    {
        for (WindowRole role : allRoles())
            installWindowOpener(role, [this, role] {
                opened.append(role);
                if (const auto action = actions.find(role); action != actions.end())
                    action->second();
            });
    }
    ~RecordedWindows()
    {
        for (WindowRole role : allRoles())
            installWindowOpener(role, {});
    }
    RecordedWindows(const RecordedWindows &) = delete;
    RecordedWindows &operator=(const RecordedWindows &) = delete;

    static QList<WindowRole> allRoles()
    {
        return {WindowRole::Activity,  WindowRole::Naming,      WindowRole::PaperSize,
                WindowRole::Designer,  WindowRole::Association, WindowRole::PrintStep,
                WindowRole::Management};
    }

    QList<WindowRole> opened;
    std::map<WindowRole, std::function<void()>> actions;
};
