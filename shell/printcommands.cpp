#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/sheetpainter.h"
#include "platform/leftovers.h"
#include "platform/messages.h"
#include "platform/openwithshell.h"
#include "platform/outputfile.h"
#include "platform/support.h"
#include "print/pagegeometry.h"
#include "print/pageplacement.h"
#include "print/picturecheck.h"
#include "print/pictureresolution.h"
#include "print/printer.h"
#include "print/printjob.h"
#include "print/printlog.h"
#include "shell/commandline.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/catalogue.h"
#include "store/compositejob.h"
#include "store/permissions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QUrl>

#include <memory>
#include <optional>

namespace {
// Opens the catalogued calendar of that name as the current one; false when none was opened.
// Drawing and printing leave the catalogue as it was: a composite file is unpacked into the
// private folder scratch, removed afterwards, and stays where it is. folder receives the
// folder that holds the calendar's pictures.
bool loadCalendarNamed(CalendarDocument &document, const QString &name,
                       std::optional<TemporaryFolder> &scratch, QString &folder)
{
    const Catalogue catalogue = Catalogue::scan();
    const CatalogueEntry *entry = findNamedCalendar(catalogue, name);
    if (!entry)
        return false;
    if (!entry->isComposite) {
        if (!showOutcome(openCatalogued(document, catalogue, name, false)))
            return false;
        folder = document.folderPath();
        return true;
    }
    scratch.emplace(QStringLiteral("unpack"));
    if (!scratch->isValid()) {
        printError(QStringLiteral("ombrel: ") + scratch->errorString());
        return false;
    }
    UnpackJob unpack(entry->definitionPath, scratch->path());
    if (!showOutcome(unpack.run()) || !unpack.calendar())
        return false;
    document.setCalendar(*unpack.calendar());
    folder = scratch->path();
    return true;
}

bool toMonth(const QString &text, int *month)
{
    double number = 0;
    const bool ok = parseNumber(text, 1, MonthsInYear, false, &number);
    *month = int(number);
    return ok;
}

// "1,3-5" -> 1, 3, 4, 5; false on anything else.
bool parseMonths(const QString &text, QList<int> *months)
{
    for (const QString &part : text.split(QLatin1Char(','))) {
        int first = 0;
        int last = 0;
        const QStringList range = part.split(QLatin1Char('-'));
        if (range.size() > 2 || !toMonth(range.first(), &first) || !toMonth(range.last(), &last)
            || last < first)
            return false;
        for (int month = first; month <= last; ++month)
            months->append(month);
    }
    return true;
}

bool parseQuality(const QString &text, qint16 *quality)
{
    static const QMap<QString, qint16> qualities = {{QStringLiteral("default"), QualityDefault},
                                                    {QStringLiteral("draft"), QualityDraft},
                                                    {QStringLiteral("low"), QualityLow},
                                                    {QStringLiteral("medium"), QualityMedium},
                                                    {QStringLiteral("high"), QualityHigh}};
    if (!qualities.contains(text))
        return false;
    *quality = qualities.value(text);
    return true;
}

// zlib's fastest level, as screen-capture tools use: a 300 dpi page is written several times
// faster than at the default level, in a file little larger.
constexpr int FastPngCompression = 1;

// Written as an OutputFile: whole under its name or not there at all.
bool savePagePng(const QImage &page, const QString &path, bool replace, QString *error)
{
    OutputFile output(path, replace ? ExistingFile::Replace : ExistingFile::Refuse,
                      QStringLiteral("png"));
    if (!output.create(error))
        return false;
    QImageWriter writer(output.partFile(), "png");
    writer.setCompression(FastPngCompression);
    if (!writer.write(page)) {
        *error = writer.errorString() + QStringLiteral(" - \"") + QDir::toNativeSeparators(path)
                 + QLatin1Char('"');
        return false;
    }
    return output.commit(error);
}

// Exit codes beyond 0 (done), 1 (failed, or refused before anything was done) and 2 (wrong
// arguments): done, but a picture file turned out damaged as it was drawn.
constexpr int DamagedPictureExit = 3;

// Names the sheets whose pictures cannot be drawn; false when there are some and the command
// was not told to go on without them.
bool picturesUsable(const Calendar &calendar, const QString &folder, const QList<Sheet> &sheets,
                    bool keepGoing)
{
    const QStringList unusable = unusablePictures(calendar, folder, sheets);
    for (const QString &line : unusable)
        printError(QStringLiteral("ombrel: ") + line);
    if (unusable.isEmpty() || keepGoing)
        return true;
    printError(QStringLiteral("ombrel: nothing was done (--keep-going goes on without these "
                              "pictures)"));
    return false;
}

// Refuses a target the command line may not write (see refusedOutputTarget); true when it may.
bool mayWrite(const QString &path, bool replace)
{
    const QString refused = refusedOutputTarget(path, replace);
    if (!refused.isEmpty())
        printError(QStringLiteral("ombrel: ") + refused);
    return refused.isEmpty();
}

int render(const CommandArguments &arguments)
{
    const int month = int(arguments.number(QStringLiteral("--month"), 1));
    const QString png = arguments.value(QStringLiteral("--png"));
    const bool replace = arguments.isSet(QStringLiteral("--force"));
    const double dpi = arguments.number(QStringLiteral("--dpi"), ScreenDpi);
    if (!mayWrite(png, replace))
        return 1;
    CalendarDocument document;
    std::optional<TemporaryFolder> scratch;
    QString folder;
    if (!loadCalendarNamed(document, arguments.words.first(), scratch, folder))
        return 1;
    if (arguments.isSet(QStringLiteral("--year")))
        document.edit()->grid.year = qint16(arguments.number(QStringLiteral("--year"), 0));

    const PageSetup page = document.page();
    const Calendar &calendar = document.calendar();
    const Sheet sheet = monthSheet(calendar, month);
    if (!picturesUsable(calendar, folder, {sheet}, arguments.isSet(QStringLiteral("--keep-going"))))
        return 1;
    bool damaged = false;
    const auto draw = [&](DrawingTarget &target) {
        const SheetDrawing drawing
            = paintSheet(calendar, sheet, SheetSources::folder(folder), target);
        damaged = drawing.pictureIncomplete;
        showOutcome(drawing.outcome);
    };
    QImage image;
    if (dpi > ScreenDpi) {
        // Above the screen's resolution the page is a preview of the printed one: drawn by the
        // printer's rules (resolution factor, pens, smoothing) on a page image.
        const int dotsPerMetre = qRound(dpi / 25.4 * 1000);
        image = QImage(qMax(1, qRound(page.pageWidth * dpi / 25.4)),
                       qMax(1, qRound(page.pageHeight * dpi / 25.4)), QImage::Format_RGB32);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        DeviceTarget target(&image, true);
        draw(target);
    } else {
        ImageTarget target(page.pageWidth, page.pageHeight, dpi);
        draw(target);
        image = target.takeImage();
    }
    QString error;
    if (!savePagePng(image, png, replace, &error)) {
        printError(QStringLiteral("ombrel: unable to write \"") + png + QStringLiteral("\": ")
                   + error);
        return 1;
    }
    return damaged ? DamagedPictureExit : 0;
}

// On the command line the log is not opened in a viewer: its path goes to standard error.
class LogReporter : public QObject
{
    Q_OBJECT

public:
    LogReporter() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "report"); }
    ~LogReporter() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public slots:
    void report(const QUrl &url)
    {
        printError(QStringLiteral("Printer log: ") + QDir::toNativeSeparators(url.toLocalFile()));
    }
};

