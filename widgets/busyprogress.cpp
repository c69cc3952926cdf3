#include "widgets/busyprogress.h"

#include "widgets/busywindow.h"

#include <QCoreApplication>

BusyProgress::BusyProgress() = default;

BusyProgress::~BusyProgress()
{
    if (window)
        window->close();
}

void BusyProgress::UpdateStatus(const QString &text, int divisor, int total)
{
    Window().UpdateStatus(text, divisor, total);
}

void BusyProgress::SetOneOff(const QString &text)
{
    Window().SetOneOff(text);
}

BusyWindow &BusyProgress::Window()
{
    if (!window) {
        busyCursor.emplace();
        window = std::make_unique<BusyWindow>();
        window->show();
        window->repaint();
        QCoreApplication::processEvents();
    }
    return *window;
}
