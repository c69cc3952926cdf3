#include "widgets/busywindow.h"

#include "widgets/windowlayout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

BusyWindow::BusyWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
    , lblPleaseWait(new QLabel(QStringLiteral("Ombrel is busy, please be patient..."), this))
    , lblActivity(new QLabel(this))
    , progressBar(new QProgressBar(this))
{
    setFixedSize(Twips(5400), Twips(1560));
    ApplyBorder();
    lblPleaseWait->setFont(ArialFont(14.25));
    lblPleaseWait->setAlignment(Qt::AlignCenter);
    lblPleaseWait->setGeometry(Twips(120), Twips(120), Twips(5160), Twips(420));
    lblActivity->setFont(ArialFont(9.75, true));
    lblActivity->setAlignment(Qt::AlignCenter);
    lblActivity->setGeometry(Twips(120), Twips(600), Twips(5160), Twips(420));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->setGeometry(0, Twips(1560 - 300), Twips(5400), Twips(300));
    ticktock.setSingleShot(true);
    ticktock.setInterval(50);
    connect(&ticktock, &QTimer::timeout, this, &BusyWindow::TimerFired);
    CentreOnScreen(this);
}

void BusyWindow::ApplyBorder()
{
    setStyleSheet(QStringLiteral("BusyWindow { border: 2px solid palette(dark); }"));
}

void BusyWindow::UpdateStatus(const QString &text, int divisor, int total)
{
    lblActivity->setText(text);
    lblActivity->repaint();
    progressBar->setValue(ProgressPercent(divisor, total));
    QCoreApplication::processEvents();
}

void BusyWindow::SetOneOff(const QString &text)
{
    lblActivity->setText(text);
    progressBar->hide();
    setFixedHeight(progressBar->y() + Twips(120));
}

void BusyWindow::SetOneOffOnTimer(const QString &text)
{
    SetOneOff(text);
    ticktock.start();
}

void BusyWindow::CancelTimer()
{
    ticktock.stop();
    close();
}

void BusyWindow::TimerFired()
{
    ticktock.stop();
    show();
    repaint();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QString BusyWindow::ActivityText() const
{
    return lblActivity->text();
}

int BusyWindow::ProgressValue() const
{
    return progressBar->value();
}

bool BusyWindow::ProgressShown() const
{
    return !progressBar->isHidden();
}
