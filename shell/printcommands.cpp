#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/sheetpainter.h"
#include "platform/messages.h"
#include "platform/openwithshell.h"
#include "platform/support.h"
#include "print/pagegeometry.h"
#include "print/pageplacement.h"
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
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {
// The arguments after the calendar's name as option -> value ("" for a flag).
struct Options {
    QString name;
    QMap<QString, QString> values;
    QString error;
};

Options parseOptions(const QStringList &arguments, const QStringList &flags)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QStringLiteral("--"))) {
            if (!options.name.isEmpty())
                options.error = QStringLiteral("unexpected argument \"") + argument + '"';
            options.name = argument;
        } else if (flags.contains(argument)) {
            options.values.insert(argument, QString());
        } else if (i + 1 < arguments.size()) {
            options.values.insert(argument, arguments.at(++i));
        } else {
            options.error = argument + QStringLiteral(" needs a value");
        }
    }
    if (options.name.isEmpty() && options.error.isEmpty())
        options.error = QStringLiteral("no calendar name given");
    return options;
}

// Opens the catalogued calendar of that name as the current one; false when none was opened.
// Drawing and printing leave the catalogue as it was: a composite file is unpacked into the
// private folder scratch, removed afterwards, and stays where it is. folder receives the
// folder that holds the calendar's pictures.
bool loadCalendarNamed(CalendarDocument &document, const QString &name, QTemporaryDir &scratch,
                       QString &folder)
{
    initialiseResourceFolder();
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
    if (!scratch.isValid()) {
        printError(QStringLiteral("ombrel: ") + scratch.errorString());
        return false;
    }
    UnpackJob unpack(entry->definitionPath, scratch.path());
    if (!showOutcome(unpack.run()) || !unpack.calendar())
        return false;
    document.setCalendar(*unpack.calendar());
    folder = scratch.path();
    return true;
}

