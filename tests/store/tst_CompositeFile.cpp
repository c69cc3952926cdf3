/*
 * Tests packing a calendar folder into one composite ".cal" file and unpacking it back into a new
 * calendar folder. It drives the free functions writeComposite and expandComposite and the PackJob
 * and UnpackJob wrappers. Each test builds a throwaway home with TemporaryHome, writes fixture
 * calendars or raw composite bytes, and runs a pack or unpack with a RecordingProgress that
 * records step texts and can cancel after a set count. It then checks the bytes on disk, the
 * outcome's messages and the folder tree, and expects ScriptedMessages to stay empty, so every
 * message must come back in the returned outcome. The layout checked here is a 254-byte catalogue,
 * then the definition, then the pictures, with 1-based offsets; the catalogue is a 14-byte head
 * plus twelve 20-byte month entries, each a space-padded 12-byte name followed by two
 * little-endian 32-bit fields.
 */
#include "platform/clock.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "store/compositefile.h"
#include "store/compositejob.h"
#include "store/definitioncodec.h"
#include "store/stagingfolder.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/outcometexts.h"
#include "tests/support/recordingprogress.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtEndian>
#include <QtTest>

#include <future>
#include <sys/stat.h>

using namespace Fixture;

namespace {
// Expected start of the warning when the file fails its first check, as the wrong-magic and
// too-short rows do; the other broken catalogues start with the "Unable to split" text instead.
const QString Weird = QStringLiteral(
    "Invalid composite file, cannot load.\r\nThis error is weird as the file was verified as "
    "correct earlier. Perhaps it is on removable media (i.e. a memory stick) and you have "
    "changed it?");

// Loads the folder calendar written by WriteFolder into the document.
void makeCurrent(CalendarDocument &document, const QString &resources, const Calendar &definition)
{
    // writeFolder returns the folder it wrote the definition into, and loading that folder's
    // definition file gives the document the calendar and folder that writeCurrent packs from.
    const QString folder = writeFolder(resources, definition);
    // A QVERIFY failure here returns only from this helper; the calling test carries on and fails
    // at its own later checks.
    QVERIFY(showOutcome(
        document.load(QDir(folder).filePath(DefinitionFileName), definition.header.folderName)));
}

// The definition with the members that every save sets blanked, for comparison.
QByteArray comparable(QByteArray caldef)
{
    // A definition that does not decode yields an empty array.
    Calendar definition;
    if (decodeDefinition(caldef, definition) != DecodeResult::Ok)
        return {};
    // The folder name and last-saved time are rewritten by every save, so both sides are blanked
    // before the encodings are compared.
    definition.header.folderName.clear();
    definition.header.lastSaved = 0;
    return encodeDefinition(definition);
}

// Packs the document's calendar from its own folder.
Outcome writeCurrent(const CalendarDocument &document, const QString &target, Progress &progress)
{
    // Same call the concurrency and cancel tests make directly; here the folder comes from the
    // loaded document.
    return writeComposite(document.calendar(), document.folderPath(), target, progress);
}

// The folder of the unpacked calendar; empty when there is none.
QString unpackedFolder(const ExpandedComposite &expanded)
{
    // A failed unpack has no calendar and yields an empty string, which QDir treats as the working
    // directory.
    return expanded.calendar ? calendarFolderPath(expanded.calendar->header.folderName) : QString();
}

// Overwrites four bytes at offset with value in little-endian order, so one catalogue field can be
// corrupted; offset + 4 must not exceed bytes.size().
void setLong(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Offsets inside the 254-byte catalogue.
constexpr int DefinitionLengthAt = 10;
// Zero-based start of a month's offset field: the 14-byte head, 20 bytes per earlier month, then
// the 12-byte name; the length field follows 4 bytes later. For month 2 that is 14 + 20 + 12 = 46,
// with the length at 50.
int imageOffsetAt(int month)
{
    return 14 + (month - 1) * 20 + 12;
}
} // namespace

// Each private slot is one QtTest case; a slot with a _data partner runs once per row that partner
// adds, and fetches the row's columns with QFETCH.
class tst_CompositeFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsDefinitionAndPictures();
    void calendarWithoutPicturesIsHeaderPlusDefinition();
    void olderShortDefinitionUnpacks();
    void unpackFromAnotherFileSystemCopiesThenDeletes();
    void unpackThroughALinkKeepsARealCopy();
    void writeFailureLeavesTargetUntouched_data();
    void writeFailureLeavesTargetUntouched();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void nameClashGetsTimeOfDayMark_data();
    void nameClashGetsTimeOfDayMark();
    void unpacksAtOnceTakeDifferentNames();
    void safeExtensions_data();
    void safeExtensions();
    void onlyRegularFilesAreUnpacked_data();
    void onlyRegularFilesAreUnpacked();
    void twoUnpacksAtOnceGiveTwoCalendars();
    void abandonedUnpacksAreRemoved();
    void twoPacksToOneNewTargetOneSucceeds();
    void keptSourceStaysWhereItIs();
    void cancelledPackLeavesNoFile_data();
    void cancelledPackLeavesNoFile();
    void cancelledUnpackLeavesNoCalendar_data();
    void cancelledUnpackLeavesNoCalendar();
    void jobsReportAsTheFunctionsDo_data();
    void jobsReportAsTheFunctionsDo();
};

