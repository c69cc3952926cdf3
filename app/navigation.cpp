/*
 * Keeps one opener per window role, and one preview closer, in function-local statics, so start-up
 * wiring and later calls share state without a global built before main. Installing again for a
 * role replaces the earlier opener.
 */
#include "app/navigation.h"

#include <map>

namespace {
std::map<WindowRole, std::function<void()>> &Openers()
{
    static std::map<WindowRole, std::function<void()>> openers;
    return openers;
}

std::function<void()> &PreviewCloser()
{
    static std::function<void()> closer;
    return closer;
}
} // namespace

void InstallWindowOpener(WindowRole role, std::function<void()> opener)
{
    Openers()[role] = std::move(opener);
}

bool OpenWindow(WindowRole role)
{
    const auto found = Openers().find(role);
    // An installed but empty function counts as unwired, so it is reported as false and never
    // called.
    if (found == Openers().end() || !found->second)
        return false;
    found->second();
    return true;
}

void InstallPreviewCloser(std::function<void()> closer)
{
    PreviewCloser() = std::move(closer);
}

void ClosePreview()
{
    if (PreviewCloser())
        PreviewCloser()();
}
