/*
 * Tests the program's command-line side by starting the real binary against a temporary home and
 * checking its exit code, standard output, standard error and the files it leaves behind. The
 * helpers in the anonymous namespace launch the binary with the offscreen platform and warnings
 * muted, optionally under a file-size limit, and build composite files either by hand or through
 * the fixtures. Each test creates its own TemporaryHome before writing calendars into its
 * resources and documents folders, then runs one or more commands. Many tests take a tree snapshot
 * before the run and compare it afterwards to prove that nothing was written. Two tests call
 * fileToOpen and isCommandLine directly rather than going through the binary.
 */
#include "shell/commandline.h"
#include "store/calendarfile.h"
#include "store/catalogue.h"
#include "tests/print/printfixture.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/gridfixture.h"
#include "tests/support/programrun.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <future>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace Fixture;

namespace {
using Run = ProgramRun;

// Runs the real program in the current (temporary) home.
Run ombrel(const QStringList &arguments, const QString &workingFolder = QString())
{
    QProcess process;
    // The child inherits the test process's environment, and with it the current home. The
    // offscreen platform lets the program start without a display, and the logging rule keeps Qt
    // warnings out of stderr, which several tests compare exactly.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    process.setProcessEnvironment(environment);
    // An empty folder leaves the child in the test process's own working folder, so relative
    // arguments such as "x.cal" resolve there.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(OMBREL_BINARY), arguments);
    // After 30 seconds the test gives up and returns a default-constructed Run; the QProcess
    // destructor then kills the still-running child.
    if (!process.waitForFinished(30000))
        return {};
    // Both streams are read only after the process has ended, and each is decoded with the local
    // 8-bit codec.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Runs the real program with a limit on the size of the files it writes; with killedByLimit
// false the limit's signal is ignored, so the write that crosses it fails instead.
Run ombrelWithFileSizeLimit(const QStringList &arguments, qint64 limit, bool killedByLimit,
                            int *signal)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    process.setProcessEnvironment(environment);
    // The modifier runs in the child before exec, so the limit and the signal setting affect only
    // the program. Soft and hard limits are both set to limit. A write that crosses it raises
    // SIGXFSZ: with SIG_DFL the child dies (a crash exit), and with SIG_IGN the write fails with
    // EFBIG instead. An ignored signal stays ignored across exec.
    process.setChildProcessModifier([limit, killedByLimit] {
        const rlimit size{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, killedByLimit ? SIG_DFL : SIG_IGN);
    });
    process.start(QStringLiteral(OMBREL_BINARY), arguments);
    if (!process.waitForFinished(30000))
        return {};
    *signal = process.exitStatus() == QProcess::CrashExit ? SIGXFSZ : 0;
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A calendar whose January picture is a real red PNG filling a square of the page
// (10 to 110 mm), packed into "red.cal" in the documents folder; its folder is gone.
QByteArray writeRedComposite(const TemporaryHome &home)
{
    // The definition comes from the fixture with the arguments {1} and "png". Its picture area is
    // then set to a 100 mm square whose top-left corner is 10 mm from the page's left and top
    // edges.
    Calendar red
        = makeDefinition(QStringLiteral("Red"), QStringLiteral("R1"), {1}, {QStringLiteral("png")});
    red.picture.left = 10;
    red.picture.top = 10;
    red.picture.width = 100;
    red.picture.height = 100;
    // Stretch is chosen so the picture covers the whole square; the render test samples the
    // square's middle.
    red.picture.months[0].fitMode = FitMode::Stretch;
    const QString folder = writeFolder(home.resources(), red);
    // A 40 x 40 picture filled with red is saved as PNG and then read back, so the composite
    // carries real image bytes.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QDir(folder).filePath(QStringLiteral("img_01.png")));
    // Packed by hand: the fixture's composite would take made-up picture bytes.
    CompositeHeader header;
    const QByteArray caldef = encodeDefinition(red);
    const QByteArray png = readBytes(QDir(folder).filePath(QStringLiteral("img_01.png")));
    // The layout is header, then definition, then PNG. Offsets are one past the zero-based
    // position, so they count from 1. For example, with a 500-byte definition the definition
    // starts at CompositeHeaderSize + 1 and the picture at CompositeHeaderSize + 501.
    header.definitionOffset = CompositeHeaderSize + 1;
    header.definitionLength = qint32(caldef.size());
    header.images[0] = {QStringLiteral("img_01.png"),
                        qint32(CompositeHeaderSize + caldef.size() + 1), qint32(png.size())};
    // The caller keeps these bytes to check later that the .cal file was left unchanged.
    const QByteArray packed = encodeCompositeHeader(header) + caldef + png;
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("red.cal")), packed);
    // Once the folder is removed, the composite is the calendar's only copy, so any command naming
    // "Red" has to reach it through red.cal.
    QDir(folder).removeRecursively();
    return packed;
}

