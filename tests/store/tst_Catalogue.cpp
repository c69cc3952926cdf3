/*
 * Tests the catalogue that lists calendars from the resource folder and the documents folder:
 * folders holding a definition file, and composite files recognised by their content. Each test
 * builds files inside a TemporaryHome, calls Catalogue::scan, and then checks the entries, labels
 * and location text, or what probeComposite and openCatalogued return. The catalogue is a
 * snapshot: files changed or removed after the scan only show up when an entry is opened, and then
 * as a failed Outcome. ScriptedMessages collects message boxes, and several tests assert it stays
 * empty, so errors must arrive only inside the returned Outcome.
 */
#include "platform/clock.h"
#include "platform/useridentity.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/outcometexts.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Fixture;

namespace {
// Flattens entries into "display|entry|kind" strings so a whole scan compares in one QCOMPARE; for
// example, folder F1 named "Folder one" becomes "Folder one|F1|folder".
QStringList names(const QList<CatalogueEntry> &entries)
{
    QStringList names;
    for (const CatalogueEntry &entry : entries)
        names.append(entry.displayName + QLatin1Char('|') + entry.entryName + QLatin1Char('|')
                     + (entry.isComposite ? QStringLiteral("cal") : QStringLiteral("folder")));
    // Sorted because the tests do not rely on the order in which the scan finds entries.
    names.sort();
    return names;
}
} // namespace

// Each private slot is one QTest case; a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class tst_Catalogue : public QObject
{
    Q_OBJECT

private slots:
    void scanListsFoldersAndCompositeFiles();
    void probeNeverJudgesByAnEarlierHeader();
    void scanSkipsNamedPipes();
    void openTakesFirstTrimmedCaseSensitiveMatch();
    void openCompositeForManagementIsRefused();
    void openCompositeUnpacksIt();
    void compositeChangedAfterListingIsWeird();
    void removedFolderGivesLoadError();
    void labelsTellSameNamesApart_data();
    void labelsTellSameNamesApart();
    void locationText_data();
    void locationText();
};

// Only three of the eight items written here may be listed; each rejected item covers one rule of
// the scan.
void tst_Catalogue::scanListsFoldersAndCompositeFiles()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QDir resources(home.resources());
    const QDir documents(home.documents());
    const QString folderPath = writeFolder(
        home.resources(), makeDefinition(QStringLiteral("Folder one"), QStringLiteral("F1")));
    Calendar newer = makeDefinition(QStringLiteral("Too new"), QStringLiteral("F2"));
    // A folder whose header has formatVersion 2 is left out of the result, so the scan rejects a
    // header of this version.
    newer.header.formatVersion = 2;
    writeFolder(home.resources(), newer);
    QVERIFY(resources.mkpath(QStringLiteral("Empty")));
    // Listed as a composite despite the .bin name, so inside the resource folder a composite is
    // recognised by its bytes, not by its extension.
    QVERIFY(writeBytes(
        resources.filePath(QStringLiteral("packed.bin")),
        compositeBytes(makeDefinition(QStringLiteral("Any extension"), QStringLiteral("X1")))));
    QVERIFY(writeBytes(resources.filePath(QStringLiteral("notes.txt")), "just some text"));
    QVERIFY(
        writeBytes(documents.filePath(QStringLiteral("shared.cal")),
                   compositeBytes(makeDefinition(QStringLiteral("Shared"), QStringLiteral("X2")))));
    // The same kind of bytes under a .txt name in documents is not listed: there the .cal
    // extension is required as well.
    QVERIFY(writeBytes(
        documents.filePath(QStringLiteral("shared.txt")),
        compositeBytes(makeDefinition(QStringLiteral("Not a cal name"), QStringLiteral("X3")))));
    QVERIFY(documents.mkpath(QStringLiteral("inner")));
    // A .cal one folder down is not listed, so documents is read only at its top level.
    QVERIFY(writeBytes(
        documents.filePath(QStringLiteral("inner/deep.cal")),
        compositeBytes(makeDefinition(QStringLiteral("Too deep"), QStringLiteral("X4")))));

    Catalogue catalogue = Catalogue::scan();
    QCOMPARE(names(catalogue.entries()),
             QStringList({QStringLiteral("Any extension|packed.bin|cal"),
                          QStringLiteral("Folder one|F1|folder"),
                          QStringLiteral("Shared|shared.cal|cal")}));
    QCOMPARE(catalogue.count(), 3);
    for (const CatalogueEntry &entry : catalogue.entries()) {
        if (entry.entryName == QLatin1String("F1"))
            QCOMPARE(entry.definitionPath, QDir(folderPath).filePath(DefinitionFileName));
        if (entry.entryName == QLatin1String("shared.cal"))
            QCOMPARE(entry.definitionPath, documents.filePath(QStringLiteral("shared.cal")));
        // The header read during the scan is kept on each entry, and its display name must agree
        // with the entry's own.
        QCOMPARE(entry.header.stageReached, Stage::PicturesChosen);
        QCOMPARE(entry.header.displayName, entry.displayName);
    }
    // Unreadable or rejected items are skipped silently, with no message box.
    QVERIFY(messages.shown.isEmpty());
}

