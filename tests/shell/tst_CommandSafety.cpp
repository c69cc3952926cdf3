// The real program's commands against bad arguments, files in the way, pictures that cannot be
// drawn, other umasks, and signals: each refuses before it does anything, writes its outputs
// whole or not at all, and leaves nothing behind.

#include "shell/commandarguments.h"
#include "store/calendarfile.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/programrun.h"
#include "tests/support/testenvironment.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Fixture;

namespace {
using Run = ProgramRun;

// A home of its own, and a temporary folder of its own for the program (TMPDIR), so that what
// it leaves there can be seen and no other program's files are swept.
class Sandbox
{
public:
    // Makes the program's temporary folder "t" and its runtime folder "run" side by side, so a
    // listing of "t" holds only what the program left there; "run" is set to owner-only access
    // because Qt expects a runtime folder that no one else can use.
    Sandbox()
    {
        QDir().mkpath(tmp());
        QDir().mkpath(m_tmp.path() + QStringLiteral("/run"));
        QFile::setPermissions(m_tmp.path() + QStringLiteral("/run"), QFileDevice::ReadOwner
                                                                         | QFileDevice::WriteOwner
                                                                         | QFileDevice::ExeOwner);
    }
    QString path() const { return home.path(); }
    QString documents() const { return home.documents(); }
    QString resources() const { return home.resources(); }
    // The program's TMPDIR; it is empty until the program writes there, so any entry under it
    // after a run was left behind by that run.
    QString tmp() const { return m_tmp.path() + QStringLiteral("/t"); }
    QString file(const QString &name) const { return QDir(home.path()).filePath(name); }

    // The program with these arguments, run in the home folder; umask < 0 keeps the test's.
    void start(QProcess &process, const QStringList &arguments, int umask = -1) const
    {
        // Starts from the test's own environment so that settings such as CUPS_SERVER reach the
        // program, then overrides what must be private or quiet: no display, no warnings on stderr
        // to spoil the comparisons of err, and this sandbox's temporary and runtime folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
        environment.insert(QStringLiteral("TMPDIR"), tmp());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           m_tmp.path() + QStringLiteral("/run"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        // The modifier runs in the child after fork and before exec, so only the program gets the
        // umask and the test process keeps its own.
        if (umask >= 0)
            process.setChildProcessModifier([umask] { ::umask(mode_t(umask)); });
        process.start(QStringLiteral(OMBREL_BINARY), arguments);
    }

    // Runs the program to the end and gives its exit code, stdout, stderr and the time it took in
    // milliseconds; a crash or signal gives exit code -1, and a run still going after 30 seconds
    // is killed and gives a default Run.
    Run run(const QStringList &arguments, int umask = -1) const
    {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        start(process, arguments, umask);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError()), timer.elapsed()};
    }

private:
    // The home folder with its Documents and Calendars folders; it and m_tmp are removed with the
    // Sandbox.
    TemporaryHome home;
    // Holds both "t" and "run"; the home folder is kept apart from it, so listings of the home
    // never see the program's temporary files.
    QTemporaryDir m_tmp;
};