// A folder calendar "Alpha" with two pictures and a composite file "Packed" in the documents
// folder.
void writeTwoCalendars(const TemporaryHome &home)
{
    // Alpha is written as a folder calendar in A1 with the fixture's picture list {2, 7}. The pack
    // test later expects img_07.jpg to hold pictureBytes(7), and the list test expects Alpha's
    // stage to be 4.
    writeFolder(home.resources(),
                makeDefinition(QStringLiteral("Alpha"), QStringLiteral("A1"), {2, 7}));
    Calendar packed = makeDefinition(QStringLiteral("Packed"), QStringLiteral("P1"));
    // Stage 3 is what the list test expects to see in both the table and the JSON output for the
    // composite entry.
    packed.header.stageReached = Stage(3);
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("packed.cal")),
               compositeBytes(packed));
}
// The composite file of calendar with the picture of month replaced by one of the given size,
// stored after everything else; empty when the packed header cannot be read back.
QByteArray compositeWithLargePicture(const Calendar &calendar, int month, int size)
{
    const QByteArray packed = compositeBytes(calendar);
    CompositeHeader header;
    // A header that cannot be decoded yields an empty result, which callers check before use.
    if (!decodeCompositeHeader(packed, header))
        return {};
    const QByteArray large = pictureBytes(month, size);
    // Months count from 1 while the images array counts from 0, so month 7 uses images[6].
    CompositeImage &image = header.images[month - 1];
    // The new picture is placed just past the old data, using the same one-based offsets: with
    // 30000 packed bytes it starts at 30001. The old picture's bytes remain in the file, but no
    // entry points at them any more.
    image = {image.name, qint32(packed.size() + 1), qint32(large.size())};
    // mid drops the old header and keeps the definition and pictures where they were. The other
    // offsets stay valid only because the re-encoded header takes the place of one of the same
    // size.
    return encodeCompositeHeader(header) + packed.mid(CompositeHeaderSize) + large;
}
} // namespace

// Each private slot is a QtTest test; a slot ending in _data supplies the rows for the slot of the
// same name.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void helpListsTheCommands();
    void listPrintsCatalogueInScanOrder();
    void packThenUnpackMakesANewCalendar();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void fileArgumentOpensTheWindows_data();
    void fileArgumentOpensTheWindows();
    void commandsLeaveTheCompositeFile_data();
    void commandsLeaveTheCompositeFile();
    void interruptedUnpackLeavesNoCalendar_data();
    void interruptedUnpackLeavesNoCalendar();
    void fullDiskSaysSo();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();
    void pageBeyondPaperIsRefused();
    void holidaysAreDrawnAndPrinted_data();
    void holidaysAreDrawnAndPrinted();
    void unpacksAtOnceTakeDifferentNames();
    void aNameOfTwoCalendarsIsRefused_data();
    void aNameOfTwoCalendarsIsRefused();
};

void tst_CommandLine::helpListsTheCommands()
{
    const Run run = ombrel({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // Only these three usage lines are checked, each as a substring of stdout; other text in the
    // help is free to change.
    for (const QString &usage :
         {QStringLiteral("ombrel list [--json]"), QStringLiteral("ombrel pack NAME FILE.cal"),
          QStringLiteral("ombrel unpack FILE.cal")})
        QVERIFY2(run.out.contains(usage), qPrintable(run.out));
}

void tst_CommandLine::listPrintsCatalogueInScanOrder()
{
    TemporaryHome home;
    writeTwoCalendars(home);
    const Catalogue catalogue
        = Catalogue::scan(); // the same folders in the same order as the program will see them

    const Run json = ombrel({QStringLiteral("list"), QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));
    // The JSON array must match the catalogue both in length and in order, because entry i is
    // compared with catalogue entry i field by field.
    QCOMPARE(array.size(), catalogue.count());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const CatalogueEntry &entry = catalogue.entries()[i];
        // The stage is converted to qint16 so the expected JSON value is a number, just like the
        // program's.
        const QJsonObject expected{{QStringLiteral("name"), entry.displayName},
                                   {QStringLiteral("stage"), qint16(entry.header.stageReached)},
                                   {QStringLiteral("composite"), entry.isComposite},
                                   {QStringLiteral("path"), entry.definitionPath}};
        QCOMPARE(array[i].toObject(), expected);
    }
    // In this home the composite entry comes after the folder calendar in scan order, which is
    // what the table check below relies on.
    QCOMPARE(catalogue.entries().last().displayName, QStringLiteral("Packed"));

    const Run table = ombrel({QStringLiteral("list")});
    QCOMPARE(table.exitCode, 0);
    // The table has a header line plus one line per calendar; trimming removes the final newline
    // so split gives exactly three lines.
    const QStringList lines = table.out.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("NAME ")));
    // The columns are padded to fixed widths: name to 8 characters, stage to 7 and kind to 11.
    // "Packed" (6) gets 2 spaces, "3" gets 6 and "composite" (9) gets 2; "Alpha" gets 3 spaces and
    // "folder" gets 5. Alpha's path is not compared, only its prefix.
    const QString packedLine = QStringLiteral("Packed  3      composite  ")
                               + QDir(home.documents()).filePath(QStringLiteral("packed.cal"));
    QCOMPARE(lines[2], packedLine);
    QVERIFY2(lines[1].startsWith(QStringLiteral("Alpha   4      folder     ")),
             qPrintable(lines[1]));
}

