#include "platform/dialogs.h"

namespace {
CancellingDialogs cancellingDialogs;
Dialogs *installed = nullptr;
} // namespace

Dialogs &currentDialogs()
{
    return installed ? *installed : cancellingDialogs;
}

void installDialogs(Dialogs *dialogs)
{
    installed = dialogs;
}