// Packs three pictures with extensions of different lengths, checks the catalogue bytes, then
// unpacks and checks every file and setting that comes back.
void tst_CompositeFile::roundTripKeepsDefinitionAndPictures()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // "img_05.jpeg" has 11 characters, "img_12.abcdef" 13.
    Calendar source
        = makeDefinition(QStringLiteral("Holiday pictures"), QStringLiteral("ABC1"), {1, 5, 12},
                         {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("abcdef")});
    // Grid choices travel in the definition: every option, and an unknown bit.
    source.grid.choices = GridChoices::fromFile(qint16(0x4000 | 0x1FFF));
    // So does a month's crop.
    source.picture.months[4].fitMode = FitMode::Crop;
    // Negative and positive crop values must both survive packing and unpacking unchanged.
    source.picture.monthExtras[4].crop = {-1200, 300, 2500};
    CalendarDocument document;
    // The folder is named ABC1 under resources, which is why sourceFolder is built from that name.
    makeCurrent(document, home.resources(), source);
    const QString sourceFolder = QDir(home.resources()).filePath(QStringLiteral("ABC1"));
    // The definition bytes as saved, compared below with the copy inside the composite and with
    // the unpacked one.
    const QByteArray caldef = readBytes(QDir(sourceFolder).filePath(DefinitionFileName));
    const QString target = QDir(home.documents()).filePath(QStringLiteral("holiday.cal"));

    RecordingProgress writing;
    const Outcome written = writeCurrent(document, target, writing);
    QVERIFY(written);
    // One empty text opens the run, then one text per stage and one per picture in month order,
    // ending with the catalogue update.
    QCOMPARE(writing.texts,
             QStringList({QString(), QStringLiteral("Writing composite file catalogue"),
                          QStringLiteral("Writing calendar definition"),
                          QStringLiteral("Writing data for image 1"),
                          QStringLiteral("Writing data for image 5"),
                          QStringLiteral("Writing data for image 12"),
                          QStringLiteral("Updating composite file catalogue")}));
    QCOMPARE(writing.percents.last(), 100);
    // Even success carries exactly one message, an information one naming the target.
    QCOMPARE(texts(written), QStringList({QStringLiteral("Composite file created, as:\r\n   \"")
                                          + target + QStringLiteral("\"\r\n")}));
    QCOMPARE(written.messages()[0].icon, MessageIcon::Information);
    QVERIFY(messages.shown.isEmpty());

    const QByteArray packed = readBytes(target);
    CompositeHeader header;
    QVERIFY(decodeCompositeHeader(packed, header));
    // Offsets are 1-based: 255 is the first byte after the 254-byte catalogue, which is why the
    // definition is read with mid(254).
    QCOMPARE(header.definitionOffset, 255);
    QCOMPARE(packed.mid(254, header.definitionLength), caldef);
    // The name field holds 12 bytes: "img_05.jpeg" is padded with one space and "img_12.abcdef" is
    // cut to "img_12.abcde", yet the unpacked file below keeps its full extension.
    QCOMPARE(packed.mid(14 + 4 * 20, 12), QByteArray("img_05.jpeg "));
    QCOMPARE(packed.mid(14 + 11 * 20, 12), QByteArray("img_12.abcde"));
    // Month 5 sits at index 4; its 1-based offset minus one is its zero-based position in packed.
    QCOMPARE(packed.mid(header.images[4].offset - 1, header.images[4].length), pictureBytes(5));
    // No gaps or padding between parts: catalogue plus definition plus three pictures, each as
    // long as pictureBytes(1).
    QCOMPARE(packed.size(), 254 + caldef.size() + 3 * pictureBytes(1).size());

    // Unpacked where the source calendar does not exist, so its name meets no clash.
    QVERIFY(QDir(sourceFolder).removeRecursively());
    RecordingProgress reading;
    // Without a CompositeSource argument the opened file does not stay in place; the checks below
    // find it gone from target and kept inside the calendar.
    const ExpandedComposite expanded = expandComposite(target, currentFolderCalendarNames, reading);
    QVERIFY(expanded.outcome);
    QVERIFY(expanded.calendar);
    QCOMPARE(reading.texts,
             QStringList({QString(), QStringLiteral("Reading composite file catalogue"),
                          QStringLiteral("Reading calendar definition"),
                          QStringLiteral("Copying data for image 1"),
                          QStringLiteral("Copying data for image 5"),
                          QStringLiteral("Copying data for image 12"),
                          QStringLiteral("Preserving composite file")}));
    // Unpacking succeeds with no message at all, unlike packing; on failure the joined texts are
    // printed.
    QVERIFY2(expanded.outcome.messages().isEmpty(),
             qPrintable(texts(expanded.outcome).join(QLatin1Char('|'))));
    QVERIFY(messages.shown.isEmpty());

    const QString folderName = expanded.calendar->header.folderName;
    // Even with ABC1 removed, the unpacked calendar gets a folder name of its own.
    QVERIFY(folderName != QLatin1String("ABC1"));
    const QDir unpacked(QDir(home.resources()).filePath(folderName));
    const QByteArray unpackedDefinition = readBytes(unpacked.filePath(DefinitionFileName));
    QVERIFY(!unpackedDefinition.isEmpty());
    QCOMPARE(comparable(unpackedDefinition), comparable(caldef));
    // The unpacked definition holds its new folder name where the 4-character "ABC1" was, so a
    // 12-character name makes it 8 bytes longer.
    QCOMPARE(unpackedDefinition.size(), caldef.size() + folderName.size() - 4);
    QCOMPARE(readBytes(unpacked.filePath(QStringLiteral("img_01.jpg"))), pictureBytes(1));
    QCOMPARE(readBytes(unpacked.filePath(QStringLiteral("img_05.jpeg"))), pictureBytes(5));
    QCOMPARE(readBytes(unpacked.filePath(QStringLiteral("img_12.abcdef"))), pictureBytes(12));
    // The whole composite is kept byte for byte inside the calendar folder.
    QCOMPARE(readBytes(unpacked.filePath(QStringLiteral("composite.file"))), packed);
    QVERIFY2(!QFile::exists(target), "the opened .cal file must be gone");
    QCOMPARE(expanded.calendar->header.displayName, QStringLiteral("Holiday pictures"));
    // Grid choices with the unknown bit and the month's crop setting come back exactly as packed.
    QCOMPARE(expanded.calendar->grid.choices, source.grid.choices);
    QCOMPARE(expanded.calendar->picture.months[4].fitMode, FitMode::Crop);
    QVERIFY(expanded.calendar->picture.monthExtras[4].crop == source.picture.monthExtras[4].crop);
}