void tst_CommandLine::packThenUnpackMakesANewCalendar()
{
    TemporaryHome home;
    writeTwoCalendars(home);
    const QString target = QDir(home.path()).filePath(QStringLiteral("alpha.cal"));

    // The name is given with surrounding spaces and the target as a relative path. The expected
    // message shows the name is matched after trimming and the target is resolved against the
    // working folder, home.path().
    const Run pack
        = ombrel({QStringLiteral("pack"), QStringLiteral(" Alpha "), QStringLiteral("alpha.cal")},
                 home.path());
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.err));
    QCOMPARE(pack.out, QStringLiteral("Composite file created, as:\n   \"") + target
                           + QStringLiteral("\"\n\n"));
    // The written file must begin with the composite signature bytes.
    QVERIFY(readBytes(target).startsWith("KZCF"));

    // The original folder is moved aside before unpacking; the unpacked calendar must still land
    // directly inside resources.
    QVERIFY(QDir(home.resources()).rename(QStringLiteral("A1"), QStringLiteral("old")));
    const Run unpack = ombrel({QStringLiteral("unpack"), target});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
    const QDir folder(unpack.out.trimmed());
    // section(…, 0, -2) drops the last path component, so this checks that the folder's parent is
    // exactly the resources folder.
    QCOMPARE(folder.absolutePath().section(QLatin1Char('/'), 0, -2), home.resources());
    QVERIFY(folder.exists(DefinitionFileName));
    QVERIFY(folder.exists(CompositeCopyName));
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("img_07.jpg"))), pictureBytes(7));
    // The unpacked folder keeps a byte-identical copy of the composite it came from.
    QCOMPARE(readBytes(target), readBytes(folder.filePath(CompositeCopyName)));
}

void tst_CommandLine::failuresWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("exitCode");
    // Ordinary failures exit with 1 and wrong usage exits with 2. The err column is only a prefix
    // of stderr, and an empty err means stderr must be empty. The out column must match stdout
    // exactly.
    QTest::addRow("missing calendar name")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Nobody"), QStringLiteral("x.cal")}
        << QStringLiteral("ombrel: no calendar is named \"Nobody\".\n") << QString() << 1;
    QTest::addRow("export refused")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Locked"), QStringLiteral("x.cal")}
        << QStringLiteral("This calendar cannot be exported.\n")
        << QStringLiteral("Ombrel (message embedded in calendar file): Ask me\nfirst\n") << 1;
    // This refusal is written to stdout with exit code 1 and leaves stderr empty.
    QTest::addRow("composite cannot be packed")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Packed"), QStringLiteral("x.cal")}
        << QString()
        << QStringLiteral("You cannot access the management options for composite files, you "
                          "should open the calendar file first.\n\nThe act of opening the "
                          "composite calendar file will cause it to be 'split' into the normal "
                          "calendar files, which you may then access as usual.\n\n")
        << 1;
    // The save dialog's overwrite question defaults to No: nothing is written over, not even
    // (as here) a calendar's own definition.
    QTest::addRow("existing target")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Alpha"),
                       QStringLiteral("Documents/Calendars/A1/caldef.dat")}
        << QStringLiteral("ombrel: \"") << QString() << 1;
    // Month 4's extension climbs two folders up, and the unpack has to fail before anything is
    // written.
    QTest::addRow("hostile composite")
        << QStringList{QStringLiteral("unpack"), QStringLiteral("Documents/evil.cal")}
        << QStringLiteral("Unable to split composite data - ") << QString() << 1;
    // A file that does not exist produces the same prefix as a composite that cannot be split.
    QTest::addRow("unpack of a missing file")
        << QStringList{QStringLiteral("unpack"), QStringLiteral("none.cal")}
        << QStringLiteral("Unable to split composite data - ") << QString() << 1;
    // Nothing checked it before: it is called empty, not "verified as correct earlier".
    QTest::addRow("unpack of an empty file")
        << QStringList{QStringLiteral("unpack"), QStringLiteral("Documents/empty.cal")}
        << QStringLiteral("Invalid composite file, cannot load.\nThe file \"") << QString() << 1;
    QTest::addRow("wrong arguments")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Alpha")}
        << QStringLiteral("Usage: ombrel pack NAME FILE.cal\n") << QString() << 2;
}