// Each bad file is probed right after a good one, so a result carried over from the previous probe
// would make a bad file wrongly pass.
void tst_Catalogue::probeNeverJudgesByAnEarlierHeader()
{
    TemporaryHome home;
    const QDir documents(home.documents());
    const QByteArray good
        = compositeBytes(makeDefinition(QStringLiteral("Good"), QStringLiteral("G")));
    QVERIFY(writeBytes(documents.filePath(QStringLiteral("good.cal")), good));
    // A short text and nothing more, which is too little for probeComposite to accept.
    QVERIFY(writeBytes(documents.filePath(QStringLiteral("magic.cal")), "KZCF and nothing else"));
    // The good bytes cut after 274 bytes, and below after 254, so a file that stops partway must
    // also be rejected.
    QVERIFY(writeBytes(documents.filePath(QStringLiteral("half.cal")), good.left(254 + 20)));
    QVERIFY(writeBytes(documents.filePath(QStringLiteral("catalogue.cal")), good.left(254)));
    QVERIFY(probeComposite(documents.filePath(QStringLiteral("good.cal"))));
    QCOMPARE(probeComposite(documents.filePath(QStringLiteral("good.cal")))->displayName,
             QStringLiteral("Good"));
    QVERIFY(!probeComposite(documents.filePath(QStringLiteral("magic.cal"))));
    QVERIFY(probeComposite(documents.filePath(QStringLiteral("good.cal"))));
    QVERIFY(!probeComposite(documents.filePath(QStringLiteral("half.cal"))));
    QVERIFY(probeComposite(documents.filePath(QStringLiteral("good.cal"))));
    QVERIFY(!probeComposite(documents.filePath(QStringLiteral("catalogue.cal"))));
    // A path that does not exist gives an empty result instead of failing.
    QVERIFY(!probeComposite(documents.filePath(QStringLiteral("missing.cal"))));
}

