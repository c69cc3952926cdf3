#pragma once

// Calendar folders and composite files written straight to disk for tests, without going
// through the code under test. Header-only: only tests that link ombrel_store include it.

#include "store/calendarfile.h"
#include "store/compositefile.h"
#include "store/definitioncodec.h"

#include <QDir>
#include <QFile>

namespace Fixture {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Distinct bytes for the picture of a month.
inline QByteArray pictureBytes(int month, int size = 3000)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + month * 31) & 0xFF);
    return bytes;
}

// A definition named displayName in folderName with a picture for each month in pictures
// (extension from extensions, "jpg" when missing).
inline Calendar makeDefinition(const QString &displayName, const QString &folderName,
                               const QList<int> &pictures = {}, const QStringList &extensions = {})
{
    Calendar definition;
    definition.header.displayName = displayName;
    definition.header.folderName = folderName;
    definition.header.stageReached = Stage(4);
    definition.grid.year = 2008;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        MonthPicture &month = definition.picture.months[pictures[i] - 1];
        month.month = qint16(pictures[i]);
        month.fileExtension = extensions.value(i, QStringLiteral("jpg"));
    }
    return definition;
}

inline QString pictureName(int month, const QString &extension)
{
    return QStringLiteral("img_%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(extension);
}

// Writes the calendar folder of definition inside resources: "caldef.dat" and its pictures.
inline QString writeFolder(const QString &resources, const Calendar &definition)
{
    const QDir folder(QDir(resources).filePath(definition.header.folderName));
    QDir().mkpath(folder.path());
    writeBytes(folder.filePath(DefinitionFileName), encodeDefinition(definition));
    for (const MonthPicture &month : definition.picture.months) {
        if (month.month != -1)
            writeBytes(folder.filePath(pictureName(month.month, month.fileExtension)),
                       pictureBytes(month.month));
    }
    return folder.path();
}

// The bytes of a composite file of definition with its month pictures, laid out as the writer
// lays them out.
inline QByteArray compositeBytes(const Calendar &definition)
{
    CompositeHeader header;
    const QByteArray caldef = encodeDefinition(definition);
    header.definitionOffset = CompositeHeaderSize + 1;
    header.definitionLength = qint32(caldef.size());
    QByteArray data = caldef;
    for (const MonthPicture &month : definition.picture.months) {
        if (month.month == -1)
            continue;
        const QByteArray picture = pictureBytes(month.month);
        header.images[month.month - 1]
            = {pictureName(month.month, month.fileExtension).left(12),
               qint32(CompositeHeaderSize + data.size() + 1), qint32(picture.size())};
        data += picture;
    }
    return encodeCompositeHeader(header) + data;
}

// Every file and folder below root, relative to it.
inline QStringList tree(const QString &root)
{
    QStringList paths;
    const QDir dir(root);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        paths.append(info.fileName());
        if (info.isDir()) {
            for (const QString &inner : tree(info.filePath()))
                paths.append(info.fileName() + QLatin1Char('/') + inner);
        }
    }
    return paths;
}
} // namespace Fixture
