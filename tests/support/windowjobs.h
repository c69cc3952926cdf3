#pragma once

#include "widgets/jobrunner.h"

#include <QSignalSpy>

// Waits until the long work the window started is over: its job has finished and what follows
// it (boxes, the next window) has been done. True at once when none runs; false when it was not
// over within timeout milliseconds.
inline bool waitForJobs(const QObject &window, int timeout = 30000)
{
    JobRunner *runner = window.findChild<JobRunner *>();
    if (!runner || !runner->isBusy())
        return true;
    QSignalSpy idle(runner, &JobRunner::idle);
    return idle.wait(timeout);
}
