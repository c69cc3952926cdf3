#include "shell/commandline.h"
#include "platform/support.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/pictureobject.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "print/printpipeline.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "store/permissions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace {
// The arguments after the calendar's name as option -> value ("" for a flag).
struct Options {
    QString name;
    QMap<QString, QString> values;
    QString error;
};

Options ParseOptions(const QStringList &arguments, const QStringList &flags)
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
bool LoadCalendarNamed(const QString &name)
{
    InitialiseResourceFolder();
    ScanCatalogue();
    if (!FindCatalogued(name)) {
        PrintError(QStringLiteral("ombrel: no calendar is named \"") + name.trimmed()
                   + QStringLiteral("\"."));
        return false;
    }
    return OpenCatalogued(name, false);
}

bool ToMonth(const QString &text, int *month)
{
    bool ok = false;
    *month = text.trimmed().toInt(&ok);
    return ok && *month >= 1 && *month <= 12;
}

// "1,3-5" -> 1, 3, 4, 5; false on anything else.
bool ParseMonths(const QString &text, QList<int> *months)
{
    for (const QString &part : text.split(QLatin1Char(','))) {
        int first = 0;
        int last = 0;
        const QStringList range = part.split(QLatin1Char('-'));
        if (range.size() > 2 || !ToMonth(range.first(), &first) || !ToMonth(range.last(), &last)
            || last < first)
            return false;
        for (int month = first; month <= last; ++month)
            months->append(month);
    }
    return true;
}

bool ParseQuality(const QString &text, qint16 *quality)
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

int Usage(const QString &error)
{
    PrintError(QStringLiteral("ombrel: ") + error);
    return 2;
}

int Render(const QStringList &arguments)
{
    const Options options = ParseOptions(arguments, {});
    if (!options.error.isEmpty())
        return Usage(options.error);
    int month = 0;
    if (!ToMonth(options.values.value(QStringLiteral("--month")), &month))
        return Usage(QStringLiteral("--month must be 1 to 12"));
    const QString png = options.values.value(QStringLiteral("--png"));
    if (png.isEmpty())
        return Usage(QStringLiteral("--png FILE is needed"));
    bool ok = true;
    const double dpi
        = options.values.value(QStringLiteral("--dpi"), QStringLiteral("96")).toDouble(&ok);
    if (!ok || dpi < 10 || dpi > 1200)
        return Usage(QStringLiteral("--dpi must be 10 to 1200"));
    if (!LoadCalendarNamed(options.name))
        return 1;
    DateGridObject &grid = CurrentCalendar().Grid;
    if (options.values.contains(QStringLiteral("--year"))) {
        const int year = options.values.value(QStringLiteral("--year")).toInt(&ok);
        if (!ok || year < 1 || year > 9999)
            return Usage(QStringLiteral("--year must be 1 to 9999"));
        grid.Year = qint16(year);
    }

    const PageSetup &page = CurrentPage();
    auto target = std::make_unique<ImageTarget>(page.PageWidth, page.PageHeight, dpi);
    LayOutMonth(QDate(grid.Year, month, 1));
    DrawMonthPicture(month, *target);
    DrawGrid(*target, False, 0);
    const QImage image = target->Image().copy();
    target.reset();
    if (!image.save(png, "PNG")) {
        PrintError(QStringLiteral("ombrel: unable to write \"") + png + '"');
        return 1;
    }
    return 0;
}

// On the command line the log is not opened in a viewer: its path goes to standard error.
class LogReporter : public QObject
{
    Q_OBJECT

public:
    LogReporter() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Report"); }
    ~LogReporter() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public slots:
    void Report(const QUrl &url)
    {
        PrintError(QStringLiteral("Printer log: ") + QDir::toNativeSeparators(url.toLocalFile()));
    }
};

int PrintCalendar(const QStringList &arguments)
{
    const Options options = ParseOptions(arguments, {QStringLiteral("--gdi")});
    if (!options.error.isEmpty())
        return Usage(options.error);
    QList<int> months;
    if (!ParseMonths(options.values.value(QStringLiteral("--months"), QStringLiteral("1-12")),
                     &months))
        return Usage(QStringLiteral("--months takes months 1 to 12 such as 1,3-5"));
    qint16 quality = QualityDefault;
    if (!ParseQuality(options.values.value(QStringLiteral("--quality"), QStringLiteral("default")),
                      &quality))
        return Usage(QStringLiteral("--quality is draft, low, medium, high or default"));
    if (!LoadCalendarNamed(options.name))
        return 1;
    if (!CheckPermission(Operation::Print, true)) {
        PrintError(QStringLiteral("ombrel: this calendar may not be printed"));
        return 1;
    }
    ShowEmbeddedMessage(CurrentCalendar().Texts.PrintMessage);

    std::unique_ptr<PdfFilePrinter> pdf;
    if (options.values.contains(QStringLiteral("--pdf"))) {
        const QString path
            = QFileInfo(options.values.value(QStringLiteral("--pdf"))).absoluteFilePath();
        pdf = std::make_unique<PdfFilePrinter>(
            path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        InstallPrinter(pdf.get());
    }
    // The turn of the sheet depends on the paper of the printer that prints now.
    UpdatePrintRotation();
    LogReporter reporter;
    const bool printed
        = PrintMonths(months, quality, options.values.contains(QStringLiteral("--gdi")) ? 1 : 0);
    InstallPrinter(nullptr);
    return printed ? 0 : 1;
}
} // namespace

OMBREL_COMMAND("render", "NAME --month M [--year Y] [--dpi D] --png FILE",
               "Draws one month page of a calendar (picture, then grid) into a PNG image.", Render);
OMBREL_COMMAND("print",
               "NAME [--months 1,3-5] [--quality draft|low|medium|high|default] [--gdi] "
               "[--pdf FILE]",
               "Prints months of a calendar on the default printer or into a PDF file.",
               PrintCalendar);

#include "printcommands.moc"
