#pragma once

#include <QList>
#include <QtGlobal>

class DrawingTarget;
class Progress;

// The print job on the current printer (CurrentPrinter()), one page per chosen month, logged
// step by step to "Printer Log File.txt". Call order: Print_PrintSetup; for each chosen month
// Print_PrintPageThrow (from the second on), LayOutMonth of that month, Print_PrintPage; then
// Print_PrintFinish. Each returns false once the job has been abandoned: the log ends with
// the fatal error, the document is discarded, the user has been told and the log opened; the
// caller stops at once.

// quality: a PrintQualityCode (0 keeps the printer's default).
bool Print_PrintSetup(qint16 quality);
// month 1..12; useGDI 1 draws the grid texts with device-pixel calls.
bool Print_PrintPage(qint16 month, qint16 useGDI);
bool Print_PrintPageThrow(qint16 month);
bool Print_PrintFinish();

// The path of the log of the last (or current) job.
QString PrintLogPath();

// Outlines the printer's printable area on a design preview in dotted green; nothing on the
// printer itself.
void DrawPrintableArea(DrawingTarget &target);

// A whole job as the print step runs it: set-up, then each month in calendar order laid out in
// the calendar's Year and printed (a page throw before every month but the first), then the
// finish. False once the job was abandoned. progress, when given, hears "Setting up printer"
// and, before each page, "Printing your calendar..." with the page number of the months chosen.
bool PrintMonths(const QList<int> &months, qint16 quality, qint16 useGDI,
                 Progress *progress = nullptr);
