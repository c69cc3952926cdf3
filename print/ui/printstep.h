#pragma once

class CalendarDocument;

#include "engine/sheet.h"
#include "store/pagesetup.h"
#include "widgets/windowrole.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <optional>

class Printer;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// Step five, the last of the wizard: which sheets to print and at what quality, the page on
// the printer's paper, and the print job with the busy window. The window stays open after a
// job so the user may print again; its close box goes home.
class PrintStep : public QDialog
{
    Q_OBJECT

public:
    explicit PrintStep(CalendarDocument &document, QWidget *parent = nullptr);

    // Fills the window for the current calendar: every sheet ticked, the printer's default
    // quality, the example drawn, and the way back to the design only when it may be modified.
    void prepare();
    // Prepares, shows and puts the focus on the print button.
    void openStep();

    // The outline colour of the last example: blue when the page fits the paper, red when not.
    QColor exampleColour() const { return m_exampleColour; }

    void continueClicked();
    // The same job as printing, into a PDF file the user chooses (asked before one is
    // replaced).
    void savePdfClicked();
    void returnClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape leaves the window open: only its close box goes home.
    void reject() override {}

signals:
    // Done here: the window of this role comes next.
    void handOver(WindowRole role);

private:
    void drawPaperExample();
    void showCalendar();
    // The year to print in, after the past-year questions; none when the user declined.
    std::optional<int> confirmYear(int year);
    // The questions before a job of the ticked sheets (the past year, blocky pictures) and the
    // calendar's printing message; the sheets to print, of the year confirmed, or none when the
    // user stopped.
    std::optional<QList<Sheet>> confirmJob();
    // Runs the job on the printer; page is the page setup it prints with.
    void runJob(Printer &printer, const PageSetup &page, const QList<Sheet> &sheets);
    // The sheets of the calendar whose lines are ticked, in the calendar's year as it is now.
    QList<Sheet> tickedSheets() const;
    qint16 qualityCode() const;

    QLabel *lblPrintPic;
    std::array<QLabel *, 2> lblInfo;
    QGroupBox *frmExa;
    QLabel *picExa;
    QGroupBox *frmPrintWhich;
    QListWidget *lstMonth;
    QGroupBox *frmQual;
    std::array<QRadioButton *, 5> optQual;
    QLabel *lblQual;
    QCheckBox *chkUseGDI;
    QLabel *lblPrinter;
    QPushButton *btnSavePdf;
    QPushButton *btnReturn;
    QPushButton *btnContinue;
    QToolButton *btnHelp;

    QImage example;
    QColor m_exampleColour;
    bool closingByProgram = false;
    CalendarDocument &m_document;
};
