/*
 * Creates the busy window and busy cursor lazily, at the first status call, and closes the window
 * in the destructor; if no step ever reports, nothing is shown.
 */
#include "app/ui/busyprogress.h"

#include "app/ui/frmBusy.h"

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

frmBusy &BusyProgress::Window()
{
    if (!window) {
        busyCursor.emplace();
        window = std::make_unique<frmBusy>();
        window->show();
        window->repaint();
        // Lets the new window paint before the caller's work goes on holding the thread.
        QCoreApplication::processEvents();
    }
    return *window;
}