void tst_CommandLine::failuresWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    QFETCH(QString, out);
    QFETCH(int, exitCode);
    TemporaryHome home;
    writeTwoCalendars(home);
    Calendar locked = makeDefinition(QStringLiteral("Locked"), QStringLiteral("L1"));
    // The export check relies on the creator id; this one is never a hexadecimal user identity.
    locked.header.creatorId = QStringLiteral("ZZZZ"); // never a hexadecimal user identity
    locked.header.mayPrint = true;
    // In C++ "\\n" is a backslash followed by n, which the program turns into the line break seen
    // in the expected stdout.
    locked.texts.exportMessage = {true, QStringLiteral("Ask me\\nfirst")};
    writeFolder(home.resources(), locked);
    Calendar evil = makeDefinition(QStringLiteral("Evil"), QStringLiteral("E1"), {4});
    evil.picture.months[3].fileExtension = QStringLiteral("../../x");
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("evil.cal")), compositeBytes(evil));
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("empty.cal")), QByteArray());
    // The snapshot covers the whole home, so any file or folder a failing command created, even
    // partially, shows up as a difference.
    const QStringList before = tree(home.path());

    const Run run = ombrel(arguments, home.path());
    QCOMPARE(run.exitCode, exitCode);
    // startsWith always succeeds for an empty prefix, which is why an empty err is checked again
    // as an exact match.
    QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
    if (err.isEmpty())
        QCOMPARE(run.err, QString());
    QCOMPARE(run.out, out);
    QCOMPARE(tree(home.path()), before);
}

void tst_CommandLine::fileArgumentOpensTheWindows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opensFile"); // else a command (or the usage)
    QTest::addRow("composite file") << QStringList{QStringLiteral("gift.cal")} << true;
    // The folder /x does not exist, so only the .cal extension, matched without regard to case,
    // can make this row open a file.
    QTest::addRow("upper-case extension") << QStringList{QStringLiteral("/x/GIFT.CAL")} << true;
    // letter.txt is written into the working folder by the test; it counts only because it exists.
    QTest::addRow("existing file of any name") << QStringList{QStringLiteral("letter.txt")} << true;
    QTest::addRow("command") << QStringList{QStringLiteral("list")} << false;
    QTest::addRow("help") << QStringList{QStringLiteral("--help")} << false;
    QTest::addRow("unknown word") << QStringList{QStringLiteral("lsit")} << false;
    // Two file arguments are treated as neither a single file to open nor a valid file argument.
    QTest::addRow("two files") << QStringList{QStringLiteral("a.cal"), QStringLiteral("b.cal")}
                               << false;
}

void tst_CommandLine::fileArgumentOpensTheWindows()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, opensFile);
    TemporaryHome home;
    // The guard restores the previous working folder even when a QVERIFY below returns early.
    const auto restore = qScopeGuard([before = QDir::currentPath()] { QDir::setCurrent(before); });
    QVERIFY(QDir::setCurrent(home.path()));
    QVERIFY(writeBytes(QStringLiteral("letter.txt"), "Dear Anna"));
    // A program name is put in front, as it would be in argv.
    const QStringList all = QStringList{QStringLiteral("ombrel")} + arguments;
    // fileToOpen returns the argument unchanged or an empty string, and isCommandLine is its
    // opposite in every row.
    QCOMPARE(fileToOpen(all), opensFile ? arguments.constFirst() : QString());
    QCOMPARE(isCommandLine(all), !opensFile);
}