void tst_Catalogue::scanSkipsNamedPipes()
{
    // Opening a named pipe for reading waits for a writer: a pipe lying in the resource or
    // documents folder must not stop the program from listing its calendars.
    TemporaryHome home;
    QVERIFY(QDir(home.resources()).mkdir(QStringLiteral("P1")));
    // Pipes sit loose in resources, as the definition file inside folder P1, and as a .cal file in
    // documents.
    const QStringList pipes = {QDir(home.resources()).filePath(QStringLiteral("pipe")),
                               QDir(home.resources()).filePath(QStringLiteral("P1/caldef.dat")),
                               QDir(home.documents()).filePath(QStringLiteral("pipe.cal"))};
    for (const QString &pipe : pipes)
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // A .cal symlink to the resource pipe checks that the scan does not block by following a link
    // either.
    QVERIFY(QFile::link(pipes[0], QDir(home.documents()).filePath(QStringLiteral("link.cal"))));
    writeFolder(home.resources(), makeDefinition(QStringLiteral("Real"), QStringLiteral("R1")));

    // Should the scan wait on a pipe, this plays the writer that never writes, so the test
    // fails instead of hanging.
    std::atomic<bool> done = false;
    std::atomic<bool> released = false;
    // A non-blocking open for writing succeeds only while some reader has the pipe open, so
    // success after the deadline means the scan is stuck in an open; it also lets that blocked
    // open return, so the test ends.
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Polls every 20 ms and does nothing until three seconds have passed.
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            for (const QString &pipe : pipes) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    released = true;
                    ::close(fd);
                }
            }
        }
    });
    Catalogue catalogue = Catalogue::scan();
    // Set only after the scan returns, which stops the watchdog loop; the join must come before
    // released is read.
    done = true;
    watchdog.join();
    QVERIFY2(!released, "the scan waited on a named pipe");
    // Folder P1, whose definition file is a pipe, is not listed; only the real folder is.
    QCOMPARE(names(catalogue.entries()), QStringList(QStringLiteral("Real|R1|folder")));
}

void tst_Catalogue::openTakesFirstTrimmedCaseSensitiveMatch()
{
    TemporaryHome home;
    ScriptedMessages messages;
    for (const QString &folder : {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")})
        writeFolder(home.resources(), makeDefinition(QStringLiteral("Twin"), folder));
    Catalogue catalogue = Catalogue::scan();
    QCOMPARE(catalogue.count(), 3);
    const QString first = catalogue.entries().first().entryName;

    CalendarDocument document;
    // Surrounding spaces are trimmed before matching, and the first entry in catalogue order wins.
    const Outcome opened = openCatalogued(document, catalogue, QStringLiteral("  Twin "), false);
    QVERIFY(opened);
    QCOMPARE(document.calendar().header.folderName, first);
    QStringList told = texts(opened);
    // "twin" differs only in case and does not match, so matching is case-sensitive; neither miss
    // may produce message text.
    for (const QString &name : {QStringLiteral("twin"), QStringLiteral("Nobody")}) {
        const Outcome missed = openCatalogued(document, catalogue, name, false);
        QVERIFY(!missed);
        told += texts(missed);
    }
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('|'))));

    // With every folder removed, a rescan gives an empty catalogue, and opening from it fails
    // without any message.
    QVERIFY(QDir(home.resources()).removeRecursively());
    QDir().mkpath(home.resources());
    catalogue = Catalogue::scan();
    QCOMPARE(catalogue.count(), 0);
    const Outcome none = openCatalogued(document, catalogue, QStringLiteral("Twin"), false);
    QVERIFY(!none);
    QVERIFY(none.messages().isEmpty());
    QVERIFY(messages.shown.isEmpty());
}

