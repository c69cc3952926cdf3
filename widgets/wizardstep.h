#pragma once

#include "widgets/windowrole.h"

#include <QDialog>

// The question the wizard's steps ask before the user leaves a calendar half made. True for
// Yes; the calendar stays on disk either way.
bool askAbandonCalendar();

// A step of the calendar wizard (steps one to four): fixed dialog border, no minimise or
// maximise box. Its close box asks the abandon question and goes home on Yes; Escape answers
// the step's own Cancel. The step hands over to another window with closeStep, which asks
// nothing, and handOver.
class WizardStep : public QDialog
{
    Q_OBJECT

public:
    explicit WizardStep(QWidget *parent = nullptr);

signals:
    // The step is done and the window of this role comes next.
    void handOver(WindowRole role);

protected slots:
    // The step's own Cancel, which Escape answers too.
    virtual void cancelClicked() = 0;

protected:
    void closeStep();
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool m_closingByProgram = false;
};