int printCalendar(const CommandArguments &arguments)
{
    // A page larger than the paper: shrunk (--fit), printed as it is (--no-fit), else refused.
    const bool shrink = arguments.isSet(QStringLiteral("--fit"));
    const bool cut = arguments.isSet(QStringLiteral("--no-fit"));
    const QString queue = arguments.value(QStringLiteral("--printer"));
    // Months of the calendar's year; without them, every sheet of the calendar.
    QList<int> months;
    const bool everySheet = !arguments.isSet(QStringLiteral("--months"));
    if (!everySheet && !parseMonths(arguments.value(QStringLiteral("--months")), &months))
        return refuseArguments("print",
                               QStringLiteral("--months takes months 1 to 12 such as 1,3-5"));
    qint16 quality = QualityDefault;
    if (!parseQuality(arguments.value(QStringLiteral("--quality"), QStringLiteral("default")),
                      &quality))
        return refuseArguments("print",
                               QStringLiteral("--quality is draft, low, medium, high or default"));
    const bool toFile = arguments.isSet(QStringLiteral("--pdf"));
    const QString pdf = arguments.value(QStringLiteral("--pdf"));
    const bool force = arguments.isSet(QStringLiteral("--force"));
    if (toFile && !mayWrite(pdf, force))
        return 1;
    CalendarDocument document;
    std::optional<TemporaryFolder> scratch;
    QString folder;
    if (!loadCalendarNamed(document, arguments.words.first(), scratch, folder))
        return 1;
    const Calendar &calendar = document.calendar();
    QList<Sheet> sheets = everySheet ? calendarSheets(calendar) : QList<Sheet>();
    for (const int month : months)
        sheets.append(monthSheet(calendar, month));
    if (const auto notice = creatorNotice(calendar, Operation::Print))
        showMessage(*notice);
    if (!checkPermission(calendar, Operation::Print)) {
        printError(QStringLiteral("ombrel: this calendar may not be printed"));
        return 1;
    }
    if (const auto message = embeddedMessage(calendar.texts.printMessage))
        showMessage(*message);

    std::unique_ptr<Printer> printer;
    if (toFile) {
        printer = std::make_unique<PdfFilePrinter>(
            QFileInfo(pdf).absoluteFilePath(), pdfFilePaper(), QList<int>{300, 150, 600},
            force ? ExistingPdf::Replace : ExistingPdf::Refuse);
    } else {
        PrinterChoice choice = choosePrinter(calendar, queue);
        if (!choice.printer) {
            printError(QStringLiteral("ombrel: ") + choice.refusal);
            return 1;
        }
        printer = std::move(choice.printer);
    }
    if (!picturesUsable(calendar, folder, sheets, arguments.isSet(QStringLiteral("--keep-going"))))
        return 1;
    // As the print step does: where the pages go, and pictures that will look blocky.
    const QString blocky = lowResolutionWarning(calendar, document.folderPath(), sheets);
    if (!blocky.isEmpty())
        printOut(QString(blocky).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The turn of the sheet depends on the paper of the printer that prints now.
    PageSetup page = document.page();
    updatePrintRotation(page, *printer);
    printOut(printerSummary(*printer));
    const QString cutOff = pageCutText(page, *printer);
    if (!cutOff.isEmpty() && !shrink && !cut) {
        printError(QStringLiteral("ombrel: ") + cutOff
                   + QStringLiteral(" (--fit shrinks it to the paper, --no-fit prints it as it "
                                    "is)"));
        return 2;
    }
    if (!cutOff.isEmpty())
        printOut(cutOff + (shrink ? QStringLiteral(" It is shrunk to fit the paper.") : QString()));
    for (const QString &warning : unprintableEdgeWarnings(calendar, page, *printer, shrink))
        printOut(warning);
    LogReporter reporter;
    // The job's work in this thread: there is no window to keep responsive.
    PrintJob job(std::move(printer), calendar, page, folder, PrintLog::defaultPath(),
                 {sheets, quality, arguments.isSet(QStringLiteral("--gdi")), shrink});
    const bool printed = showOutcome(job.run());
    if (job.shouldOpenLog())
        openWithShell(job.logPath());
    if (!printed)
        return 1;
    return job.incompletePictures().isEmpty() ? 0 : DamagedPictureExit;
}
} // namespace

