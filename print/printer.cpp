#include "print/printer.h"

#include "platform/support.h"
#include "store/calendar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <algorithm>

namespace {
// A job's file name: the calendar's name and year, without characters a file name cannot hold.
QString jobFileName(const Calendar &calendar)
{
    const QString name = calendar.header.displayName.isEmpty() ? QStringLiteral("Calendar")
                                                               : calendar.header.displayName;
    QString fileName
        = name + QLatin1Char(' ') + QString::number(calendar.grid.year) + QStringLiteral(".pdf");
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return fileName;
}

Printer *&installedPrinter()
{
    static Printer *printer = nullptr;
    return printer;
}

std::unique_ptr<Printer> &defaultPrinter()
{
    static std::unique_ptr<Printer> printer;
    return printer;
}

// Runs a CUPS command-line tool (never through a shell); false with the reason in error.
bool runCupsTool(const QString &program, const QStringList &arguments, QString *output,
                 QString *error = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error)
            *error = reason.isEmpty()
                         ? program + QStringLiteral(" failed: ") + process.errorString()
                         : reason;
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}
} // namespace

Printer::~Printer() = default;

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

int resolutionForQuality(qint16 quality, QList<int> offered)
{
    if (offered.isEmpty() || quality > QualityDraft || quality < QualityHigh)
        return 0;
    std::sort(offered.begin(), offered.end());
    offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
    // Draft is the lowest resolution, high the highest; low and medium lie between.
    const int step = -quality - 1; // 0 draft .. 3 high
    const qsizetype last = offered.size() - 1;
    return offered.at(step == 3 ? last : step * last / 3);
}

PdfFilePrinter::PdfFilePrinter(const QString &path, const QPageLayout &paper,
                               const QList<int> &resolutions)
    : path(path)
    , paper(paper)
    , resolutions(resolutions)
    , m_resolution(resolutions.isEmpty() ? 300 : resolutions.first())
{
    this->paper.setOrientation(QPageLayout::Portrait);
}

PdfFilePrinter::~PdfFilePrinter()
{
    killDoc();
}

qint16 PdfFilePrinter::paperSizeCode() const
{
    return paperCodeOf(paper.pageSize());
}

QSizeF PdfFilePrinter::paperSizeMm() const
{
    return paper.pageSize().size(QPageSize::Millimeter);
}

