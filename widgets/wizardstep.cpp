/*
 * Applies the wizard steps' closing rules. A close the user starts asks the abandon question,
 * while one started by closeStep does not, and Escape goes to the step's own Cancel.
 */
#include "widgets/wizardstep.h"

#include "platform/messages.h"

#include <QCloseEvent>

bool askAbandonCalendar()
{
    return askYesNo(QStringLiteral("Are you sure you wish to abandon making your calendar?\r\n"
                                   "(you can re-open it to pick up where you left off)"));
}

WizardStep::WizardStep(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{}

void WizardStep::closeStep()
{
    // Set before close() so that closeEvent accepts at once and asks nothing.
    m_closingByProgram = true;
    close();
}

void WizardStep::closeEvent(QCloseEvent *event)
{
    if (m_closingByProgram) {
        event->accept();
        return;
    }
    if (!askAbandonCalendar()) {
        event->ignore();
        return;
    }
    event->accept();
    // Only a Yes gets here, and the step then asks for the home window.
    emit handOver(WindowRole::Activity);
}

void WizardStep::reject()
{
    cancelClicked();
}
