#pragma once

class CalendarDocument;

#include "widgets/wizardstep.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Step one of the wizard: the calendar's display name. Continue refuses a name that another
// calendar already has, creates the calendar (its folder and a first definition at stage 1) and
// opens step two. Its controls carry their names as object names (txtName, btnContinue, ...).
class NameStep : public WizardStep
{
    Q_OBJECT

public:
    explicit NameStep(CalendarDocument &document, QWidget *parent = nullptr);

    // Shows the window with the calendar's name, or a dated proposal for a new calendar,
    // selected so that typing replaces it.
    void load();

protected slots:
    void cancelClicked() override;

private slots:
    void continueClicked();

private:
    QGroupBox *m_nameFrame;
    QLabel *m_nameLabel;
    QLineEdit *m_nameEdit;
    QLabel *m_comment;
    QPushButton *m_continueButton;
    QPushButton *m_cancelButton;
    QToolButton *m_helpButton;
    CalendarDocument &m_document;
};
