/*
 * Runs the wizard's last step, where the user ticks which of the calendar's sheets to print and
 * picks a quality. When no print queue is the default, the user also picks a queue; the step then
 * prints or saves a PDF. prepare resets the choices and fills the month list each time openStep
 * shows the window. showCalendar redraws the example and the texts; it runs again on each document
 * change while the window is visible, and when another queue is chosen. Print and Save as PDF both
 * pass through confirmJob, then runJob, which gives a PrintJob to the JobRunner and reports its
 * outcome when it ends.
 */
#include "print/ui/printstep.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/openwithshell.h"
#include "platform/settings.h"
#include "platform/support.h"
#include "print/cupsqueues.h"
#include "print/pagegeometry.h"
#include "print/pageplacement.h"
#include "print/picturecheck.h"
#include "print/pictureresolution.h"
#include "print/printer.h"
#include "print/printjob.h"
#include "print/printlog.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/permissions.h"
#include "widgets/busywindow.h"
#include "widgets/helpwindow.h"
#include "widgets/jobrunner.h"
#include "widgets/windowlayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");
// Shown in the second info label while the page fits the paper; showPaperFit puts the text of what
// would be cut in its place otherwise.
const QString HintText = QStringLiteral(
    "HINT: When printing A5 pages into A4 paper, you can turn the paper around (NOT the other "
    "way up) to print on the other half. Then simply cut it into two A5-sized halves.");

// The quality options in window order, with the codes the print job takes.
struct QualityOption {
    const char *caption;
    qint16 code;
};
// Entry i belongs to m_qualityOptions[i]: prepare ticks index 4, the printer default, and
// qualityCode maps the ticked button back through this table.
constexpr std::array<QualityOption, 5> QualityOptions{{
    {"Draft quality", QualityDraft},
    {"Low quality", QualityLow},
    {"Medium quality", QualityMedium},
    {"High/best quality", QualityHigh},
    {"Use printer default", QualityDefault},
}};

// The window's background: a soft wash from white to pale blue.
QPixmap backgroundPicture(QSize size)
{
    // The pixmap starts uninitialised, but fillRect covers all of it.
    QPixmap picture(size);
    QPainter painter(&picture);
    // The wash runs diagonally, from the top-left corner to the bottom-right corner.
    QLinearGradient wash(0, 0, size.width(), size.height());
    wash.setColorAt(0, Qt::white);
    wash.setColorAt(1, QColor(0xD8, 0xE4, 0xF4));
    painter.fillRect(picture.rect(), wash);
    return picture;
}
} // namespace

