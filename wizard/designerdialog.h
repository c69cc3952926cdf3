#pragma once

#include "widgets/windowlayout.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

// A modeless dialog of the template designer. It edits the current calendar's grid in place and
// after each change calls the designer's redraw, which draws the page and saves the definition.
// Fixed dialog border, no minimise or maximise box, not in the task bar. Closing only hides it;
// whoever made it deletes it.
class DesignerDialog : public QDialog
{
    Q_OBJECT

public:
    DesignerDialog(std::function<void()> redraw, QWidget *parent);

protected:
    void Redraw() const;
    // The bold default "Continue" button and the help button that opens the topic.
    QPushButton *addContinueButton();
    QToolButton *addHelpButton(int topic);

private:
    std::function<void()> redraw;
};

// Shows the label's text in one colour on a filled background.
void paintLabel(QLabel *label, const QColor &text, const QColor &background);
