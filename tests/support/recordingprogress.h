#pragma once

#include "platform/progress.h"

#include <QStringList>

// Records the texts and percentages of long work; cancels after a given number of steps.
class RecordingProgress : public Progress
{
public:
    void updateStatus(const QString &text, int divisor, int total) override
    {
        texts.append(text);
        percents.append(progressPercent(divisor, total));
    }
    void setOneOff(const QString &text) override { texts.append(text); }
    bool cancelled() const override { return cancelAfter >= 0 && texts.size() >= cancelAfter; }

    QStringList texts;
    QList<int> percents;
    int cancelAfter = -1;
};
