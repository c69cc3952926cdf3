#pragma once

#include "platform/progress.h"
#include "platform/support.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The busy window of long operations: "Ombrel is busy, please be patient...", the current
// activity and a progress bar; below them a Cancel button where the work can be stopped. No
// caption, centred, not in the task bar. Hidden while a message box shows (BusyIndicator).
class BusyWindow : public QDialog, public Progress, public BusyIndicator
{
    Q_OBJECT

public:
    explicit BusyWindow(QWidget *parent = nullptr);

    void updateStatus(const QString &text, int divisor, int total) override;
    void setOneOff(const QString &text) override;
    // As setOneOff, then shows the window after 50 ms unless cancelTimer comes first.
    void setOneOffOnTimer(const QString &text);
    void cancelTimer();
    // Shows the Cancel button (btnCancel), which Escape presses too.
    void offerCancel();

    QString activityText() const;
    int progressValue() const;
    bool progressShown() const;
    bool timerActive() const { return m_timer.isActive(); }

signals:
    // Cancel was pressed: the work is asked to stop; the window stays until it has.
    void cancelRequested();

protected:
    void setAside() override;
    void bringBack() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void timerFired();
    void applyBorder();

    QLabel *m_pleaseWait;
    QLabel *m_activity;
    QPushButton *m_cancelButton;
    QProgressBar *m_progressBar; // the window's "Progress" bar
    QTimer m_timer;
    bool m_shownBeforeBox = false;
    bool m_timedBeforeBox = false;
};