// A real photo: noise, so that a JPEG of it is large enough to be cut short mid-picture.
QByteArray photoBytes(int month)
{
    QImage image(600, 400, QImage::Format_RGB32);
    // Seeded with the month, so each month's photo has the same bytes on every run and differs
    // from the other months' photos.
    QRandomGenerator random{quint32(month)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Noise hardly compresses, so at quality 90 a 600 by 400 picture makes a JPEG large enough
    // that half of it ends well inside the picture data.
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A folder calendar "Photos" (folder P1) with a real JPEG photo for each of the months.
QString writePhotoCalendar(const Sandbox &box, const QList<int> &months)
{
    // The picture box is set so that each page has a picture to draw; writeFolder then writes the
    // definition, and the loop puts a photo under each month's picture name.
    Calendar photos = makeDefinition(QStringLiteral("Photos"), QStringLiteral("P1"), months);
    photos.picture.left = 10;
    photos.picture.top = 10;
    photos.picture.width = 150;
    photos.picture.height = 100;
    const QString folder = writeFolder(box.resources(), photos);
    for (const int month : months)
        writeBytes(QDir(folder).filePath(pictureName(month, QStringLiteral("jpg"))),
                   photoBytes(month));
    return folder;
}

QByteArray md5(const QString &path)
{
    // A hex digest, so files can be compared before and after a run without keeping their bytes.
    return QCryptographicHash::hash(readBytes(path), QCryptographicHash::Md5).toHex();
}

// Every path under root, hidden ones too, with where each link points.
QStringList everything(const QString &root)
{
    QStringList paths;
    // Hidden and System are both needed: without them dot files, fifos and dangling links would
    // not be listed and could change unseen.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Each path is relative to root, with " -> target" added for links, so a link that is
        // retargeted or replaced by a file changes the listing.
        paths.append(
            QDir(root).relativeFilePath(entry.filePath())
            + (entry.isSymLink() ? QStringLiteral(" -> ") + entry.symLinkTarget() : QString()));
    }
    // Sorted, so two listings compare equal whatever order the folder is walked in.
    paths.sort();
    return paths;
}

// What the test CUPS server was given: its jobs not yet done, and the PDFs its queues wrote
// into the out folder beside its socket.
QStringList cupsJobs()
{
    QProcess lpstat;
    // "lpstat -o" lists the jobs not yet done; if lpstat cannot start or prints nothing, the list
    // is empty and only the out folder is compared.
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
    lpstat.waitForFinished(10000);
    QStringList jobs = QString::fromLocal8Bit(lpstat.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    // CUPS_SERVER holds the path of the test server's socket here, and its queues write PDFs into
    // "out" beside it; with no such variable only lpstat's list is used.
    if (!server.isEmpty())
        jobs += everything(QFileInfo(server).dir().filePath(QStringLiteral("out")));
    return jobs;
}

int modeOf(const QString &path)
{
    struct stat status {
    };
    // lstat, not stat, so a link's own mode is read rather than its target's; -1 means there is
    // nothing at the path.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Only the permission bits are kept: the file type and the setuid, setgid and sticky bits are
    // dropped, so a plain file made under umask 022 gives 0644.
    return int(status.st_mode & 0777);
}
} // namespace

// Runs the program itself, as a separate process, against bad arguments, occupied and forbidden
// targets, damaged pictures, fifos, umasks and signals, and checks exit codes, messages and what
// is left on disk.
class tst_CommandSafety : public QObject
{
    Q_OBJECT

private slots:
    void optionTableChecks_data();
    void optionTableChecks();
    void badArgumentsDoNothing_data();
    void badArgumentsDoNothing();
    void renderTargets_data();
    void renderTargets();
    void outputsFollowTheUmask_data();
    void outputsFollowTheUmask();
    void picturesThatCannotBeDrawn_data();
    void picturesThatCannotBeDrawn();
    void pipeInPlaceOfAPictureNeverBlocks_data();
    void pipeInPlaceOfAPictureNeverBlocks();
    void stoppedCommandsLeaveNothing_data();
    void stoppedCommandsLeaveNothing();
};

void tst_CommandSafety::optionTableChecks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("words");
    // Rows that expect an error leave words empty, since words are only compared when error is
    // empty.
    const auto row = [](const char *name, const QStringList &arguments, const char *error,
                        const QStringList &words = {}) {
        QTest::addRow("%s", name) << arguments << QString::fromUtf8(error) << words;
    };
    // "--pdf=a b.pdf" is one argument: everything after '=' is the value, space included, and N is
    // the only word left over.
    row("right", {"N", "--dpi", "300", "--pdf=a b.pdf", "--force"}, "", {"N"});
    row("unknown option", {"N", "--pfd", "x.pdf"}, "unknown option \"--pfd\"");
    row("given twice", {"--pdf", "a", "--pdf", "b"}, "--pdf is given twice");
    row("value missing at the end", {"N", "--pdf"}, "--pdf FILE needs a value");
    // A following option is never taken as a value, so --pdf is reported as having none rather
    // than writing a file named "--force".
    row("an option in place of the value", {"--pdf", "--force"}, "--pdf FILE needs a value");
    row("empty value", {"--pdf="}, "--pdf FILE needs a value");
    row("value given to a flag", {"--force=yes", "--pdf", "a"}, "--force takes no value");
    row("not a number", {"--dpi", "many"}, "--dpi must be 10 to 1200");
    // nan and inf are refused with the same message as any value outside 10 to 1200.
    row("nan", {"--dpi", "nan"}, "--dpi must be 10 to 1200");
    row("infinity", {"--dpi", "inf"}, "--dpi must be 10 to 1200");
    row("below the range", {"--dpi", "9.5"}, "--dpi must be 10 to 1200");
    // --month has no fraction, so 1.5 is refused although it lies between 1 and 12.
    row("whole number with a fraction", {"--month", "1.5"}, "--month must be 1 to 12");
    row("needs another", {"N", "--force"}, "--force needs --pdf");
    row("excludes another", {"--fit", "--no-fit"}, "--fit cannot be given with --no-fit");
    // After "--" every argument is a word, even one spelt like an option; "-" is kept as it is.
    row("words after --", {"--", "--pdf", "-"}, "", {"--pdf", "-"});
}