void tst_CommandLine::commandsLeaveTheCompositeFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    // calendarsMade is the number of folders expected in resources after the run.
    QTest::addColumn<int>("calendarsMade");
    // At 20 dpi the render is small, and the red square's middle falls at a pixel the test can
    // name.
    QTest::addRow("render") << QStringList{QStringLiteral("render"),  QStringLiteral("Red"),
                                           QStringLiteral("--month"), QStringLiteral("1"),
                                           QStringLiteral("--dpi"),   QStringLiteral("20"),
                                           QStringLiteral("--png"),   QStringLiteral("red.png")}
                            << 0;
    QTest::addRow("print") << QStringList{QStringLiteral("print"),    QStringLiteral("Red"),
                                          QStringLiteral("--months"), QStringLiteral("1"),
                                          QStringLiteral("--pdf"),    QStringLiteral("red.pdf")}
                           << 0;
    // The path is relative and resolves against the home, which is used as the working folder.
    QTest::addRow("unpack") << QStringList{QStringLiteral("unpack"),
                                           QStringLiteral("Documents/red.cal")}
                            << 1;
}

// Drawing and printing use a temporary unpack; unpacking keeps the file where it was.
void tst_CommandLine::commandsLeaveTheCompositeFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, calendarsMade);
    TemporaryHome home;
    const QByteArray packed = writeRedComposite(home);
    const QString path = QDir(home.documents()).filePath(QStringLiteral("red.cal"));
    // writeRedComposite has already removed the calendar's folder, so this snapshot shows
    // resources without it.
    const QStringList before = tree(home.resources());

    const Run run = ombrel(arguments, home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readBytes(path), packed);
    // Hidden folders are included so that a leftover temporary unpack folder would also be
    // counted.
    const QStringList folders
        = QDir(home.resources()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), calendarsMade);
    if (calendarsMade == 0)
        QCOMPARE(tree(home.resources()), before);
    else
        QCOMPARE(
            readBytes(
                QDir(home.resources()).filePath(folders[0] + QLatin1Char('/') + CompositeCopyName)),
            packed);
    if (arguments[0] == QLatin1String("render")) {
        // Drawn from the unpacked picture: the middle of its square (60 mm) is red.
        const QImage image(QDir(home.path()).filePath(QStringLiteral("red.png")));
        // 60 mm is 60 / 25.4 × 20 ≈ 47.2 pixels at 20 dpi, so pixel (47, 47) lies inside the
        // stretched red picture.
        QCOMPARE(image.pixelColor(47, 47), QColor(Qt::red));
    }
}

void tst_CommandLine::interruptedUnpackLeavesNoCalendar_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addRow("killed at the 7th picture") << true;
    QTest::addRow("7th picture fails to write") << false;
}

// The 7th picture is larger than the files the program may write: the unpack stops there.
void tst_CommandLine::interruptedUnpackLeavesNoCalendar()
{
    QFETCH(bool, killed);
    TemporaryHome home;
    Calendar twelve = makeDefinition(QStringLiteral("Twelve"), QStringLiteral("T1"),
                                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The seventh picture is 200000 bytes, twice the 100000-byte limit given to the child.
    const QByteArray packed = compositeWithLargePicture(twelve, 7, 200000);
    QVERIFY(!packed.isEmpty());
    const QString path = QDir(home.documents()).filePath(QStringLiteral("twelve.cal"));
    QVERIFY(writeBytes(path, packed));
    const QStringList before = tree(home.resources());

    int signal = 0;
    const Run run
        = ombrelWithFileSizeLimit({QStringLiteral("unpack"), path}, 100000, killed, &signal);
    // Killed rows must report SIGXFSZ; rows where the signal is ignored must exit normally.
    QCOMPARE(signal, killed ? SIGXFSZ : 0);
    QCOMPARE(readBytes(path), packed);
    QCOMPARE(Catalogue::scan().count(), 1); // only the .cal
    const QStringList left = tree(home.resources());
    if (killed) {
        // The regular expression keeps only entries without a slash, that is, top-level entries of
        // the tree. Exactly one must remain, and it is a hidden folder whose name starts with
        // ".unpacking-".
        QCOMPARE(left.filter(QRegularExpression(QStringLiteral("^[^/]*$"))).size(), 1);
        QVERIFY2(left.first().startsWith(QStringLiteral(".unpacking-")), qPrintable(left.first()));
    } else {
        // With the signal ignored, the write fails with the system's "File too large" error and
        // the partial folder is removed before the program exits.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("File too large")), qPrintable(run.err));
        QCOMPARE(left, before);
    }
    // The next start removes what the killed run left.
    QCOMPARE(ombrel({QStringLiteral("list")}).exitCode, 0);
    // In both rows, resources must match the snapshot taken before the limited run.
    QCOMPARE(tree(home.resources()), before);
}

// The resource folder on a 64 KB memory file system (mounting needs root) fills up while a
// 100 KB picture is unpacked.
void tst_CommandLine::fullDiskSaysSo()
{
    TemporaryHome home;
    // Mounting needs root; any failure skips the test instead of failing it.
    if (::mount("tmpfs", QFile::encodeName(home.resources()).constData(), "tmpfs", 0, "size=64k")
        != 0)
        QSKIP("cannot mount a small file system here");
    Calendar one = makeDefinition(QStringLiteral("Big"), QStringLiteral("B1"), {1});
    // The 100000-byte picture is bigger than the 65536 bytes the file system holds.
    const QByteArray packed = compositeWithLargePicture(one, 1, 100000);
    QVERIFY(!packed.isEmpty());
    const QString path = QDir(home.documents()).filePath(QStringLiteral("big.cal"));
    QVERIFY(writeBytes(path, packed));

    const Run run = ombrel({QStringLiteral("unpack"), path});
    // The tree is taken while the small file system is still mounted, so it shows what the failed
    // unpack left on it.
    const QStringList left = tree(home.resources());
    ::umount2(QFile::encodeName(home.resources()).constData(), MNT_DETACH);
    QCOMPARE(run.exitCode, 1);
    // The folder that filled up is named, not the composite file, which is fine.
    QCOMPARE(run.err, QStringLiteral("Unable to split composite data - No space left on "
                                     "device\n\nPlease check \"")
                          + home.resources() + QStringLiteral("\".\n"));
    // Nothing may remain on the full file system, not even a temporary folder.
    QCOMPARE(left, QStringList());
    QCOMPARE(readBytes(path), packed);
}

void tst_CommandLine::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");
    QTest::addRow("name in the list") << QStringList{QStringLiteral("list")}
                                      << QStringLiteral("Red\\x1b]0;owned\\x07\\x1b[31m  4");
    QTest::addRow("load message of render")
        << QStringList{QStringLiteral("render"),  QStringLiteral("Red\x1b]0;owned\x07\x1b[31m"),
                       QStringLiteral("--month"), QStringLiteral("1"),
                       QStringLiteral("--png"),   QStringLiteral("e.png")}
        << QStringLiteral("(message embedded in calendar file): Hello\\x1b[2J\nthere");
}

