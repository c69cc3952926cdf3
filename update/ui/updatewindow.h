#pragma once

#include "platform/progress.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QTimer>

class QLabel;
class QPushButton;

// The status window of the update check, "Automatic update": an animation, "Please wait...",
// the current step in lblStatus and a Cancel button that cancels the transfer (cancelled()).
// Shown modeless while the transfers let pending events run. Its controls carry their names as
// object names.
class UpdateWindow : public QDialog, public Progress
{
    Q_OBJECT

public:
    explicit UpdateWindow(QWidget *parent = nullptr);

    // Shows the window with the focus parked on the hidden dummy button, then lets pending
    // events run.
    void showWithoutFocus();

    void updateStatus(const QString &text, int divisor, int total) override;
    void setOneOff(const QString &text) override;
    // True once Cancel was pressed or the window closed by hand; a transfer stops at it.
    bool cancelled() const override { return m_cancelled; }

    QString statusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();

    QLabel *satpic;
    QLabel *lblWait;
    QLabel *lblStatus;
    QPushButton *btnAbort;
    QPushButton *btnDummy;
    QTimer animation;
    QList<QPixmap> frames;
    int frame = 0;
    int ticks = 0;
    bool m_cancelled = false;
};