// The table alone: what each kind of mistake is called.
void tst_CommandSafety::optionTableChecks()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QStringList, words);
    // --dpi alone takes fractions; --force is only allowed with --pdf, and --fit never with
    // --no-fit.
    const CommandSyntax syntax{
        0,
        -1,
        {{.name = "--dpi", .value = "D", .minimum = 10, .maximum = 1200, .fraction = true},
         {.name = "--month", .value = "M", .minimum = 1, .maximum = 12},
         {.name = "--pdf", .value = "FILE"},
         {.name = "--force", .needs = "--pdf"},
         {.name = "--fit", .excludes = "--no-fit"},
         {.name = "--no-fit"}}};
    const ParsedArguments parsed = parseCommandArguments(arguments, syntax);
    QCOMPARE(parsed.error, error);
    if (error.isEmpty())
        QCOMPARE(parsed.arguments.words, words);

    // A copy with a required option added: with no arguments at all the missing option is named,
    // which the table above has no row for.
    CommandSyntax needsPng = syntax;
    needsPng.options.append({.name = "--png", .value = "FILE", .required = true});
    QCOMPARE(parseCommandArguments({}, needsPng).error, QStringLiteral("--png FILE is needed"));
}

void tst_CommandSafety::badArgumentsDoNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    const auto row = [](const char *name, const QStringList &arguments, const char *err) {
        QTest::addRow("%s", name) << arguments << QString::fromUtf8(err);
    };
    // Rows that expect only the usage have no "ombrel:" line before it, so the usage itself must
    // open stderr.
    const char *printUsage = "Usage: ombrel print NAME ";
    const char *renderUsage = "Usage: ombrel render NAME ";
    row("print: misspelt --pdf", {"print", "Photos", "--months", "1", "--pfd", "x.pdf"},
        "ombrel: unknown option \"--pfd\"\n");
    row("print: render's --month", {"print", "Photos", "--month", "1", "--pdf", "m.pdf"},
        "ombrel: unknown option \"--month\"\n");
    row("print: --force alone", {"print", "Photos", "--force"}, "ombrel: --force needs --pdf\n");
    row("print: --pdf twice", {"print", "Photos", "--pdf", "a.pdf", "--pdf", "b.pdf"},
        "ombrel: --pdf is given twice\n");
    row("print: --pdf without a file", {"print", "Photos", "--pdf"},
        "ombrel: --pdf FILE needs a value\n");
    row("print: months beyond the year", {"print", "Photos", "--months", "1,13"},
        "ombrel: --months takes months 1 to 12 such as 1,3-5\n");
    row("print: unknown quality", {"print", "Photos", "--quality", "best"},
        "ombrel: --quality is draft, low, medium, high or default\n");
    // A second name has no option to blame, so the only thing expected first is the print usage.
    row("print: two names", {"print", "Photos", "Other"}, printUsage);
    row("print: --fit and --no-fit", {"print", "Photos", "--fit", "--no-fit"},
        "ombrel: --fit cannot be given with --no-fit\n");
    row("render: --pdf", {"render", "Photos", "--month", "1", "--pdf", "r.pdf"},
        "ombrel: unknown option \"--pdf\"\n");
    row("render: dpi nan", {"render", "Photos", "--month", "1", "--dpi", "nan", "--png", "r.png"},
        "ombrel: --dpi must be 10 to 1200\n");
    row("render: dpi inf", {"render", "Photos", "--month", "1", "--dpi", "inf", "--png", "r.png"},
        "ombrel: --dpi must be 10 to 1200\n");
    row("render: month 0", {"render", "Photos", "--month", "0", "--png", "r.png"},
        "ombrel: --month must be 1 to 12\n");
    row("render: year 10000",
        {"render", "Photos", "--month", "1", "--year", "10000", "--png", "r.png"},
        "ombrel: --year must be 1 to 9999\n");
    row("render: no --png", {"render", "Photos", "--month", "1"}, "ombrel: --png FILE is needed\n");
    row("render: --force twice",
        {"render", "Photos", "--month", "1", "--png", "r.png", "--force", "--force"},
        "ombrel: --force is given twice\n");
    row("render: no name", {"render", "--month", "1", "--png", "r.png"}, renderUsage);
    row("pack: an option", {"pack", "Photos", "p.cal", "--force"},
        "ombrel: unknown option \"--force\"\n");
    row("unpack: two files", {"unpack", "a.cal", "b.cal"}, "Usage: ombrel unpack FILE.cal\n");
    row("list: an option", {"list", "--all"}, "ombrel: unknown option \"--all\"\n");
    row("show: --json twice", {"show", "Photos", "--json", "--json"},
        "ombrel: --json is given twice\n");
    row("set: an option", {"set", "Photos", "year=2030", "--dry-run"},
        "ombrel: unknown option \"--dry-run\"\n");
}

