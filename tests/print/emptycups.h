#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// A CUPS server of the test's own without any queue, as on a machine that has CUPS but no
// printer; started by scripts/test-cups (which starts servers only as root), stopped when it
// goes.
class EmptyCupsServer
{
public:
    EmptyCupsServer()
        : started(script(QStringLiteral("start")) && QFileInfo::exists(socket()))
    {}
    ~EmptyCupsServer() { script(QStringLiteral("stop")); }
    EmptyCupsServer(const EmptyCupsServer &) = delete;
    EmptyCupsServer &operator=(const EmptyCupsServer &) = delete;

    QString socket() const { return dir.filePath(QStringLiteral("cups.sock")); }

    QTemporaryDir dir;
    const bool started;

private:
    bool script(const QString &command) const
    {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(OMBREL_TEST_CUPS),
                      {command, dir.path(), QStringLiteral("--empty")});
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }
};
