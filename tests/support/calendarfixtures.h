#pragma once

// Calendar folders and composite files written straight to disk for tests, without going
// through the code under test. Header-only: only tests that link ombrel_store include it.

#include "store/caldef.h"
#include "store/compositefile.h"
#include "store/definitioncodec.h"

#include <QDir>
#include <QFile>

namespace Fixture {

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Distinct bytes for the picture of a month.
inline QByteArray PictureBytes(int month, int size = 3000)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + month * 31) & 0xFF);
    return bytes;
}

// A definition named displayName in folderName with a picture for each month in pictures
// (extension from extensions, "jpg" when missing).
inline CalendarDefinition Definition(const QString &displayName, const QString &folderName,
                                     const QList<int> &pictures = {},
                                     const QStringList &extensions = {})
{
    CalendarDefinition definition;
    definition.Header.DisplayName = displayName;
    definition.Header.FolderName = folderName;
    definition.Header.StageReached = 4;
    definition.Grid.Year = 2008;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        MonthPicture &month = definition.Picture.Months[pictures[i] - 1];
        month.Month = qint16(pictures[i]);
        month.FileExtension = extensions.value(i, QStringLiteral("jpg"));
    }
    return definition;
}

inline QString PictureName(int month, const QString &extension)
{
    return QStringLiteral("img_%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(extension);
}

// Writes the calendar folder of definition inside resources: "caldef.dat" and its pictures.
inline QString WriteFolder(const QString &resources, const CalendarDefinition &definition)
{
    const QDir folder(QDir(resources).filePath(definition.Header.FolderName));
    QDir().mkpath(folder.path());
    WriteBytes(folder.filePath(DefinitionFileName), EncodeDefinition(definition));
    for (const MonthPicture &month : definition.Picture.Months) {
        if (month.Month != -1)
            WriteBytes(folder.filePath(PictureName(month.Month, month.FileExtension)),
                       PictureBytes(month.Month));
    }
    return folder.path();
}

// The bytes of a composite file of definition with its month pictures, laid out as the writer
// lays them out.
inline QByteArray CompositeBytes(const CalendarDefinition &definition)
{
    CompositeHeader header;
    const QByteArray caldef = EncodeDefinition(definition);
    header.DefinitionOffset = CompositeHeaderSize + 1;
    header.DefinitionLength = qint32(caldef.size());
    QByteArray data = caldef;
    for (const MonthPicture &month : definition.Picture.Months) {
        if (month.Month == -1)
            continue;
        const QByteArray picture = PictureBytes(month.Month);
        header.Images[month.Month - 1]
            = {PictureName(month.Month, month.FileExtension).left(12),
               qint32(CompositeHeaderSize + data.size() + 1), qint32(picture.size())};
        data += picture;
    }
    return EncodeCompositeHeader(header) + data;
}

// Every file and folder below root, relative to it.
inline QStringList Tree(const QString &root)
{
    QStringList paths;
    const QDir dir(root);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        paths.append(info.fileName());
        if (info.isDir()) {
            for (const QString &inner : Tree(info.filePath()))
                paths.append(info.fileName() + QLatin1Char('/') + inner);
        }
    }
    return paths;
}
} // namespace Fixture
