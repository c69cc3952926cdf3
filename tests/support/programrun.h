#pragma once

#include <QString>

// What one run of the real program gave; exitCode -1 when it did not end by itself in time.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 milliseconds = 0;
};