// A calendar's name or messages could otherwise retitle or clear the user's terminal.
void tst_CommandLine::controlCharactersAreEscaped()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    TemporaryHome home;
    Calendar escaping
        = makeDefinition(QStringLiteral("Red\x1b]0;owned\x07\x1b[31m"), QStringLiteral("E1"));
    escaping.texts.loadMessage = {true, QStringLiteral("Hello\x1b[2J\\nthere")};
    writeFolder(home.resources(), escaping);
    const Run run = ombrel(arguments, home.path());
    QCOMPARE(run.exitCode, 0);
    const QString all = run.out + run.err;
    // Neither the ESC byte (0x1B) nor the BEL byte (0x07) may appear raw in stdout or in stderr.
    QVERIFY2(!all.contains(QChar(0x1B)) && !all.contains(QChar(0x07)), qPrintable(all));
    QVERIFY2(all.contains(shown), qPrintable(all));
}

// A 3000 x 3000 mm page would be drawn at that size; it is refused as the file is read.
void tst_CommandLine::pageBeyondPaperIsRefused()
{
    TemporaryHome home;
    Calendar huge = makeDefinition(QStringLiteral("Huge"), QStringLiteral("H1"));
    huge.header.pageWidthMm = 3000;
    huge.header.pageHeightMm = 3000;
    writeFolder(home.resources(), huge);
    const Run run
        = ombrel({QStringLiteral("render"), QStringLiteral("Huge"), QStringLiteral("--month"),
                  QStringLiteral("1"), QStringLiteral("--dpi"), QStringLiteral("300"),
                  QStringLiteral("--png"), QStringLiteral("huge.png")},
                 home.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Unable to load data - The page or an area of "
                                               "the calendar is larger than 1000 mm.")),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(QDir(home.path()).filePath(QStringLiteral("huge.png"))));
    // RUSAGE_CHILDREN covers the children this test process has already waited for, including
    // those from earlier tests, and ru_maxrss is the largest of them, not a sum.
    rusage usage{};
    QCOMPARE(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    // On Linux ru_maxrss is in kilobytes, so the bound is 200 MB. At 300 dpi, 3000 mm is about
    // 35433 pixels, and a 35433 × 35433 image at 4 bytes a pixel would need about 5 GB.
    QVERIFY2(usage.ru_maxrss < 200 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
}

void tst_CommandLine::holidaysAreDrawnAndPrinted_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dpi");
    // A region of 0 means no holiday region is chosen. Printing takes no dpi, so its dpi column is
    // empty.
    QTest::addColumn<int>("region");
    QTest::addRow("render on the screen") << "render"
                                          << "96" << 1;
    QTest::addRow("render as printed") << "render"
                                       << "300" << 1;
    QTest::addRow("render without a region") << "render"
                                             << "96" << 0;
    QTest::addRow("print") << "print"
                           << "" << 1;
    QTest::addRow("print without a region") << "print"
                                            << "" << 0;
}