// Exit code 2 with the command's usage: no file written anywhere, no job on the CUPS server.
void tst_CommandSafety::badArgumentsDoNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    Sandbox box;
    // One calendar is in place, so refusals come from the arguments and not from a calendar that
    // cannot be found.
    writePhotoCalendar(box, {1});
    // Listings of the home and of CUPS taken before the run; both must be equal afterwards.
    const QStringList before = everything(box.path());
    const QStringList jobs = cupsJobs();

    const Run run = box.run(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
    // Whatever the first line, the usage of the command named first must follow, with the space
    // after it so that "print" does not match some longer command name.
    QVERIFY2(run.err.contains(QStringLiteral("Usage: ombrel ") + arguments.first() + ' '),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(everything(box.path()), before);
    // The program's temporary folder must not even have been used: it must be empty, not just back
    // to how it was.
    QCOMPARE(everything(box.tmp()), QStringList());
    QCOMPARE(cupsJobs(), jobs);
}

void tst_CommandSafety::renderTargets_data()
{
    QTest::addColumn<QString>("target");  // relative to the home folder
    QTest::addColumn<QString>("planted"); // "file", "link", "dangling link" or ""
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("err");
    // Both messages are matched anywhere in stderr, so the path the program puts before them does
    // not need to be known here.
    const char *exists = "already exists (--force replaces it)";
    const char *inside = "is inside the Calendars folder; nothing is written there.";
    QTest::addRow("new file") << "page.png"
                              << "" << false << true << "";
    QTest::addRow("existing file") << "page.png"
                                   << "file" << false << false << exists;
    QTest::addRow("existing file, --force") << "page.png"
                                            << "file" << true << true << "";
    QTest::addRow("link") << "page.png"
                          << "link" << false << false << exists;
    QTest::addRow("link, --force") << "page.png"
                                   << "link" << true << true << "";
    QTest::addRow("dangling link") << "page.png"
                                   << "dangling link" << false << false << exists;
    QTest::addRow("dangling link, --force") << "page.png"
                                            << "dangling link" << true << true << "";
    // Targets inside the Calendars folder are refused even with --force, so no calendar file can
    // be overwritten by a page.
    QTest::addRow("the definition") << "Documents/Calendars/P1/caldef.dat"
                                    << "" << false << false << inside;
    QTest::addRow("the definition, --force") << "Documents/Calendars/P1/caldef.dat"
                                             << "" << true << false << inside;
    QTest::addRow("a picture, --force") << "Documents/Calendars/P1/img_01.jpg"
                                        << "" << true << false << inside;
    QTest::addRow("the Calendars folder itself") << "Documents/Calendars/new.png"
                                                 << "" << true << false << inside;
    // "cal" is a link in the home to the calendar folder, so this target lies inside the Calendars
    // folder only once the link is followed; it is refused all the same.
    QTest::addRow("through a link to a calendar folder") << "cal/caldef.dat"
                                                         << "" << true << false << inside;
    QTest::addRow("missing folder") << "new/deep/page.png"
                                    << "" << false << false << "does not exist.";
}

// Refused with the file (and whatever a link points to) untouched, or replaced whole: a link is
// replaced by the page, what it pointed to stays.
void tst_CommandSafety::renderTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, planted);
    QFETCH(bool, force);
    QFETCH(bool, written);
    QFETCH(QString, err);
    Sandbox box;
    const QString folder = writePhotoCalendar(box, {1});
    // The link "cal" exists in every row, so listings before and after always include it.
    QVERIFY(QFile::link(folder, box.file(QStringLiteral("cal"))));
    const QString path = box.file(target);
    const QString pointedAt = box.file(QStringLiteral("letter.txt"));
    // The file that planted links point to; it must keep its contents whatever happens to the
    // link.
    QVERIFY(writeBytes(pointedAt, "Dear Anna"));
    if (planted == QLatin1String("file"))
        QVERIFY(writeBytes(path, "my own file"));
    else if (planted == QLatin1String("link"))
        QVERIFY(QFile::link(pointedAt, path));
    else if (planted == QLatin1String("dangling link"))
        QVERIFY(QFile::link(box.file(QStringLiteral("gone.txt")), path));
    // Digests of the definition and January's picture, to show that a refused or written page
    // never touched them.
    const QByteArray definition = md5(QDir(folder).filePath(DefinitionFileName));
    const QByteArray picture = md5(QDir(folder).filePath(QStringLiteral("img_01.jpg")));
    const QStringList before = everything(box.path());

    QStringList arguments = {QStringLiteral("render"),  QStringLiteral("Photos"),
                             QStringLiteral("--month"), QStringLiteral("1"),
                             QStringLiteral("--dpi"),   QStringLiteral("20"),
                             QStringLiteral("--png"),   target};
    if (force)
        arguments.append(QStringLiteral("--force"));
    const Run run = box.run(arguments);
    QCOMPARE(readBytes(pointedAt), QByteArray("Dear Anna"));
    QCOMPARE(md5(QDir(folder).filePath(DefinitionFileName)), definition);
    QCOMPARE(md5(QDir(folder).filePath(QStringLiteral("img_01.jpg"))), picture);
    // No name with ".part" may be left in the home, whether the run was refused or wrote its page.
    QVERIFY2(!everything(box.path()).join(' ').contains(QStringLiteral(".part")),
             qPrintable(everything(box.path()).join(' ')));
    if (!written) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // A refusal changes nothing: not the planted file or link, and no new file or folder such
        // as "new/deep".
        QCOMPARE(everything(box.path()), before);
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A link given --force is replaced by a plain file holding the page, while the file it pointed
    // to stays as checked above.
    QVERIFY(!QFileInfo(path).isSymLink());
    // A4 at 20 dpi: 210 mm × 20 / 25.4 = 165.35 rounds to 165 pixels wide, and 297 mm × 20 / 25.4
    // = 233.86 rounds to 234 high.
    QCOMPARE(QImage(path).size(), QSize(qRound(210 * 20 / 25.4), qRound(297 * 20 / 25.4)));
}

