#include "widgets/jobrunner.h"

#include "platform/job.h"
#include "widgets/busywindow.h"

#include <QWidget>

JobRunner::JobRunner(QWidget *window)
    : QObject(window)
    , m_window(window)
{}

JobRunner::~JobRunner()
{
    delete m_busy;
}

BusyWindow *JobRunner::busyWindow() const
{
    return m_busy;
}

bool JobRunner::start(std::unique_ptr<Job> job, std::function<void(const Outcome &outcome)> done)
{
    if (m_job)
        return false;
    m_job = std::move(job);
    m_done = std::move(done);
    m_cursor.emplace();
    m_busy = new BusyWindow(m_window);
    // Shown at once and modal: a second click on the window cannot start anything meanwhile.
    m_busy->setWindowModality(Qt::WindowModal);
    if (m_job->canCancel())
        m_busy->offerCancel();
    connect(m_job.get(), &Job::progress, m_busy, &BusyWindow::updateStatus);
    connect(m_job.get(), &Job::oneOff, m_busy, &BusyWindow::setOneOff);
    connect(m_busy, &BusyWindow::cancelRequested, m_job.get(), &Job::cancel);
    connect(m_job.get(), &Job::finished, this, &JobRunner::jobFinished);
    m_busy->show();
    m_job->start();
    return true;
}

void JobRunner::jobFinished(const Outcome &outcome)
{
    // Whatever done shows comes without the busy window under it or the hourglass over it.
    delete m_busy;
    m_cursor.reset();
    // Deleted only once its signal has returned.
    std::unique_ptr<Job, void (*)(Job *)> job(m_job.release(),
                                              [](Job *done) { done->deleteLater(); });
    const auto done = std::move(m_done);
    m_done = nullptr;
    // done may close the window, and with it this runner.
    const QPointer<JobRunner> self(this);
    done(outcome);
    if (self)
        emit self->idle();
}
