#pragma once

#include "engine/dategrid.h"
#include "engine/monthlayout.h"
#include "engine/pictureobject.h"
#include "engine/sheet.h"
#include "platform/outcome.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class DrawingTarget;
class MonthPictureQueue;
struct Calendar;

// Where the pictures of the sheets being painted come from.
class SheetSources
{
public:
    // No pictures.
    SheetSources() = default;
    // Each picture decoded from the calendar's folder for the target it is painted on.
    static SheetSources folder(const QString &folderPath);
    // Taken from a queue that decodes the sheets ahead at the targets' resolution; each sheet's
    // picture can be taken once.
    static SheetSources queue(MonthPictureQueue &pictures);
    // One sheet's picture decoded before, painted again (its page drawn at another size).
    static SheetSources decoded(const DecodedMonthPicture &picture);

    // The sheet's picture as it is to be painted on the target; nothing to draw when the sheet
    // has none or these sources hold no pictures.
    DecodedMonthPicture picture(const Calendar &calendar, const Sheet &sheet,
                                const DrawingTarget &target) const;

private:
    enum class From { Nothing, Folder, Queue, Decoded };
    From m_from = From::Nothing;
    QString m_folderPath;
    MonthPictureQueue *m_queue = nullptr;
    DecodedMonthPicture m_decoded;
};

// The parts of a sheet, in the order they are painted.
enum class SheetPart { PrintableArea, PictureFrame, Picture, Grid };

struct SheetOptions {
    // The printer's printable area outlined in dotted green beneath everything else, in mm from
    // the page's top-left corner as the caller, who knows the printer, works it out (turned with
    // the page when it prints rotated). Never drawn on a printer.
    std::optional<QRectF> printableArea = std::nullopt;
    // The designer's hatched picture area in place of the picture, heavier when selected.
    bool pictureFrame = false;
    bool pictureSelected = false;
    // The grid's selection mark and device-level texts.
    GridOptions grid = {};
    // Runs the drawing of each part and says whether the sheet goes on: the print job logs the
    // parts and stops at the device's first error. Without it every part is drawn.
    std::function<bool(SheetPart part, const std::function<void()> &draw)> drawPart = nullptr;
};

// What painting a sheet tells its caller.
struct SheetDrawing {
    Outcome outcome;   // the warnings of the picture, then of the grid
    MonthLayout month; // the month the grid shows
    GridDrawing grid;  // what the grid's drawing measured; its warnings are in outcome too
    // The picture was drawn only as far as its damaged file could be read.
    bool pictureIncomplete = false;
};

// Paints the sheet of the calendar on the target (millimetres from the page's top-left corner):
// a month's sheet is the printable area's outline when asked for, the picture (or the
// designer's frame), then the month's date grid. The one composition of a sheet: the designer's
// editor, the picture step's thumbnails, example and preview, the printer and PDF files, and
// `ombrel render` all paint their sheets here. Nothing is kept between calls.
SheetDrawing paintSheet(const Calendar &calendar, const Sheet &sheet, const SheetSources &sources,
                        DrawingTarget &target, const SheetOptions &options = {});
