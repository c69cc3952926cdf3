#pragma once

#include "platform/progress.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

// The busy window of long operations: "Ombrel is busy, please be patient...", the current
// activity and a progress bar. No caption, centred, not in the task bar.
class BusyWindow : public QDialog, public Progress
{
    Q_OBJECT

public:
    explicit BusyWindow(QWidget *parent = nullptr);

    void updateStatus(const QString &text, int divisor, int total) override;
    void setOneOff(const QString &text) override;
    // As setOneOff, then shows the window after 50 ms unless cancelTimer comes first.
    void setOneOffOnTimer(const QString &text);
    void cancelTimer();

    QString activityText() const;
    int progressValue() const;
    bool progressShown() const;
    bool timerActive() const { return ticktock.isActive(); }

private:
    void timerFired();
    void applyBorder();

    QLabel *lblPleaseWait;
    QLabel *lblActivity;
    QProgressBar *progressBar; // the window's "Progress" bar
    QTimer ticktock;
};