void tst_CommandSafety::outputsFollowTheUmask_data()
{
    QTest::addColumn<QString>("command");   // png, pdf or cal
    QTest::addColumn<bool>("overExisting"); // --force over a 0644 file
    QTest::addColumn<int>("umask");
    // Three umasks, each with png, pdf and cal, plus a --force row for png and pdf: 15 rows; pack
    // gets no --force row.
    for (const int umask : {022, 002, 077}) {
        for (const char *command : {"png", "pdf", "cal"}) {
            QTest::addRow("%s, umask %03o", command, umask) << command << false << umask;
            if (qstrcmp(command, "cal") != 0)
                QTest::addRow("%s --force over 0644, umask %03o", command, umask)
                    << command << true << umask;
        }
    }
}

// New outputs have the mode every other new file gets: 0666 less the umask.
void tst_CommandSafety::outputsFollowTheUmask()
{
    QFETCH(QString, command);
    QFETCH(bool, overExisting);
    QFETCH(int, umask);
    Sandbox box;
    writePhotoCalendar(box, {1});
    const QString path = box.file(QStringLiteral("out.") + command);
    if (overExisting) {
        QVERIFY(writeBytes(path, "old"));
        // The old file is set to 0644 on purpose: the replacement must take the new-file mode, so
        // under umask 077 the result is 0600, not the old 0644.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(modeOf(path), 0644);
    }
    QStringList arguments;
    if (command == QLatin1String("png"))
        arguments = {"render", "Photos", "--month", "1", "--dpi", "20", "--png", path};
    else if (command == QLatin1String("pdf"))
        arguments = {"print", "Photos", "--months", "1", "--pdf", path};
    else
        arguments = {"pack", "Photos", path};
    if (overExisting)
        arguments.append(QStringLiteral("--force"));
    const Run run = box.run(arguments, umask);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Compared as octal strings so a failure shows modes as they are written: umask 022 gives 644,
    // 002 gives 664, 077 gives 600.
    QCOMPARE(QString::number(modeOf(path), 8), QString::number(0666 & ~umask, 8));
}

