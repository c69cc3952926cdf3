#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

constexpr int PhotoWidth = 6000;
constexpr int PhotoHeight = 4000;

// Runs a program to its end; false (with its error output printed) when it failed.
inline bool Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// count different photos of PhotoWidth x PhotoHeight in folder, hard to compress: one plasma
// fractal, rolled and recoloured (made once, kept in the folder for later runs).
inline bool makePhotos(const QString &folder, int count, QStringList &photos)
{
    const QString base = QDir(folder).filePath(QStringLiteral("plasma.jpg"));
    if (!QFile::exists(base)) {
        std::printf("making the photos (ImageMagick plasma, about a minute)...\n");
        if (!Run(QStringLiteral("convert"),
                 {QStringLiteral("-seed"), QStringLiteral("1"), QStringLiteral("-size"),
                  QStringLiteral("%1x%2").arg(PhotoWidth).arg(PhotoHeight),
                  QStringLiteral("plasma:fractal"), QStringLiteral("-quality"),
                  QStringLiteral("92"), base}))
            return false;
    }
    for (int month = 1; month <= count; ++month) {
        const QString photo = QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(month));
        photos.append(photo);
        if (QFile::exists(photo))
            continue;
        if (!Run(QStringLiteral("convert"),
                 {base, QStringLiteral("-roll"),
                  QStringLiteral("+%1+%2").arg(month * 457).arg(month * 311),
                  QStringLiteral("-modulate"), QStringLiteral("100,100,%1").arg(40 + month * 10),
                  QStringLiteral("-quality"), QStringLiteral("92"), photo}))
            return false;
    }
    return true;
}