// With no pictures the file is the catalogue followed by the definition and nothing else.
void tst_CompositeFile::calendarWithoutPicturesIsHeaderPlusDefinition()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    makeCurrent(document, home.resources(),
                makeDefinition(QStringLiteral("Plain"), QStringLiteral("P1")));
    const QByteArray caldef
        = readBytes(QDir(home.resources()).filePath(QStringLiteral("P1/") + DefinitionFileName));
    const QString target = QDir(home.path()).filePath(QStringLiteral("plain.cal"));
    RecordingProgress progress;
    QVERIFY(writeCurrent(document, target, progress));
    const QByteArray packed = readBytes(target);
    QCOMPARE(packed.size(), 254 + caldef.size());
    // The first four bytes are the magic that the wrong-magic rows below alter.
    QCOMPARE(packed.left(4), QByteArray("KZCF"));
    // An unused month entry is 12 spaces and 8 zero bytes, so both its offset and its length are
    // 0.
    const QByteArray blankEntry = QByteArray(12, ' ') + QByteArray(8, '\0');
    for (int month = 1; month <= 12; ++month)
        QCOMPARE(packed.mid(14 + (month - 1) * 20, 20), blankEntry);
}

void tst_CompositeFile::olderShortDefinitionUnpacks()
{
    // A composite packed from a "caldef.dat" still in the older short form (no texts, short
    // picture object) unpacks with its pictures and is saved in the long form.
    TemporaryHome home;
    ScriptedMessages messages;
    Calendar older = makeDefinition(QStringLiteral("Older"), QStringLiteral("O1"), {2});
    // Marks the definition as the older form, so the header written next describes the short
    // layout.
    older.header.extendedFormat = false;
    BinaryWriter header;
    writeHeader(header, older.header);
    // In the long encoding the texts section follows the header and the grid follows the texts, so
    // skipping header plus textsSize bytes and taking gridSize bytes yields the grid alone.
    const int textsSize = 54 + 5 * 2;
    const int gridSize = 180 + 5 * 2;
    BinaryWriter shortForm;
    shortForm.raw(header.bytes());
    shortForm.raw(encodeDefinition(older).mid(header.bytes().size() + textsSize, gridSize));
    // The short picture object is four single floats followed by a month, extension and fit-mode
    // triple for each month.
    for (float area : {-1.0f, 0.0f, 0.0f, 0.0f})
        shortForm.single(area);
    for (const MonthPicture &month : older.picture.months) {
        shortForm.integer(month.month);
        shortForm.string(month.fileExtension);
        shortForm.integer(qint16(month.fitMode));
    }
    CompositeHeader catalogue;
    // With 1-based offsets the definition starts right after the catalogue and February's picture,
    // index 1, right after the definition.
    catalogue.definitionOffset = CompositeHeaderSize + 1;
    catalogue.definitionLength = qint32(shortForm.bytes().size());
    catalogue.images[1]
        = {QStringLiteral("img_02.jpg"), CompositeHeaderSize + catalogue.definitionLength + 1,
           qint32(pictureBytes(2).size())};
    const QString path = QDir(home.documents()).filePath(QStringLiteral("older.cal"));
    QVERIFY(
        writeBytes(path, encodeCompositeHeader(catalogue) + shortForm.bytes() + pictureBytes(2)));

    RecordingProgress progress;
    const ExpandedComposite expanded = expandComposite(path, currentFolderCalendarNames, progress);
    QVERIFY(expanded.outcome);
    QVERIFY(expanded.outcome.messages().isEmpty());
    QVERIFY(messages.shown.isEmpty());
    const QDir folder(unpackedFolder(expanded));
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("img_02.jpg"))), pictureBytes(2));
    Calendar saved;
    QCOMPARE(decodeDefinition(readBytes(folder.filePath(DefinitionFileName)), saved),
             DecodeResult::Ok);
    // The unpacked definition is saved again in the long, extended form.
    QCOMPARE(saved.header.extendedFormat, Flag(true));
    // The picture settings read from the short form match what was packed.
    QCOMPARE(saved.picture.months, older.picture.months);
}

void tst_CompositeFile::unpackFromAnotherFileSystemCopiesThenDeletes()
{
    // /dev/shm is a memory file system: the opened file cannot simply be moved from there.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/ombrel-XXXXXX"));
    // Skips where no temporary folder can be made in /dev/shm.
    if (!elsewhere.isValid())
        QSKIP("no /dev/shm to unpack from");
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(elsewhere.path()).filePath(QStringLiteral("far.cal"));
    const QByteArray bytes
        = compositeBytes(makeDefinition(QStringLiteral("Far"), QStringLiteral("F"), {6}));
    QVERIFY(writeBytes(path, bytes));
    RecordingProgress progress;
    const ExpandedComposite expanded = expandComposite(path, currentFolderCalendarNames, progress);
    QVERIFY(expanded.outcome);
    const QDir unpacked(unpackedFolder(expanded));
    // The copy in the calendar folder equals the original bytes, and the original is gone
    // afterwards.
    QCOMPARE(readBytes(unpacked.filePath(CompositeCopyName)), bytes);
    QCOMPARE(readBytes(unpacked.filePath(QStringLiteral("img_06.jpg"))), pictureBytes(6));
    QVERIFY(!QFile::exists(path));
    QVERIFY(expanded.outcome.messages().isEmpty());
    QVERIFY(messages.shown.isEmpty());
}

