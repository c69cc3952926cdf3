#pragma once

#include "store/calendar.h"

class DrawingTarget;

// Draws one text of the date grid in its box at the style's anchor position: the title
// (column 0, row 0) or the text of cell (row, column), and after a day number its moon mark.
// colW and rowH are the drawn grid's column width and row height in millimetres. gdiMode 1
// draws device-level text with the target's painter; anything else the target's own text.
void drawGridText(int column, int row, double colW, double rowH, qint16 gdiMode,
                  DrawingTarget &target, double resolutionFactor, const TextStyle &style);
