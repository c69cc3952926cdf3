/*
 * Asks the CUPS server, over its default connection, for its print queues, for one queue's state
 * and for a job's progress, and hands it PDF jobs. Each call asks afresh: lookUpQueues and
 * queueState fetch the destination list into a Destinations guard that frees it when the call
 * returns, so nothing is kept between calls. followJob polls the job list every 200 ms until the
 * job ends, is held, disappears, the time runs out or the caller stops it. submitJob builds a CUPS
 * option array, submits the file and frees the array.
 */
#include "print/cupsqueues.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cups/cups.h>

namespace {
// CUPS is present when something names a server to ask or its scheduler is installed; a
// machine without either has no printing system at all.
bool cupsIsSetUp()
{
    // Any one of these signs is enough, and none of them is tested to work, so a machine with a
    // stopped server still ends up Unreachable rather than NoPrintingSystem in lookUpQueues.
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER")
           || QFileInfo::exists(QStringLiteral("/etc/cups/client.conf"))
           || QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
           || QFileInfo::exists(QStringLiteral("/run/cups/cups.sock"));
}

QString optionOf(const cups_dest_t &dest, const char *name)
{
    // cupsGetOption gives null for an option the destination lacks; fromUtf8 turns that into an
    // empty string, which queueState then reads as not paused and accepting.
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// The server's destinations, owned until the end of the scope.
struct Destinations {
    Destinations() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~Destinations() { cupsFreeDests(count, dests); }
    // Copying is deleted because two copies would free the same destination array twice.
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;
    cups_dest_t *dests = nullptr;
    int count = 0;
};
} // namespace

CupsQueues lookUpQueues()
{
    CupsQueues found;
    // The server is recorded before the lookup, so the caller can say where it asked even when
    // nobody answered.
    found.server = QString::fromUtf8(cupsServer());
    const Destinations destinations;
    // No destination with a server error: nobody answered (a server without queues says
    // "not found").
    if (destinations.count == 0 && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL) {
        // Example: no destinations with an error of at least internal-error level and
        // /usr/sbin/cupsd present gives Unreachable; the same result on a machine with none of the
        // four signs gives NoPrintingSystem.
        found.state
            = cupsIsSetUp() ? CupsQueues::State::Unreachable : CupsQueues::State::NoPrintingSystem;
        return found;
    }
    for (int i = 0; i < destinations.count; ++i) {
        const cups_dest_t &dest = destinations.dests[i];
        if (dest.instance)
            continue; // an instance of a queue prints on that queue
        found.queues.append(QString::fromUtf8(dest.name));
        // Instances are skipped above, so an instance marked as default leaves defaultQueue empty.
        if (dest.is_default)
            found.defaultQueue = QString::fromUtf8(dest.name);
    }
    // QString ordering is case-sensitive, by UTF-16 code unit.
    std::sort(found.queues.begin(), found.queues.end());
    return found;
}

QueueState queueState(const QString &queue)
{
    QueueState state;
    const Destinations destinations;
    // Looks up the plain queue with no instance name; an unknown queue returns the default state:
    // exists, paused and accepting all false.
    const cups_dest_t *dest
        = cupsGetDest(queue.toUtf8().constData(), nullptr, destinations.count, destinations.dests);
    if (!dest)
        return state;
    state.exists = true;
    // IPP printer-state 5 is the stopped state; any other value, or none, counts as not paused.
    state.paused = optionOf(*dest, "printer-state") == QStringLiteral("5");
    // Only an explicit "false" refuses; a missing option counts as accepting.
    state.accepting = optionOf(*dest, "printer-is-accepting-jobs") != QStringLiteral("false");
    return state;
}

JobEnd followJob(const QString &queue, int jobId, std::chrono::milliseconds waitFor,
                 const std::function<bool()> &stopped)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so the time each server request takes counts against waitFor.
    const Clock::time_point until = Clock::now() + waitFor;
    const QByteArray name = queue.toUtf8();
    for (;;) {
        cups_job_t *jobs = nullptr;
        // Asks for every job on this queue, finished ones included, so a job that completed
        // between two looks is still found with its final state.
        const int count
            = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
        const cups_job_t *job = nullptr;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id == jobId)
                job = &jobs[i];
        }
        const ipp_jstate_t state = job ? job->state : IPP_JSTATE_PENDING;
        const bool known = job != nullptr;
        // The state and presence were copied out first because job points into the array freed
        // here.
        cupsFreeJobs(count, jobs);
        // A job the server no longer lists, or an id it never issued, ends as Unknown rather than
        // being waited on.
        if (!known)
            return JobEnd::Unknown;
        switch (state) {
        case IPP_JSTATE_COMPLETED:
            return JobEnd::Completed;
        case IPP_JSTATE_CANCELED:
            return JobEnd::Cancelled;
        case IPP_JSTATE_ABORTED:
            return JobEnd::Aborted;
        case IPP_JSTATE_HELD:
            return JobEnd::Waiting; // it waits for someone to release it
        default:
            break;
        }
        // Pending, processing and stopped jobs reach this point; the check comes after a look, so
        // at least one look is made even when waitFor is zero.
        if (Clock::now() >= until || (stopped && stopped()))
            return JobEnd::Waiting;
        // Blocks the calling thread between looks.
        QThread::msleep(200);
    }
}

int submitJob(const QString &queue, const QString &file, const QString &title,
              const QList<QPair<QString, QString>> &options, QString *error)
{
    int count = 0;
    cups_option_t *cupsOptions = nullptr;
    // cupsAddOption may reallocate the array and returns the new count, so each call's result
    // replaces count.
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count,
                              &cupsOptions);
    // The file name goes through the local file-name encoding, while the queue, title and options
    // go as UTF-8.
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(),
                                  QFile::encodeName(file).constData(), title.toUtf8().constData(),
                                  count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    // An id of 0 means the server refused the job; error may be null here.
    if (id == 0 && error)
        *error = QString::fromUtf8(cupsLastErrorString());
    return id;
}