// m_qualityOptions starts as null pointers; the body fills it, taking the count and captions from
// QualityOptions.
PrintStep::PrintStep(CalendarDocument &document, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_background(new QLabel(this))
    , m_infoLabels{new QLabel(this), new QLabel(HintText, this)}
    , m_exampleGroup(new QGroupBox(QStringLiteral("Example"), this))
    , m_exampleView(new QLabel(m_exampleGroup))
    , m_monthGroup(new QGroupBox(QStringLiteral("Print which months?"), this))
    , m_monthList(new QListWidget(m_monthGroup))
    , m_qualityGroup(new QGroupBox(QStringLiteral("Print quality"), this))
    , m_qualityOptions{}
    , m_qualityNote(
          new QLabel(QStringLiteral("The interpretation of the quality options depends upon "
                                    "your printer driver. You may need to experiment in "
                                    "order to find what works best for you."),
                     m_qualityGroup))
    , m_deviceTextBox(new QCheckBox(QStringLiteral("Print using GDI"), this))
    , m_printerLine(new QLabel(this))
    , m_printerList(new QComboBox(this))
    , m_shrinkBox(new QCheckBox(QStringLiteral("Shrink to fit the paper"), this))
    , m_savePdfButton(new QPushButton(QStringLiteral("Save as PDF..."), this))
    , m_returnButton(new QPushButton(QStringLiteral("Back to designing"), this))
    , m_printButton(new QPushButton(QStringLiteral("Print calendar"), this))
    , m_helpButton(new QToolButton(this))
    , m_jobs(new JobRunner(this))
    , m_example(twips(2300), twips(2300), QImage::Format_RGB32)
    , m_document(document)
{
    setWindowTitle(QStringLiteral("Ombrel: Step five - Print your calendar pages"));
    // A strip below the frames names the printer and offers the PDF file.
    setFixedSize(twips(6015), twips(5775));
    setFont(arialFont(8));
    m_background->setObjectName(QStringLiteral("lblPrintPic"));
    // rect() already has the fixed size set above, so the background covers the whole window;
    // lower() puts it beneath every sibling widget.
    m_background->setGeometry(rect());
    m_background->setPixmap(backgroundPicture(size()));
    m_background->lower();

    for (int i = 0; i < 2; ++i) {
        m_infoLabels[i]->setObjectName(QStringLiteral("lblInfo%1").arg(i));
        m_infoLabels[i]->setWordWrap(true);
        m_infoLabels[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_infoLabels[0]->setGeometry(twips(120), twips(120), twips(3480), twips(1320));
    m_infoLabels[1]->setGeometry(twips(3630), twips(2760), twips(2325), twips(1260));
    m_infoLabels[1]->setFont(arialFont(7));

    m_exampleGroup->setGeometry(twips(3630), twips(60), twips(2325), twips(2640));
    m_exampleView->setObjectName(QStringLiteral("picExa"));
    m_exampleView->setGeometry(twips(12), twips(270), twips(2300), twips(2300));

    m_monthGroup->setGeometry(twips(120), twips(1260), twips(1500), twips(3900));
    m_monthList->setObjectName(QStringLiteral("lstMonth"));
    m_monthList->setGeometry(twips(90), twips(270), twips(1320), twips(3300));

    m_qualityGroup->setGeometry(twips(1680), twips(1260), twips(1920), twips(3900));
    // The five buttons share the quality group as parent, so Qt's automatic exclusivity lets only
    // one be ticked. They are stacked 285 twips apart.
    for (int i = 0; i < int(m_qualityOptions.size()); ++i) {
        m_qualityOptions[i]
            = new QRadioButton(QString::fromLatin1(QualityOptions[i].caption), m_qualityGroup);
        m_qualityOptions[i]->setObjectName(QStringLiteral("optQual%1").arg(i));
        m_qualityOptions[i]->setGeometry(twips(90), twips(270 + 285 * i), twips(1800), twips(285));
    }
    m_qualityNote->setGeometry(twips(90), twips(1770), twips(1770), twips(1800));
    m_qualityNote->setWordWrap(true);
    m_qualityNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Kept below the window's visible area: the pipeline's device-pixel text is not offered.
    m_deviceTextBox->setObjectName(QStringLiteral("chkUseGDI"));
    m_deviceTextBox->setGeometry(twips(120), twips(5880), twips(1800), twips(285));
    m_deviceTextBox->setAutoFillBackground(true);
    QPalette white = m_deviceTextBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_deviceTextBox->setPalette(white);

    m_printerLine->setObjectName(QStringLiteral("lblPrinter"));
    m_printerLine->setGeometry(twips(120), twips(5250), twips(3960), twips(420));
    m_printerLine->setWordWrap(true);
    // Offered only while no printer is the default; the printer line moves aside for it.
    m_printerList->setObjectName(QStringLiteral("cboPrinter"));
    m_printerList->setGeometry(twips(120), twips(5250), twips(1500), twips(330));
    m_printerList->hide();
    // Shown under the text of what would be cut, in place of the hint, when the page is
    // larger than the paper.
    m_shrinkBox->setObjectName(QStringLiteral("chkShrink"));
    m_shrinkBox->setGeometry(twips(3630), twips(3750), twips(2325), twips(285));
    m_shrinkBox->setChecked(true);
    m_shrinkBox->hide();
    m_savePdfButton->setObjectName(QStringLiteral("btnSavePdf"));
    m_savePdfButton->setGeometry(twips(4200), twips(5250), twips(1755), twips(420));

    m_helpButton->setGeometry(twips(3630), twips(4560), twips(480), twips(480));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_returnButton->setObjectName(QStringLiteral("btnReturn"));
    m_returnButton->setGeometry(twips(4200), twips(4080), twips(1755), twips(420));
    m_printButton->setObjectName(QStringLiteral("btnContinue"));
    m_printButton->setGeometry(twips(4200), twips(4560), twips(1755), twips(600));
    QFont bold = m_printButton->font();
    bold.setBold(true);
    m_printButton->setFont(bold);

    // Changes made while the window is hidden are ignored here; prepare calls showCalendar on
    // opening, so none are missed.
    connect(&m_document, &CalendarDocument::changed, this, [this] {
        if (isVisible())
            showCalendar();
    });
    connect(m_printButton, &QPushButton::clicked, this, &PrintStep::continueClicked);
    // activated fires only on the user's choice, so offerPrinters filling the list and setting its
    // index saves no setting.
    connect(m_printerList, &QComboBox::activated, this, &PrintStep::printerChosen);
    connect(m_savePdfButton, &QPushButton::clicked, this, &PrintStep::savePdfClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &PrintStep::returnClicked);
    connectHelp(m_helpButton, HelpTopic::PrintStep);
    fitTexts(this);
    centreOnScreen(this);
}

// Runs on every openStep, so each visit starts from the printer's default quality, device text off
// and every sheet ticked.
void PrintStep::prepare()
{
    m_printButton->setText(QStringLiteral("Print") + QLatin1Char('\n')
                           + QStringLiteral("calendar"));
    m_qualityOptions[4]->setChecked(true);
    m_deviceTextBox->setChecked(false);

    m_monthList->clear();
    for (const Sheet &sheet : calendarSheets(m_document.calendar())) {
        auto *line = new QListWidgetItem(sheetName(m_document.calendar(), sheet), m_monthList);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Checked);
    }
    // Leaves no row current, so no month shows as highlighted.
    m_monthList->setCurrentRow(-1);

    // The return button is shown and enabled only when the calendar may be modified.
    const bool mayModify = checkPermission(m_document.calendar(), Operation::Modify);
    m_returnButton->setEnabled(mayModify);
    m_returnButton->setVisible(mayModify);
    m_shrinkBox->setChecked(true);
    // Runs before showCalendar, because drawing the example reads chosenQueue from the list this
    // fills.
    offerPrinters();
    showCalendar();
}

// The settings key under which printerChosen stores the queue name and offerPrinters reads it
// back.
QString PrintStep::chosenPrinterKey()
{
    return QStringLiteral("Printing/ChosenPrinter");
}

void PrintStep::offerPrinters()
{
    // The list is offered only when the queue lookup is Ready, found at least one queue, and found
    // no default.
    const CupsQueues cups = lookUpQueues();
    const bool choose = cups.state == CupsQueues::State::Ready && !cups.queues.isEmpty()
                        && cups.defaultQueue.isEmpty();
    m_printerList->clear();
    if (choose) {
        m_printerList->addItems(cups.queues);
        // findText gives -1 when no name was saved or the saved queue is gone, and qMax then falls
        // back to the first queue.
        const int remembered = m_printerList->findText(loadSetting(chosenPrinterKey()).toString());
        m_printerList->setCurrentIndex(qMax(0, remembered));
    }
    m_printerList->setVisible(choose);
    // With the list shown, the line starts 60 twips past the list's right edge (120 + 1500 = 1620)
    // and narrows so that its right edge stays at 4080: 1680 + 2400 and 120 + 3960 both give 4080.
    m_printerLine->setGeometry(choose ? QRect(twips(1680), twips(5250), twips(2400), twips(420))
                                      : QRect(twips(120), twips(5250), twips(3960), twips(420)));
}

// isHidden reflects offerPrinters' setVisible call even before the dialog is on screen, so the
// list's text is passed on only when the user was offered a choice.
QString PrintStep::chosenQueue() const
{
    return m_printerList->isHidden() ? QString() : m_printerList->currentText();
}

// The choice is remembered for the next visit, and the example is drawn again for the new printer.
void PrintStep::printerChosen()
{
    saveSetting(chosenPrinterKey(), m_printerList->currentText());
    showCalendar();
}

// An empty cut text means the page fits, so the hint returns and the shrink box is hidden.
void PrintStep::showPaperFit(const PageSetup &page, const Printer &printer)
{
    const QString cut = pageCutText(page, printer);
    m_infoLabels[1]->setText(cut.isEmpty() ? HintText : cut);
    m_shrinkBox->setVisible(!cut.isEmpty());
}

// What the step shows of the calendar, drawn again on each change; the ticks stay as they are.
void PrintStep::showCalendar()
{
    // List lines match sheets by position. Only their texts are renamed and the ticks are kept,
    // with the loop bounded by both counts.
    const QList<Sheet> sheets = calendarSheets(m_document.calendar());
    for (int line = 0; line < m_monthList->count() && line < sheets.size(); ++line)
        m_monthList->item(line)->setText(sheetName(m_document.calendar(), sheets.at(line)));
    drawPaperExample();
    const DateGridObject &grid = m_document.calendar().grid;
    m_infoLabels[0]->setText(
        QStringLiteral("Your calendar will be printed onto ")
        + QStringLiteral("the paper in your printer as shown in the example on the ")
        + QStringLiteral("right. Choose which months in ") + QString::number(grid.year)
        + QStringLiteral(" you would like to print, and the print quality, and let ")
        + AppInfo::Title + QStringLiteral(" make you a calendar..."));
}

void PrintStep::openStep()
{
    prepare();
    show();
    m_printButton->setFocus();
}

void PrintStep::drawPaperExample()
{
    // The printer object is owned here and freed when the drawing is done.
    const std::unique_ptr<Printer> printer = currentPrinter(chosenQueue());
    m_printerLine->setText(printerSummary(*printer));
    // Turned for the printer that prints now, as the job will be.
    PageSetup page = m_document.page();
    updatePrintRotation(page, *printer);
    // The colour is kept as the fit verdict of the last example.
    m_exampleColour = ::drawPaperExample(m_example, page, *printer);
    m_exampleView->setPixmap(QPixmap::fromImage(m_example));
    showPaperFit(page, *printer);
}

QList<Sheet> PrintStep::tickedSheets() const
{
    // The list holds a line for each of the calendar's sheets, in their order.
    const QList<Sheet> sheets = calendarSheets(m_document.calendar());
    // The ticked sheets keep the calendar's order, and unticked lines are skipped.
    QList<Sheet> ticked;
    for (int line = 0; line < m_monthList->count() && line < sheets.size(); ++line)
        if (m_monthList->item(line)->checkState() == Qt::Checked)
            ticked.append(sheets.at(line));
    return ticked;
}

qint16 PrintStep::qualityCode() const
{
    for (int i = 0; i < int(m_qualityOptions.size()); ++i)
        if (m_qualityOptions[i]->isChecked())
            return QualityOptions[i].code;
    // Reached only when no button is ticked.
    return QualityDefault;
}

// Returns the year to print, which may be a year the user switched to, or nothing when the job is
// to stop.
std::optional<int> PrintStep::confirmYear(int year)
{
    const QDate today = now().date();
    // A year that is the current one or later passes without a question.
    if (year >= today.year())
        return year;
    if (askYesNo(QStringLiteral("You are printing a calendar for months in the ")
                 + QStringLiteral("past - in the year ") + QString::number(year)
                 + QStringLiteral(" - are you sure you wish to continue?")))
        return year;
    // The second question offers calendarYear and defaults to Yes.
    const int suggested = calendarYear();
    if (askYesNo(QStringLiteral("Would you like to print a calendar for ")
                     + QStringLiteral("months in the year ") + QString::number(suggested)
                     + QStringLiteral("?"),
                 MessageReply::Yes))
        return suggested;
    // Both answers were no, so nothing is printed and the user is told where the year can be
    // changed.
    showInformation(QStringLiteral("You can change the year in which to print ")
                    + QStringLiteral("from the picture association stage, just go ")
                    + QStringLiteral("back from the print dialogue."));
    return std::nullopt;
}

std::optional<QList<Sheet>> PrintStep::confirmJob()
{
    // The selection is checked first, so an empty one never leads to the year questions.
    if (tickedSheets().isEmpty()) {
        showWarning(QStringLiteral("No months are selected to be printed!"));
        return std::nullopt;
    }
    const std::optional<int> year = confirmYear(m_document.calendar().grid.year);
    if (!year)
        return std::nullopt;
    // A year the user switched to is written into the document before the sheets and pictures are
    // checked.
    if (*year != m_document.calendar().grid.year)
        m_document.edit()->grid.year = qint16(*year);
    // The sheets of the year confirmed.
    const QList<Sheet> sheets = tickedSheets();
    // Declining to print without the unusable pictures stops the job, as does declining to print
    // the low-resolution ones below.
    const QStringList unusable
        = unusablePictures(m_document.calendar(), m_document.folderPath(), sheets);
    if (!unusable.isEmpty()
        && !askYesNo(QStringLiteral("These pictures cannot be printed:") + CrLf + CrLf
                     + unusable.join(CrLf) + CrLf + CrLf
                     + QStringLiteral("Do you want to print without them?")))
        return std::nullopt;
    const QString blocky
        = lowResolutionWarning(m_document.calendar(), m_document.folderPath(), sheets);
    if (!blocky.isEmpty()
        && !askYesNo(blocky + CrLf + CrLf + QStringLiteral("Do you want to print them anyway?")))
        return std::nullopt;
    // The calendar's own print message only informs and never stops the job.
    if (const auto message = embeddedMessage(m_document.calendar().texts.printMessage))
        showMessage(*message);
    return sheets;
}

// Shrinking needs both a page that would be cut and a ticked box, so the box, ticked but hidden
// while the page fits, never shrinks a page that fits.
void PrintStep::runJob(std::unique_ptr<Printer> printer, const PageSetup &page,
                       const QList<Sheet> &sheets)
{
    // A page larger than the paper is shrunk when the box says so; the user was told what
    // would be cut. What reaches beyond the printable area is only a warning.
    const bool shrink = !pageCutText(page, *printer).isEmpty() && m_shrinkBox->isChecked();
    // Parts lost beyond the printable area are reported, but the job still runs.
    const QStringList lost = unprintableEdgeWarnings(m_document.calendar(), page, *printer, shrink);
    if (!lost.isEmpty())
        showWarning(lost.join(CrLf));
    auto job = std::make_unique<PrintJob>(
        std::move(printer), m_document.calendar(), page, m_document.folderPath(),
        PrintLog::defaultPath(),
        PrintChoices{sheets, qualityCode(), m_deviceTextBox->isChecked(), shrink});
    // The raw pointer is taken before the move, since job is empty afterwards; the callback reads
    // the log's path and flag through it.
    const PrintJob *printing = job.get();
    // The busy window goes when the job ends, however it ends; this window stays for another.
    m_jobs->start(std::move(job), [printing](const Outcome &outcome) {
        showOutcome(outcome);
        if (printing->shouldOpenLog())
            openWithShell(printing->logPath());
    });
    // The busy window starts at step 0 of 1 until the job reports its own progress.
    m_jobs->busyWindow()->updateStatus(QStringLiteral("Beginning printout"), 0, 1);
}

void PrintStep::continueClicked()
{
    // A click that reaches the window while a job runs starts nothing.
    if (m_jobs->isBusy())
        return;
    const std::optional<QList<Sheet>> sheets = confirmJob();
    if (!sheets)
        return;
    // choosePrinter may refuse; its refusal text is then shown and nothing is printed.
    PrinterChoice choice = choosePrinter(m_document.calendar(), chosenQueue());
    if (!choice.printer) {
        showWarning(choice.refusal);
        return;
    }
    // The page is turned for the chosen printer by the same rule the example used.
    PageSetup page = m_document.page();
    updatePrintRotation(page, *choice.printer);
    runJob(std::move(choice.printer), page, *sheets);
}

void PrintStep::savePdfClicked()
{
    if (m_jobs->isBusy())
        return;
    const std::optional<QList<Sheet>> sheets = confirmJob();
    if (!sheets)
        return;
    // The suggestion is jobFileName placed in the folder of noPrinterPdfPath.
    const QString suggested = QFileInfo(noPrinterPdfPath(m_document.calendar())).absolutePath()
                              + QLatin1Char('/') + jobFileName(m_document.calendar());
    const QString chosen
        = currentDialogs().saveFileName(QStringLiteral("Save as PDF"), suggested,
                                        QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    const QString path = withDefaultSuffix(chosen, QStringLiteral("pdf"));
    // An empty path ends the save without a job.
    if (path.isEmpty())
        return;
    // The dialog asked before the name it returned is replaced; a name that still lacks the
    // suffix (a dialog that does not add it) is asked about here.
    const QFileInfo file(path);
    // The question is asked only when adding the suffix changed the name and a file or link
    // already has that name.
    if (path != chosen && (file.exists() || file.isSymLink())
        && !askYesNo(QStringLiteral("The file \"") + QDir::toNativeSeparators(path)
                     + QStringLiteral("\" already exists.") + CrLf
                     + QStringLiteral("Do you want to replace it?")))
        return;
    // A PDF's own paper, turned by the same rule as for a printer holding it.
    auto pdf = std::make_unique<PdfFilePrinter>(file.absoluteFilePath(), pdfFilePaper(),
                                                QList<int>{300, 150, 600}, ExistingPdf::Replace);
    PageSetup page = m_document.page();
    updatePrintRotation(page, *pdf);
    runJob(std::move(pdf), page, *sheets);
}

// The creator's notice, if any, is shown before the permission check, whatever that check decides.
void PrintStep::returnClicked()
{
    if (const auto notice = creatorNotice(m_document.calendar(), Operation::Modify))
        showMessage(*notice);
    if (!checkPermission(m_document.calendar(), Operation::Modify)) {
        showMessage({AppInfo::Title, QStringLiteral("This calendar cannot be modified."),
                     MessageIcon::None});
        return;
    }
    // Set so that closeEvent skips its message and its handover to the activity window.
    m_closingByProgram = true;
    close();
    emit handOver(WindowRole::Association);
}

// The close is always accepted; only a close the user starts from the window frame gets the
// message and returns to the activity window.
void PrintStep::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closingByProgram)
        return;
    showInformation(QStringLiteral("You may return here by re-opening the calendar."));
    emit handOver(WindowRole::Activity);
}
