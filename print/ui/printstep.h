#pragma once

class CalendarDocument;

#include "engine/sheet.h"
#include "store/pagesetup.h"
#include "widgets/windowrole.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <memory>
#include <optional>

class JobRunner;
class Printer;
class QCheckBox;
class QComboBox;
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
    // The settings key of the printer the user chose while none is the default.
    static QString chosenPrinterKey();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape leaves the window open: only its close box goes home.
    void reject() override {}

signals:
    // Done here: the window of this role comes next.
    void handOver(WindowRole role);

private slots:
    // "Print calendar": the questions, then the job on the printer; nothing while one runs.
    void continueClicked();
    // The same job as printing, into a PDF file the user chooses (asked before one is
    // replaced).
    void savePdfClicked();
    void returnClicked();

    // The user picked a printer among the queues, there being no default one.
    void printerChosen();

private:
    void drawPaperExample();
    // The printers offered when none is the default, the one chosen before selected; hidden
    // when there is a default printer.
    void offerPrinters();
    // The printer chosen in the window; empty for the default one.
    QString chosenQueue() const;
    // Below the example: how much of a page larger than the paper would be cut, with the
    // offer to shrink it; else the hint.
    void showPaperFit(const PageSetup &page, const Printer &printer);
    void showCalendar();
    // The year to print in, after the past-year questions; none when the user declined.
    std::optional<int> confirmYear(int year);
    // The questions before a job of the ticked sheets (the past year, blocky pictures) and the
    // calendar's printing message; the sheets to print, of the year confirmed, or none when the
    // user stopped.
    std::optional<QList<Sheet>> confirmJob();
    // Starts the job on the printer, which it owns, through the job runner (the busy window,
    // modal to this window, with Cancel); page is the page setup it prints with.
    void runJob(std::unique_ptr<Printer> printer, const PageSetup &page,
                const QList<Sheet> &sheets);
    // The sheets of the calendar whose lines are ticked, in the calendar's year as it is now.
    QList<Sheet> tickedSheets() const;
    qint16 qualityCode() const;

    QLabel *m_background;
    std::array<QLabel *, 2> m_infoLabels;
    QGroupBox *m_exampleGroup;
    QLabel *m_exampleView;
    QGroupBox *m_monthGroup;
    QListWidget *m_monthList;
    QGroupBox *m_qualityGroup;
    std::array<QRadioButton *, 5> m_qualityOptions;
    QLabel *m_qualityNote;
    QCheckBox *m_deviceTextBox;
    QLabel *m_printerLine;
    QComboBox *m_printerList;
    QCheckBox *m_shrinkBox;
    QPushButton *m_savePdfButton;
    QPushButton *m_returnButton;
    QPushButton *m_printButton;
    QToolButton *m_helpButton;

    JobRunner *m_jobs; // the print job under way, one at a time
    QImage m_example;
    QColor m_exampleColour;
    bool m_closingByProgram = false;
    CalendarDocument &m_document;
};
