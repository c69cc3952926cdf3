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
    , lblPleaseWait(new QLabel(QStringLiteral("Ombrel is busy, please be patient..."), this))
    , lblActivity(new QLabel(this))
    , btnCancel(named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel")))
    , progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("BusyWindow"));
    setFixedSize(twips(5400), twips(1560));
    applyBorder();
    lblPleaseWait->setFont(arialFont(14.25));
    lblPleaseWait->setAlignment(Qt::AlignCenter);
    lblPleaseWait->setGeometry(twips(120), twips(120), twips(5160), twips(420));
    lblActivity->setFont(arialFont(9.75, true));
    lblActivity->setAlignment(Qt::AlignCenter);
    lblActivity->setGeometry(twips(120), twips(600), twips(5160), twips(420));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->setGeometry(0, twips(1560 - 300), twips(5400), twips(300));
    btnCancel->setFont(arialFont(9.75));
    btnCancel->setAutoDefault(false);
    btnCancel->setGeometry(twips(2070), twips(1080), twips(1260), twips(420));
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, &BusyWindow::cancelRequested);
    ticktock.setSingleShot(true);
    ticktock.setInterval(50);
    connect(&ticktock, &QTimer::timeout, this, &BusyWindow::timerFired);
    fitTexts(this);
    centreOnScreen(this);
}

void BusyWindow::applyBorder()
{
    setStyleSheet(QStringLiteral("BusyWindow { border: 2px solid palette(dark); }"));
}

void BusyWindow::updateStatus(const QString &text, int divisor, int total)
{
    lblActivity->setText(text);
    lblActivity->repaint();
    progressBar->setValue(progressPercent(divisor, total));
}

void BusyWindow::setOneOff(const QString &text)
{
    lblActivity->setText(text);
    progressBar->hide();
    setFixedHeight(progressBar->y() + twips(120));
}

void BusyWindow::setOneOffOnTimer(const QString &text)
{
    setOneOff(text);
    ticktock.start();
}

void BusyWindow::cancelTimer()
{
    ticktock.stop();
    close();
}

void BusyWindow::offerCancel()
{
    if (!btnCancel->isHidden())
        return;
    btnCancel->show();
    progressBar->move(progressBar->x(), progressBar->y() + twips(CancelRoom));
    setFixedHeight(height() + twips(CancelRoom));
}

void BusyWindow::keyPressEvent(QKeyEvent *event)
{
    // The window goes with the work, never by itself: Escape only asks the work to stop.
    if (event->key() == Qt::Key_Escape) {
        if (!btnCancel->isHidden())
            btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BusyWindow::timerFired()
{
    ticktock.stop();
    show();
    repaint();
}

void BusyWindow::setAside()
{
    shownBeforeBox = isVisible();
    timedBeforeBox = ticktock.isActive();
    ticktock.stop();
    hide();
}

void BusyWindow::bringBack()
{
    if (shownBeforeBox)
        show();
    if (timedBeforeBox)
        ticktock.start();
}

QString BusyWindow::activityText() const
{
    return lblActivity->text();
}

int BusyWindow::progressValue() const
{
    return progressBar->value();
}

bool BusyWindow::progressShown() const
{
    return !progressBar->isHidden();
}
