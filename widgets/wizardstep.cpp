#include "widgets/wizardstep.h"

#include "platform/messages.h"
#include "shell/navigation.h"

#include <QCloseEvent>

bool AskAbandonCalendar()
{
    return AskYesNo(QStringLiteral("Are you sure you wish to abandon making your calendar?\r\n"
                                   "(you can re-open it to pick up where you left off)"));
}

WizardStep::WizardStep(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{}

void WizardStep::CloseStep()
{
    closingByProgram = true;
    close();
}

void WizardStep::closeEvent(QCloseEvent *event)
{
    if (closingByProgram) {
        event->accept();
        return;
    }
    if (!AskAbandonCalendar()) {
        event->ignore();
        return;
    }
    event->accept();
    OpenWindow(WindowRole::Activity);
}

void WizardStep::reject()
{
    btnCancel_Click();
}
