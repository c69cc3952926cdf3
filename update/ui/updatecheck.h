#pragma once

#include "update/internet.h"
#include "update/updatefile.h"

class QTemporaryDir;
class UpdateWindow;

// The update check started from the home window: fetches the notification file, offers a newer
// version, downloads and verifies its installer and, if the user agrees, starts it and ends the
// program. Each run goes to its end before returning. What the notification files said is kept
// from one run to the next: a later file without a notice keeps the notice of an earlier one.
class UpdateCheck
{
public:
    void run(UpdateServer server);
    const UpdateEntries &entries() const { return m_entries; }

private:
    void upgrade(UpdateWindow &status, UpdateServer server, QTemporaryDir &downloads);

    UpdateEntries m_entries;
};
