#pragma once

#include "print/pdfoutput.h"
#include "store/calendar.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class TemporaryFolder;

// Print quality codes of the printer device mode: 0 the printer's default, -1 draft, -2 low,
// -3 medium, -4 high.
enum PrintQualityCode : qint16 {
    QualityDefault = 0,
    QualityDraft = -1,
    QualityLow = -2,
    QualityMedium = -3,
    QualityHigh = -4,
};

// The default printer as the page setup and the print pipeline see it. One document at a
// time: the first drawing on device() begins it, EndDoc sends it, KillDoc discards it; either
// turns the printer back to portrait.
class Printer
{
public:
    virtual ~Printer();

    // The paper the printer holds; a paper the enum does not name keeps its device-mode code
    // (see paperName).
    virtual PaperSize paperSize() const = 0;
    // Size of that paper in millimetres, portrait (as the printer is set up before a job).
    virtual QSizeF paperSizeMm() const = 0;
    virtual Orientation orientation() const = 0;
    virtual bool setOrientation(Orientation orientation, QString *error) = 0;
    // The selected resolution in dots per inch; 0 when the driver does not say.
    virtual int printQuality() const = 0;
    // Selects a quality code; false when the driver offers no such choice.
    virtual bool setPrintQuality(qint16 quality, QString *error) = 0;
    // Logical dots per inch the pages are drawn at.
    virtual int resolution() const = 0;
    virtual QString deviceName() const = 0;
    virtual QString port() const = 0;
    // The printable area in millimetres from the paper's top-left corner, in the current
    // orientation: its offset is the printer's physical offset.
    virtual QRectF printableAreaMm() const = 0;

    // False with a reason when no document can be started (an output folder that cannot be
    // written, a printer that went away). Creates a missing output folder.
    virtual bool ready(QString *error) = 0;
    // What the pages are drawn on, in full-page mode: its origin is the paper's top-left
    // corner, and the printable area lies at printableAreaMm() on it.
    virtual QPagedPaintDevice *device() = 0;
    // An error the device met while the current page was drawn; empty when none.
    virtual QString drawingError() const = 0;
    // Called with no painter active on device() for EndDoc and KillDoc.
    virtual bool newPage(QString *error) = 0;
    virtual bool endDoc(QString *error) = 0;
    virtual void killDoc() = 0;
    // Where the finished document went when it is a file the user should be told of.
    virtual QString outputFile() const { return {}; }
    // Where the pages go, as the user is told before a job: the printer's name, or the PDF
    // file's folder.
    virtual QString destination() const { return deviceName(); }
    // What the user is told once the document has ended well.
    virtual QString finishedMessage() const;
};

// Prints into a PDF file on a paper of the given layout (its margins are the printer's
// physical offsets). It offers the resolutions given (dots per inch, the first is the
// default). The file appears whole or not at all; existing says what happens to a file of that
// name. Also the program's printer when the machine has no printer at all.
class PdfFilePrinter : public Printer
{
public:
    PdfFilePrinter(const QString &path, const QPageLayout &paper,
                   const QList<int> &resolutions = {300, 150, 600},
                   ExistingPdf existing = ExistingPdf::Replace);
    ~PdfFilePrinter() override;

    PaperSize paperSize() const override;
    QSizeF paperSizeMm() const override;
    Orientation orientation() const override;
    bool setOrientation(Orientation orientation, QString *error) override;
    int printQuality() const override;
    bool setPrintQuality(qint16 quality, QString *error) override;
    int resolution() const override;
    QString deviceName() const override;
    QString port() const override;
    QRectF printableAreaMm() const override;
    bool ready(QString *error) override;
    QPagedPaintDevice *device() override;
    QString drawingError() const override;
    bool newPage(QString *error) override;
    bool endDoc(QString *error) override;
    void killDoc() override;
    QString outputFile() const override { return m_written; }
    // "PDF file in Documents/Ombrel": the folder, from the home folder when inside it.
    QString destination() const override;
    QString finishedMessage() const override;

protected:
    // Where the finished document goes.
    const QString &targetFile() const { return m_targetFile; }
    void setTargetFile(const QString &target) { m_targetFile = target; }
    // For a printer that looks its resolutions up only when a job first asks about them
    // (lookUpResolutions): a question about the paper alone stays quick.
    PdfFilePrinter(const QString &path, const QPageLayout &paper, ExistingPdf existing);
    virtual QList<int> lookUpResolutions() const { return {}; }

private:
    void turn(QPageLayout::Orientation orientation);
    QString writeError() const;
    // The resolutions offered, the default first.
    const QList<int> &resolutions() const;

