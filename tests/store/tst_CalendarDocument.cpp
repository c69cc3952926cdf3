/*
 * Tests CalendarDocument against real files in a temporary home. Scanning the catalogue must not
 * alter the document's calendar or page setup. A failed load must return a warning Outcome while
 * leaving the calendar untouched and emitting no changed. A save must emit changed each time and
 * then either saved or saveFailed, across several folder situations. ScriptedMessages checks that
 * nothing is shown directly, since failures travel back in the Outcome and the saveFailed signal
 * instead.
 */
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Fixture;

namespace {
// A calendar with something in every record, so that any change to it shows.
Calendar calendarA()
{
    // Every record gets a value that differs from what makeDefinition gives, so that a change made
    // by a scan or a failed load shows in the compare.
    Calendar calendar = makeDefinition(QStringLiteral("Calendar A"), QStringLiteral("A1"), {1, 7},
                                       {QStringLiteral("png"), QStringLiteral("gif")});
    calendar.header.creatorId = QStringLiteral("A0A0");
    calendar.header.mayPrint = false;
    calendar.header.pageWidthMm = 297;
    calendar.header.pageHeightMm = 210;
    calendar.header.stageReached = Stage(3);
    calendar.texts.loadMessage = {true, QStringLiteral("Hello from A")};
    calendar.grid.year = 2031;
    return calendar;
}

enum class SaveTo {
    ItsFolder,      // the calendar's folder, which exists
    NewFolder,      // a folder save() creates
    MissingFolder,  // a folder nobody made
    ReadOnlyFolder, // the folder may not be written
    DirectoryInWay, // a directory where "caldef.dat" goes
};
} // namespace

// The registration lets SaveTo serve as a QTest data column.
Q_DECLARE_METATYPE(SaveTo)

class tst_CalendarDocument : public QObject
{
    Q_OBJECT

private slots:
    void scanLeavesTheDocumentAlone_data();
    void scanLeavesTheDocumentAlone();
    void failedLoadLeavesTheDocumentAlone_data();
    void failedLoadLeavesTheDocumentAlone();
    void saveSignalsWhatHappened_data();
    void saveSignalsWhatHappened();
};

void tst_CalendarDocument::scanLeavesTheDocumentAlone_data()
{
    QTest::addColumn<bool>("savedA");
    QTest::addRow("A not saved yet") << false;
    QTest::addRow("A saved in its folder") << true;
}