// Unpacks through a relative symbolic link and checks that the calendar keeps the file's bytes,
// not a link.
void tst_CompositeFile::unpackThroughALinkKeepsARealCopy()
{
    TemporaryHome home;
    ScriptedMessages messages;
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("shared")));
    const QString real = QDir(home.path()).filePath(QStringLiteral("shared/real.cal"));
    const QByteArray bytes
        = compositeBytes(makeDefinition(QStringLiteral("Linked"), QStringLiteral("L"), {2}));
    QVERIFY(writeBytes(real, bytes));
    const QString link = QDir(home.documents()).filePath(QStringLiteral("link.cal"));
    // The link target is relative to the link's own folder, documents, so "../shared" reaches the
    // real file.
    QVERIFY(QFile::link(QStringLiteral("../shared/real.cal"), link));
    RecordingProgress progress;
    const ExpandedComposite expanded = expandComposite(link, currentFolderCalendarNames, progress);
    QVERIFY(expanded.outcome);
    const QFileInfo kept(QDir(unpackedFolder(expanded)).filePath(QStringLiteral("composite.file")));
    // The kept copy is a regular file holding the bytes, not a link back to shared/real.cal.
    QVERIFY2(!kept.isSymLink(), "the calendar folder holds the composite file itself");
    QCOMPARE(readBytes(kept.filePath()), bytes);
    // After the default unpack the link path no longer holds a link.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(expanded.outcome.messages().isEmpty());
    QVERIFY(messages.shown.isEmpty());
}

// One row fails on a removed picture with an older file at the target, the other on a target
// folder that does not exist.
void tst_CompositeFile::writeFailureLeavesTargetUntouched_data()
{
    QTest::addColumn<bool>("missingFolder");
    QTest::addRow("picture file missing") << false;
    QTest::addRow("target folder missing") << true;
}

void tst_CompositeFile::writeFailureLeavesTargetUntouched()
{
    QFETCH(bool, missingFolder);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    makeCurrent(document, home.resources(),
                makeDefinition(QStringLiteral("Broken"), QStringLiteral("B1"), {2, 3}));
    // Removing March's picture means the pack cannot complete.
    QVERIFY(QFile::remove(QDir(home.resources()).filePath(QStringLiteral("B1/img_03.jpg"))));
    const QString target = missingFolder
                               ? QDir(home.path()).filePath(QStringLiteral("nowhere/b.cal"))
                               : QDir(home.path()).filePath(QStringLiteral("b.cal"));
    // An older file at the target lets the test check that it survives unchanged.
    if (!missingFolder)
        QVERIFY(writeBytes(target, "an older composite"));
    RecordingProgress progress;
    const Outcome written = writeCurrent(document, target, progress);
    QVERIFY(!written);
    QCOMPARE(written.messages().size(), 1);
    const MessageRequest &told = written.messages()[0];
    QCOMPARE(told.icon, MessageIcon::Warning);
    // The warning is the fixed prefix, a reason, then a blank line and "Please check" with the
    // target path.
    QVERIFY2(told.text.startsWith(QStringLiteral("Unable to save composite data - ")),
             qPrintable(told.text));
    QVERIFY(told.text.endsWith(QStringLiteral("\r\n\r\nPlease check \"") + target
                               + QStringLiteral("\".")));
    QVERIFY(messages.shown.isEmpty());
    if (missingFolder)
        QVERIFY(!QFile::exists(target));
    else
        QCOMPARE(readBytes(target), QByteArray("an older composite"));
    // Counting hidden files too catches anything left beside the target; only the older composite
    // may remain, and a folder that does not exist lists nothing.
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
             missingFolder ? 0 : 1);
}

// Each row pairs a damaged or refused file with the start of the warning expected for it.
void tst_CompositeFile::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString split = QStringLiteral("Unable to split composite data - ");
    const Calendar sound = makeDefinition(QStringLiteral("Hostile"), QStringLiteral("H1"), {1, 2});
    // A sound composite with January and February pictures; most rows below damage a copy of it.
    const QByteArray good = compositeBytes(sound);
    const qint32 size = qint32(good.size());

    QByteArray bytes = good;
    // Changes only the last magic byte.
    bytes.replace(0, 4, "KZCG");
    QTest::addRow("wrong magic") << bytes << Weird;
    // Two bytes are shorter than the four-byte magic.
    QTest::addRow("too short for the magic") << QByteArray("KZ") << Weird;
    // 200 bytes end inside the 254-byte catalogue.
    QTest::addRow("truncated catalogue") << good.left(200) << split;
    bytes = good;
    // With 1-based offsets, size + 1 points one byte past the end.
    setLong(bytes, imageOffsetAt(2), size + 1);
    QTest::addRow("image offset past the end") << bytes << split;
    bytes = good;
    // A length equal to the whole file cannot fit after any offset that lies past the catalogue.
    setLong(bytes, imageOffsetAt(2) + 4, size);
    QTest::addRow("image length past the end") << bytes << split;
    bytes = good;
    setLong(bytes, imageOffsetAt(2) + 4, -5);
    QTest::addRow("negative image length") << bytes << split;
    bytes = good;
    // Offset 0 has no place in 1-based offsets and must be refused.
    setLong(bytes, imageOffsetAt(1), 0);
    QTest::addRow("image offset zero") << bytes << split;
    bytes = good;
    setLong(bytes, DefinitionLengthAt, size);
    QTest::addRow("definition longer than the file") << bytes << split;
    bytes = good;
    setLong(bytes, DefinitionLengthAt, -1);
    QTest::addRow("negative definition length") << bytes << split;
    // 254 + 40 bytes keeps the catalogue but only the first 40 bytes of the definition.
    QTest::addRow("truncated definition") << good.left(254 + 40) << split;

    // Extensions that climb out of the folder, name an absolute path, are empty or have nine
    // characters are each refused when embedded in the definition.
    for (const QString &extension :
         {QStringLiteral("../../x"), QStringLiteral("/etc/x"), QStringLiteral("jpg/../../x"),
          QString(), QStringLiteral("abcdefghi")}) {
        Calendar escaping = sound;
        escaping.picture.months[1].fileExtension = extension;
        QTest::addRow("extension \"%s\"", qPrintable(extension))
            << compositeBytes(escaping) << split;
    }
    // Ranges that share bytes: every entry pointing at the whole file, one picture twice,
    // a picture inside the definition or inside the catalogue.
    bytes = good;
    // Every month entry claims the whole file as its picture.
    for (int month = 1; month <= 12; ++month) {
        setLong(bytes, imageOffsetAt(month), 1);
        setLong(bytes, imageOffsetAt(month) + 4, size);
    }
    QTest::addRow("every image is the whole file") << bytes << split;
    bytes = good;
    // Copies January's offset into February so both entries read the same bytes.
    setLong(bytes, imageOffsetAt(2),
            qFromLittleEndian<qint32>(bytes.constData() + imageOffsetAt(1)));
    QTest::addRow("one picture twice") << bytes << split;
    bytes = good;
    // CompositeHeaderSize + 1 is the definition's first byte, so this 10-byte range starts 10
    // bytes into the definition.
    setLong(bytes, imageOffsetAt(2), CompositeHeaderSize + 11);
    setLong(bytes, imageOffsetAt(2) + 4, 10);
    QTest::addRow("picture inside the definition") << bytes << split;
    bytes = good;
    // Bytes 5 to 14 lie within the catalogue itself.
    setLong(bytes, imageOffsetAt(2), 5);
    setLong(bytes, imageOffsetAt(2) + 4, 10);
    QTest::addRow("picture inside the catalogue") << bytes << split;
    Calendar huge = sound;
    huge.header.pageWidthMm = 3000;
    huge.header.pageHeightMm = 3000;
    // Here the whole reason is checked, not only the prefix.
    QTest::addRow("3000 mm page")
        << compositeBytes(huge)
        << split + QStringLiteral("The page or an area of the calendar is larger than 1000 mm.");
    Calendar wideArea = sound;
    wideArea.picture.width = 1e9f;
    QTest::addRow("picture area of 1e9 mm")
        << compositeBytes(wideArea)
        << split + QStringLiteral("The page or an area of the calendar is larger than 1000 mm.");

    // A sound composite whose embedded definition claims version 2 gives the definition's own
    // message rather than the split prefix.
    Calendar newer = sound;
    newer.header.formatVersion = 2;
    QTest::addRow("embedded format version 2")
        << compositeBytes(newer)
        << QStringLiteral("Calendar definition file version unrecognised.");
    Calendar foreign = sound;
    foreign.header.identification = QStringLiteral("Something else entirely");
    QTest::addRow("embedded identification wrong")
        << compositeBytes(foreign) << QStringLiteral("Calendar definition header incorrect.");
}