    QString m_targetFile;
    QPageLayout m_paper;
    mutable std::optional<QList<int>> m_resolutions;
    int m_chosenResolution = 0; // 0: the default, the first offered
    ExistingPdf m_existing;
    std::unique_ptr<PdfOutput> m_pdfOutput; // from ready() until the document ends
    std::unique_ptr<QPrinter> m_printer;    // while a document is open
    QString m_written;                      // the last finished document
};

// A CUPS printer: pages are drawn into a PDF spool file at the printer's paper, offsets and
// resolution in a private spool folder, and EndDoc hands it to CUPS; KillDoc deletes it unsent.
// The spool folder goes with the document, however it ends.
class CupsPrinter : public PdfFilePrinter
{
public:
    // fileName: the spool file's name, which is also the job's title.
    CupsPrinter(const QString &name, const QString &fileName);
    ~CupsPrinter() override;

    QString deviceName() const override { return m_printerName; }
    QString destination() const override { return m_printerName; }
    QString port() const override;
    bool ready(QString *error) override;
    bool endDoc(QString *error) override;
    void killDoc() override;
    QString outputFile() const override { return {}; }
    // Sent, and whether the printer holds the job back while it is paused.
    QString finishedMessage() const override;

    // How long a sent job is followed before the printer is left to go on with it.
    static constexpr std::chrono::seconds JobFollowTime{120};

    // The default paper of a CUPS printer with its printable area as the driver reports it,
    // portrait; and its resolutions (dpi, the default first).
    static QPageLayout paperOf(const QString &name);
    static QList<int> resolutionsOf(const QString &name);

protected:
    QList<int> lookUpResolutions() const override { return resolutionsOf(m_printerName); }

private:
    QString m_printerName;
    QString m_spoolFileName;
    std::unique_ptr<TemporaryFolder> m_spoolFolder;
    bool m_sentWhilePaused = false;
};

// Device-mode paper code of a page size; 256 (user-defined) when it has none.
qint16 paperCodeOf(const QPageSize &size);
// The paper name of the opening box of step two for a printer paper code.
QString paperName(qint16 paperCode);
// The printer's paper as the print step names it: "A4 (210 × 297 mm)", "Letter (8½ × 11
// inch)", else Qt's name of the size.
QString paperDescription(const Printer &printer);
// "Printing to: OmbrelPDF, A4 (210 × 297 mm) paper", the line the print step and the command
// line show before a job.
QString printerSummary(const Printer &printer);
// The resolution a quality code picks among the resolutions a driver offers (any order);
// 0 when it offers none.
int resolutionForQuality(qint16 quality, QList<int> offered);

// Makes the program's printers, each time a new one for its caller alone (nothing keeps a
// printer between calls): the calendar names the file of a printer that writes one.
using PrinterMaker = std::function<std::unique_ptr<Printer>(const Calendar &calendar)>;

// The printer a job goes to, or why no job can be printed now.
struct PrinterChoice {
    std::unique_ptr<Printer> printer; // none when refused
    QString refusal;                  // why not, as the user is told
    QStringList queues;               // the printers to choose from, when one must be chosen
};
// The printer a job of the calendar prints on, made for that job (so it uses the printer of its
// time), with its file named after the calendar: the CUPS queue given, else CUPS's default
// destination; on a machine without any printer (no printing system, or no queue), a PDF file
// in the documents folder ("Ombrel/<calendar name> <year>.pdf") on A4 paper, and the user is
// told why. Refused when the printing system does not answer, when no queue is given and none
// is the default, when the queue does not exist or does not accept jobs. The installed maker's
// printer instead when there is one.
PrinterChoice choosePrinter(const Calendar &calendar, const QString &queue = {});
// The printer as it is now, for the windows' questions about its paper: the chosen one, or, when
// none can be chosen, that PDF file on A4 paper.
std::unique_ptr<Printer> currentPrinter(const QString &queue = {});
// The printer choosePrinter makes; none when it refuses.
std::unique_ptr<Printer> printerForJob(const Calendar &calendar, const QString &queue = {});
// Makes the printers from now on in place of the default printer (tests); an empty maker goes
// back to the default printer.
void installPrinterMaker(PrinterMaker maker);
// The paper of every PDF file the program writes by itself (no printer, --pdf, Save as PDF):
// A4 without offsets.
QPageLayout pdfFilePaper();
// The file the default printer writes the calendar into when the machine has no printer (a
// taken name gets " (2)", " (3)" ... when the job ends).
QString noPrinterPdfPath(const Calendar &calendar);
// The printer of a machine without any: that PDF file on A4 paper; the user is told that no
// printer is installed.
std::unique_ptr<Printer> noPrinterPrinter(const Calendar &calendar);
// A job's file name: the calendar's name and year with ".pdf", without "/", the name cut at a
// character boundary so that the whole stays well inside a file name's 255 bytes.
QString jobFileName(const Calendar &calendar);
