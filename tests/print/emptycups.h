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
    {
        started = QProcess::execute(QStringLiteral(OMBREL_TEST_CUPS),
                                    {QStringLiteral("start"), dir.path(),
                                     QStringLiteral("--empty")})
                      == 0
                  && QFileInfo::exists(socket());
    }
    ~EmptyCupsServer()
    {
        QProcess::execute(QStringLiteral(OMBREL_TEST_CUPS), {QStringLiteral("stop"), dir.path()});
    }
    EmptyCupsServer(const EmptyCupsServer &) = delete;
    EmptyCupsServer &operator=(const EmptyCupsServer &) = delete;

    QString socket() const { return dir.filePath(QStringLiteral("cups.sock")); }

    QTemporaryDir dir;
    bool started = false;
};