bool toMonth(const QString &text, int *month)
{
    bool ok = false;
    *month = text.trimmed().toInt(&ok);
    return ok && *month >= 1 && *month <= MonthsInYear;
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

int usage(const QString &error)
{
    printError(QStringLiteral("ombrel: ") + error);
    return 2;
}

// zlib's fastest level, as screen-capture tools use: a 300 dpi page is written several times
// faster than at the default level, in a file little larger.
constexpr int FastPngCompression = 1;

bool savePagePng(const QImage &page, const QString &path)
{
    QImageWriter writer(path, "png");
    writer.setCompression(FastPngCompression);
    return writer.write(page);
}

int render(const QStringList &arguments)
{
    const Options options = parseOptions(arguments, {});
    if (!options.error.isEmpty())
        return usage(options.error);
    int month = 0;
    if (!toMonth(options.values.value(QStringLiteral("--month")), &month))
        return usage(QStringLiteral("--month must be 1 to 12"));
    const QString png = options.values.value(QStringLiteral("--png"));
    if (png.isEmpty())
        return usage(QStringLiteral("--png FILE is needed"));
    bool ok = true;
    const double dpi
        = options.values.value(QStringLiteral("--dpi"), QStringLiteral("96")).toDouble(&ok);
    if (!ok || dpi < 10 || dpi > 1200)
        return usage(QStringLiteral("--dpi must be 10 to 1200"));
    CalendarDocument document;
    QTemporaryDir scratch;
    QString folder;
    if (!loadCalendarNamed(document, options.name, scratch, folder))
        return 1;
    if (options.values.contains(QStringLiteral("--year"))) {
        const int year = options.values.value(QStringLiteral("--year")).toInt(&ok);
        if (!ok || year < 1 || year > 9999)
            return usage(QStringLiteral("--year must be 1 to 9999"));
        document.edit()->grid.year = qint16(year);
    }

    const PageSetup page = document.page();
    const Calendar &calendar = document.calendar();
    const Sheet sheet = monthSheet(calendar, month);
    const auto draw = [&](DrawingTarget &target) {
        showOutcome(paintSheet(calendar, sheet, SheetSources::folder(folder), target).outcome);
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
    if (!savePagePng(image, png)) {
        printError(QStringLiteral("ombrel: unable to write \"") + png + '"');
        return 1;
    }
    return 0;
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

int printCalendar(const QStringList &arguments)
{
    const Options options
        = parseOptions(arguments, {QStringLiteral("--gdi"), QStringLiteral("--force"),
                                   QStringLiteral("--fit"), QStringLiteral("--no-fit")});
    if (!options.error.isEmpty())
        return usage(options.error);
    // A page larger than the paper: shrunk (--fit), printed as it is (--no-fit), else refused.
    const bool shrink = options.values.contains(QStringLiteral("--fit"));
    const bool cut = options.values.contains(QStringLiteral("--no-fit"));
    const QString queue = options.values.value(QStringLiteral("--printer"));
    if (shrink && cut)
        return usage(QStringLiteral("--fit and --no-fit exclude each other"));
    if (!queue.isEmpty() && options.values.contains(QStringLiteral("--pdf")))
        return usage(QStringLiteral("--printer and --pdf exclude each other"));
    // Months of the calendar's year; without them, every sheet of the calendar.
    QList<int> months;
    const bool everySheet = !options.values.contains(QStringLiteral("--months"));
    if (!everySheet && !parseMonths(options.values.value(QStringLiteral("--months")), &months))
        return usage(QStringLiteral("--months takes months 1 to 12 such as 1,3-5"));
    qint16 quality = QualityDefault;
    if (!parseQuality(options.values.value(QStringLiteral("--quality"), QStringLiteral("default")),
                      &quality))
        return usage(QStringLiteral("--quality is draft, low, medium, high or default"));
    CalendarDocument document;
    QTemporaryDir scratch;
    QString folder;
    if (!loadCalendarNamed(document, options.name, scratch, folder))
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
    if (options.values.contains(QStringLiteral("--pdf"))) {
        const QFileInfo file(options.values.value(QStringLiteral("--pdf")));
        const bool force = options.values.contains(QStringLiteral("--force"));
        if ((file.exists() || file.isSymLink()) && !force) {
            printError(QStringLiteral("ombrel: \"") + QDir::toNativeSeparators(file.filePath())
                       + QStringLiteral("\" already exists (--force replaces it)"));
            return 1;
        }
        printer = std::make_unique<PdfFilePrinter>(
            file.absoluteFilePath(), pdfFilePaper(), QList<int>{300, 150, 600},
            force ? ExistingPdf::Replace : ExistingPdf::Refuse);
    } else {
        PrinterChoice choice = choosePrinter(calendar, queue);
        if (!choice.printer) {
            printError(QStringLiteral("ombrel: ") + choice.refusal);
            return 1;
        }
        printer = std::move(choice.printer);
    }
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
                 {sheets, quality, options.values.contains(QStringLiteral("--gdi")), shrink});
    const bool printed = showOutcome(job.run());
    if (job.shouldOpenLog())
        openWithShell(job.logPath());
    return printed ? 0 : 1;
}
} // namespace

QList<Command> printCommands()
{
    return {
        {"render", "NAME --month M [--year Y] [--dpi D] --png FILE",
         "Draws one month page of a calendar (picture, then grid) into a PNG image.", render},
        {"print",
         "NAME [--months 1,3-5] [--quality draft|low|medium|high|default] [--gdi] "
         "[--pdf FILE [--force]] [--printer QUEUE] [--fit|--no-fit]",
         "Prints months of a calendar on the default printer (or QUEUE) or into a PDF file (an "
         "existing FILE only with --force); a page larger than the paper is shrunk to it with "
         "--fit, printed as it is with --no-fit, and refused without either.",
         printCalendar},
    };
}

#include "printcommands.moc"
