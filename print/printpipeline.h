#pragma once

#include <QList>
#include <QtGlobal>

class DrawingTarget;
class Progress;

// The print job on the current printer (currentPrinter()), one page per chosen month, logged
// step by step to "Printer Log File.txt". Call order: Print_PrintSetup; for each chosen month
// Print_PrintPageThrow (from the second on), Print_PrintPage (which lays that month out in the
// calendar's year); then Print_PrintFinish. Each returns false once the job has been abandoned:
// the log ends with the fatal error, the document is discarded, the user has been told and the
// log opened; the caller stops at once.

// quality: a PrintQualityCode (0 keeps the printer's default).
bool printSetup(qint16 quality);
// month 1..12; useGDI 1 draws the grid texts with device-pixel calls.
bool printPage(qint16 month, qint16 useGDI);
bool printPageThrow(qint16 month);
bool printFinish();

// The path of the log of the last (or current) job.
QString printLogPath();

// Outlines the printer's printable area on a design preview in dotted green; nothing on the
// printer itself.
void drawPrintableArea(DrawingTarget &target);

// A whole job as the print step runs it: set-up, then each month in calendar order laid out in
// the calendar's Year and printed (a page throw before every month but the first), then the
// finish. False once the job was abandoned. progress, when given, hears "Setting up printer"
// and, before each page, "Printing your calendar..." with the page number of the months chosen.
bool printMonths(const QList<int> &months, qint16 quality, qint16 useGDI,
                 Progress *progress = nullptr);
