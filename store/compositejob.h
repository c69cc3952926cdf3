#pragma once

#include "platform/job.h"
#include "store/calendar.h"
#include "store/compositefile.h"

#include <QList>
#include <QString>

#include <optional>

// Packs a calendar into a composite file as a job (writeComposite). The calendar is copied, so
// the document may change while the file is written.
class PackJob final : public WorkerJob
{
    Q_OBJECT

public:
    PackJob(const Calendar &calendar, const QString &calendarFolder, const QString &targetPath,
            CompositeTarget target = CompositeTarget::Replace);
    ~PackJob() override;

private:
    Outcome work(Progress &progress) override;

    const Calendar m_calendar;
    const QString m_calendarFolder;
    const QString m_targetPath;
    const CompositeTarget m_target;
};

// Unpacks a composite file as a job: into a new calendar folder (expandComposite), or into an
// existing empty folder (unpackCompositeInto).
class UnpackJob final : public WorkerJob
{
    Q_OBJECT

public:
    // Into a new calendar folder, named apart from the names takenNames lists.
    UnpackJob(const QString &path, const TakenNames &takenNames,
              CompositeSource source = CompositeSource::Move);
    // Into folder, an existing empty folder; the file stays as it was.
    UnpackJob(const QString &path, const QString &folder);
    ~UnpackJob() override;

    // The unpacked calendar once the job has finished; none when it failed.
    const std::optional<Calendar> &calendar() const { return m_calendar; }

private:
    Outcome work(Progress &progress) override;

    const QString m_path;
    const TakenNames m_takenNames;
    const CompositeSource m_source = CompositeSource::Keep;
    const QString m_folder; // empty: a new calendar folder
    std::optional<Calendar> m_calendar;
};