QList<Command> printCommands()
{
    const CommandOption keepGoing{QStringLiteral("--keep-going")};
    return {
        {"render",
         "NAME --month M [--year Y] [--dpi D] --png FILE [--force] [--keep-going]",
         "Draws one month page of a calendar (picture, then grid) into a PNG image (an existing "
         "FILE only with --force).",
         {1,
          1,
          {{.name = QStringLiteral("--month"),
            .value = QStringLiteral("M"),
            .required = true,
            .minimum = 1,
            .maximum = MonthsInYear},
           {.name = QStringLiteral("--year"),
            .value = QStringLiteral("Y"),
            .minimum = 1,
            .maximum = 9999},
           {.name = QStringLiteral("--dpi"),
            .value = QStringLiteral("D"),
            .minimum = 10,
            .maximum = 1200,
            .fraction = true},
           {.name = QStringLiteral("--png"), .value = QStringLiteral("FILE"), .required = true},
           {.name = QStringLiteral("--force"), .needs = QStringLiteral("--png")},
           keepGoing}},
         render},
        {"print",
         "NAME [--months 1,3-5] [--quality draft|low|medium|high|default] [--gdi] "
         "[--pdf FILE [--force]] [--printer QUEUE] [--fit|--no-fit] [--keep-going]",
         "Prints months of a calendar on the default printer (or QUEUE) or into a PDF file (an "
         "existing FILE only with --force); a page larger than the paper is shrunk to it with "
         "--fit, printed as it is with --no-fit, and refused without either.",
         {1,
          1,
          {{.name = QStringLiteral("--months"), .value = QStringLiteral("LIST")},
           {.name = QStringLiteral("--quality"), .value = QStringLiteral("Q")},
           {.name = QStringLiteral("--gdi")},
           {.name = QStringLiteral("--pdf"), .value = QStringLiteral("FILE")},
           {.name = QStringLiteral("--force"), .needs = QStringLiteral("--pdf")},
           keepGoing,
           {.name = QStringLiteral("--fit"), .excludes = QStringLiteral("--no-fit")},
           {.name = QStringLiteral("--no-fit")},
           {.name = QStringLiteral("--printer"),
            .value = QStringLiteral("QUEUE"),
            .excludes = QStringLiteral("--pdf")}}},
         printCalendar},
    };
}

#include "printcommands.moc"
