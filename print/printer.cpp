/*
 * Implements the printers that calendar pages are drawn on, and picks which one a job gets.
 * PdfFilePrinter draws through a QPrinter into a part file held by a PdfOutput, which endDoc
 * commits under its final name. CupsPrinter reuses that path in a fresh private spool folder, then
 * hands the PDF to a CUPS queue and follows the job. A job runs ready, device and drawing, newPage
 * between pages, then endDoc or killDoc; both turn the paper back to portrait. choosePrinter
 * prefers an installed maker, then a CUPS queue, then a PDF file, or returns a refusal, and the
 * paper helpers name the paper for the summary line.
 */
#include "print/printer.h"

#include "platform/leftovers.h"
#include "platform/support.h"
#include "print/cupsqueues.h"
#include "store/calendar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <algorithm>

namespace {
// A function-local static, so the maker exists on first use; an empty std::function means none is
// installed, which choosePrinter tests with operator bool.
PrinterMaker &installedMaker()
{
    static PrinterMaker maker;
    return maker;
}

// Runs a CUPS command-line tool (never through a shell); false with the reason in error.
bool runCupsTool(const QString &program, const QStringList &arguments, QString *output,
                 QString *error = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout after 30 seconds, a crash or a nonzero exit code all count as failure; the tool's
    // stderr is the preferred reason, otherwise QProcess's own error text, such as for a program
    // that cannot be started.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error)
            *error = reason.isEmpty()
                         ? program + QStringLiteral(" failed: ") + process.errorString()
                         : reason;
        return false;
    }
    // Output is filled only on success, so a failing tool leaves the caller's string empty; port()
    // then returns empty and resolutionsOf falls back to Qt.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}
} // namespace

Printer::~Printer() = default;

QString Printer::finishedMessage() const
{
    return QStringLiteral("Your calendar has been sent to the printer \"") + deviceName()
           + QStringLiteral("\".");
}

QString PdfFilePrinter::finishedMessage() const
{
    // Empty until a document has been committed, so before that the plain "sent to the printer"
    // text naming "PDF file" is used.
    if (m_written.isEmpty())
        return Printer::finishedMessage();
    return QStringLiteral("Your calendar has been printed into the file \"")
           + QDir::toNativeSeparators(m_written) + QStringLiteral("\".");
}

QString CupsPrinter::finishedMessage() const
{
    QString message = Printer::finishedMessage();
    // Set by endDoc when the queue reported itself paused right after submission.
    if (m_sentWhilePaused)
        message += QStringLiteral(" The printer is paused, so the job waits in its queue until "
                                  "the printer is resumed.");
    return message;
}

QString jobFileName(const Calendar &calendar)
{
    // 200 bytes of name leave room for the year, " (n)" and ".pdf" within 255 bytes.
    constexpr qsizetype MaxNameBytes = 200;
    // An empty display name gives "Calendar".
    QString name = calendar.header.displayName.isEmpty() ? QStringLiteral("Calendar")
                                                         : calendar.header.displayName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.remove(QChar::Null);
    // Measured in UTF-8 bytes. If chopping leaves a high surrogate at the end, as after removing
    // the low half of a four-byte character, that is removed too, so the name never ends in half a
    // pair.
    while (name.toUtf8().size() > MaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1); // never half a character
    }
    return name + QLatin1Char(' ') + QString::number(calendar.grid.year) + QStringLiteral(".pdf");
}

