#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

// Window layouts are designed in twips (1440 per inch); the screen counts as 96 logical dpi,
// so a pixel is 15 twips.
constexpr int twips(int twips)
{
    return (twips + 7) / 15;
}

// An "Arial" font of the given point size (fontconfig maps it to Liberation Sans).
QFont arialFont(double points, bool bold = false);

// Gives a control its object name (its name in the window's design), by which tests and other
// windows find it.
template<typename Control> Control *named(Control *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget *window);

// Where a window with that frame size goes so that it leaves the work area in sight: right of
// it, else left, below or above, wholly on the available screen area; where no side has room,
// the side with the most, kept on the screen.
QRect besideFrame(const QSize &frame, const QRect &work, const QRect &available);
// Moves a top-level window beside a control of another window (the designer's editor).
void placeBeside(QWidget *window, const QWidget *work);
