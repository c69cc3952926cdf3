#include "platform/dialogs.h"

namespace {
CancellingDialogs cancellingDialogs;
Dialogs *installed = nullptr;
} // namespace

Dialogs &CurrentDialogs()
{
    return installed ? *installed : cancellingDialogs;
}

void InstallDialogs(Dialogs *dialogs)
{
    installed = dialogs;
}