qint16 paperCodeOf(const QPageSize &size)
{
    // Device-mode codes of the papers Qt knows by name.
    static const QList<QPair<QPageSize::PageSizeId, qint16>> codes = {
        {QPageSize::Letter, 1},
        {QPageSize::Tabloid, 3},
        {QPageSize::Ledger, 4},
        {QPageSize::Legal, 5},
        {QPageSize::Statement, 6},
        {QPageSize::Executive, 7},
        {QPageSize::A3, 8},
        {QPageSize::A4, 9},
        {QPageSize::A4Small, 10},
        {QPageSize::A5, 11},
        {QPageSize::B4, 12},
        {QPageSize::B5, 13},
        {QPageSize::FanFoldGermanLegal, 41},
        {QPageSize::Note, 18},
        {QPageSize::Envelope9, 19},
        {QPageSize::Comm10E, 20},
        {QPageSize::Envelope11, 21},
        {QPageSize::Envelope12, 22},
        {QPageSize::Envelope14, 23},
        {QPageSize::DLE, 27},
        {QPageSize::C5E, 28},
        {QPageSize::EnvelopeC3, 29},
        {QPageSize::EnvelopeC4, 30},
        {QPageSize::EnvelopeC6, 31},
        {QPageSize::EnvelopeC65, 32},
        {QPageSize::EnvelopeB4, 33},
        {QPageSize::EnvelopeB5, 34},
        {QPageSize::EnvelopeB6, 35},
        {QPageSize::EnvelopeItalian, 36},
        {QPageSize::EnvelopeMonarch, 37},
        {QPageSize::EnvelopePersonal, 38},
        {QPageSize::FanFoldUS, 39},
        {QPageSize::FanFoldGerman, 40},
        {QPageSize::Folio, 14},
    };
    // Matched fuzzily by millimetres, so a size built from other units or slightly rounded still
    // finds its id; an id that is not in the table, such as a custom size, falls through to 256.
    const QPageSize::PageSizeId id = QPageSize::id(size.size(QPageSize::Millimeter),
                                                   QPageSize::Millimeter, QPageSize::FuzzyMatch);
    for (const auto &[known, code] : codes) {
        if (known == id)
            return code;
    }
    return 256;
}

QString paperName(qint16 paperCode)
{
    // Codes 1 and 2 share the Letter name. The ranges below group envelopes (19–23, 27–38) and
    // fanfolds (39–41); every other code, including 256, is "Miscellaneous size". paperDescription
    // names A4 and A5 itself and calls this only for 1, 5, 7, 8, 10 and 14.
    switch (paperCode) {
    case 1:
    case 2:
        return QStringLiteral("Letter (8½ × 11 inch)");
    case 5:
        return QStringLiteral("Legal (8½ × 14 inch)");
    case 7:
        return QStringLiteral("Executive (7½ × 10½ inch)");
    case 8:
        return QStringLiteral("A3 (297 × 420 mm)");
    case 10:
        return QStringLiteral("A4 Small");
    case 14:
        return QStringLiteral("Folio (8½ × 13 inch)");
    default:
        break;
    }
    if ((paperCode >= 19 && paperCode <= 23) || (paperCode >= 27 && paperCode <= 38))
        return QStringLiteral("Envelope (various sizes)");
    if (paperCode >= 39 && paperCode <= 41)
        return QStringLiteral("Fanfold (various sizes)");
    return QStringLiteral("Miscellaneous size");
}

QString paperDescription(const Printer &printer)
{
    // Any other code, including 256, falls to Qt's name for a size built from paperSizeMm.
    switch (qint16(printer.paperSize())) {
    case qint16(PaperSize::A4):
        return QStringLiteral("A4 (210 × 297 mm)");
    case qint16(PaperSize::A5):
        return QStringLiteral("A5 (148 × 210 mm)");
    // The papers the opening box of step two names one by one.
    case 1:
    case 5:
    case 7:
    case 8:
    case 10:
    case 14:
        return paperName(qint16(printer.paperSize()));
    default:
        break;
    }
    const QSizeF mm = printer.paperSizeMm();
    return QPageSize(mm, QPageSize::Millimeter).name();
}

QString printerSummary(const Printer &printer)
{
    return QStringLiteral("Printing to: ") + printer.destination() + QStringLiteral(", ")
           + paperDescription(printer) + QStringLiteral(" paper");
}

int resolutionForQuality(qint16 quality, QList<int> offered)
{
    // Only the four codes from -4 (high) to -1 (draft) pick a resolution; 0 (the default),
    // positive codes and an empty list give 0, which setPrintQuality treats as a refusal.
    if (offered.isEmpty() || quality > QualityDraft || quality < QualityHigh)
        return 0;
    std::sort(offered.begin(), offered.end());
    offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
    // Draft is the lowest resolution, high the highest; low and medium lie between.
    const int step = -quality - 1; // 0 draft .. 3 high
    const qsizetype last = offered.size() - 1;
    // Example: {600, 150, 300, 300} becomes {150, 300, 600}, so last is 2. Draft picks index 0
    // (150), low 1*2/3=0 (150), medium 2*2/3=1 (300), high index 2 (600).
    return offered.at(step == 3 ? last : step * last / 3);
}

