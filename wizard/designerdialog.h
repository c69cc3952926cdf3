#pragma once

#include "widgets/windowlayout.h"

#include <QDialog>

class CalendarDocument;
class QLabel;
class QPushButton;
class QToolButton;

// A modeless dialog of the template designer. It edits the document's grid in place and saves
// after each change; the save tells every window showing the calendar to redraw, and an open
// dialog shows the stored values again (an undo in the designer changes them too).
// Fixed dialog border, no minimise or maximise box, not in the task bar. Closing only hides it;
// whoever made it deletes it.
class DesignerDialog : public QDialog
{
    Q_OBJECT

public:
    DesignerDialog(CalendarDocument &document, QWidget *parent);

protected:
    CalendarDocument &document() const { return m_document; }
    // Saves the edit as the designer saves its own (stage two reached).
    void saveChange() const;
    // Shows the document's values in the controls, storing nothing; called after every change
    // while the dialog shows.
    virtual void showDocument() = 0;
    // The bold default "Continue" button and the help button that opens the topic.
    QPushButton *addContinueButton();
    QToolButton *addHelpButton(int topic);

private:
    CalendarDocument &m_document;
};

// Saves the design after a change, with StageReached 2, and shows what the save reports.
void saveDesign(CalendarDocument &document);

// Shows the label's text in one colour on a filled background.
void paintLabel(QLabel *label, const QColor &text, const QColor &background);