void tst_CompositeFile::hostileFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("hostile.cal"));
    QVERIFY(writeBytes(path, bytes));
    // A snapshot of every path under home, so the refusal can be shown to create no folder or
    // staging folder.
    const QStringList before = tree(home.path());
    RecordingProgress progress;
    const ExpandedComposite expanded = expandComposite(path, currentFolderCalendarNames, progress);
    QVERIFY(!expanded.outcome);
    QVERIFY(!expanded.calendar);
    QCOMPARE(expanded.outcome.messages().size(), 1);
    const MessageRequest &told = expanded.outcome.messages()[0];
    QCOMPARE(told.icon, MessageIcon::Warning);
    QVERIFY2(told.text.startsWith(message), qPrintable(told.text));
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(tree(home.path()), before);
    // The refused file stays where it was, unchanged.
    QCOMPARE(readBytes(path), bytes);
}

// Columns: the time of day of the clock, display names of calendars already present, and the names
// expected from successive unpacks.
void tst_CompositeFile::nameClashGetsTimeOfDayMark_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("expected");
    // Surrounding spaces and different letter case still clash with "SUMMER".
    const QStringList summer{QStringLiteral(" Summer ")};
    // At 9:00 the first mark is ";0", at 15:00 ";1"; each later unpack of the same file takes the
    // next one.
    QTest::addRow("morning") << QTime(9, 0) << summer
                             << QStringList{"SUMMER ;0", "SUMMER ;1", "SUMMER ;2", "SUMMER ;3"};
    QTest::addRow("afternoon") << QTime(15, 0) << summer
                               << QStringList{"SUMMER ;1", "SUMMER ;2", "SUMMER ;3", "SUMMER ;4"};
    // Marks already taken in any letter case are skipped: with ";1" and ";3" taken the unpacks get
    // ";2", ";4", then ";5".
    QTest::addRow("mark taken already")
        << QTime(15, 0) << QStringList{"summer", "Summer ;1", "SUMMER ;3"}
        << QStringList{"SUMMER ;2", "SUMMER ;4", "SUMMER ;5"};
    // Without a clash the first unpack keeps the plain name, and the next ones clash with that
    // earlier unpack.
    QTest::addRow("no clash") << QTime(15, 0) << QStringList{"Winter"}
                              << QStringList{"SUMMER", "SUMMER ;1", "SUMMER ;2"};
}

// Each unpack of the same file beside calendars called existing takes the next free name.
void tst_CompositeFile::nameClashGetsTimeOfDayMark()
{
    QFETCH(QTime, time);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, expected);
    TemporaryHome home;
    ScriptedMessages messages;
    // The time of day of this clock decides which mark the first clashing unpack takes, as the
    // rows above show.
    FixedClock clock(QDateTime(QDate(2026, 6, 1), time));
    for (qsizetype at = 0; at < existing.size(); ++at)
        writeFolder(home.resources(), makeDefinition(existing[at], QStringLiteral("E%1").arg(at)));
    const QString path = QDir(home.documents()).filePath(QStringLiteral("summer.cal"));
    QVERIFY(writeBytes(
        path, compositeBytes(makeDefinition(QStringLiteral("SUMMER"), QStringLiteral("S2")))));
    QStringList names;
    for (qsizetype unpack = 0; unpack < expected.size(); ++unpack) {
        RecordingProgress progress;
        const ExpandedComposite expanded
            = expandComposite(path, currentFolderCalendarNames, progress, CompositeSource::Keep);
        QVERIFY(expanded.calendar);
        names.append(expanded.calendar->header.displayName);
    }
    QCOMPARE(names, expected);
}

