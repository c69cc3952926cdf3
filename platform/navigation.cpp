/*
 * Holds the callbacks the program wires at start-up in function-local statics: one opener per
 * window role, one preview closer and one update check. Each call runs its callback when one is
 * set and reports whether it did. Installing a callback again replaces the previous one.
 */
#include "platform/navigation.h"

#include <map>

namespace {
std::map<WindowRole, std::function<void()>> &openers()
{
    static std::map<WindowRole, std::function<void()>> openers;
    return openers;
}

std::function<void()> &previewCloser()
{
    static std::function<void()> closer;
    return closer;
}

std::function<void(int, int)> &updateCheck()
{
    static std::function<void(int, int)> check;
    return check;
}
} // namespace

void installWindowOpener(WindowRole role, std::function<void()> opener)
{
    openers()[role] = std::move(opener);
}

bool openWindow(WindowRole role)
{
    const auto found = openers().find(role);
    // A role wired to an empty function counts as not wired.
    if (found == openers().end() || !found->second)
        return false;
    found->second();
    return true;
}

void installPreviewCloser(std::function<void()> closer)
{
    previewCloser() = std::move(closer);
}

void closePreview()
{
    if (previewCloser())
        previewCloser()();
}

void installUpdateCheck(std::function<void(int button, int shift)> check)
{
    updateCheck() = std::move(check);
}

bool startUpdateCheck(int button, int shift)
{
    if (!updateCheck())
        return false;
    updateCheck()(button, shift);
    return true;
}