void tst_Catalogue::openCompositeForManagementIsRefused()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("c.cal"));
    QVERIFY(writeBytes(
        path, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P")))));
    Catalogue catalogue = Catalogue::scan();
    const QStringList before = tree(home.path());
    CalendarDocument document;
    // The final argument is true here, which asks for management access to a composite entry.
    const Outcome refused = openCatalogued(document, catalogue, QStringLiteral("Packed"), true);
    QVERIFY(!refused);
    QCOMPARE(texts(refused),
             QStringList(QStringLiteral(
                 "You cannot access the management options for composite files, you should open "
                 "the calendar file first.\r\n\r\nThe act of opening the composite calendar file "
                 "will cause it to be 'split' into the normal calendar files, which you may then "
                 "access as usual.\r\n")));
    // The refusal carries an Information icon and is returned in the Outcome, not shown.
    QCOMPARE(refused.messages()[0].icon, MessageIcon::Information);
    // The file tree before and after must match, so a refused open neither splits nor writes
    // anything.
    QCOMPARE(tree(home.path()), before);
    QVERIFY(messages.shown.isEmpty());
}

void tst_Catalogue::openCompositeUnpacksIt()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.resources()).filePath(QStringLiteral("inside.cal"));
    QVERIFY(writeBytes(
        path, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P"), {3}))));
    Catalogue catalogue = Catalogue::scan();
    CalendarDocument document;
    QVERIFY(openCatalogued(document, catalogue, QStringLiteral("Packed"), false));
    // Opening a composite splits it: the composite file is removed and a normal calendar folder is
    // created in its place.
    QVERIFY(!QFile::exists(path));
    const QString folder = document.folderPath();
    // The picture from the composite is written into the new folder under the name img_03.jpg.
    QCOMPARE(readBytes(QDir(folder).filePath(QStringLiteral("img_03.jpg"))), pictureBytes(3));
    catalogue = Catalogue::scan();
    // A rescan lists only the new folder, under the folder name the loaded header now reports.
    QCOMPARE(names(catalogue.entries()),
             QStringList(QStringLiteral("Packed|") + document.calendar().header.folderName
                         + QStringLiteral("|folder")));
}

void tst_Catalogue::compositeChangedAfterListingIsWeird()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("stick.cal"));
    QByteArray bytes = compositeBytes(makeDefinition(QStringLiteral("Stick"), QStringLiteral("S")));
    QVERIFY(writeBytes(path, bytes));
    Catalogue catalogue = Catalogue::scan();
    QCOMPARE(catalogue.count(), 1);
    // Overwrites the first four bytes after the scan, so the listed entry no longer matches the
    // file's content.
    bytes.replace(0, 4, "ZZZZ");
    QVERIFY(writeBytes(path, bytes));
    CalendarDocument document;
    // Opening reads the file again instead of trusting the scan, and fails with an
    // invalid-composite message.
    const Outcome opened = openCatalogued(document, catalogue, QStringLiteral("Stick"), false);
    QVERIFY(!opened);
    QCOMPARE(opened.messages().size(), 1);
    QVERIFY(opened.messages()[0].text.startsWith(
        QStringLiteral("Invalid composite file, cannot load.")));
    QVERIFY(messages.shown.isEmpty());
    // A failed split leaves nothing behind in the resource folder and keeps the composite file on
    // disk.
    QCOMPARE(QDir(home.resources()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    QVERIFY(QFile::exists(path));
}

void tst_Catalogue::removedFolderGivesLoadError()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString folder = writeFolder(
        home.resources(), makeDefinition(QStringLiteral("Gone"), QStringLiteral("G1")));
    Catalogue catalogue = Catalogue::scan();
    // The folder disappears between the scan and the open, so the stale entry must fail to load.
    QVERIFY(QDir(folder).removeRecursively());
    CalendarDocument document;
    const Outcome opened = openCatalogued(document, catalogue, QStringLiteral("Gone"), false);
    QVERIFY(!opened);
    QCOMPARE(opened.messages().size(), 1);
    // The failure text also carries detail after the dash, so only its start is compared.
    QVERIFY2(opened.messages()[0].text.startsWith(QStringLiteral("Unable to load data - ")),
             qPrintable(opened.messages()[0].text));
    QVERIFY(messages.shown.isEmpty());
}