void tst_CommandSafety::picturesThatCannotBeDrawn_data()
{
    QTest::addColumn<QString>("damage"); // what happens to March's picture file
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("keepGoing");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    const QString missing = QStringLiteral("ombrel: March: the picture file \"");
    const QString notAPicture = QStringLiteral("ombrel: March: the picture file \"");
    const QString truncated = QStringLiteral("The picture file of month 3 (\"");
    for (const char *command : {"print", "render"}) {
        // A deleted picture is found before anything is drawn: exit code 1 and no output; with
        // --keep-going the output is written anyway and the exit code is 0.
        QTest::addRow("%s, deleted", command) << "deleted" << command << false << 1 << missing;
        QTest::addRow("%s, deleted, --keep-going", command)
            << "deleted" << command << true << 0 << missing;
        QTest::addRow("%s, not a picture", command)
            << "text" << command << false << 1 << notAPicture;
        // A truncated JPEG is only found while drawing, so the output exists and the exit code is
        // 3.
        QTest::addRow("%s, truncated", command)
            << "truncated" << command << false << 3 << truncated;
    }
}

// Known before drawing: named by month, and nothing is done without --keep-going. Found while
// drawing: drawn as far as it goes, named, exit code 3.
void tst_CommandSafety::picturesThatCannotBeDrawn()
{
    QFETCH(QString, damage);
    QFETCH(QString, command);
    QFETCH(bool, keepGoing);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    Sandbox box;
    const QString folder = writePhotoCalendar(box, {1, 3});
    const QString march = QDir(folder).filePath(QStringLiteral("img_03.jpg"));
    if (damage == QLatin1String("deleted"))
        QVERIFY(QFile::remove(march));
    else if (damage == QLatin1String("text"))
        QVERIFY(writeBytes(march, "not a picture at all"));
    else
        QVERIFY(writeBytes(march, readBytes(march).left(readBytes(march).size() / 2)));
    const QString output = box.file(command == QLatin1String("print") ? "out.pdf" : "out.png");
    QStringList arguments
        = command == QLatin1String("print")
              ? QStringList{"print", "Photos", "--months", "1-3", "--pdf", output}
              : QStringList{"render", "Photos", "--month", "3", "--dpi", "30", "--png", output};
    if (keepGoing)
        arguments.append(QStringLiteral("--keep-going"));
    const Run run = box.run(arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // January's picture is sound, so it must never be named among the failures.
    QVERIFY2(!run.err.contains(QStringLiteral("January")), qPrintable(run.err));
    // The output exists exactly when the command went ahead, that is when the exit code is not 1.
    QCOMPARE(QFile::exists(output), exitCode != 1);
    if (exitCode == 1)
        QVERIFY2(run.err.contains(QStringLiteral("--keep-going")), qPrintable(run.err));
    if (damage == QLatin1String("truncated") && command == QLatin1String("print"))
        QVERIFY2(run.out.contains(QStringLiteral("printed as far as they could be read: March.")),
                 qPrintable(run.out));
}

void tst_CommandSafety::pipeInPlaceOfAPictureNeverBlocks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("print") << QStringList{"print", "Photos", "--pdf", "out.pdf"};
    QTest::addRow("render") << QStringList{"render", "Photos", "--month", "3", "--png", "out.png"};
    QTest::addRow("pack") << QStringList{"pack", "Photos", "out.cal"};
}