// Unpacks running at once each take a name of their own, and the same file unpacked again later
// takes one more.
void tst_CompositeFile::unpacksAtOnceTakeDifferentNames()
{
    TemporaryHome home;
    writeFolder(home.resources(), makeDefinition(QStringLiteral("Big"), QStringLiteral("B1")));
    const QString path = QDir(home.documents()).filePath(QStringLiteral("big.cal"));
    QVERIFY(writeBytes(path, compositeBytes(makeDefinition(QStringLiteral("Big"),
                                                           QStringLiteral("B2"), {1, 2, 3}))));
    // Keep leaves big.cal in place for every concurrent unpack and for the later one.
    const auto unpack = [&path] {
        NullProgress progress;
        return expandComposite(path, currentFolderCalendarNames, progress, CompositeSource::Keep);
    };
    std::vector<std::future<ExpandedComposite>> running;
    for (int at = 0; at < 3; ++at)
        running.push_back(std::async(std::launch::async, unpack));
    // The existing "Big" plus three concurrent unpacks and one later unpack must give five
    // distinct names.
    QStringList names{QStringLiteral("Big")};
    for (auto &result : running) {
        const ExpandedComposite expanded = result.get();
        QVERIFY(expanded.calendar);
        names.append(expanded.calendar->header.displayName);
    }
    names.append(unpack().calendar->header.displayName);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 5);
    // The calendars listed afterwards match exactly, so no unpack made a second calendar or lost
    // one.
    QStringList listed = currentFolderCalendarNames();
    listed.sort();
    names.sort();
    QCOMPARE(listed, names);
}

void tst_CompositeFile::safeExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("safe");
    // The rows accept eight ASCII letters and digits, and refuse nine characters, an empty
    // extension, a dot, a backslash or a non-ASCII letter.
    QTest::addRow("jpg") << QStringLiteral("jpg") << true;
    QTest::addRow("eight") << QStringLiteral("ABCD1234") << true;
    QTest::addRow("nine") << QStringLiteral("abcdefghi") << false;
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("dot") << QStringLiteral("j.pg") << false;
    QTest::addRow("backslash") << QStringLiteral("a\\b") << false;
    QTest::addRow("non-ASCII letter") << QStringLiteral("j\u00e9g") << false;
}

void tst_CompositeFile::safeExtensions()
{
    QFETCH(QString, extension);
    QFETCH(bool, safe);
    QCOMPARE(isSafeExtension(extension), safe);
}

void tst_CompositeFile::onlyRegularFilesAreUnpacked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("pipe") << QStringLiteral("pipe");
    QTest::addRow("folder") << QStringLiteral("folder");
}

// A pipe named like a composite file would wait for a writer for ever once opened.
void tst_CompositeFile::onlyRegularFilesAreUnpacked()
{
    QFETCH(QString, kind);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("odd.cal"));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
    const QStringList before = tree(home.path());
    RecordingProgress progress;
    // No name source is passed; the test expects a refusal and no calendar.
    const ExpandedComposite expanded = expandComposite(path, {}, progress);
    QVERIFY(!expanded.calendar);
    QCOMPARE(texts(expanded.outcome),
             QStringList{QStringLiteral("Unable to split composite data - The file is not a "
                                        "regular file.\r\n\r\nPlease check \"")
                         + path + QStringLiteral("\".")});
    // Nothing was created under home by the refused unpack.
    QCOMPARE(tree(home.path()), before);
}

// Both unpacks start at the same clock time, so both are given the same folder name first.
void tst_CompositeFile::twoUnpacksAtOnceGiveTwoCalendars()
{
    TemporaryHome home;
    FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    QList<int> months;
    // All twelve months give each unpack twelve pictures to copy.
    for (int month = 1; month <= 12; ++month)
        months.append(month);
    QStringList paths;
    for (const QString &name : {QStringLiteral("First"), QStringLiteral("Second")}) {
        paths.append(QDir(home.documents()).filePath(name + QStringLiteral(".cal")));
        QVERIFY(writeBytes(paths.last(), compositeBytes(makeDefinition(name, name, months))));
    }
    // Five rounds repeat the race between the two unpacks.
    for (int round = 0; round < 5; ++round) {
        const auto unpack = [](const QString &path) {
            NullProgress progress;
            return expandComposite(path, {}, progress, CompositeSource::Keep);
        };
        auto first = std::async(std::launch::async, unpack, paths[0]);
        auto second = std::async(std::launch::async, unpack, paths[1]);
        const ExpandedComposite one = first.get();
        const ExpandedComposite two = second.get();
        QVERIFY(one.calendar && two.calendar);
        // Though both start at the same clock time, each ends in a folder of its own.
        QVERIFY(one.calendar->header.folderName != two.calendar->header.folderName);
        for (const ExpandedComposite *expanded : {&one, &two}) {
            const QDir folder(unpackedFolder(*expanded));
            Calendar saved;
            QCOMPARE(decodeDefinition(readBytes(folder.filePath(DefinitionFileName)), saved),
                     DecodeResult::Ok);
            QCOMPARE(saved.header.displayName, expanded->calendar->header.displayName);
            // Twelve pictures, the definition and the kept composite copy make 14 files.
            QCOMPARE(folder.entryList(QDir::Files).size(), 14);
        }
        // Removing both folders lets the next round start without these calendars.
        QVERIFY(QDir(unpackedFolder(one)).removeRecursively());
        QVERIFY(QDir(unpackedFolder(two)).removeRecursively());
    }
}

// A staging folder that no program holds any more was left by a killed unpack.
void tst_CompositeFile::abandonedUnpacksAreRemoved()
{
    TemporaryHome home;
    const QDir resources(home.resources());
    // A hidden staging-named folder holding a definition, standing for one left by an unpack that
    // was killed.
    QVERIFY(resources.mkpath(QStringLiteral(".unpacking-dead01")));
    QVERIFY(writeBytes(resources.filePath(QStringLiteral(".unpacking-dead01/caldef.dat")),
                       encodeDefinition(makeDefinition(QStringLiteral("Half"), QString()))));
    QVERIFY(resources.mkpath(QStringLiteral("Kept")));
    // A staging folder created now, which must outlive the cleanup below.
    StagingFolder running(home.resources());
    QVERIFY(running.isValid());
    QVERIFY(QFileInfo(running.path()).fileName().startsWith(QStringLiteral(".unpacking-")));
    // The scan lists neither the staging folders nor "Kept", which holds no definition.
    const Catalogue catalogue = Catalogue::scan();
    QCOMPARE(catalogue.count(), 0);

    // Only the abandoned staging folder is removed; the live one and ordinary folders stay.
    removeAbandonedStagingFolders(home.resources());
    QVERIFY(!resources.exists(QStringLiteral(".unpacking-dead01")));
    QVERIFY2(QFileInfo::exists(running.path()), "a folder being filled now stays");
    QVERIFY(resources.exists(QStringLiteral("Kept")));
}

