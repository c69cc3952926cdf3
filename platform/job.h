#pragma once

#include "platform/outcome.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class Progress;
class QThread;

// Long work (packing, unpacking, printing, thumbnails, a download) as an object that owns what
// it works on, reports its steps and its end by signals and can be cancelled. The signals come
// in the thread that made the job, so the window that started it stays responsive and only
// listens: nothing pumps events while the work runs. finished comes once, from the event loop,
// never from within start().
class Job : public QObject
{
    Q_OBJECT

public:
    // Begins the work. A job runs once: a second start (or run) does nothing.
    void start();
    // Asks the work to stop at its next step; it then ends failed, with nothing to tell.
    virtual void cancel();
    // Whether cancel has any effect (the busy window offers a Cancel button then).
    virtual bool canCancel() const { return true; }
    bool isCancelled() const { return m_cancelled; }
    // From start until finished has been emitted.
    bool isRunning() const { return m_running; }
    // What the work did, once finished has come.
    const Outcome &outcome() const { return m_outcome; }
    // Calls signal, which emits one of the job's signals, in the job's thread: at once from
    // there, queued from a worker, so that whoever listens is called there however it connected.
    void inJobThread(const std::function<void()> &signal);

signals:
    // A step with a bar at step * 100 / total percent (as Progress::updateStatus).
    void progress(const QString &text, int step, int total);
    // A step shown as its text alone (as Progress::setOneOff).
    void oneOff(const QString &text);
    void finished(const Outcome &outcome);

protected:
    explicit Job(QObject *parent = nullptr);
    // Starts the work, which ends with finish().
    virtual void begin() = 0;
    // Ends the job with its outcome; finished follows from the event loop. Only the first call
    // counts.
    void finish(const Outcome &outcome);
    // For work done in place: false when the job has run before; else it counts as running.
    bool claim();
    // Ends work done in place: finished is emitted before it returns.
    void finishHere(const Outcome &outcome);

private:
    std::atomic<bool> m_cancelled = false;
    bool m_started = false;
    bool m_running = false;
    bool m_finishing = false;
    Outcome m_outcome;
};

// A job whose work is one function over the Progress seam, run on a worker thread of its own
// (start) or in the calling thread (run). A subclass keeps copies of what it works on as
// members, implements work() and calls stop() in its destructor, before those members go.
class WorkerJob : public Job
{
    Q_OBJECT

public:
    ~WorkerJob() override;

    // Does the work in the calling thread and returns its outcome; the signals, finished too,
    // are emitted as it goes. For the command line, which has no window to keep responsive.
    Outcome run();

protected:
    explicit WorkerJob(QObject *parent = nullptr);
    // The work: reports its steps on progress and stops early once progress.cancelled() is
    // true. On the worker thread it may use only what the job owns.
    virtual Outcome work(Progress &progress) = 0;
    // Cancels the work and waits until it has stopped.
    void stop();

private:
    void begin() final;

    std::unique_ptr<QThread> m_thread;
    Outcome m_result; // written by the worker, read once it has ended
};
