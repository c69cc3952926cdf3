#pragma once

#include "store/calendar.h"
#include "store/pagesetup.h"
#include "widgets/wizardstep.h"

class CalendarDocument;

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
    explicit PaperStep(CalendarDocument &document, QWidget *parent = nullptr);

    // Shows the window with the calendar's page selected and draws the example; once the
    // window is up (the events have run), tells the user when the printer holds paper other
    // than A4 or A5.
    void load();

    // The outline colour of the last example: blue when the page fits the paper, red when not.
    QColor exampleColour() const { return m_exampleColour; }
    const QImage &exampleImage() const { return m_example; }
    // The page as chosen here so far (the calendar takes it on Continue).
    const PageSetup &page() const { return m_page; }

protected slots:
    void cancelClicked() override;

private slots:
    void sizeChosen(PaperSize size);
    void orientationChosen(Orientation orientation);
    void continueClicked();

private:
    void drawPaperExample();
    void checkPrinterPaper();

    QGroupBox *m_sizeGroup;
    std::array<QRadioButton *, 2> m_sizeButtons;
    QGroupBox *m_orientationGroup;
    std::array<QRadioButton *, 2> m_orientationButtons;
    QGroupBox *m_exampleGroup;
    QLabel *m_examplePicture;
    QLabel *m_exampleNote;
    QPushButton *m_cancelButton;
    QPushButton *m_continueButton;
    QToolButton *m_helpButton;

    QImage m_example;
    QColor m_exampleColour;
    PageSetup m_page; // the page chosen here; the calendar takes it on Continue
    CalendarDocument &m_document;
};

// The opening box's text for a printer holding paper other than A4 or A5.
QString otherPaperMessage(PaperSize printerPaper);