qint16 PdfFilePrinter::orientation() const
{
    return paper.orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool PdfFilePrinter::setOrientation(qint16 orientation, QString *error)
{
    if (printer) {
        if (error)
            *error = QStringLiteral("The orientation cannot change while a page is printed");
        return false;
    }
    paper.setOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

int PdfFilePrinter::printQuality() const
{
    return resolutions.isEmpty() ? 0 : m_resolution;
}

bool PdfFilePrinter::setPrintQuality(qint16 quality, QString *error)
{
    const int chosen = resolutionForQuality(quality, resolutions);
    if (chosen == 0 || printer) {
        if (error)
            *error = QStringLiteral("The printer offers no such print quality");
        return false;
    }
    m_resolution = chosen;
    return true;
}

int PdfFilePrinter::resolution() const
{
    return m_resolution;
}

QString PdfFilePrinter::deviceName() const
{
    return QStringLiteral("PDF file");
}

QString PdfFilePrinter::port() const
{
    return QDir::toNativeSeparators(path);
}

QRectF PdfFilePrinter::printableAreaMm() const
{
    return paper.paintRect(QPageLayout::Millimeter);
}

bool PdfFilePrinter::ready(QString *error) const
{
    const QString folderPath = QFileInfo(documentFile()).absolutePath();
    if (!QFileInfo::exists(folderPath))
        makeFolder(folderPath);
    const QFileInfo folder(folderPath);
    if (folder.isDir() && folder.isWritable())
        return true;
    if (error)
        *error = QStringLiteral("Unable to write into the folder \"")
                 + QDir::toNativeSeparators(folder.filePath()) + QStringLiteral("\"");
    return false;
}

QPagedPaintDevice *PdfFilePrinter::device()
{
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(documentFile());
        printer->setCreator(QStringLiteral("Ombrel"));
        printer->setDocName(QFileInfo(path).completeBaseName());
        printer->setResolution(m_resolution);
        printer->setPageLayout(paper);
    }
    return printer.get();
}

QString PdfFilePrinter::drawingError() const
{
    if (printer && (!printer->paintingActive() || printer->printerState() == QPrinter::Error))
        return QStringLiteral("Unable to write the printout to \"")
               + QDir::toNativeSeparators(documentFile()) + QStringLiteral("\"");
    return {};
}

bool PdfFilePrinter::newPage(QString *error)
{
    if (printer && printer->newPage())
        return true;
    if (error)
        *error = QStringLiteral("The printer could not start a new page");
    return false;
}

bool PdfFilePrinter::endDoc(QString *error)
{
    const bool written = printer && printer->printerState() != QPrinter::Error
                         && QFileInfo::exists(documentFile());
    printer.reset();
    paper.setOrientation(QPageLayout::Portrait);
    if (!written && error)
        *error = QStringLiteral("Unable to write the printout to \"")
                 + QDir::toNativeSeparators(documentFile()) + QStringLiteral("\"");
    return written;
}

void PdfFilePrinter::killDoc()
{
    if (!printer)
        return;
    printer.reset();
    paper.setOrientation(QPageLayout::Portrait);
    QFile::remove(documentFile());
}

QString PdfFilePrinter::documentFile() const
{
    return path;
}

CupsPrinter::CupsPrinter(const QString &name, const QString &spoolFile)
    : PdfFilePrinter(spoolFile, paperOf(name), resolutionsOf(name))
    , name(name)
{}

QString CupsPrinter::port() const
{
    // "device for NAME: URI"
    QString line;
    runCupsTool(QStringLiteral("lpstat"), {QStringLiteral("-v"), name}, &line);
    line = line.trimmed();
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    return colon < 0 ? QString() : line.mid(colon + 2).section(QLatin1Char('\n'), 0, 0);
}

bool CupsPrinter::endDoc(QString *error)
{
    const QString spool = documentFile();
    if (!PdfFilePrinter::endDoc(error))
        return false;
    // The pages are already laid out on the printer's paper, in the job's orientation.
    const QStringList arguments
        = {QStringLiteral("-d"), name,
           QStringLiteral("-o"), QStringLiteral("fit-to-page=false"),
           QStringLiteral("-o"), QStringLiteral("Resolution=%1dpi").arg(printQuality()),
           QStringLiteral("-t"), QFileInfo(spool).completeBaseName(),
           QStringLiteral("--"), spool};
    const bool sent = runCupsTool(QStringLiteral("lp"), arguments, nullptr, error);
    QFile::remove(spool);
    return sent;
}

QPageLayout CupsPrinter::paperOf(const QString &name)
{
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    return layout;
}

QList<int> CupsPrinter::resolutionsOf(const QString &name)
{
    // The driver's choices as CUPS lists them, the default marked: "Resolution/...: 150dpi
    // *300dpi 600dpi" (Qt tells the choices but not the driver's default).
    QString options;
    runCupsTool(QStringLiteral("lpoptions"), {QStringLiteral("-p"), name, QStringLiteral("-l")},
                &options);
    QList<int> resolutions;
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
    if (resolutions.isEmpty())
        resolutions = QPrinterInfo::printerInfo(name).supportedResolutions();
    return resolutions;
}

QString noPrinterPdfPath(const Calendar &calendar)
{
    const QString documents = documentsFolder().isEmpty() ? QDir::homePath() : documentsFolder();
    return QDir(documents).filePath(QStringLiteral("Ombrel/") + jobFileName(calendar));
}

namespace {
std::unique_ptr<Printer> makeDefaultPrinter(const Calendar &calendar)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        // One spool folder per process; the file is named as the job is titled.
        const QString spool
            = QDir(tempFolder().isEmpty() ? QDir::tempPath() : tempFolder())
                  .filePath(
                      QStringLiteral("ombrel-spool-%1/").arg(QCoreApplication::applicationPid())
                      + jobFileName(calendar));
        return std::make_unique<CupsPrinter>(info.printerName(), spool);
    }
    return std::make_unique<PdfFilePrinter>(
        noPrinterPdfPath(calendar),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}
} // namespace

Printer &currentPrinter()
{
    if (installedPrinter())
        return *installedPrinter();
    // Until a job names it, the default printer only answers about its paper.
    if (!defaultPrinter())
        defaultPrinter() = makeDefaultPrinter(Calendar{});
    return *defaultPrinter();
}

Printer &printerForJob(const Calendar &calendar)
{
    if (installedPrinter())
        return *installedPrinter();
    defaultPrinter() = makeDefaultPrinter(calendar);
    return *defaultPrinter();
}

void installPrinter(Printer *printer)
{
    installedPrinter() = printer;
    defaultPrinter().reset();
}
