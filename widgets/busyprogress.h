#pragma once

#include "platform/progress.h"
#include "platform/support.h"

#include <memory>
#include <optional>

class BusyWindow;

// Progress shown in the busy window: the window appears (with the hourglass pointer) at the
// first step and closes when this object goes, on every way out of the work. For work still
// done inside a click handler, whose window is drawn only once the events run again; long work
// runs as a job (JobRunner) instead.
class BusyProgress : public Progress
{
public:
    BusyProgress();
    ~BusyProgress() override;
    void updateStatus(const QString &text, int divisor, int total) override;
    void setOneOff(const QString &text) override;

private:
    BusyWindow &window();

    std::unique_ptr<BusyWindow> m_window;
    std::optional<BusyCursor> m_busyCursor;
};