PdfFilePrinter::PdfFilePrinter(const QString &path, const QPageLayout &paper,
                               const QList<int> &resolutions, ExistingPdf existing)
    : m_targetFile(path)
    , m_paper(paper)
    , m_resolutions(resolutions)
    , m_existing(existing)
{
    // The margins given are kept as portrait offsets, and turn() rotates them from there; setting
    // the orientation here does not move them.
    m_paper.setOrientation(QPageLayout::Portrait);
}

PdfFilePrinter::PdfFilePrinter(const QString &path, const QPageLayout &paper, ExistingPdf existing)
    : m_targetFile(path)
    , m_paper(paper)
    , m_existing(existing)
{
    m_paper.setOrientation(QPageLayout::Portrait);
}

const QList<int> &PdfFilePrinter::resolutions() const
{
    // Looked up on first use and cached, an empty result too, so lookUpResolutions runs at most
    // once per printer. Constructors that take a list fill it at once.
    if (!m_resolutions)
        m_resolutions = lookUpResolutions();
    return *m_resolutions;
}

PdfFilePrinter::~PdfFilePrinter()
{
    killDoc();
}

PaperSize PdfFilePrinter::paperSize() const
{
    return PaperSize(paperCodeOf(m_paper.pageSize()));
}

QSizeF PdfFilePrinter::paperSizeMm() const
{
    return m_paper.pageSize().size(QPageSize::Millimeter);
}

Orientation PdfFilePrinter::orientation() const
{
    return m_paper.orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                           : Orientation::Portrait;
}