void tst_Catalogue::labelsTellSameNamesApart_data()
{
    QTest::addColumn<QStringList>("folders");    // display names, in folders F0, F1...
    QTest::addColumn<QStringList>("composites"); // display names, in documents c0.cal...
    QTest::addColumn<QStringList>("labels");     // sorted
    // Unique names are shown bare; suffixes appear only where names collide.
    QTest::addRow("distinct") << QStringList{"A"} << QStringList{"B"} << QStringList{"A", "B"};
    // When one folder and one composite share a name, the folder stays bare and the composite gets
    // a generic suffix.
    QTest::addRow("folder and composite") << QStringList{"Test"} << QStringList{"Test"}
                                          << QStringList{"Test", "Test (composite file)"};
    // "Test" and " Test" still collide, so names are compared after trimming; each folder then
    // gets its folder name, and " Test (F1)" sorts first because of its leading space.
    QTest::addRow("two folders") << QStringList{"Test", " Test"} << QStringList{}
                                 << QStringList{" Test (F1)", "Test (F0)"};
    // With two composites sharing the folder's name, the folder stays bare and each composite is
    // told apart by its file name.
    QTest::addRow("two composites")
        << QStringList{"Test"} << QStringList{"Test", "Test"}
        << QStringList{"Test", "Test (composite file c0.cal)", "Test (composite file c1.cal)"};
}

void tst_Catalogue::labelsTellSameNamesApart()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, composites);
    QFETCH(QStringList, labels);
    TemporaryHome home;
    // Folders are named F0, F1 and so on in row order, which the expected labels rely on.
    for (qsizetype i = 0; i < folders.size(); ++i)
        writeFolder(home.resources(), makeDefinition(folders[i], QStringLiteral("F%1").arg(i)));
    for (qsizetype i = 0; i < composites.size(); ++i)
        QVERIFY(writeBytes(QDir(home.documents()).filePath(QStringLiteral("c%1.cal").arg(i)),
                           compositeBytes(makeDefinition(composites[i], QStringLiteral("X")))));
    Catalogue catalogue = Catalogue::scan();
    QStringList shown = catalogue.labels();
    // Exactly one label per entry.
    QCOMPARE(shown.size(), catalogue.count());
    // Sorted because labels follow scan order, which the expected lists do not assume.
    shown.sort();
    QCOMPARE(shown, labels);
}

void tst_Catalogue::locationText_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // <res> resource folder, <docs> documents folder
    // An empty catalogue gives this fixed text whatever name is asked for.
    QTest::addRow("empty catalogue")
        << true << QStringLiteral("Any")
        << QStringLiteral("No calendars yet (you should not see this!).");
    // The name matches after trimming, but the text echoes it with its spaces kept.
    QTest::addRow("Folder") << false << QStringLiteral(" Folder ")
                            << QStringLiteral(
                                   "The calendar:\r\n\t Folder \r\n is located at:\r\n\t<res>/F1");
    QTest::addRow("composite")
        << false << QStringLiteral("Packed")
        << QStringLiteral("The composite calendar:\r\n\tPacked\r\n is located at: \r\n\t"
                          "<docs>/p.cal\r\n and will be split into a normal calendar\r\n"
                          " definition when it is first opened.");
    // Lowercase "folder" does not match "Folder", so this row gets the not-found text.
    QTest::addRow("no match") << false << QStringLiteral("folder")
                              << QStringLiteral("Unable to find a match for \"folder\"...");
}

void tst_Catalogue::locationText()
{
    QFETCH(bool, empty);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TemporaryHome home;
    ScriptedMessages messages;
    // The empty row writes nothing, so the scan finds no calendars.
    if (!empty) {
        writeFolder(home.resources(),
                    makeDefinition(QStringLiteral("Folder"), QStringLiteral("F1")));
        QVERIFY(writeBytes(
            QDir(home.documents()).filePath(QStringLiteral("p.cal")),
            compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P")))));
    }
    Catalogue catalogue = Catalogue::scan();
    // The placeholders are replaced with the temporary home's real paths before comparing, since
    // the expected text must match exactly, including CRLF and tabs.
    QCOMPARE(catalogue.locationText(name),
             QString(expected)
                 .replace(QStringLiteral("<res>"), home.resources())
                 .replace(QStringLiteral("<docs>"), home.documents()));
    QVERIFY(messages.shown.isEmpty());
}

// Runs every test slot without creating a GUI application.
QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_Catalogue.moc"
