/*
 * Builds the frameless busy dialog at a fixed size in twips, with a title line, an activity line,
 * a progress bar along the bottom and a Cancel button kept hidden. Status updates set the activity
 * text and the bar's percentage, while a one-off text hides the bar and shrinks the window to what
 * lies above it. offerCancel makes room for the button by pushing the bar down, and
 * setOneOffOnTimer puts off showing the window by one 50 ms shot. setAside and bringBack hide the
 * window around a message box and then restore whether it was shown and whether its timer ran.
 */
#include "widgets/busywindow.h"

#include "widgets/windowlayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The height the Cancel button takes above the progress bar (twips).
constexpr int CancelRoom = 300;
} // namespace

BusyWindow::BusyWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
    , m_pleaseWait(new QLabel(QStringLiteral("Ombrel is busy, please be patient..."), this))
    , m_activity(new QLabel(this))
    , m_cancelButton(
          named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel")))
    , m_progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("BusyWindow"));
    setFixedSize(twips(5400), twips(1560));
    applyBorder();
    m_pleaseWait->setFont(arialFont(14.25));
    m_pleaseWait->setAlignment(Qt::AlignCenter);
    m_pleaseWait->setGeometry(twips(120), twips(120), twips(5160), twips(420));
    m_activity->setFont(arialFont(9.75, true));
    m_activity->setAlignment(Qt::AlignCenter);
    m_activity->setGeometry(twips(120), twips(600), twips(5160), twips(420));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    // The bar fills the bottom 300 twips: its top is 1260 twips down a 1560-twip window.
    m_progressBar->setGeometry(0, twips(1560 - 300), twips(5400), twips(300));
    m_cancelButton->setFont(arialFont(9.75));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setGeometry(twips(2070), twips(1080), twips(1260), twips(420));
    // Stays hidden until offerCancel; keyPressEvent tests this before letting Escape press it.
    m_cancelButton->hide();
    connect(m_cancelButton, &QPushButton::clicked, this, &BusyWindow::cancelRequested);
    m_timer.setSingleShot(true);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &BusyWindow::timerFired);
    fitTexts(this);
    centreOnScreen(this);
}

void BusyWindow::applyBorder()
{
    setStyleSheet(QStringLiteral("BusyWindow { border: 2px solid palette(dark); }"));
}

void BusyWindow::updateStatus(const QString &text, int divisor, int total)
{
    m_activity->setText(text);
    m_activity->repaint();
    m_progressBar->setValue(progressPercent(divisor, total));
}

void BusyWindow::setOneOff(const QString &text)
{
    m_activity->setText(text);
    m_progressBar->hide();
    // Ends the window 120 twips below where the bar's top is; if offerCancel came first, the bar's
    // lowered position keeps the button's room.
    setFixedHeight(m_progressBar->y() + twips(120));
}

void BusyWindow::setOneOffOnTimer(const QString &text)
{
    setOneOff(text);
    m_timer.start();
}

void BusyWindow::cancelTimer()
{
    m_timer.stop();
    close();
}

void BusyWindow::offerCancel()
{
    // Already shown means the room was made once; a second call must not move the bar and grow the
    // window again.
    if (!m_cancelButton->isHidden())
        return;
    m_cancelButton->show();
    // Example: the bar moves down 300 twips and the window grows by the same 300, so the bar stays
    // at the bottom.
    m_progressBar->move(m_progressBar->x(), m_progressBar->y() + twips(CancelRoom));
    setFixedHeight(height() + twips(CancelRoom));
}

void BusyWindow::keyPressEvent(QKeyEvent *event)
{
    // The window goes with the work, never by itself: Escape only asks the work to stop.
    if (event->key() == Qt::Key_Escape) {
        // The key is consumed even with no Cancel button, so QDialog's own Escape handling never
        // closes the window.
        if (!m_cancelButton->isHidden())
            m_cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BusyWindow::timerFired()
{
    m_timer.stop();
    show();
    repaint();
}

void BusyWindow::setAside()
{
    // Both states are taken before the timer is stopped and the window hidden, since hiding and
    // stopping would lose them.
    m_shownBeforeBox = isVisible();
    m_timedBeforeBox = m_timer.isActive();
    m_timer.stop();
    hide();
}

void BusyWindow::bringBack()
{
    if (m_shownBeforeBox)
        show();
    // A restarted timer runs a fresh 50 ms rather than what was left before the box.
    if (m_timedBeforeBox)
        m_timer.start();
}

QString BusyWindow::activityText() const
{
    return m_activity->text();
}

int BusyWindow::progressValue() const
{
    return m_progressBar->value();
}

bool BusyWindow::progressShown() const
{
    return !m_progressBar->isHidden();
}