bool PdfFilePrinter::setOrientation(Orientation orientation, QString *error)
{
    // Once device() has made the QPrinter, the layout is fixed until endDoc or killDoc resets it.
    if (m_printer) {
        if (error)
            *error = QStringLiteral("The orientation cannot change while a page is printed");
        return false;
    }
    turn(orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

void PdfFilePrinter::turn(QPageLayout::Orientation orientation)
{
    // Already in that orientation: nothing to do. This keeps the repeated turn(Portrait) calls of
    // endDoc and killDoc from rotating the margins twice.
    if (orientation == m_paper.orientation())
        return;
    // The sheet's offsets turn with the page, which lies on it a quarter turn anticlockwise
    // (as CUPS turns a landscape page): the page's left edge is the sheet's bottom edge.
    const QMarginsF m = m_paper.margins();
    m_paper.setOrientation(orientation);
    // The minimum margins are cleared first so the new margins cannot be refused or clamped
    // against the old minimum.
    m_paper.setMinimumMargins({});
    // Example: portrait left 5, top 4, right 6, bottom 10 becomes landscape left 10, top 5, right
    // 4, bottom 6. The portrait branch maps them back to 5, 4, 6, 10.
    m_paper.setMargins(orientation == QPageLayout::Landscape
                           ? QMarginsF(m.bottom(), m.left(), m.top(), m.right())
                           : QMarginsF(m.top(), m.right(), m.bottom(), m.left()));
    // The minimum margins equal the margins, pinning the printable area to the physical offsets.
    m_paper.setMinimumMargins(m_paper.margins());
}

int PdfFilePrinter::printQuality() const
{
    // 0 when the driver lists no resolutions, else the chosen resolution or the default one.
    return resolutions().isEmpty() ? 0 : resolution();
}

bool PdfFilePrinter::setPrintQuality(qint16 quality, QString *error)
{
    const int chosen = resolutionForQuality(quality, resolutions());
    // Also refused while a document is open, because the QPrinter took its resolution when
    // device() made it; the message is the same either way.
    if (chosen == 0 || m_printer) {
        if (error)
            *error = QStringLiteral("The printer offers no such print quality");
        return false;
    }
    m_chosenResolution = chosen;
    return true;
}

int PdfFilePrinter::resolution() const
{
    if (m_chosenResolution != 0)
        return m_chosenResolution;
    // 300 dpi when no resolution is offered at all.
    return resolutions().isEmpty() ? 300 : resolutions().first();
}

QString PdfFilePrinter::deviceName() const
{
    return QStringLiteral("PDF file");
}

QString PdfFilePrinter::destination() const
{
    const QString folder = QFileInfo(m_targetFile).absolutePath();
    const QString home = QDir::homePath();
    // The trailing slash keeps a sibling such as /home/username from matching home /home/user. The
    // home folder itself is not inside it and is shown whole. Example: /home/user/Documents/Ombrel
    // is shown as "Documents/Ombrel".
    const QString shown = folder.startsWith(home + QLatin1Char('/'))
                              ? folder.mid(home.size() + 1)
                              : QDir::toNativeSeparators(folder);
    return QStringLiteral("PDF file in ") + shown;
}

QString PdfFilePrinter::port() const
{
    // A taken name is passed over when the document ends: the log names the file it will get.
    QString target = m_targetFile;
    // Only with NextFreeName: numbered paths 2 to 999 are tried while the name exists or is a
    // dangling symlink (exists() follows links, isSymLink() catches broken ones). With Replace the
    // target is shown as it is.
    for (int n = 2; m_existing == ExistingPdf::NextFreeName && n < 1000
                    && (QFileInfo::exists(target) || QFileInfo(target).isSymLink());
         ++n)
        target = numberedPath(m_targetFile, n);
    return QDir::toNativeSeparators(target);
}

QRectF PdfFilePrinter::printableAreaMm() const
{
    // m_paper is already turned, so the area is in the current orientation.
    return m_paper.fullRect(QPageLayout::Millimeter)
        .marginsRemoved(m_paper.margins(QPageLayout::Millimeter));
}

bool PdfFilePrinter::ready(QString *error)
{
    // What would fail only once the pages are drawn is found now.
    constexpr qsizetype MaxFileNameBytes = 255;
    const QFileInfo target(m_targetFile);
    QString early;
    // Both checks come before anything is created: the target being a folder, and a file name over
    // 255 bytes in the file system's encoding.
    if (target.isDir())
        early = QStringLiteral("\"") + QDir::toNativeSeparators(m_targetFile)
                + QStringLiteral("\" is a folder");
    else if (QFile::encodeName(target.fileName()).size() > MaxFileNameBytes)
        early = QStringLiteral("The file name is too long: \"") + target.fileName()
                + QStringLiteral("\"");
    if (!early.isEmpty()) {
        if (error)
            *error = early;
        return false;
    }
    const QString folderPath = QFileInfo(m_targetFile).absolutePath();
    // makeFolder's result is not checked; the isDir and isWritable test below catches a folder
    // that could not be made.
    if (!QFileInfo::exists(folderPath))
        makeFolder(folderPath);
    const QFileInfo folder(folderPath);
    QString reason;
    if (folder.isDir() && folder.isWritable()) {
        m_pdfOutput = std::make_unique<PdfOutput>(m_targetFile, m_existing);
        // On failure the output is dropped, so device() knows there is no part file.
        if (m_pdfOutput->create(&reason))
            return true;
        m_pdfOutput.reset();
    }
    if (error)
        *error = QStringLiteral("Unable to write into the folder \"")
                 + QDir::toNativeSeparators(folder.filePath()) + QStringLiteral("\"");
    return false;
}

QPagedPaintDevice *PdfFilePrinter::device()
{
    // Made once per document. If ready() was skipped it runs here; its error is ignored because a
    // missing part file makes the QPrinter fail on its own.
    if (!m_printer) {
        QString error;
        if (!m_pdfOutput)
            ready(&error);
        // Full-page mode: the origin is the paper's corner, the offsets are drawn by the job.
        QPageLayout fullPage = m_paper;
        // In full-page mode the margins do not shift the origin, so the job places the offsets
        // itself.
        fullPage.setMode(QPageLayout::FullPageMode);
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        // Without a part file the printer has nowhere to write and reports the error.
        m_printer->setOutputFileName(m_pdfOutput
                                         ? m_pdfOutput->partFile()
                                         : QFileInfo(m_targetFile).absolutePath()
                                               + QStringLiteral("/.ombrel-unwritable/x.pdf"));
        m_printer->setCreator(QStringLiteral("Ombrel"));
        m_printer->setDocName(QFileInfo(m_targetFile).completeBaseName());
        m_printer->setResolution(resolution());
        m_printer->setFullPage(true);
        m_printer->setPageLayout(fullPage);
    }
    return m_printer.get();
}

QString PdfFilePrinter::drawingError() const
{
    // A painter that never began or has stopped, or an Error state, means the file could not be
    // written.
    if (m_printer && (!m_printer->paintingActive() || m_printer->printerState() == QPrinter::Error))
        return writeError();
    return {};
}

QString PdfFilePrinter::writeError() const
{
    return QStringLiteral("Unable to write the printout to \"")
           + QDir::toNativeSeparators(m_targetFile) + QStringLiteral("\"");
}

bool PdfFilePrinter::newPage(QString *error)
{
    if (m_printer && m_printer->newPage())
        return true;
    // The PDF writer starts a page without fail unless its file can no longer be written.
    if (error)
        *error = writeError();
    return false;
}

bool PdfFilePrinter::endDoc(QString *error)
{
    // Read before the reset, because destroying the QPrinter finishes the file.
    const bool drawn = m_printer && m_printer->printerState() != QPrinter::Error;
    m_printer.reset(); // ends the document: the file is complete, or cut short by the disk
    // The next job starts from the portrait layout, as Printer promises.
    turn(QPageLayout::Portrait);
    QString reason;
    // Commit runs only when drawing met no error. Its own reason is preferred over the generic
    // write error.
    const bool written = drawn && m_pdfOutput && m_pdfOutput->commit(&reason);
    if (written)
        m_written = m_pdfOutput->finalPath();
    m_pdfOutput.reset();
    if (!written && error)
        *error = reason.isEmpty() ? writeError() : reason;
    return written;
}

void PdfFilePrinter::killDoc()
{
    // The QPrinter goes first so the part file is closed before its PdfOutput goes.
    m_printer.reset();
    m_pdfOutput.reset();
    turn(QPageLayout::Portrait);
}

// No path yet: ready() sets it inside the spool folder. The protected constructor leaves the
// resolutions to lpoptions on first use. The folder is fresh, so Replace never meets an existing
// file.
CupsPrinter::CupsPrinter(const QString &name, const QString &fileName)
    : PdfFilePrinter(QString(), paperOf(name), ExistingPdf::Replace)
    , m_printerName(name)
    , m_spoolFileName(fileName)
{}

CupsPrinter::~CupsPrinter()
{
    killDoc();
}

bool CupsPrinter::ready(QString *error)
{
    // A fresh private folder each job: nothing planted under a guessable name is used.
    m_spoolFolder = std::make_unique<TemporaryFolder>(QStringLiteral("spool"));
    if (!m_spoolFolder->isValid()) {
        if (error)
            *error = m_spoolFolder->errorString();
        m_spoolFolder.reset();
        return false;
    }
    // The spool file's name also becomes the job title in endDoc.
    setTargetFile(m_spoolFolder->filePath(m_spoolFileName));
    return PdfFilePrinter::ready(error);
}

void CupsPrinter::killDoc()
{
    PdfFilePrinter::killDoc();
    m_spoolFolder.reset();
}

QString CupsPrinter::port() const
{
    // "device for NAME: URI"
    QString line;
    // A failing lpstat leaves the line empty. Otherwise the result is the text after the first ":
    // ", first line only.
    runCupsTool(QStringLiteral("lpstat"), {QStringLiteral("-v"), m_printerName}, &line);
    line = line.trimmed();
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    return colon < 0 ? QString() : line.mid(colon + 2).section(QLatin1Char('\n'), 0, 0);
}

bool CupsPrinter::endDoc(QString *error)
{
    // This override of outputFile returns nothing, so the base class's is called explicitly to get
    // the committed spool file.
    bool sent = PdfFilePrinter::endDoc(error);
    if (sent) {
        // The pages are already laid out on the printer's paper, in the job's orientation.
        const QString file = PdfFilePrinter::outputFile();
        // Scaling is turned off because the pages were already laid out at the printer's paper and
        // offsets. A job number of 0 means submission failed.
        const int job = submitJob(
            m_printerName, file, QFileInfo(file).completeBaseName(),
            {{QStringLiteral("fit-to-page"), QStringLiteral("false")},
             {QStringLiteral("print-scaling"), QStringLiteral("none")},
             {QStringLiteral("Resolution"), QStringLiteral("%1dpi").arg(printQuality())}},
            error);
        sent = job != 0;
        // A paused printer keeps the job until it is resumed: there is no end to wait for.
        m_sentWhilePaused = sent && queueState(m_printerName).paused;
        if (sent && !m_sentWhilePaused) {
            const QString jobName = m_printerName + QLatin1Char('-') + QString::number(job);
            // Followed for at most JobFollowTime (120 s). Only cancelled or aborted count as
            // failure; any other end counts as sent.
            const JobEnd end = followJob(m_printerName, job, JobFollowTime);
            if (end == JobEnd::Cancelled || end == JobEnd::Aborted) {
                sent = false;
                if (error)
                    *error = QStringLiteral("The printer \"") + m_printerName
                             + QStringLiteral("\" did not print job ") + jobName
                             + (end == JobEnd::Cancelled ? QStringLiteral(": it was cancelled")
                                                         : QStringLiteral(": it was aborted"));
            }
        }
    }
    // The spool folder is dropped here, sent or not.
    m_spoolFolder.reset();
    return sent;
}

QPageLayout CupsPrinter::paperOf(const QString &name)
{
    // Qt's printer keeps its starting A4 and 10 pt margins; the driver's default paper and its
    // printable area (the minimum margins of that paper) are the truth.
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // The page size is the driver's default, or the QPrinter's own when that is invalid. The
    // minimum margins of that size are the printable-area offsets and serve as both margins and
    // minimums.
    QPrinter printer(info, QPrinter::HighResolution);
    const QPageSize size = info.defaultPageSize().isValid() ? info.defaultPageSize()
                                                            : printer.pageLayout().pageSize();
    printer.setPageSize(size);
    const QMarginsF offsets = printer.pageLayout().minimumMargins();
    return QPageLayout(size, QPageLayout::Portrait, offsets, printer.pageLayout().units(), offsets);
}

QList<int> CupsPrinter::resolutionsOf(const QString &name)
{
    // The driver's choices as CUPS lists them, the default marked: "Resolution/...: 150dpi
    // *300dpi 600dpi" (Qt tells the choices but not the driver's default).
    QString options;
    runCupsTool(QStringLiteral("lpoptions"), {QStringLiteral("-p"), name, QStringLiteral("-l")},
                &options);
    QList<int> resolutions;
    // Example line "Resolution/Output Resolution: 150dpi *300dpi 600x1200dpi" gives {300, 150,
    // 600}: the starred default goes first, and "600x1200" keeps its first number. Choices without
    // a number are skipped.
    for (const QString &line : options.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("Resolution/")))
            continue;
        for (QString choice :
             line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool isDefault = choice.startsWith(QLatin1Char('*'));
            choice.remove(QLatin1Char('*'));
            const int dpi
                = choice.section(QLatin1Char('x'), 0, 0).remove(QStringLiteral("dpi")).toInt();
            if (dpi <= 0)
                continue;
            if (isDefault)
                resolutions.prepend(dpi);
            else
                resolutions.append(dpi);
        }
    }
    // Qt's list marks no default, so its first entry is taken as the default.
    if (resolutions.isEmpty())
        resolutions = QPrinterInfo::printerInfo(name).supportedResolutions();
    return resolutions;
}

