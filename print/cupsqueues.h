#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// What the CUPS printing system offers before a job, asked afresh each time.
struct CupsQueues {
    enum class State {
        NoPrintingSystem, // no CUPS on this machine: the program prints into a PDF file
        Unreachable,      // CUPS is set up but its server does not answer
        Ready,
    };
    State state = State::Ready;
    QStringList queues;   // sorted; empty when the server has none
    QString defaultQueue; // empty when none is set
    QString server;       // where CUPS is asked: a socket path or a host name
};
CupsQueues lookUpQueues();

// Whether a queue takes jobs now and prints them.
struct QueueState {
    bool exists = false;
    bool paused = false;    // stopped: jobs wait until it is resumed
    bool accepting = false; // false: the queue refuses new jobs
};
QueueState queueState(const QString &queue);

// How a submitted job ended, as far as it was followed.
enum class JobEnd {
    Completed,
    Cancelled,
    Aborted,
    Waiting, // still queued or printing when the time allowed ran out, or held
    Unknown, // the job is no longer known to the server
};
// Follows the job (its id on that queue) until it ends or waitFor has passed; stopped, when
// given, is asked between looks and ends the following early as Waiting.
JobEnd followJob(const QString &queue, int jobId, std::chrono::milliseconds waitFor,
                 const std::function<bool()> &stopped = {});
// Hands a PDF file to the queue as a job titled title, with the job options given (name ->
// value); the job's id, or 0 with the server's reason in error.
int submitJob(const QString &queue, const QString &file, const QString &title,
              const QList<QPair<QString, QString>> &options, QString *error);
