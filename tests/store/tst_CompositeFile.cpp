#include "platform/clock.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "store/compositefile.h"
#include "store/definitioncodec.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordingprogress.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtEndian>
#include <QtTest>

using namespace Fixture;

namespace {
const QString Weird = QStringLiteral(
    "Invalid composite file, cannot load.\r\nThis error is weird as the file was verified as "
    "correct earlier. Perhaps it is on removable media (i.e. a memory stick) and you have "
    "changed it?");

// Loads the folder calendar written by WriteFolder as the current calendar.
void MakeCurrent(const QString &resources, const CalendarDefinition &definition)
{
    const QString folder = WriteFolder(resources, definition);
    QVERIFY(
        LoadDefinition(QDir(folder).filePath(DefinitionFileName), definition.Header.FolderName));
}

// The definition with the members that every save sets blanked, for comparison.
QByteArray Comparable(QByteArray caldef)
{
    CalendarDefinition definition;
    if (DecodeDefinition(caldef, definition) != DecodeResult::Ok)
        return {};
    definition.Header.FolderName.clear();
    definition.Header.LastSaved = 0;
    return EncodeDefinition(definition);
}

void SetLong(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Offsets inside the 254-byte catalogue.
constexpr int DefinitionLengthAt = 10;
int ImageOffsetAt(int month)
{
    return 14 + (month - 1) * 20 + 12;
}
} // namespace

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
    void safeExtensions_data();
    void safeExtensions();
};

void tst_CompositeFile::roundTripKeepsDefinitionAndPictures()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // "img_05.jpeg" has 11 characters, "img_12.abcdef" 13.
    const CalendarDefinition source
        = Definition(QStringLiteral("Holiday pictures"), QStringLiteral("ABC1"), {1, 5, 12},
                     {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("abcdef")});
    MakeCurrent(home.Resources(), source);
    const QString sourceFolder = QDir(home.Resources()).filePath(QStringLiteral("ABC1"));
    const QByteArray caldef = ReadBytes(QDir(sourceFolder).filePath(DefinitionFileName));
    const QString target = QDir(home.Documents()).filePath(QStringLiteral("holiday.cal"));

    RecordingProgress writing;
    QVERIFY(WriteComposite(target, writing));
    QCOMPARE(writing.texts,
             QStringList({QString(), QStringLiteral("Writing composite file catalogue"),
                          QStringLiteral("Writing calendar definition"),
                          QStringLiteral("Writing data for image 1"),
                          QStringLiteral("Writing data for image 5"),
                          QStringLiteral("Writing data for image 12"),
                          QStringLiteral("Updating composite file catalogue")}));
    QCOMPARE(writing.percents.last(), 100);
    QCOMPARE(messages.Texts(), QStringList({QStringLiteral("Composite file created, as:\r\n   \"")
                                            + target + QStringLiteral("\"\r\n")}));
    QCOMPARE(messages.shown[0].icon, MessageIcon::Information);

    const QByteArray packed = ReadBytes(target);
    CompositeHeader header;
    QVERIFY(DecodeCompositeHeader(packed, header));
    QCOMPARE(header.DefinitionOffset, 255);
    QCOMPARE(packed.mid(254, header.DefinitionLength), caldef);
    QCOMPARE(packed.mid(14 + 4 * 20, 12), QByteArray("img_05.jpeg "));
    QCOMPARE(packed.mid(14 + 11 * 20, 12), QByteArray("img_12.abcde"));
    QCOMPARE(packed.mid(header.Images[4].Offset - 1, header.Images[4].Length), PictureBytes(5));
    QCOMPARE(packed.size(), 254 + caldef.size() + 3 * PictureBytes(1).size());

    // Unpacked where the source calendar does not exist, so its name meets no clash.
    messages.shown.clear();
    QVERIFY(QDir(sourceFolder).removeRecursively());
    ScanCatalogue();
    RecordingProgress reading;
    QVERIFY(ExpandComposite(target, reading));
    QCOMPARE(reading.texts,
             QStringList({QString(), QStringLiteral("Reading composite file catalogue"),
                          QStringLiteral("Reading calendar definition"),
                          QStringLiteral("Copying data for image 1"),
                          QStringLiteral("Copying data for image 5"),
                          QStringLiteral("Copying data for image 12"),
                          QStringLiteral("Preserving composite file")}));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('|'))));

    const QString folderName = CurrentCalendar().Header.FolderName;
    QVERIFY(folderName != QLatin1String("ABC1"));
    const QDir unpacked(QDir(home.Resources()).filePath(folderName));
    const QByteArray unpackedDefinition = ReadBytes(unpacked.filePath(DefinitionFileName));
    QVERIFY(!unpackedDefinition.isEmpty());
    QCOMPARE(Comparable(unpackedDefinition), Comparable(caldef));
    QCOMPARE(unpackedDefinition.size(), caldef.size() + folderName.size() - 4);
    QCOMPARE(ReadBytes(unpacked.filePath(QStringLiteral("img_01.jpg"))), PictureBytes(1));
    QCOMPARE(ReadBytes(unpacked.filePath(QStringLiteral("img_05.jpeg"))), PictureBytes(5));
    QCOMPARE(ReadBytes(unpacked.filePath(QStringLiteral("img_12.abcdef"))), PictureBytes(12));
    QCOMPARE(ReadBytes(unpacked.filePath(QStringLiteral("composite.file"))), packed);
    QVERIFY2(!QFile::exists(target), "the opened .cal file must be gone");
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("Holiday pictures"));
}

