#pragma once

#include <QFont>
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