QString noPrinterPdfPath(const Calendar &calendar)
{
    // The home folder when there is no documents folder.
    const QString documents = documentsFolder().isEmpty() ? QDir::homePath() : documentsFolder();
    return QDir(documents).filePath(QStringLiteral("Ombrel/") + jobFileName(calendar));
}

QPageLayout pdfFilePaper()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

namespace {
// The file of a machine without a printer, and the user is told why it is a file.
class NoPrinterPrinter : public PdfFilePrinter
{
public:
    // 300 dpi is the default. NextFreeName keeps an earlier file of the same name and writes
    // beside it.
    explicit NoPrinterPrinter(const Calendar &calendar)
        : PdfFilePrinter(noPrinterPdfPath(calendar), pdfFilePaper(), QList<int>{300, 150, 600},
                         ExistingPdf::NextFreeName)
    {}
    // outputFile() is the committed path, including any number the name was given.
    QString finishedMessage() const override
    {
        return QStringLiteral("No printer is installed, so your calendar has been printed into "
                              "the file \"")
               + QDir::toNativeSeparators(outputFile()) + QStringLiteral("\".");
    }
};
} // namespace

std::unique_ptr<Printer> noPrinterPrinter(const Calendar &calendar)
{
    return std::make_unique<NoPrinterPrinter>(calendar);
}

