#include "platform/job.h"

#include "platform/progress.h"

#include <QThread>

namespace {
// The Progress seam of a worker job: each step becomes the job's signal in the job's own thread,
// so that whoever listens is called there, however it connected.
class JobProgress final : public Progress
{
public:
    explicit JobProgress(Job &job)
        : m_job(job)
    {}

    void updateStatus(const QString &text, int divisor, int total) override
    {
        Job *job = &m_job;
        m_job.inJobThread(
            [job, text, divisor, total] { emit job->progress(text, divisor, total); });
    }
    void setOneOff(const QString &text) override
    {
        Job *job = &m_job;
        m_job.inJobThread([job, text] { emit job->oneOff(text); });
    }
    bool cancelled() const override { return m_job.isCancelled(); }

private:
    Job &m_job;
};
} // namespace

Job::Job(QObject *parent)
    : QObject(parent)
{}

void Job::start()
{
    if (claim())
        begin();
}

bool Job::claim()
{
    if (m_started)
        return false;
    m_started = true;
    m_running = true;
    return true;
}

void Job::inJobThread(const std::function<void()> &signal)
{
    if (QThread::currentThread() == thread())
        signal();
    else
        QMetaObject::invokeMethod(this, signal, Qt::QueuedConnection);
}

void Job::cancel()
{
    m_cancelled = true;
}

void Job::finish(const Outcome &outcome)
{
    if (m_finishing)
        return;
    m_finishing = true;
    QMetaObject::invokeMethod(
        this, [this, outcome] { finishHere(outcome); }, Qt::QueuedConnection);
}

void Job::finishHere(const Outcome &outcome)
{
    m_finishing = true;
    m_outcome = outcome;
    m_running = false;
    emit finished(m_outcome);
}

WorkerJob::WorkerJob(QObject *parent)
    : Job(parent)
{}

WorkerJob::~WorkerJob()
{
    stop();
}

void WorkerJob::begin()
{
    m_thread.reset(QThread::create([this] {
        JobProgress progress(*this);
        m_result = work(progress);
    }));
    // Emitted by the worker as it ends, so it comes after every step it reported.
    connect(m_thread.get(), &QThread::finished, this, [this] { finish(m_result); });
    m_thread->start();
}

Outcome WorkerJob::run()
{
    if (!claim())
        return outcome();
    JobProgress progress(*this);
    finishHere(work(progress));
    return outcome();
}

void WorkerJob::stop()
{
    cancel();
    if (m_thread)
        m_thread->wait();
}
