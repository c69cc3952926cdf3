#pragma once

#include "platform/progress.h"
#include "platform/support.h"

#include <memory>
#include <optional>

class BusyWindow;

// Progress shown in the busy window: the window appears (with the hourglass pointer) at the
// first step and closes when this object goes, on every way out of the work.
class BusyProgress : public Progress
{
public:
    BusyProgress();
    ~BusyProgress() override;
    void UpdateStatus(const QString &text, int divisor, int total) override;
    void SetOneOff(const QString &text) override;

private:
    BusyWindow &Window();

    std::unique_ptr<BusyWindow> window;
    std::optional<BusyCursor> busyCursor;
};