void tst_CompositeFile::calendarWithoutPicturesIsHeaderPlusDefinition()
{
    TemporaryHome home;
    ScriptedMessages messages;
    MakeCurrent(home.Resources(), Definition(QStringLiteral("Plain"), QStringLiteral("P1")));
    const QByteArray caldef
        = ReadBytes(QDir(home.Resources()).filePath(QStringLiteral("P1/") + DefinitionFileName));
    const QString target = QDir(home.Path()).filePath(QStringLiteral("plain.cal"));
    RecordingProgress progress;
    QVERIFY(WriteComposite(target, progress));
    const QByteArray packed = ReadBytes(target);
    QCOMPARE(packed.size(), 254 + caldef.size());
    QCOMPARE(packed.left(4), QByteArray("KZCF"));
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
    CalendarDefinition older = Definition(QStringLiteral("Older"), QStringLiteral("O1"), {2});
    older.Header.ExtendedFormat = 0;
    BinaryWriter header;
    WriteHeader(header, older.Header);
    const int textsSize = 54 + 5 * 2;
    const int gridSize = 180 + 5 * 2;
    BinaryWriter shortForm;
    shortForm.Raw(header.Bytes());
    shortForm.Raw(EncodeDefinition(older).mid(header.Bytes().size() + textsSize, gridSize));
    for (float area : {-1.0f, 0.0f, 0.0f, 0.0f})
        shortForm.Single(area);
    for (const MonthPicture &month : older.Picture.Months) {
        shortForm.Integer(month.Month);
        shortForm.String(month.FileExtension);
        shortForm.Integer(month.FitMode);
    }
    CompositeHeader catalogue;
    catalogue.DefinitionOffset = CompositeHeaderSize + 1;
    catalogue.DefinitionLength = qint32(shortForm.Bytes().size());
    catalogue.Images[1]
        = {QStringLiteral("img_02.jpg"), CompositeHeaderSize + catalogue.DefinitionLength + 1,
           qint32(PictureBytes(2).size())};
    const QString path = QDir(home.Documents()).filePath(QStringLiteral("older.cal"));
    QVERIFY(
        WriteBytes(path, EncodeCompositeHeader(catalogue) + shortForm.Bytes() + PictureBytes(2)));

    RecordingProgress progress;
    QVERIFY(ExpandComposite(path, progress));
    QVERIFY(messages.shown.isEmpty());
    const QDir folder(CalendarFolderPath(CurrentCalendar().Header.FolderName));
    QCOMPARE(ReadBytes(folder.filePath(QStringLiteral("img_02.jpg"))), PictureBytes(2));
    CalendarDefinition saved;
    QCOMPARE(DecodeDefinition(ReadBytes(folder.filePath(DefinitionFileName)), saved),
             DecodeResult::Ok);
    QCOMPARE(saved.Header.ExtendedFormat, True);
    QCOMPARE(saved.Picture.Months, older.Picture.Months);
}

