#pragma once

#include "app/progress.h"
#include "app/support.h"

#include <memory>
#include <optional>

class frmBusy;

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
    frmBusy &Window();

    std::unique_ptr<frmBusy> window;
    std::optional<BusyCursor> busyCursor;
};