void tst_CalendarDocument::scanLeavesTheDocumentAlone()
{
    QFETCH(bool, savedA);
    TemporaryHome home;
    ScriptedMessages messages;
    const Calendar a = calendarA();
    // A is written to disk in only one case, so the scan finds 3 calendars with it and 2 without.
    if (savedA)
        writeFolder(home.resources(), a);
    writeFolder(home.resources(),
                makeDefinition(QStringLiteral("Calendar B"), QStringLiteral("B1"), {2}));
    Calendar c = makeDefinition(QStringLiteral("Calendar C"), QStringLiteral("C1"));
    c.header.stageReached = Stage(1);
    writeFolder(home.resources(), c);
    // The scan once read headers into the calendar of the document the windows are given.
    CalendarDocument document;
    document.setCalendar(a);
    // The page setup is taken before the scan so that it can be compared afterwards.
    const PageSetup page = document.page();

    // The scan builds its own catalogue, and the compares that follow prove it wrote nothing into
    // the document.
    QCOMPARE(Catalogue::scan().count(), savedA ? 3 : 2);
    QVERIFY(document.calendar() == a);
    QCOMPARE(document.page(), page);
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarDocument::failedLoadLeavesTheDocumentAlone_data()
{
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<QString>("message"); // <res> the resource folder
    // The message column holds the literal "<res>", which is replaced by the resource folder path
    // at compare time.
    QTest::addRow("truncated caldef.dat")
        << true
        << QStringLiteral("Unable to load data - The file ends before the calendar definition is "
                          "complete.\r\n\r\nPlease check \"<res>/B1\".");
    QTest::addRow("missing file") << false
                                  << QStringLiteral("Unable to load data - No such file or "
                                                    "directory\r\n\r\nPlease check \"<res>/B1\".");
}

void tst_CalendarDocument::failedLoadLeavesTheDocumentAlone()
{
    QFETCH(bool, truncated);
    QFETCH(QString, message);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString folder = writeFolder(
        home.resources(), makeDefinition(QStringLiteral("Calendar B"), QStringLiteral("B1"), {4}));
    const QString path = QDir(folder).filePath(DefinitionFileName);
    if (truncated)
        QVERIFY(writeBytes(path, readBytes(path).chopped(30)));
    else
        QVERIFY(QFile::remove(path));
    CalendarDocument document;
    const Calendar a = calendarA();
    document.setCalendar(a);
    const PageSetup page = document.page();
    // The spy proves that a failed load emits no changed signal.
    QSignalSpy changed(&document, &CalendarDocument::changed);

    // load is given the definition file path and the folder name B1, whose name then appears in
    // the message.
    const Outcome loaded = document.load(path, QStringLiteral("B1"));
    QVERIFY(!loaded);
    QCOMPARE(loaded.messages().size(), 1);
    QCOMPARE(loaded.messages()[0].text,
             QString(message).replace(QStringLiteral("<res>"), home.resources()));
    QCOMPARE(loaded.messages()[0].icon, MessageIcon::Warning);
    QVERIFY(document.calendar() == a);
    QCOMPARE(document.page(), page);
    QCOMPARE(changed.count(), 0);
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarDocument::saveSignalsWhatHappened_data()
{
    QTest::addColumn<SaveTo>("target");
    QTest::addColumn<QString>("error"); // after "Unable to save data - "; empty: it saves
    QTest::addRow("its folder") << SaveTo::ItsFolder << QString();
    QTest::addRow("a new folder") << SaveTo::NewFolder << QString();
    QTest::addRow("a missing folder")
        << SaveTo::MissingFolder << QStringLiteral("The calendar folder does not exist.");
    // "*" accepts any reason after the prefix, because the system's wording for these failures
    // varies.
    QTest::addRow("a read-only folder") << SaveTo::ReadOnlyFolder << QStringLiteral("*");
    QTest::addRow("a directory in the way") << SaveTo::DirectoryInWay << QStringLiteral("*");
}

// Whatever the write did, the windows redraw; only a written file says saved().
void tst_CalendarDocument::saveSignalsWhatHappened()
{
    QFETCH(SaveTo, target);
    QFETCH(QString, error);
    TemporaryHome home;
    ScriptedMessages messages;
    Calendar a = calendarA();
    QDir folder(QDir(home.resources()).filePath(a.header.folderName));
    const QString definition = folder.filePath(DefinitionFileName);
    const QByteArray before = "earlier bytes";
    QString newFolderName;
    // ItsFolder and ReadOnlyFolder get the folder with earlier bytes in the definition file.
    // NewFolder clears the folder name and passes it to save, which creates the folder.
    // MissingFolder creates nothing. DirectoryInWay makes a directory under the definition file's
    // name.
    switch (target) {
    case SaveTo::ItsFolder:
    case SaveTo::ReadOnlyFolder:
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QVERIFY(writeBytes(definition, before));
        break;
    case SaveTo::NewFolder:
        newFolderName = a.header.folderName;
        a.header.folderName.clear();
        break;
    case SaveTo::MissingFolder:
        break;
    case SaveTo::DirectoryInWay:
        QVERIFY(folder.mkpath(DefinitionFileName));
        break;
    }
    // The guard gives the folder back its owner write permission on every exit, including QSKIP
    // and failures, so the temporary home can still be removed. On targets without the folder the
    // call just fails, which is harmless.
    const auto restoreWriting = qScopeGuard([&] {
        QFile::setPermissions(folder.path(),
                              QFile::permissions(folder.path()) | QFileDevice::WriteOwner);
    });
    if (target == SaveTo::ReadOnlyFolder) {
        QVERIFY(
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The root user can write through missing permissions, so the failure case cannot occur
        // and the test skips.
        if (QFileInfo(folder.path()).isWritable())
            QSKIP("This user writes into read-only folders (root).");
    }
    CalendarDocument document;
    document.setCalendar(a);
    QSignalSpy changed(&document, &CalendarDocument::changed);
    QSignalSpy saved(&document, &CalendarDocument::saved);
    QSignalSpy saveFailed(&document, &CalendarDocument::saveFailed);

    // The folder name is empty except for NewFolder.
    const Outcome outcome = document.save(newFolderName);

    // changed is emitted once even when the write fails, so windows redraw either way.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(outcome.ok(), error.isEmpty());
    QCOMPARE(saved.count(), error.isEmpty() ? 1 : 0);
    QCOMPARE(saveFailed.count(), error.isEmpty() ? 0 : 1);
    if (error.isEmpty()) {
        QVERIFY(outcome.messages().isEmpty());
        // The file must hold exactly the encoding of the calendar as the document has it after
        // saving.
        QCOMPARE(readBytes(definition), encodeDefinition(document.calendar()));
    } else {
        // The first argument of saveFailed carries the same Outcome that save returned.
        const auto signalled = saveFailed.first().first().value<Outcome>();
        QCOMPARE(signalled.ok(), false);
        QCOMPARE(signalled.messages().size(), 1);
        QCOMPARE(signalled.messages()[0].text, outcome.messages()[0].text);
        const QString text = outcome.messages()[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Unable to save data - ")
                                 + (error == QStringLiteral("*") ? QString() : error)),
                 qPrintable(text));
        // A read-only folder keeps its earlier bytes, and in the other failing cases no definition
        // file exists.
        if (target == SaveTo::ReadOnlyFolder)
            QCOMPARE(readBytes(definition), before);
        else
            QVERIFY(!QFileInfo(definition).isFile());
    }
    QVERIFY(messages.shown.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CalendarDocument)
#include "tst_CalendarDocument.moc"