void tst_CompositeFile::unpackFromAnotherFileSystemCopiesThenDeletes()
{
    // /dev/shm is a memory file system: the opened file cannot simply be moved from there.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/ombrel-XXXXXX"));
    if (!elsewhere.isValid())
        QSKIP("no /dev/shm to unpack from");
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(elsewhere.path()).filePath(QStringLiteral("far.cal"));
    const QByteArray bytes
        = CompositeBytes(Definition(QStringLiteral("Far"), QStringLiteral("F"), {6}));
    QVERIFY(WriteBytes(path, bytes));
    ScanCatalogue();
    RecordingProgress progress;
    QVERIFY(ExpandComposite(path, progress));
    const QDir unpacked(CalendarFolderPath(CurrentCalendar().Header.FolderName));
    QCOMPARE(ReadBytes(unpacked.filePath(CompositeCopyName)), bytes);
    QCOMPARE(ReadBytes(unpacked.filePath(QStringLiteral("img_06.jpg"))), PictureBytes(6));
    QVERIFY(!QFile::exists(path));
    QVERIFY(messages.shown.isEmpty());
}

void tst_CompositeFile::unpackThroughALinkKeepsARealCopy()
{
    TemporaryHome home;
    ScriptedMessages messages;
    QVERIFY(QDir(home.Path()).mkdir(QStringLiteral("shared")));
    const QString real = QDir(home.Path()).filePath(QStringLiteral("shared/real.cal"));
    const QByteArray bytes
        = CompositeBytes(Definition(QStringLiteral("Linked"), QStringLiteral("L"), {2}));
    QVERIFY(WriteBytes(real, bytes));
    const QString link = QDir(home.Documents()).filePath(QStringLiteral("link.cal"));
    QVERIFY(QFile::link(QStringLiteral("../shared/real.cal"), link));
    ScanCatalogue();
    RecordingProgress progress;
    QVERIFY(ExpandComposite(link, progress));
    const QFileInfo kept(QDir(CalendarFolderPath(CurrentCalendar().Header.FolderName))
                             .filePath(QStringLiteral("composite.file")));
    QVERIFY2(!kept.isSymLink(), "the calendar folder holds the composite file itself");
    QCOMPARE(ReadBytes(kept.filePath()), bytes);
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(messages.shown.isEmpty());
}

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
    MakeCurrent(home.Resources(),
                Definition(QStringLiteral("Broken"), QStringLiteral("B1"), {2, 3}));
    QVERIFY(QFile::remove(QDir(home.Resources()).filePath(QStringLiteral("B1/img_03.jpg"))));
    const QString target = missingFolder
                               ? QDir(home.Path()).filePath(QStringLiteral("nowhere/b.cal"))
                               : QDir(home.Path()).filePath(QStringLiteral("b.cal"));
    if (!missingFolder)
        QVERIFY(WriteBytes(target, "an older composite"));
    messages.shown.clear();
    RecordingProgress progress;
    QVERIFY(!WriteComposite(target, progress));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MessageIcon::Warning);
    QVERIFY2(messages.shown[0].text.startsWith(QStringLiteral("Unable to save composite data - ")),
             qPrintable(messages.shown[0].text));
    QVERIFY(messages.shown[0].text.endsWith(QStringLiteral("\r\n\r\nPlease check \"") + target
                                            + QStringLiteral("\".")));
    if (missingFolder)
        QVERIFY(!QFile::exists(target));
    else
        QCOMPARE(ReadBytes(target), QByteArray("an older composite"));
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
             missingFolder ? 0 : 1);
}