// December 2027 of England and Wales: Christmas and Boxing Day move to the 27th and 28th, which
// come out in the Holidays style's blue beside the black 29th.
void tst_CommandLine::holidaysAreDrawnAndPrinted()
{
    QFETCH(QString, command);
    QFETCH(QString, dpi);
    QFETCH(int, region);
    TemporaryHome home;
    Calendar calendar = makeDefinition(QStringLiteral("Holidays"), QStringLiteral("HOL1"));
    initLanguages();
    // The grid is 140 × 84 mm with its corner at (20, 40) mm. Seven columns of 20 mm and six rows
    // of 14 mm give the cell sizes used below.
    calendar.grid = placedGrid({20, 40, 140, 84});
    calendar.grid.year = 2027;
    // With no year title or day names shown, cell takes the week rows as starting at the grid's
    // top edge.
    calendar.grid.yearTitle.shown = false;
    calendar.grid.dayNames.shown = false;
    // Only the holiday region is set; every other choice keeps its default.
    calendar.grid.choices = {.holidayRegion = qint16(region)};
    writeFolder(home.resources(), calendar);
    const QString output
        = QDir(home.path()).filePath(command == "render" ? "page.png" : "page.pdf");
    const QStringList arguments
        = command == "render"
              ? QStringList{"render", "Holidays", "--month", "12", "--dpi", dpi, "--png", output}
              : QStringList{"print", "Holidays", "--months", "12", "--pdf", output};
    const Run run = ombrel(arguments, home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage page
        = command == "render" ? QImage(output) : rasterisePdf(output, 100, home.path());
    QVERIFY(!page.isNull());
    // The page is taken to be 210 mm wide, so at 96 dpi a width of about 794 pixels gives about
    // 3.78 pixels per millimetre.
    const double px = page.width() / 210.0; // pixels per millimetre of the A4 page
    const auto blueIn = [&](const QRectF &mm) {
        // The loops below stop short of the rectangle's bottom and right edges, so pixels on the
        // border of a neighbouring cell are not sampled.
        const QRect area(QPointF(mm.topLeft() * px).toPoint(),
                         QPointF(mm.bottomRight() * px).toPoint());
        for (int y = area.top(); y < area.bottom(); ++y)
            for (int x = area.left(); x < area.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // A pixel counts as blue only when its blue is strong and its red and green are
                // weak. Black text has weak blue, and the white background has strong red and
                // green, so neither counts.
                if (c.blue() > 150 && c.red() < 120 && c.green() < 120)
                    return true;
            }
        return false;
    };
    if (command == "print") {
        // The printed page may sit at the paper's margins: the whole page is searched.
        QCOMPARE(blueIn(QRectF(0, 0, 210, 297)), region != 0);
        return;
    }
    // Monday first: the 27th to 29th are columns 1 to 3 of the fifth week.
    const auto cell = [](int column) {
        // Column 1 spans 20 to 40 mm across and 96 to 110 mm down, since 40 + 4 × 14 = 96.
        return QRectF(20 + (column - 1) * 20, 40 + 4 * 14, 20, 14);
    };
    QCOMPARE(blueIn(cell(1)), region != 0);
    QCOMPARE(blueIn(cell(2)), region != 0);
    // The 29th is not a holiday, so it must contain no blue with or without a region.
    QVERIFY(!blueIn(cell(3)));
}

// This defines main with a QCoreApplication and runs every private slot. The two tests defined
// after it are still members of the class declared above.
QTEST_GUILESS_MAIN(tst_CommandLine)
// Three unpacks of one file started together and a fourth after them make four calendars of
// four names, none of them the original's.
void tst_CommandLine::unpacksAtOnceTakeDifferentNames()
{
    TemporaryHome home;
    // An existing folder calendar already holds the name "Big", in folder B1.
    writeFolder(home.resources(), makeDefinition(QStringLiteral("Big"), QStringLiteral("B1")));
    const QString path = QDir(home.path()).filePath(QStringLiteral("big.cal"));
    // The composite is another "Big", from folder B2 with the picture list {1, 5, 9}. It sits in
    // the home folder itself rather than in documents.
    QVERIFY(writeBytes(path, compositeBytes(makeDefinition(QStringLiteral("Big"),
                                                           QStringLiteral("B2"), {1, 5, 9}))));
    QStringList folders;
    {
        // The three launches start at once; get waits for each in turn, and the block ends only
        // after all three are done.
        std::vector<std::future<Run>> running;
        for (int at = 0; at < 3; ++at)
            running.push_back(std::async(std::launch::async, [&path] {
                return ombrel({QStringLiteral("unpack"), path});
            }));
        for (auto &result : running)
            folders.append(result.get().out.trimmed());
    }
    // The fourth unpack starts only after the other three have finished.
    folders.append(ombrel({QStringLiteral("unpack"), path}).out.trimmed());
    QStringList names;
    const Run list = ombrel({QStringLiteral("list"), QStringLiteral("--json")});
    QCOMPARE(list.exitCode, 0);
    for (const QJsonValue &entry : QJsonDocument::fromJson(list.out.toUtf8()).array())
        names.append(entry[QStringLiteral("name")].toString());
    // Five entries are expected: the original calendar plus four unpacked ones, all with different
    // names.
    QCOMPARE(names.size(), 5);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 5);
    // Only the original calendar keeps the name "Big".
    QCOMPARE(names.count(QStringLiteral("Big")), 1);
    // Each unpack printed a different folder path.
    QCOMPARE(QSet<QString>(folders.begin(), folders.end()).size(), 4);
}

