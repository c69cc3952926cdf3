#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

// What a run of the program left: its exit code (-1 when it crashed) and its output.
struct OmbrelRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program; fileSizeLimit > 0 lets it write no file beyond that many bytes, as a full
// disk would (the write fails instead of the process being killed); cupsServer, when given,
// is the CUPS server it asks.
inline OmbrelRun runOmbrel(const QStringList &arguments, qint64 fileSizeLimit = 0,
                           const QString &cupsServer = {})
{
    QProcess process;
    if (!cupsServer.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
        process.setProcessEnvironment(environment);
    }
    if (fileSizeLimit > 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        });
    }
    process.start(QStringLiteral(OMBREL_BINARY), arguments);
    process.waitForFinished(180000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