void tst_CompositeFile::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString split = QStringLiteral("Unable to split composite data - ");
    const CalendarDefinition sound
        = Definition(QStringLiteral("Hostile"), QStringLiteral("H1"), {1, 2});
    const QByteArray good = CompositeBytes(sound);
    const qint32 size = qint32(good.size());

    QByteArray bytes = good;
    bytes.replace(0, 4, "KZCG");
    QTest::addRow("wrong magic") << bytes << Weird;
    QTest::addRow("too short for the magic") << QByteArray("KZ") << Weird;
    QTest::addRow("truncated catalogue") << good.left(200) << split;
    bytes = good;
    SetLong(bytes, ImageOffsetAt(2), size + 1);
    QTest::addRow("image offset past the end") << bytes << split;
    bytes = good;
    SetLong(bytes, ImageOffsetAt(2) + 4, size);
    QTest::addRow("image length past the end") << bytes << split;
    bytes = good;
    SetLong(bytes, ImageOffsetAt(2) + 4, -5);
    QTest::addRow("negative image length") << bytes << split;
    bytes = good;
    SetLong(bytes, ImageOffsetAt(1), 0);
    QTest::addRow("image offset zero") << bytes << split;
    bytes = good;
    SetLong(bytes, DefinitionLengthAt, size);
    QTest::addRow("definition longer than the file") << bytes << split;
    bytes = good;
    SetLong(bytes, DefinitionLengthAt, -1);
    QTest::addRow("negative definition length") << bytes << split;
    QTest::addRow("truncated definition") << good.left(254 + 40) << split;

    for (const QString &extension :
         {QStringLiteral("../../x"), QStringLiteral("/etc/x"), QStringLiteral("jpg/../../x"),
          QString(), QStringLiteral("abcdefghi")}) {
        CalendarDefinition escaping = sound;
        escaping.Picture.Months[1].FileExtension = extension;
        QTest::addRow("extension \"%s\"", qPrintable(extension))
            << CompositeBytes(escaping) << split;
    }
    CalendarDefinition newer = sound;
    newer.Header.FormatVersion = 2;
    QTest::addRow("embedded format version 2")
        << CompositeBytes(newer)
        << QStringLiteral("Calendar definition file version unrecognised.");
    CalendarDefinition foreign = sound;
    foreign.Header.Identification = QStringLiteral("Something else entirely");
    QTest::addRow("embedded identification wrong")
        << CompositeBytes(foreign) << QStringLiteral("Calendar definition header incorrect.");
}

void tst_CompositeFile::hostileFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.Documents()).filePath(QStringLiteral("hostile.cal"));
    QVERIFY(WriteBytes(path, bytes));
    const QStringList before = Tree(home.Path());
    ScanCatalogue();
    RecordingProgress progress;
    QVERIFY(!ExpandComposite(path, progress));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MessageIcon::Warning);
    QVERIFY2(messages.shown[0].text.startsWith(message), qPrintable(messages.shown[0].text));
    QCOMPARE(Tree(home.Path()), before);
    QCOMPARE(ReadBytes(path), bytes);
}

void tst_CompositeFile::nameClashGetsTimeOfDayMark_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::addRow("morning") << QTime(9, 0) << QStringLiteral("SUMMER ;0");
    QTest::addRow("afternoon") << QTime(15, 0) << QStringLiteral("SUMMER ;1");
}

void tst_CompositeFile::nameClashGetsTimeOfDayMark()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    TemporaryHome home;
    ScriptedMessages messages;
    FixedClock clock(QDateTime(QDate(2026, 6, 1), time));
    WriteFolder(home.Resources(), Definition(QStringLiteral(" Summer "), QStringLiteral("S1")));
    const QString path = QDir(home.Documents()).filePath(QStringLiteral("summer.cal"));
    QVERIFY(WriteBytes(path,
                       CompositeBytes(Definition(QStringLiteral("SUMMER"), QStringLiteral("S2")))));
    ScanCatalogue();
    QCOMPARE(CatalogueCount(), 2);
    RecordingProgress progress;
    QVERIFY(ExpandComposite(path, progress));
    QCOMPARE(CurrentCalendar().Header.DisplayName, expected);
}

void tst_CompositeFile::safeExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("safe");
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
    QCOMPARE(IsSafeExtension(extension), safe);
}

QTEST_GUILESS_MAIN(tst_CompositeFile)
#include "tst_CompositeFile.moc"
