#pragma once

#include <QString>

// Steps of long work in the logic layers (composite files, thumbnails, printing).
// The busy window is the real implementation; tests record the steps.
class Progress
{
public:
    virtual ~Progress() = default;
    // Shows the text and a bar at divisor * 100 / total percent (clamped to 0..100).
    virtual void updateStatus(const QString &text, int divisor, int total) = 0;
    // Shows only the text, without a bar.
    virtual void setOneOff(const QString &text) = 0;
    // True once the user asked to stop (only where the work offers a cancel).
    virtual bool cancelled() const { return false; }
};

// Does nothing; for callers that have no window to show progress in.
class NullProgress : public Progress
{
public:
    void updateStatus(const QString &, int, int) override {}
    void setOneOff(const QString &) override {}
};

// divisor * 100 / total, below 0 taken as 0 and above 100 as 100; total must be > 0.
int progressPercent(int divisor, int total);
