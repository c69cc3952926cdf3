#include "shell/commandline.h"
#include "store/calendarfile.h"
#include "store/catalogue.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/testenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace Fixture;

namespace {
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real program in the current (temporary) home.
Run ombrel(const QStringList &arguments, const QString &workingFolder = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(OMBREL_BINARY), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A folder calendar "Alpha" with two pictures and a composite file "Packed" in the documents
// folder.
void writeTwoCalendars(const TemporaryHome &home)
{
    writeFolder(home.resources(),
                makeDefinition(QStringLiteral("Alpha"), QStringLiteral("A1"), {2, 7}));
    Calendar packed = makeDefinition(QStringLiteral("Packed"), QStringLiteral("P1"));
    packed.header.stageReached = Stage(3);
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("packed.cal")),
               compositeBytes(packed));
}
} // namespace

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
};

void tst_CommandLine::helpListsTheCommands()
{
    const Run run = ombrel({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const QString &usage :
         {QStringLiteral("ombrel list [--json]"), QStringLiteral("ombrel pack NAME FILE.cal"),
          QStringLiteral("ombrel unpack FILE.cal")})
        QVERIFY2(run.out.contains(usage), qPrintable(run.out));
}

void tst_CommandLine::listPrintsCatalogueInScanOrder()
{
    TemporaryHome home;
    writeTwoCalendars(home);
    scanCatalogue(); // the same folders in the same order as the program will see them

    const Run json = ombrel({QStringLiteral("list"), QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));
    QCOMPARE(array.size(), catalogueCount());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const CatalogueEntry &entry = catalogue()[i];
        const QJsonObject expected{{QStringLiteral("name"), entry.displayName},
                                   {QStringLiteral("stage"), qint16(entry.stageReached)},
                                   {QStringLiteral("composite"), entry.isComposite},
                                   {QStringLiteral("path"), entry.definitionPath}};
        QCOMPARE(array[i].toObject(), expected);
    }
    QCOMPARE(catalogue().last().displayName, QStringLiteral("Packed"));

    const Run table = ombrel({QStringLiteral("list")});
    QCOMPARE(table.exitCode, 0);
    const QStringList lines = table.out.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("NAME ")));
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

    const Run pack
        = ombrel({QStringLiteral("pack"), QStringLiteral(" Alpha "), QStringLiteral("alpha.cal")},
                 home.path());
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.err));
    QCOMPARE(pack.out, QStringLiteral("Composite file created, as:\n   \"") + target
                           + QStringLiteral("\"\n\n"));
    QVERIFY(readBytes(target).startsWith("KZCF"));

    QVERIFY(QDir(home.resources()).rename(QStringLiteral("A1"), QStringLiteral("old")));
    const Run unpack = ombrel({QStringLiteral("unpack"), target});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
    const QDir folder(unpack.out.trimmed());
    QCOMPARE(folder.absolutePath().section(QLatin1Char('/'), 0, -2), home.resources());
    QVERIFY(folder.exists(DefinitionFileName));
    QVERIFY(folder.exists(CompositeCopyName));
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("img_07.jpg"))), pictureBytes(7));
    QVERIFY(!QFile::exists(target));
}

void tst_CommandLine::failuresWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("exitCode");
    QTest::addRow("missing calendar name")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Nobody"), QStringLiteral("x.cal")}
        << QStringLiteral("ombrel: no calendar is named \"Nobody\".\n") << QString() << 1;
    QTest::addRow("export refused")
        << QStringList{QStringLiteral("pack"), QStringLiteral("Locked"), QStringLiteral("x.cal")}
        << QStringLiteral("This calendar cannot be exported.\n")
        << QStringLiteral("Ombrel (message embedded in calendar file): Ask me\nfirst\n") << 1;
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
    QTest::addRow("hostile composite")
        << QStringList{QStringLiteral("unpack"), QStringLiteral("Documents/evil.cal")}
        << QStringLiteral("Unable to split composite data - ") << QString() << 1;
    QTest::addRow("unpack of a missing file")
        << QStringList{QStringLiteral("unpack"), QStringLiteral("none.cal")}
        << QStringLiteral("Unable to split composite data - ") << QString() << 1;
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
    locked.header.creatorId = QStringLiteral("ZZZZ"); // never a hexadecimal user identity
    locked.header.mayPrint = true;
    locked.texts.exportMessage = {true, QStringLiteral("Ask me\\nfirst")};
    writeFolder(home.resources(), locked);
    Calendar evil = makeDefinition(QStringLiteral("Evil"), QStringLiteral("E1"), {4});
    evil.picture.months[3].fileExtension = QStringLiteral("../../x");
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("evil.cal")), compositeBytes(evil));
    const QStringList before = tree(home.path());

    const Run run = ombrel(arguments, home.path());
    QCOMPARE(run.exitCode, exitCode);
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
    QTest::addRow("upper-case extension") << QStringList{QStringLiteral("/x/GIFT.CAL")} << true;
    QTest::addRow("existing file of any name") << QStringList{QStringLiteral("letter.txt")} << true;
    QTest::addRow("command") << QStringList{QStringLiteral("list")} << false;
    QTest::addRow("help") << QStringList{QStringLiteral("--help")} << false;
    QTest::addRow("unknown word") << QStringList{QStringLiteral("lsit")} << false;
    QTest::addRow("two files") << QStringList{QStringLiteral("a.cal"), QStringLiteral("b.cal")}
                               << false;
}

void tst_CommandLine::fileArgumentOpensTheWindows()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, opensFile);
    TemporaryHome home;
    const auto restore = qScopeGuard([before = QDir::currentPath()] { QDir::setCurrent(before); });
    QVERIFY(QDir::setCurrent(home.path()));
    QVERIFY(writeBytes(QStringLiteral("letter.txt"), "Dear Anna"));
    const QStringList all = QStringList{QStringLiteral("ombrel")} + arguments;
    QCOMPARE(fileToOpen(all), opensFile ? arguments.constFirst() : QString());
    QCOMPARE(isCommandLine(all), !opensFile);
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