// Opening a pipe for reading waits for a writer that never comes: the file is refused instead,
// and nothing is written.
void tst_CommandSafety::pipeInPlaceOfAPictureNeverBlocks()
{
    QFETCH(QStringList, arguments);
    Sandbox box;
    const QString folder = writePhotoCalendar(box, {1, 3});
    const QString march = QDir(folder).filePath(QStringLiteral("img_03.jpg"));
    QVERIFY(QFile::remove(march));
    // A fifo takes the place of March's picture; with no writer, opening it for reading would
    // block.
    QCOMPARE(::mkfifo(QFile::encodeName(march).constData(), 0600), 0);
    const QStringList before = everything(box.path());

    const Run run = box.run(arguments);
    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    // Well under the 30 seconds at which run gives up, so a run that blocked on the fifo fails
    // here.
    QVERIFY2(run.milliseconds < 1000 + 2000, qPrintable(QString::number(run.milliseconds)));
    // The refusal must say that a regular file was expected, and the listing shows that nothing,
    // not even a part file, was written.
    QVERIFY2(run.err.contains(QStringLiteral("regular file")), qPrintable(run.err));
    QCOMPARE(everything(box.path()), before);
}

void tst_CommandSafety::stoppedCommandsLeaveNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    for (const char *command : {"print", "render", "pack", "unpack"}) {
        // Four commands, each with four signals: 16 rows; SIGKILL cannot be caught, while the
        // other three let the program clean up before it exits.
        for (const int signal : {SIGKILL, SIGINT, SIGTERM, SIGHUP})
            QTest::addRow("%s, %s", command, strsignal(signal)) << command << signal;
    }
}

