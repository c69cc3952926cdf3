#pragma once

#include "engine/dategrid.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "print/pagegeometry.h"
#include "store/caldef.h"
#include "platform/useridentity.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// A printer paper (portrait) with the same margin, in millimetres, on every side.
inline QPageLayout PaperLayout(QPageSize::PageSizeId paper, double margin = 0)
{
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

// A saved calendar of this installation with the default layout of its page, as step two
// leaves it. Returns its folder name.
inline QString MakeCalendar(const QString &name, qint16 paperCode = 9, qint16 orientation = 1,
                            qint16 year = 2026)
{
    InitLanguages();
    CurrentCalendar() = CalendarDefinition{};
    CurrentCalendar().Header.DisplayName = name;
    CurrentCalendar().Header.CreatorId = UserIdentity().left(4);
    CurrentPage() = PageSetup{};
    CurrentPage().PaperSizeCode = paperCode;
    CurrentPage().PageOrientation = orientation;
    const QSizeF page = PageSizeFor(paperCode, orientation);
    CurrentPage().PageWidth = float(page.width());
    CurrentPage().PageHeight = float(page.height());
    StorePageSetup();
    SetDefaultGridArea();
    SetGridDefaults();
    SetDefaultPictureArea();
    ClearMonthPictures();
    CurrentCalendar().Grid.Year = year;
    const QString folder = NewFolderName();
    if (!SaveDefinition(folder))
        return {};
    return folder;
}

// Gives the month a picture of one colour (a JPEG of the given size), stretched to its area.
inline bool GivePicture(int month, QColor colour, const QString &folder, QSize size = {400, 300})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString source = folder + QStringLiteral("/source.jpg");
    if (!image.save(source, "JPEG", 95)
        || !AssociatePicture(source, QStringLiteral("source.jpg"), month))
        return false;
    CurrentCalendar().Picture.Months[month - 1].FitMode = 0;
    return SaveDefinition(QString());
}

// Standard output of a tool of poppler-utils; empty when it failed.
inline QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const QString &pdf)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The first page of a PDF as an image at the given resolution.
inline QImage RasterisePdf(const QString &pdf, int dpi, const QString &folder)
{
    const QString stem = folder + QStringLiteral("/raster");
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}
