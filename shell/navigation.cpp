/*
 * Holds process-wide hooks in function-local statics created on first use: one opener per window
 * role, a preview closer and an update check. Callers can install and call them without knowing
 * the windows.
 */
#include "shell/navigation.h"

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

std::function<void(int, int)> &UpdateCheck()
{
    static std::function<void(int, int)> check;
    return check;
}
} // namespace

void InstallWindowOpener(WindowRole role, std::function<void()> opener)
{
    Openers()[role] = std::move(opener);
}

bool OpenWindow(WindowRole role)
{
    const auto found = Openers().find(role);
    // An unknown role or an empty opener gives false and calls nothing; installing again for a
    // role replaces its opener.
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

void InstallUpdateCheck(std::function<void(int button, int shift)> check)
{
    UpdateCheck() = std::move(check);
}

bool StartUpdateCheck(int button, int shift)
{
    if (!UpdateCheck())
        return false;
    UpdateCheck()(button, shift);
    return true;
}
