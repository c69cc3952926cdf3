#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QTimer>

class QLabel;
class QPushButton;

// The status window of the update check, "Automatic update": an animation, "Please wait...",
// the current step in lblStatus and a Cancel button that asks the transfer to stop. Shown
// modeless while the transfers run. Its controls carry their names as object names.
class UpdateWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateWindow(QWidget *parent = nullptr);

    // Shows the window with the focus parked on the hidden dummy button.
    void showWithoutFocus();

    // Shows the step's text.
    void setOneOff(const QString &text);
    // True once Cancel was pressed or the window closed by hand.
    bool cancelled() const { return m_cancelled; }

    QString statusText() const;

signals:
    // Cancel was pressed, or the window closed by hand: the transfer is asked to stop.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();
    void requestCancel();

    QLabel *m_animationPicture;
    QLabel *m_waitLabel;
    QLabel *m_status;
    QPushButton *m_abortButton;
    QPushButton *m_dummyButton;
    QTimer m_animation;
    QList<QPixmap> m_frames;
    int m_frame = 0;
    int m_ticks = 0;
    bool m_cancelled = false;
};
