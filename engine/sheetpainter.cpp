/*
 * Paints one sheet. paintSheet picks the painter by kind, and paintMonth draws the printable-area
 * outline, then the picture or the designer's frame, then the grid. Each part goes through
 * drawPart, so a caller's runner can log it and stop the parts after it. SheetSources decides on
 * each call where the picture comes from.
 */
#include "engine/sheetpainter.h"

#include "engine/drawingtarget.h"
#include "engine/monthpicturequeue.h"
#include "store/calendar.h"

#include <QDate>

namespace {

void drawPrintableArea(DrawingTarget &target, const QRectF &area)
{
    target.setDrawWidth(1);
    target.setDrawStyle(LinePattern::Dot);
    target.box(area.left(), area.top(), area.right(), area.bottom(), Qt::green);
    // Solid lines are restored so the parts drawn after the dotted outline are not dotted.
    target.setDrawStyle(LinePattern::Solid);
}

// Draws one part through the caller's runner, if any; false when the sheet is to stop.
bool drawPart(const SheetOptions &options, SheetPart part, const std::function<void()> &draw)
{
    // With no runner, every part is drawn and the sheet never stops.
    if (!options.drawPart) {
        draw();
        return true;
    }
    return options.drawPart(part, draw);
}

void paintMonth(SheetDrawing &drawing, const Calendar &calendar, const Sheet &sheet,
                const SheetSources &sources, DrawingTarget &target, const SheetOptions &options)
{
    // The month is laid out before any part, so drawing.month is filled even when a part stops the
    // sheet.
    drawing.month = layOutMonth(calendar, QDate(sheet.year, sheet.month, 1));
    if (options.printableArea && !target.isPrinter()
        && !drawPart(options, SheetPart::PrintableArea,
                     [&] { drawPrintableArea(target, *options.printableArea); }))
        return;
    if (options.pictureFrame) {
        if (!drawPart(options, SheetPart::PictureFrame,
                      [&] { drawPictureFrame(calendar.picture, target, options.pictureSelected); }))
            return;
    } else if (!drawPart(options, SheetPart::Picture, [&] {
                   // The picture is fetched inside the part, so nothing is decoded or taken for a
                   // sheet that stopped earlier.
                   const DecodedMonthPicture picture = sources.picture(calendar, sheet, target);
                   drawing.pictureIncomplete = picture.incomplete;
                   drawing.outcome.append(paintMonthPicture(picture, target));
               })) {
        return;
    }
    // The grid is the last part, so whether the runner stops after it makes no difference.
    drawPart(options, SheetPart::Grid, [&] {
        drawing.grid = drawGrid(calendar, drawing.month, target, options.grid);
        drawing.outcome.append(drawing.grid.outcome);
    });
}

} // namespace

SheetSources SheetSources::folder(const QString &folderPath)
{
    SheetSources sources;
    sources.m_from = From::Folder;
    sources.m_folderPath = folderPath;
    return sources;
}

SheetSources SheetSources::queue(MonthPictureQueue &pictures)
{
    SheetSources sources;
    sources.m_from = From::Queue;
    sources.m_queue = &pictures;
    return sources;
}

SheetSources SheetSources::decoded(const DecodedMonthPicture &picture)
{
    SheetSources sources;
    sources.m_from = From::Decoded;
    sources.m_decoded = picture;
    return sources;
}

DecodedMonthPicture SheetSources::picture(const Calendar &calendar, const Sheet &sheet,
                                          const DrawingTarget &target) const
{
    switch (m_from) {
    case From::Folder:
        // Decodes afresh on each call, at the target's resolution and with its printer flag.
        return decodeMonthPicture(calendar.picture, m_folderPath, sheet,
                                  {target.dpiX(), target.dpiY()}, target.isPrinter());
    case From::Queue:
        // Takes the sheet's picture from the queue, which hands each sheet's picture out once.
        return m_queue->take(sheet);
    case From::Decoded:
        // The stored picture is returned whichever sheet is asked for.
        return m_decoded;
    case From::Nothing:
        break;
    }
    return {};
}

SheetDrawing paintSheet(const Calendar &calendar, const Sheet &sheet, const SheetSources &sources,
                        DrawingTarget &target, const SheetOptions &options)
{
    SheetDrawing drawing;
    switch (sheet.kind) {
    case Sheet::Kind::Month:
        paintMonth(drawing, calendar, sheet, sources, target, options);
        break;
    }
    return drawing;
}