void tst_CompositeFile::twoPacksToOneNewTargetOneSucceeds()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QList<int> months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Calendar calendar = makeDefinition(QStringLiteral("Twice"), QStringLiteral("T1"), months);
    const QString folder = writeFolder(home.resources(), calendar);
    const QString target = QDir(home.path()).filePath(QStringLiteral("twice.cal"));
    for (int round = 0; round < 5; ++round) {
        const auto pack = [&] {
            NullProgress progress;
            // CompositeTarget::New lets the pack create the target only when it does not exist
            // yet.
            return writeComposite(calendar, folder, target, progress, CompositeTarget::New).ok();
        };
        auto first = std::async(std::launch::async, pack);
        auto second = std::async(std::launch::async, pack);
        // Exactly one of the two racing packs succeeds.
        QCOMPARE(int(first.get()) + int(second.get()), 1);
        QVERIFY(readBytes(target).startsWith("KZCF"));
        // Only twice.cal matches, even among hidden files, so the losing pack left no temporary
        // file.
        QCOMPARE(
            QDir(home.path()).entryList({QStringLiteral("*twice*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("twice.cal")});
        // Removed so the next round starts with no target.
        QVERIFY(QFile::remove(target));
    }
    // A file already at the target must make a New pack fail and stay untouched.
    QVERIFY(writeBytes(target, "somebody else's"));
    NullProgress progress;
    const Outcome refused
        = writeComposite(calendar, folder, target, progress, CompositeTarget::New);
    QVERIFY(!refused);
    QVERIFY2(texts(refused).value(0).startsWith(
                 QStringLiteral("Unable to save composite data - File exists")),
             qPrintable(texts(refused).value(0)));
    QCOMPARE(readBytes(target), QByteArray("somebody else's"));
}

void tst_CompositeFile::keptSourceStaysWhereItIs()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("kept.cal"));
    const QByteArray bytes
        = compositeBytes(makeDefinition(QStringLiteral("Kept"), QStringLiteral("K"), {3}));
    QVERIFY(writeBytes(path, bytes));
    RecordingProgress progress;
    const ExpandedComposite expanded = expandComposite(path, {}, progress, CompositeSource::Keep);
    QVERIFY(expanded.outcome);
    // With Keep the source file stays in place with its bytes unchanged.
    QCOMPARE(readBytes(path), bytes);
    const QDir folder(unpackedFolder(expanded));
    QCOMPARE(readBytes(folder.filePath(CompositeCopyName)), bytes);
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("img_03.jpg"))), pictureBytes(3));
    // The last step is shown even though the source is kept.
    QCOMPARE(progress.texts.last(), QStringLiteral("Preserving composite file"));
}

// Stopped at a step, packing leaves no file behind: neither the target nor a temporary file
// beside it, and a file that was there stays as it was.
void tst_CompositeFile::cancelledPackLeavesNoFile_data()
{
    QTest::addColumn<int>("steps"); // shown before the stop
    QTest::addColumn<QString>("stoppedAt");
    QTest::addColumn<bool>("replacing"); // an older file is there, else none
    for (const bool replacing : {false, true}) {
        const char *target = replacing ? "replacing a file" : "new file";
        // Step counts include the leading empty text: empty, catalogue is 2; then definition,
        // image 1, image 5 reaches 5; image 12 and the update make 7.
        QTest::addRow("%s, at the catalogue", target)
            << 2 << QStringLiteral("Writing composite file catalogue") << replacing;
        QTest::addRow("%s, between pictures", target)
            << 5 << QStringLiteral("Writing data for image 5") << replacing;
        QTest::addRow("%s, before the catalogue is updated", target)
            << 7 << QStringLiteral("Updating composite file catalogue") << replacing;
    }
}

void tst_CompositeFile::cancelledPackLeavesNoFile()
{
    QFETCH(int, steps);
    QFETCH(QString, stoppedAt);
    QFETCH(bool, replacing);
    TemporaryHome home;
    ScriptedMessages messages;
    const Calendar calendar
        = makeDefinition(QStringLiteral("Stopped"), QStringLiteral("S1"), {1, 5, 12});
    const QString folder = writeFolder(home.resources(), calendar);
    const QDir out(home.path() + QStringLiteral("/out"));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QString target = out.filePath(QStringLiteral("stopped.cal"));
    if (replacing)
        QVERIFY(writeBytes(target, "an older composite"));

    RecordingProgress progress;
    // The progress object cancels once it has shown this many texts, as the size check below
    // confirms.
    progress.cancelAfter = steps;
    const Outcome written
        = writeComposite(calendar, folder, target, progress,
                         replacing ? CompositeTarget::Replace : CompositeTarget::New);
    QVERIFY(!written);
    // A cancelled pack fails with no message at all.
    QCOMPARE(texts(written), QStringList());
    QCOMPARE(progress.texts.size(), steps);
    QCOMPARE(progress.texts.last(), stoppedAt);
    // Listing hidden and system entries too catches any temporary file left in out.
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden | QDir::System),
             replacing ? QStringList{QStringLiteral("stopped.cal")} : QStringList());
    if (replacing)
        QCOMPARE(readBytes(target), QByteArray("an older composite"));
    QVERIFY(messages.shown.isEmpty());
}

