#pragma once

#include "widgets/wizardstep.h"

#include <QImage>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// Step two of the wizard: the page size and orientation of the calendar, with an example of
// how the page lies on the default printer's paper. Continue stores the page, gives the page
// its default layout and opens the designer.
class PaperStep : public WizardStep
{
    Q_OBJECT

public:
    explicit PaperStep(QWidget *parent = nullptr);

    // Shows the window with the calendar's page selected, draws the example and tells the user
    // when the printer holds paper other than A4 or A5.
    void Load();

    // The outline colour of the last example: blue when the page fits the paper, red when not.
    qint32 ExampleColour() const { return exampleColour; }
    const QImage &ExampleImage() const { return example; }

    void optSize_Click(int index);
    void optOrie_Click(int index);
    void btnContinue_Click();
    void btnCancel_Click() override;

private:
    void DrawPaperExample();

    QGroupBox *frmSize;
    std::array<QRadioButton *, 2> optSize;
    QGroupBox *frmOrient;
    std::array<QRadioButton *, 2> optOrie;
    QGroupBox *frmExa;
    QLabel *picExa;
    QLabel *lblExa;
    QPushButton *btnCancel;
    QPushButton *btnContinue;
    QToolButton *btnHelp;

    QImage example;
    qint32 exampleColour = 0;
};

// The opening box's text for a printer holding paper other than A4 or A5.
QString OtherPaperMessage(qint16 printerPaperCode);
