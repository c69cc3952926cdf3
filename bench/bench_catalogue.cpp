// Catalogue scan and composite file speed.
//
// 1. Catalogue::scan over 2,000 calendar folders and 200 composite files of 20 MB each (sparse),
//    half in the resource folder and half in the documents folder: the scan reads only headers.
// 2. Packing and unpacking a calendar with twelve 8 MB pictures, each side by side with `cat`
//    writing the same bytes (and `cat` followed by `sync` of the written files, since every
//    file the program writes is flushed to disk before it replaces its target).
//
// 3. The program's start up to its first window (the home window, which lists the catalogue)
//    with 10,000 calendars, alternating with the start of an empty catalogue in every round;
//    and up to the list filled from the scan on its worker thread.
//
// Usage: bench_catalogue [work folder]   (default: a temporary folder, removed afterwards)

#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "shell/homewindow.h"
#include "shell/startup.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/catalogue.h"
#include "store/compositefile.h"
#include "store/definitioncodec.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
// Sizes for the three benchmarks, in bytes where they are sizes: 20 << 20 is 20 MiB per composite
// file and 8 << 20 is 8 MiB per picture.
constexpr int Folders = 2000;
constexpr int Composites = 200;
constexpr qint64 CompositeSize = qint64(20) << 20;
constexpr qint64 PictureSize = qint64(8) << 20;
// Every measurement is taken five times; with five sorted values, median returns the third.
constexpr int Runs = 5;
// The number of calendar folders put in the full home of the start benchmark.
constexpr int StartCalendars = 10000;

// Keeps the success boxes of the composite writer off the console.
class SilentMessages : public Messages
{
public:
    // Warnings and errors still reach stderr so a failed write is seen, while every box answers at
    // once with its default reply, so no run waits on a user.
    MessageReply show(const MessageRequest &request) override
    {
        if (request.icon == MessageIcon::Warning || request.icon == MessageIcon::Critical)
            std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return request.defaultReply;
    }
};

// Only the name, the folder and stage 4 are set; everything else keeps Calendar's defaults.
Calendar calendar(const QString &name, const QString &folder)
{
    Calendar definition;
    definition.header.displayName = name;
    definition.header.folderName = folder;
    definition.header.stageReached = Stage(4);
    return definition;
}

// Writes the bytes, then, when a size is given, resizes the file to it, so a composite file
// reaches 20 MB while only its header and definition are written. False when opening, writing or
// resizing fails.
bool write(const QString &path, const QByteArray &bytes, qint64 size = -1)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
           && (size < 0 || file.resize(size));
}