// Stopped at random moments, then run once more to the end: no temporary unpack, no part file,
// no staging or empty calendar folder is left, and every file that is there is whole.
void tst_CommandSafety::stoppedCommandsLeaveNothing()
{
    QFETCH(QString, command);
    QFETCH(int, signal);
    Sandbox box;
    writePhotoCalendar(box, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The composite file sits in Documents, outside the Calendars folder, so emptying the
    // Calendars folder below leaves it in place.
    const QString packed = QDir(box.documents()).filePath(QStringLiteral("photos.cal"));
    QCOMPARE(box.run({QStringLiteral("pack"), QStringLiteral("Photos"), packed}).exitCode, 0);
    // Print and render work from the composite file, which they unpack for themselves.
    QVERIFY(QDir(box.resources()).removeRecursively());
    QVERIFY(QDir().mkpath(box.resources()));
    const QString out = box.file(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QStringList arguments
        = command == QLatin1String("print")
              ? QStringList{"print", "Photos", "--pdf", out + "/p.pdf", "--force"}
          : command == QLatin1String("render")
              ? QStringList{"render", "Photos", "--month",      "5",      "--dpi",
                            "300",    "--png",  out + "/r.png", "--force"}
          : command == QLatin1String("pack") ? QStringList{"pack", "Photos", out + "/x.cal"}
                                             : QStringList{"unpack", packed};
    // Pack needs the calendar folder, which was just removed, so it is unpacked again first.
    if (command == QLatin1String("pack"))
        QCOMPARE(box.run({QStringLiteral("unpack"), packed}).exitCode, 0);
    // A whole run tells how long the signals may wait.
    const Run whole = box.run(arguments);
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
    if (command == QLatin1String("pack"))
        QVERIFY(QFile::remove(out + "/x.cal"));
    // The Calendars folder after a full run; print, render and pack must leave it exactly like
    // this however often they are stopped.
    const QStringList calendarsBefore = everything(box.resources());

    // A bounded number of rounds, and a bounded time.
    QElapsedTimer timer;
    timer.start();
    int stopped = 0;
    // At most 8 rounds and at most 20 seconds in all, however long a single run takes.
    for (int round = 0; round < 8 && timer.elapsed() < 20000; ++round) {
        QProcess process;
        box.start(process, arguments);
        QVERIFY(process.waitForStarted());
        // A wait from 0 to one less than the whole run's milliseconds; the floor of 2 keeps the
        // bound above 1, so a run that took 0 ms still gives a wait of 0 or 1 ms.
        QTest::qWait(int(QRandomGenerator::global()->bounded(qMax<qint64>(2, whole.milliseconds))));
        // Only a process still running is signalled and counted; one that already finished counts
        // as a round with no stop.
        if (process.state() == QProcess::Running) {
            ::kill(pid_t(process.processId()), signal);
            ++stopped;
        }
        if (process.state() != QProcess::NotRunning)
            QVERIFY(process.waitForFinished(20000));
        // A caught signal that ends the run with a non-zero code must exit with 128 plus the
        // signal, so SIGINT (2) gives 130 and SIGTERM (15) gives 143; runs that finished with 0
        // are not checked.
        if (signal != SIGKILL && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() != 0)
            QCOMPARE(process.exitCode(), 128 + signal);
        if (command == QLatin1String("pack"))
            QFile::remove(out + "/x.cal");
    }
    // At least one round must have stopped a running process, or the cleanup below was never
    // tested.
    QVERIFY(stopped > 0);

    // A full run after the stopped ones must still succeed, so nothing they left behind gets in
    // its way.
    const Run last = box.run(arguments);
    QVERIFY2(last.exitCode == 0, qPrintable(last.err));
    // Only the program's own: libcups, which the printer support loads, may leave its copy of a
    // printer description when killed mid-way, under a name of its own.
    QCOMPARE(everything(box.tmp()).filter(QRegularExpression(QStringLiteral("^ombrel"))),
             QStringList());
    const QStringList outputs = everything(out);
    // Each command writes one file at most into out, and unpack writes none there, so more than
    // one entry or any ".part" name is something a stopped run left behind.
    QVERIFY2(outputs.size() <= 1 && outputs.filter(QStringLiteral(".part")).isEmpty(),
             qPrintable(outputs.join(' ')));
    const QStringList hidden
        = everything(box.path())
              .filter(QRegularExpression(QStringLiteral("(^|/)\\.(ombrel|unpacking)")));
    QCOMPARE(hidden, QStringList());
    // Every calendar folder is whole: none empty, none without its definition.
    const QStringList folders = QDir(box.resources()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders)
        QVERIFY2(QFileInfo::exists(QDir(box.resources()).filePath(name + "/caldef.dat")),
                 qPrintable(name));
    // Unpack replaces the calendar folder itself, so only the whole-folder checks above apply to
    // it; the other commands must leave the Calendars folder as the full run did.
    if (command != QLatin1String("unpack"))
        QCOMPARE(everything(box.resources()), calendarsBefore);
}

// Runs the slots without a GUI application; the program's own drawing is made headless by the
// offscreen platform set in start.
QTEST_GUILESS_MAIN(tst_CommandSafety)
#include "tst_CommandSafety.moc"