// Stopped at a step, unpacking makes no calendar, not even a staging folder, and the file
// stays where it was.
void tst_CompositeFile::cancelledUnpackLeavesNoCalendar_data()
{
    QTest::addColumn<int>("steps"); // shown before the stop
    QTest::addColumn<QString>("stoppedAt");
    // Same counting as packing: the leading empty text, the catalogue read, then definition and
    // pictures, with the preserving step as the seventh.
    QTest::addRow("at the catalogue") << 2 << QStringLiteral("Reading composite file catalogue");
    QTest::addRow("between pictures") << 5 << QStringLiteral("Copying data for image 5");
    QTest::addRow("before the calendar is put in place")
        << 7 << QStringLiteral("Preserving composite file");
}

void tst_CompositeFile::cancelledUnpackLeavesNoCalendar()
{
    QFETCH(int, steps);
    QFETCH(QString, stoppedAt);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("stopped.cal"));
    const QByteArray bytes = compositeBytes(
        makeDefinition(QStringLiteral("Stopped"), QStringLiteral("S1"), {1, 5, 12}));
    QVERIFY(writeBytes(path, bytes));

    RecordingProgress progress;
    progress.cancelAfter = steps;
    const ExpandedComposite expanded = expandComposite(path, currentFolderCalendarNames, progress);
    QVERIFY(!expanded.outcome);
    QVERIFY(!expanded.calendar);
    QCOMPARE(texts(expanded.outcome), QStringList());
    QCOMPARE(progress.texts.size(), steps);
    QCOMPARE(progress.texts.last(), stoppedAt);
    // Resources stays empty, so no calendar and no staging folder remains.
    QCOMPARE(
        QDir(home.resources()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    QCOMPARE(readBytes(path), bytes);
    QVERIFY(messages.shown.isEmpty());
}

// A job tells the steps and the outcome of its function, in the thread that made it (whoever
// listens, however connected), and finishes only after start has returned; run does the same
// in place.
void tst_CompositeFile::jobsReportAsTheFunctionsDo_data()
{
    QTest::addColumn<bool>("pack"); // else unpack
    QTest::addColumn<bool>("inPlace");
    QTest::addRow("pack, on a worker thread") << true << false;
    QTest::addRow("pack, in place") << true << true;
    QTest::addRow("unpack, on a worker thread") << false << false;
    QTest::addRow("unpack, in place") << false << true;
}

void tst_CompositeFile::jobsReportAsTheFunctionsDo()
{
    QFETCH(bool, pack);
    QFETCH(bool, inPlace);
    TemporaryHome home;
    ScriptedMessages messages;
    const Calendar calendar = makeDefinition(QStringLiteral("Job"), QStringLiteral("J1"), {2, 7});
    const QString folder = writeFolder(home.resources(), calendar);
    const QString target = QDir(home.documents()).filePath(QStringLiteral("job.cal"));
    // job owns either job; unpack only borrows the UnpackJob to read its calendar afterwards.
    std::unique_ptr<WorkerJob> job;
    UnpackJob *unpack = nullptr;
    QStringList expected;
    QStringList told;
    if (pack) {
        job = std::make_unique<PackJob>(calendar, folder, target);
        expected = {QString(),
                    QStringLiteral("Writing composite file catalogue"),
                    QStringLiteral("Writing calendar definition"),
                    QStringLiteral("Writing data for image 2"),
                    QStringLiteral("Writing data for image 7"),
                    QStringLiteral("Updating composite file catalogue")};
        told = {QStringLiteral("Composite file created, as:\r\n   \"") + target
                + QStringLiteral("\"\r\n")};
    } else {
        // The composite is packed from the fixture calendar and the source folder removed, so the
        // unpack creates a fresh calendar.
        QVERIFY(writeBytes(target, compositeBytes(calendar)));
        QVERIFY(QDir(folder).removeRecursively());
        auto unpacking = std::make_unique<UnpackJob>(target, currentFolderCalendarNames);
        unpack = unpacking.get();
        job = std::move(unpacking);
        expected = {QString(),
                    QStringLiteral("Reading composite file catalogue"),
                    QStringLiteral("Reading calendar definition"),
                    QStringLiteral("Copying data for image 2"),
                    QStringLiteral("Copying data for image 7"),
                    QStringLiteral("Preserving composite file")};
    }
    QStringList steps;
    QList<QThread *> threads;
    // No receiver: called in the thread the signal is emitted in.
    QObject::connect(job.get(), &Job::progress, [&](const QString &text, int step, int total) {
        steps.append(text);
        threads.append(QThread::currentThread());
        // Both pack and unpack report a total of 15, and every step stays within it.
        QCOMPARE(total, 15);
        QVERIFY(step >= 0 && step <= total);
    });
    QSignalSpy finished(job.get(), &Job::finished);
    if (inPlace) {
        // run returns the same messages as the function and has emitted finished once before it
        // returns.
        QCOMPARE(texts(job->run()), told);
        QCOMPARE(finished.size(), 1);
    } else {
        // start returns while the job is still running, and finished arrives only later, within 30
        // seconds.
        job->start();
        QVERIFY(job->isRunning());
        QVERIFY(finished.isEmpty());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);
    }
    QVERIFY(!job->isRunning());
    QCOMPARE(steps, expected);
    // Every progress report arrived in the test's own thread, even for a job run on a worker
    // thread.
    QCOMPARE(threads, QList<QThread *>(expected.size(), QThread::currentThread()));
    QVERIFY(job->outcome());
    QCOMPARE(texts(job->outcome()), told);
    if (pack) {
        // The job writes exactly the bytes the fixture's compositeBytes gives for the same
        // calendar.
        QCOMPARE(readBytes(target), compositeBytes(calendar));
    } else {
        QVERIFY(unpack->calendar());
        QCOMPARE(unpack->calendar()->header.displayName, QStringLiteral("Job"));
        QVERIFY(QFileInfo::exists(calendarFolderPath(unpack->calendar()->header.folderName)));
        // As with expandComposite's default, the unpacked file is gone from its place.
        QVERIFY(!QFile::exists(target));
    }
    QVERIFY(messages.shown.isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed; the included .moc file supplies
// the meta-object code for this file's Q_OBJECT class.
QTEST_GUILESS_MAIN(tst_CompositeFile)
#include "tst_CompositeFile.moc"
