/*
 * Runs composite packing and unpacking as worker jobs. Each constructor only stores its arguments.
 * work, given a Progress, passes them to writeComposite, expandComposite or unpackCompositeInto
 * and returns that call's outcome; UnpackJob also keeps the unpacked calendar for calendar() to
 * read.
 */
#include "store/compositejob.h"

PackJob::PackJob(const Calendar &calendar, const QString &calendarFolder, const QString &targetPath,
                 CompositeTarget target)
    : m_calendar(calendar)
    , m_calendarFolder(calendarFolder)
    , m_targetPath(targetPath)
    , m_target(target)
{}

PackJob::~PackJob()
{
    stop();
}

Outcome PackJob::work(Progress &progress)
{
    return writeComposite(m_calendar, m_calendarFolder, m_targetPath, progress, m_target);
}

UnpackJob::UnpackJob(const QString &path, const TakenNames &takenNames, CompositeSource source)
    : m_path(path)
    , m_takenNames(takenNames)
    , m_source(source)
{}

UnpackJob::UnpackJob(const QString &path, const QString &folder)
    : m_path(path)
    , m_folder(folder)
{}

UnpackJob::~UnpackJob()
{
    stop();
}

Outcome UnpackJob::work(Progress &progress)
{
    // An empty m_folder, as the path-and-names constructor leaves it, selects a new calendar
    // folder. The folder constructor leaves m_source at Keep, which unpackCompositeInto does not
    // take.
    ExpandedComposite unpacked = m_folder.isEmpty()
                                     ? expandComposite(m_path, m_takenNames, progress, m_source)
                                     : unpackCompositeInto(m_path, m_folder, progress);
    m_calendar = std::move(unpacked.calendar);
    return unpacked.outcome;
}
