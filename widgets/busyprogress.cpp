/*
 * Progress that creates the busy window only at the first status or one-off text, so work that
 * reports nothing shows none, and closes it on destruction.
 */
#include "widgets/busyprogress.h"

#include "widgets/busywindow.h"

BusyProgress::BusyProgress() = default;

BusyProgress::~BusyProgress()
{
    if (m_window)
        m_window->close();
}

void BusyProgress::updateStatus(const QString &text, int divisor, int total)
{
    window().updateStatus(text, divisor, total);
}

void BusyProgress::setOneOff(const QString &text)
{
    window().setOneOff(text);
}

BusyWindow &BusyProgress::window()
{
    if (!m_window) {
        m_busyCursor.emplace();
        m_window = std::make_unique<BusyWindow>();
        m_window->show();
        // Painted at once, because events do not run again until the click handler's work returns.
        m_window->repaint();
    }
    return *m_window;
}