// Each measurement starts with no dirty pages left over from the one before.
qint64 milliseconds(const std::function<void()> &work)
{
    // sync runs before the timer starts, so its own time is never counted.
    QProcess::execute(QStringLiteral("sync"), {});
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

// Sorts its own copy of the values and takes the element at size / 2, which is the upper middle
// for an even count.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The divisor is at least 1, so a reference measured as 0 ms gives the program's time itself, e.g.
// 3 ms against 0 ms gives 3.0.
double ratio(qint64 program, qint64 reference)
{
    return double(program) / double(qMax<qint64>(1, reference));
}

void shell(const QString &command)
{
    // Goes through /bin/sh -c so that redirection and && in the command work; the exit status is
    // ignored.
    QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
}

QString shellQuoted(const QString &path)
{
    // Single quotes keep paths with spaces as one word in the shell command.
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

void makeCalendarFolders(const QDir &resources, int count)
{
    for (int i = 0; i < count; ++i) {
        // Five digits, zero padded: i = 42 gives folder F00042, holding a definition named
        // "Calendar 42".
        const QString folder = QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0'));
        resources.mkpath(folder);
        write(QDir(resources.filePath(folder)).filePath(DefinitionFileName),
              encodeDefinition(calendar(QStringLiteral("Calendar %1").arg(i), folder)));
    }
}

void benchScan(const QString &documents)
{
    // The resource folder and the documents folder each get half of the composite files, so the
    // scan covers both places.
    const QDir resources(resourceFolder());
    makeCalendarFolders(resources, Folders);
    for (int i = 0; i < Composites; ++i) {
        CompositeHeader header;
        const QByteArray caldef
            = encodeDefinition(calendar(QStringLiteral("Packed %1").arg(i), QStringLiteral("P")));
        header.definitionOffset = CompositeHeaderSize + 1;
        header.definitionLength = qint32(caldef.size());
        const QString name = QStringLiteral("packed%1.cal").arg(i);
        // Odd i goes to documents and even i to resources, 100 files each.
        const QString path = i % 2 ? QDir(documents).filePath(name) : resources.filePath(name);
        // Header and definition are written first, then the file is stretched to 20 MB, so a scan
        // that reads more than the header would show up in the times.
        write(path, encodeCompositeHeader(header) + caldef, CompositeSize);
    }
    QList<qint64> times;
    Catalogue catalogue;
    // The catalogue is reassigned every run, and the count printed is that of the last scan.
    for (int run = 0; run < Runs; ++run)
        times.append(milliseconds([&catalogue] { catalogue = Catalogue::scan(); }));
    std::printf("ScanCatalogue: %d entries (%d folders, %d composite files of %lld MB)\n",
                catalogue.count(), Folders, Composites, CompositeSize >> 20);
    // The first run is reported apart from the median, since it may meet a colder cache than the
    // later runs.
    std::printf("  first run %lld ms, median of %d runs %lld ms (target: under 200 ms)\n",
                times.first(), Runs, median(times));
}

void benchComposite(const QString &work)
{
    // One calendar folder holds the definition and twelve pictures; these thirteen files are the
    // sources that the cat commands read.
    const QString folderName = QStringLiteral("BIG");
    QDir(resourceFolder()).mkpath(folderName);
    const QDir folder(calendarFolderPath(folderName));
    CalendarDocument document;
    document.setCalendar(calendar(QStringLiteral("Big pictures"), folderName));
    // One MiB of varying bytes is computed once and written eight times per picture: 8 MiB / 1 MiB
    // = 8 writes.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = char((i * 2654435761u) >> 13);
    QStringList sources = {folder.filePath(DefinitionFileName)};
    for (int month = 1; month <= 12; ++month) {
        {
            const CalendarEdit edit = document.edit();
            edit->picture.months[month - 1].month = qint16(month);
            edit->picture.months[month - 1].fileExtension = QStringLiteral("jpg");
        }
        const QString path
            = folder.filePath(QStringLiteral("img_%1.jpg").arg(month, 2, 10, QLatin1Char('0')));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (qint64 written = 0; written < PictureSize; written += piece.size()) {
            // The first byte carries the month, so the twelve pictures are not byte for byte the
            // same.
            piece[0] = char(month);
            file.write(piece);
        }
        sources.append(path);
    }
    // The definition must be on disk before packing, as it is the first of the sources.
    showOutcome(document.save());
    QStringList quoted;
    for (const QString &source : sources)
        quoted.append(shellQuoted(source));

    const QString packed = QDir(work).filePath(QStringLiteral("big.cal"));
    const QString catCopy = QDir(work).filePath(QStringLiteral("cat.out"));
    NullProgress progress;
    QList<qint64> pack, cat, catSync, unpack, unpackCat, unpackCatSync;
    QList<double> packRatio, packSyncRatio, unpackRatio, unpackSyncRatio;
    // Pack, cat and unpack alternate within every round, so a slower stretch of the machine falls
    // on both sides of each ratio.
    for (int run = 0; run < Runs; ++run) {
        pack.append(milliseconds([&] {
            writeComposite(document.calendar(), document.folderPath(), packed,
                           progress);
        }));
        cat.append(milliseconds([&] {
            shell(QStringLiteral("cat %1 > %2").arg(quoted.join(QLatin1Char(' ')), catCopy));
        }));
        catSync.append(milliseconds([&] {
            // sync is given the written file, matching the flush the program does before replacing
            // its target.
            shell(QStringLiteral("cat %1 > %2 && sync %2")
                      .arg(quoted.join(QLatin1Char(' ')), shellQuoted(catCopy)));
        }));
        // Unpacking writes the twelve pictures; the composite file itself is moved.
        const QString unpackedCopy = QDir(work).filePath(QStringLiteral("keep.cal"));
        // A copy of the packed file is kept so that it can be renamed back to its path after the
        // unpack has moved it away.
        QFile::copy(packed, unpackedCopy);
        const QString catPictures
            = QStringLiteral("cat %1 > %2")
                  .arg(quoted.mid(1).join(QLatin1Char(' ')), shellQuoted(catCopy));
        unpackCat.append(milliseconds([&] { shell(catPictures); }));
        unpackCatSync.append(milliseconds(
            [&] { shell(catPictures + QStringLiteral(" && sync %1").arg(shellQuoted(catCopy))); }));
        ExpandedComposite expanded;
        unpack.append(milliseconds([&] {
            expanded = expandComposite(packed, currentFolderCalendarNames, progress);
        }));
        // Removes the calendar folder that the unpack created, if it produced a calendar, so each
        // round unpacks into the same state.
        if (expanded.calendar)
            QDir(calendarFolderPath(expanded.calendar->header.folderName)).removeRecursively();
        QFile::rename(unpackedCopy, packed);
        // The document again gets the same definition, the BIG folder with twelve jpg months,
        // before the next round packs it.
        Calendar again = calendar(QStringLiteral("Big pictures"), folderName);
        for (int month = 1; month <= 12; ++month) {
            again.picture.months[month - 1].month = qint16(month);
            again.picture.months[month - 1].fileExtension = QStringLiteral("jpg");
        }
        document.setCalendar(again);
        // One ratio per round; the printed ratio is the median of these, not the ratio of the
        // medians.
        packRatio.append(ratio(pack.last(), cat.last()));
        packSyncRatio.append(ratio(pack.last(), catSync.last()));
        unpackRatio.append(ratio(unpack.last(), unpackCat.last()));
        unpackSyncRatio.append(ratio(unpack.last(), unpackCatSync.last()));
    }
    std::printf("Composite files: twelve pictures of %lld MB (medians of %d alternating rounds, "
                "ratio = median of the rounds' ratios)\n",
                PictureSize >> 20, Runs);
    std::printf("  pack   %5lld ms | cat same bytes %5lld ms (ratio %.2f) | cat + sync %5lld ms "
                "(ratio %.2f)\n",
                median(pack), median(cat), median(packRatio), median(catSync),
                median(packSyncRatio));
    std::printf("  unpack %5lld ms | cat same bytes %5lld ms (ratio %.2f) | cat + sync %5lld ms "
                "(ratio %.2f)\n",
                median(unpack), median(unpackCat), median(unpackRatio), median(unpackCatSync),
                median(unpackSyncRatio));
}

// Milliseconds from the start of a program to its first window and to its list filled.
struct Start {
    // Zero means the child never printed that line, which is how startOf detects a failed start.
    qint64 window = 0;
    qint64 list = 0;
};

// A start of this very program in the given home ("--first-window"), which says "window" on
// its first turn of the event loop and "list" once the home window lists the catalogue.
Start startOf(const QString &home)
{
    // Each start gets its own HOME and config folder, an offscreen platform and no documents
    // override, so the child finds only that home's calendars.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    process.setProcessEnvironment(environment);
    // The child's errors go straight to this console, while its output is read here line by line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    // Starts this same binary; main sends "--first-window" on to firstWindow.
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-window")});
    Start start;
    // Blocks until the child has output or ends. Each line is stamped on arrival: "window" sets
    // window, and any other line sets list.
    while (process.waitForReadyRead(-1)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            (line == "window" ? start.window : start.list) = timer.elapsed();
        }
    }
    // A start that failed, or that missed either line, is reported, but its zeros still go into
    // the lists.
    if (!process.waitForFinished(-1) || process.exitCode() != 0 || !start.window || !start.list)
        std::fprintf(stderr, "bench_catalogue: the start in %s failed\n", qPrintable(home));
    return start;
}

void benchStart(const QString &work)
{
    const QString empty = QDir(work).filePath(QStringLiteral("empty-home"));
    const QString full = QDir(work).filePath(QStringLiteral("full-home"));
    // Both homes get the same Documents/Calendars layout; only the full one is filled, with 10,000
    // folders.
    for (const QString &home : {empty, full})
        QDir(home).mkpath(QStringLiteral("Documents/Calendars"));
    makeCalendarFolders(QDir(full + QStringLiteral("/Documents/Calendars")), StartCalendars);
    QList<qint64> emptyWindows, fullWindows, emptyLists, fullLists;
    QList<double> windowRatios, listRatios;
    for (int run = 0; run < Runs; ++run) {
        // Empty and full starts alternate within every round, so slow spells in the machine fall
        // on both.
        const Start none = startOf(empty);
        const Start many = startOf(full);
        emptyWindows.append(none.window);
        fullWindows.append(many.window);
        emptyLists.append(none.list);
        fullLists.append(many.list);
        // Full over empty; e.g. 600 ms against 400 ms gives 1.5, the printed target.
        windowRatios.append(ratio(many.window, none.window));
        listRatios.append(ratio(many.list, none.list));
    }
    std::printf("Start to the first window: %d calendars %lld ms, none %lld ms, median ratio "
                "%.2f of %d alternating rounds (target: at most 1.5)\n",
                StartCalendars, median(fullWindows), median(emptyWindows), median(windowRatios),
                Runs);
    std::printf("Start to the list filled: %d calendars %lld ms, none %lld ms, median ratio "
                "%.2f\n",
                StartCalendars, median(fullLists), median(emptyLists), median(listRatios));
}

// The child of benchStart: the program's own start-up, ended once its list is filled.
int firstWindow(int argc, char *argv[])
{
    // A GUI application, since the home window is a real widget even on the offscreen platform.
    QApplication application(argc, argv);
    const auto say = [](const char *what) {
        std::puts(what);
        std::fflush(stdout);
    };
    // The callback looks for the home window among the top-level widgets to hook its
    // catalogueShown signal.
    return Initialise::runWindows([&application, say] {
        // A zero timer prints "window" on the first turn of the event loop, once the window has
        // been shown.
        QTimer::singleShot(0, &application, [say] { say("window"); });
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *home = qobject_cast<HomeWindow *>(window))
                // Said after "window", also when the scan is done first.
                QObject::connect(home, &HomeWindow::catalogueShown, &application,
                                 [&application, say] {
                                     QTimer::singleShot(0, &application, [say] {
                                         say("list");
                                         // Quitting ends the child, which closes its output and
                                         // ends the parent's read loop.
                                         QCoreApplication::quit();
                                     });
                                 });
        }
    });
}
} // namespace

int main(int argc, char *argv[])
{
    // Checked before any application object exists, so the child builds its own QApplication in
    // firstWindow.
    if (argc > 1 && qstrcmp(argv[1], "--first-window") == 0)
        return firstWindow(argc, argv);
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    // A folder given as the argument is used and kept; otherwise the temporary folder is removed
    // when main returns.
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(work);
    // HOME and XDG settings are set before initialiseResourceFolder, so the resource and documents
    // folders fall inside the work folder.
    qputenv("HOME", work.toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/.config")).toLocal8Bit());
    const QString documents = QDir(work).filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    initialiseResourceFolder();
    SilentMessages messages;
    // Uninstalled before main returns, while the messages object still exists.
    installMessages(&messages);

    benchScan(documents);
    benchComposite(work);
    benchStart(work);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux; dividing by 1024 gives MB.
    std::printf("Peak resident memory: %ld MB\n", usage.ru_maxrss / 1024);
    installMessages(nullptr);
    return 0;
}
