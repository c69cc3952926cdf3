/*
 * Converts a stored font choice to a QFont, using the stored size first, then unsetPoints, and
 * otherwise leaving the size unset.
 */
#include "platform/fontchoice.h"

QFont FontChoice::toQFont(double unsetPoints) const
{
    QFont font(name);
    if (size > 0)
        font.setPointSizeF(size);
    else if (unsetPoints > 0)
        font.setPointSizeF(unsetPoints);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStrikeOut(strikethru);
    font.setUnderline(underline);
    return font;
}