void tst_CommandLine::aNameOfTwoCalendarsIsRefused_data()
{
    QTest::addColumn<QString>("name"); // T1/T2 stand for the folders' paths
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("year"); // the year shown: which calendar was opened
    // The padded name matches both T1 and T2 after trimming, so the command is refused with exit
    // code 1.
    QTest::addRow("shared name") << QStringLiteral(" Twin ") << 1 << QString();
    // A bare folder name picks that calendar alone, and its year, 2031, identifies it.
    QTest::addRow("folder name") << QStringLiteral("T2") << 0 << QStringLiteral("2031");
    QTest::addRow("folder path") << QStringLiteral("T1") << 0 << QStringLiteral("2030");
    QTest::addRow("definition path")
        << QStringLiteral("T2/caldef.dat") << 0 << QStringLiteral("2031");
    // Both folder T3 and the composite in documents are named "Single"; the expected year, 2032,
    // shows the folder calendar wins over the composite's 2040.
    QTest::addRow("folder calendar before its composite file")
        << QStringLiteral("Single") << 0 << QStringLiteral("2032");
}

// A name two calendars share names neither: the command says where each lies, and either can
// be named by its folder.
void tst_CommandLine::aNameOfTwoCalendarsIsRefused()
{
    QFETCH(QString, name);
    QFETCH(int, exitCode);
    QFETCH(QString, year);
    TemporaryHome home;
    const QDir resources(home.resources());
    int shownYear = 2030;
    // The years go up with each folder: T1 shows 2030, T2 2031 and T3 2032.
    for (const auto &[calendarName, folder] :
         {std::pair{"Twin", "T1"}, std::pair{"Twin", "T2"}, std::pair{"Single", "T3"}}) {
        Calendar calendar = makeDefinition(QLatin1String(calendarName), QLatin1String(folder));
        calendar.grid.year = qint16(shownYear++);
        writeFolder(home.resources(), calendar);
    }
    // A composite file of a folder calendar's name gives way to it.
    Calendar packed = makeDefinition(QStringLiteral("Single"), QStringLiteral("P"));
    packed.grid.year = 2040;
    QVERIFY(writeBytes(QDir(home.documents()).filePath(QStringLiteral("single.cal")),
                       compositeBytes(packed)));
    // A path is taken relative to the working folder; "T2" alone is a folder name.
    const QString argument = name == QLatin1String("T1") ? resources.filePath(name) : name;
    const Run run = ombrel({QStringLiteral("show"), argument},
                           name.contains(QLatin1Char('/')) ? home.resources() : QString());
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0) {
        // The error lists the matching folders in the order T1 then T2, each on its own line
        // indented by two spaces, and nothing may appear on stdout.
        QCOMPARE(run.err, QStringLiteral("ombrel: 2 calendars are named \"Twin\"; name one by its "
                                         "folder:\n  ")
                              + resources.filePath(QStringLiteral("T1")) + QStringLiteral("\n  ")
                              + resources.filePath(QStringLiteral("T2")) + QStringLiteral("\n"));
        QVERIFY(run.out.isEmpty());
    } else {
        // The show command prints a "year=" line, and that year tells which calendar was opened.
        QVERIFY2(run.out.contains(QStringLiteral("\nyear=") + year + QStringLiteral("\n")),
                 qPrintable(run.out + run.err));
    }
}

#include "tst_CommandLine.moc"
