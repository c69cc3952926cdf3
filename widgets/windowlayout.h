#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// Window layouts are designed in twips (1440 per inch); the screen counts as 96 logical dpi,
// so a pixel is 15 twips.
constexpr int twips(int twips)
{
    return (twips + 7) / 15;
}

// A length in millimetres as twips, rounded to whole twips.
constexpr int twipsOfMm(double mm)
{
    return qRound(mm * 1440 / 25.4);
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

// The designed sizes assume one font; these measure the font the window really has, so that no
// text is cut off.

// The width at which the push button shows its whole text: the text's width plus the margins
// its style keeps around a button's contents. Never less than its present width.
int buttonWidthForText(const QPushButton *button);

// Gives each label, button and check box of the window the room its text needs in the font it
// has, for a window laid out in twips by hand. A control whose text does not fit grows to the
// right and downwards (a word-wrapped label downwards only), and so do those lined up with it
// (the same left and right edges, or the same top and bottom); what lies right of or below a
// grown control moves along, and each container up to the window (whose fixed size follows)
// grows to hold it. Where every text fits, nothing moves. Call it once the window is laid out
// and its texts are set, before placing it on the screen.
void fitTexts(QWidget *window);

// What the window manager adds around the window (title bar and borders): the window's own
// frame once it has one, before that the frame another shown window of the program has (the
// window manager gives them alike); none where no window has a frame.
QMargins frameMarginsOf(const QWidget *window);

// Where a window with that frame size goes so that it leaves the work area in sight: right of
// it, else left, below or above, wholly on the available screen area; where no side has room,
// the side with the most, kept on the screen.
QRect besideFrame(const QSize &frame, const QRect &work, const QRect &available);
// Moves a top-level window beside a control of another window (the designer's editor).
void placeBeside(QWidget *window, const QWidget *work);