PrinterChoice choosePrinter(const Calendar &calendar, const QString &queue)
{
    PrinterChoice choice;
    // An installed maker takes over completely: CUPS is not asked at all.
    if (installedMaker()) {
        choice.printer = installedMaker()(calendar);
        return choice;
    }
    const CupsQueues cups = lookUpQueues();
    if (cups.state == CupsQueues::State::Unreachable) {
        choice.refusal = QStringLiteral("Unable to reach the printing system (CUPS) at \"")
                         + cups.server
                         + QStringLiteral("\", so nothing has been printed. Is its service, "
                                          "cupsd, running?");
        return choice;
    }
    // No printing system, or one with no queues, counts as a machine without a printer.
    if (cups.state == CupsQueues::State::NoPrintingSystem || cups.queues.isEmpty()) {
        choice.printer = noPrinterPrinter(calendar);
        return choice;
    }
    const QString printers = cups.queues.join(QStringLiteral(", "));
    // A queue given by the caller always beats the default. With neither, the refusal lists the
    // queues so the user can choose.
    if (queue.isEmpty() && cups.defaultQueue.isEmpty()) {
        choice.refusal = QStringLiteral("No default printer is set. Choose one of the printers: ")
                         + printers + QLatin1Char('.');
        choice.queues = cups.queues;
        return choice;
    }
    const QString name = queue.isEmpty() ? cups.defaultQueue : queue;
    if (!cups.queues.contains(name)) {
        choice.refusal = QStringLiteral("There is no printer \"") + name
                         + QStringLiteral("\". The printers are: ") + printers + QLatin1Char('.');
        choice.queues = cups.queues;
        return choice;
    }
    // Asked now, so a queue that stopped accepting jobs refuses before anything is drawn.
    if (!queueState(name).accepting) {
        choice.refusal = QStringLiteral("The printer \"") + name
                         + QStringLiteral("\" is not accepting jobs, so nothing has been "
                                          "printed.");
        return choice;
    }
    choice.printer = std::make_unique<CupsPrinter>(name, jobFileName(calendar));
    return choice;
}

std::unique_ptr<Printer> printerForJob(const Calendar &calendar, const QString &queue)
{
    // The refusal text is dropped; callers get only whether there is a printer.
    return choosePrinter(calendar, queue).printer;
}

std::unique_ptr<Printer> currentPrinter(const QString &queue)
{
    // A default Calendar only names the file; for a question about the paper the name does not
    // matter. A refusal falls back to a plain PdfFilePrinter with default resolutions and Replace,
    // without the "no printer installed" message.
    if (std::unique_ptr<Printer> printer = printerForJob(Calendar{}, queue))
        return printer;
    return std::make_unique<PdfFilePrinter>(noPrinterPdfPath(Calendar{}), pdfFilePaper());
}

void installPrinterMaker(PrinterMaker maker)
{
    // An empty maker tests false in choosePrinter, which brings back the CUPS choice.
    installedMaker() = std::move(maker);
}
