/*
 * Tests the binary calendar definition format and the CalendarDocument load and save built on it.
 * encodeDefinition is checked byte for byte against an independent writer. decodeDefinition is
 * checked through round trips, clamping of out-of-range values, and refusal of truncated, foreign
 * or oversized files. Expected writes the little-endian QDataStream layout one chained call per
 * field, and smallCalendar and expectedSmallCalendar describe the same calendar in the two forms.
 * init gives each test a fresh TemporaryHome and document, and cleanup drops the document before
 * the home. Two tests lower process limits with setrlimit to show that loading reads only the
 * records and that a failed save keeps the old file.
 */
#include "platform/clock.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/definitioncodec.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// An independent writer of the expected bytes: QDataStream little-endian, single precision.
class Expected
{
public:
    // Every value goes out little-endian, and floats default to 4 bytes.
    Expected()
        : stream(&bytes, QIODevice::WriteOnly)
    {
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    }
    Expected &I(qint16 v)
    {
        stream << v;
        return *this;
    }
    Expected &L(qint32 v)
    {
        stream << v;
        return *this;
    }
    Expected &F(float v)
    {
        stream << v;
        return *this;
    }
    Expected &D(double v)
    {
        // Switches to 8-byte precision for this one value and back, so later F calls still write 4
        // bytes.
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
        stream << v;
        stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
        return *this;
    }
    Expected &S(const QByteArray &latin1)
    {
        // A 16-bit length and then the raw bytes, with no terminator; QDataStream's own QByteArray
        // operator would write a 32-bit length, so it is not used.
        stream << quint16(latin1.size());
        stream.writeRawData(latin1.constData(), int(latin1.size()));
        return *this;
    }
    // A run of n zero bytes, for reserved areas and empty fields.
    Expected &Z(int n)
    {
        stream.writeRawData(QByteArray(n, '\0').constData(), n);
        return *this;
    }
    // Filled as the stream writes and read once the chain of calls is done.
    QByteArray bytes;

private:
    QDataStream stream;
};

Calendar smallCalendar()
{
    Calendar d;
    // The accented name tests that strings are written in single-byte Latin-1, one byte per
    // letter, as the expected writer lists them.
    d.header.displayName = QStringLiteral("Été");
    d.header.folderName = QStringLiteral("9A1B1D4C");
    // Day numbers with a fraction of a day; the clock test below shows day 39478 is 2008-01-31, so
    // .5 is noon.
    d.header.created = 39478.5;
    d.header.lastSaved = 39479.25;
    d.header.creatorId = QStringLiteral("AB12");
    d.header.mayPrint = true;
    d.header.stageReached = Stage(3);
    d.texts.passCRC = 7;
    d.texts.loadMessage = {true, QStringLiteral("Hi")};
    d.grid.left = 16;
    d.grid.top = 148.5f;
    d.grid.width = 178;
    d.grid.height = 132.5f;
    d.grid.year = 2008;
    d.grid.yearTitle = {true,
                        {QStringLiteral("Arial"), 32, true, false, false, false},
                        QColor(Qt::black),
                        Colour::none(),
                        5};
    d.grid.borderLine = {2, LinePattern::Solid, QColor(Qt::black)};
    d.picture.left = 16;
    // Only January has a picture; the other months keep their empty defaults.
    d.picture.months[0] = {1, QStringLiteral("jpg"), FitMode::BestFit, {}};
    return d;
}

// reserved6: the grid's choices as stored.
QByteArray expectedSmallCalendar(qint16 reserved6 = 0)
{
    // The calls follow the record order exactly, so moving any field in the encoder shows up as a
    // byte mismatch.
    Expected e;
    // CalendarHeader
    e.S("Ombrel Calendar Definition File")
        .F(1)
        .S("\xC9t\xE9")
        .S("9A1B1D4C")
        .D(39478.5)
        .D(39479.25)
        .S("AB12")
        .I(-1)
        .I(0)
        .I(0)
        .I(0)
        .Z(6)
        .I(-1)
        .I(210)
        .I(297)
        .I(9)
        .I(1)
        .I(0)
        .I(3);
    // CalendarTexts
    e.I(7).Z(42).I(-1).S("Hi");
    // Four further texts, each disabled with an empty string, follow the load message.
    for (int i = 0; i < 4; ++i)
        e.I(0).S("");
    // DateGridObject
    e.F(16).F(148.5f).F(178).F(132.5f).I(1).I(2008);
    // The year title's style: enabled flag, font name and size, four font flags, then two colours
    // and a position.
    e.I(-1).S("Arial").F(32).I(-1).I(0).I(0).I(0).L(0).L(-1).I(5);
    // The four other text styles of the grid, each empty and disabled.
    for (int i = 0; i < 4; ++i)
        e.I(0).S("").F(0).I(0).I(0).I(0).I(0).L(0).L(-1).I(5);
    // reserved6 sits here, so the grid-choice tests only change this one 16-bit field.
    e.L(-1).L(-1).I(reserved6);
    e.L(2).I(0).L(0).L(1).I(0).L(0).L(1).I(0).L(0);
    // PictureObject, long form
    e.F(16).F(0).F(0).F(0).Z(16);
    e.I(1).S("jpg").I(-1).S("");
    // Months 2 to 12 hold no picture and no caption.
    for (int m = 1; m < 12; ++m)
        e.I(-1).S("").I(-1).S("");
    // Twelve extra records of 16 reserved bytes and an 8-byte empty MonthPicture each, December
    // last.
    for (int m = 0; m < 12; ++m)
        e.Z(16).I(0).S("").I(0).S("");
    return e.bytes;
}

QString writeFile(const QString &folder, const QByteArray &bytes)
{
    // A fixture that cannot be written ends the whole run with qFatal rather than failing one
    // test.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("caldef.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Size of the long-form records of SmallCalendar, for truncation points.
constexpr int HeaderSize = 48 + 2 * 4 + 31 + 3 + 8 + 4;
} // namespace

class tst_DefinitionFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so no test sees the home or document another test left behind.
    void init()
    {
        home = std::make_unique<TemporaryHome>();
        document.emplace();
    }
    void cleanup()
    {
        // The document goes before the home whose folders it was loading from and saving to.
        document.reset();
        home.reset();
    }

    void encodesTheFileLayoutByteForByte()
    {
        const QByteArray bytes = encodeDefinition(smallCalendar());
        // Comparing hex with spaces makes a failure show the first differing byte.
        QCOMPARE(bytes.toHex(' '), expectedSmallCalendar().toHex(' '));
        // 1F00 is the length 31 little-endian, then the identification, then 1.0 as a 4-byte
        // float.
        QVERIFY(bytes.startsWith(QByteArray::fromHex("1F00") + "Ombrel Calendar Definition File"
                                 + QByteArray::fromHex("0000803F")));
    }

    void saveWritesTheRecordsIntoTheCalendarFolder()
    {
        FixedClock clock(QDateTime(QDate(2008, 1, 31), QTime(12, 0)));
        document->setCalendar(smallCalendar());
        // The flag is cleared before saving to show that save always writes, and marks, the
        // extended form.
        document->edit()->header.extendedFormat = false;
        QVERIFY(showOutcome(document->save(QStringLiteral("NEWFOLDER"))));
        QCOMPARE(document->calendar().header.folderName, QStringLiteral("NEWFOLDER"));
        QCOMPARE(document->calendar().header.extendedFormat, Flag(true));
        // The fixed clock reads noon on day 39478, so lastSaved becomes 39478.5.
        QCOMPARE(document->calendar().header.lastSaved, 39478.5);
        const QByteArray onDisk = readFile(home->resources() + "/NEWFOLDER/caldef.dat");
        // The file holds exactly what the encoder gives for the calendar as saved.
        QCOMPARE(onDisk, encodeDefinition(document->calendar()));
    }

    void roundTripKeepsEveryMember()
    {
        Calendar original = smallCalendar();
        // The name holds €, which has no Latin-1 byte, and the round trip must still give it back.
        original.header.displayName = QStringLiteral("Côte, Führer's Straße û €");
        // Reserved bytes must pass through unchanged, whatever they hold.
        original.header.reserved1 = QByteArray("\x01\x02\x03\x04\x05\x06", 6);
        original.texts.reserved3 = QByteArray(16, '\x7F');
        original.texts.password = {true, QStringLiteral("hash$salt")};
        original.texts.exportMessage = {true, QStringLiteral("é\\nô")};
        original.grid.holidays.font
            = {QStringLiteral("Liberation Serif"), 28, false, true, true, true};
        original.grid.moonPhases.position = 9;
        original.grid.choices = {.weekStart = WeekStart::Saturday,
                                 .markWeekends = true,
                                 .holidayRegion = 9,
                                 .holidayNames = true,
                                 .largeMoon = true,
                                 .otherBits = 0x4000};
        original.grid.verticalLines = {3, LinePattern::DashDotDot, Colour::fromFile(0x00FF00)};
        original.picture.reserved7 = QByteArray(16, '\x11');
        original.picture.months[11]
            = {12, QStringLiteral("png"), FitMode::Stretch, QStringLiteral("x")};
        original.picture.monthExtras[5].crop = {0x2222, 0x2222, 0x2222};
        original.picture.monthExtras[5].spare = QByteArray(10, '\x22');
        original.picture.monthExtras[5].picture = {3, QStringLiteral("gif"), FitMode::BestFit, {}};

        Calendar decoded;
        QCOMPARE(decodeDefinition(encodeDefinition(original), decoded), DecodeResult::Ok);
        // operator== checks everything; the display name is compared again so a mismatch shows its
        // text.
        QVERIFY(decoded == original);
        QCOMPARE(decoded.header.displayName, original.header.displayName);
    }

    // The grid's choices live in Reserved6; bits this program does not know are kept as read.
    void gridChoicesInReserved6_data()
    {
        // Each row pairs a stored Reserved6 number with the choices it decodes to; bits without a
        // meaning land in otherBits.
        QTest::addColumn<int>("stored");
        QTest::addColumn<GridChoices>("choices");
        QTest::addRow("none") << 0 << GridChoices{};
        QTest::addRow("Sunday") << 1 << GridChoices{WeekStart::Sunday, false, false, false, 0};
        QTest::addRow("Saturday, compact")
            << 6 << GridChoices{WeekStart::Saturday, true, false, false, 0};
        QTest::addRow("fitted, weekends")
            << 0x18 << GridChoices{WeekStart::Monday, false, true, true, 0};
        QTest::addRow("England and Wales, names, large moon")
            << 0x1820 << GridChoices{.holidayRegion = 1, .holidayNames = true, .largeMoon = true};
        QTest::addRow("Australia, Sunday first")
            << 0x141 << GridChoices{.weekStart = WeekStart::Sunday, .holidayRegion = 10};
        QTest::addRow("largest region code") << 0x7E0 << GridChoices{.holidayRegion = 63};
        QTest::addRow("unknown week start, region 9, unknown bits")
            << int(qint16(0x8123))
            << GridChoices{
                   .weekStart = WeekStart(3), .holidayRegion = 9, .otherBits = qint16(0x8000)};
        QTest::addRow("every unknown bit")
            << int(qint16(0xE000)) << GridChoices{.otherBits = qint16(0xE000)};
    }
    void gridChoicesInReserved6()
    {
        QFETCH(int, stored);
        QFETCH(GridChoices, choices);
        // The only difference from the plain expected file is the reserved6 field.
        const QByteArray file = expectedSmallCalendar(qint16(stored));
        Calendar decoded;
        QCOMPARE(decodeDefinition(file, decoded), DecodeResult::Ok);
        QCOMPARE(decoded.grid.choices, choices);
        // Encoding the decoded choices gives the same bytes, so unknown bits and the unknown week
        // start survive.
        QCOMPARE(encodeDefinition(decoded).toHex(' '), file.toHex(' '));

        // Saved by the document and opened again.
        document->setCalendar(decoded);
        // The choices must also survive a save and load through the document, after the calendar
        // is cleared.
        QVERIFY(showOutcome(document->save(QStringLiteral("CHOICES"))));
        document->setCalendar(Calendar());
        // Catches the load message that smallCalendar enables, so no box is shown.
        ScriptedMessages messages;
        QVERIFY(showOutcome(
            document->load(home->resources() + "/CHOICES/caldef.dat", QStringLiteral("CHOICES"))));
        QCOMPARE(document->calendar().grid.choices, choices);
    }

    // A month's crop lives in the first six reserved bytes of its extra record; the mode is
    // FitMode 1 in its MonthPicture.
    void monthCropInExtraRecord_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<MonthCrop>("crop");
        QTest::addColumn<QByteArray>("stored");
        QTest::addRow("centred") << 1 << MonthCrop{} << QByteArray(6, '\0');
        QTest::addRow("left, down, zoom 2")
            << 7 << MonthCrop{-556, 1250, 1000} << QByteArray::fromHex("d4fde204e803");
        QTest::addRow("as read, beyond the limits")
            << 12 << MonthCrop{-32768, 32767, -1} << QByteArray::fromHex("0080ff7fffff");
    }
    void monthCropInExtraRecord()
    {
        QFETCH(int, month);
        QFETCH(MonthCrop, crop);
        QFETCH(QByteArray, stored);
        Calendar cropped = smallCalendar();
        // The crop itself is only used when the month's fit mode is Crop.
        cropped.picture.months[month - 1].fitMode = FitMode::Crop;
        cropped.picture.monthExtras[month - 1].crop = crop;
        const QByteArray file = encodeDefinition(cropped);

        // Each extra record: 16 bytes, then an empty MonthPicture of 8 bytes; December last.
        const int extra = file.size() - (13 - month) * 24;
        // The six crop bytes come first, and the other 10 reserved bytes stay zero.
        QCOMPARE(file.mid(extra, 16).toHex(' '), (stored + QByteArray(10, '\0')).toHex(' '));
        QByteArray plain = file;
        // Zeroing the six crop bytes gives the file of an uncropped calendar, so the crop is
        // stored nowhere else.
        plain.replace(extra, 6, QByteArray(6, '\0'));
        Calendar uncropped = smallCalendar();
        uncropped.picture.months[month - 1].fitMode = FitMode::Crop;
        QCOMPARE(plain.toHex(' '), encodeDefinition(uncropped).toHex(' '));

        Calendar decoded;
        QCOMPARE(decodeDefinition(file, decoded), DecodeResult::Ok);
        QCOMPARE(decoded.picture.months[month - 1].fitMode, FitMode::Crop);
        QVERIFY(decoded.picture.monthExtras[month - 1].crop == crop);
        QCOMPARE(encodeDefinition(decoded).toHex(' '), file.toHex(' '));
    }

    void emptyDisplayNameWritesZeroLength()
    {
        Calendar d;
        d.header.displayName.clear();
        const QByteArray bytes = encodeDefinition(d);
        // Offset 37 is the 2-byte length, the 31-byte identification and the 4-byte version; an
        // empty name writes a zero length there.
        QCOMPARE(bytes.mid(2 + 31 + 4, 2), QByteArray(2, '\0'));
    }

    void loadsEveryForm_data()
    {
        QTest::addColumn<int>("extendedFormat");
        QTest::addRow("long form with texts") << -1;
        QTest::addRow("long picture object without texts") << 1;
        QTest::addRow("short picture object without texts") << 0;
    }
    void loadsEveryForm()
    {
        QFETCH(int, extendedFormat);
        Calendar stored = smallCalendar();
        stored.header.folderName = QStringLiteral("CAL1");
        stored.header.extendedFormat = Flag::fromFile(qint16(extendedFormat));
        // A page setup that differs from the defaults shows that the header is read the same way
        // in every form.
        stored.header.pageWidthMm = 148;
        stored.header.pageHeightMm = 210;
        stored.header.paperSize = PaperSize::A5;
        stored.header.orientation = Orientation::Landscape;
        stored.header.printLandscape = true;
        stored.picture.months[0].caption = QStringLiteral("caption");

        // Build the file as that form lays it out.
        const QByteArray longForm = encodeDefinition(stored);
        // The header is written alone to learn how many bytes precede the other records.
        BinaryWriter header;
        writeHeader(header, stored.header);
        QByteArray file = header.bytes();
        const QByteArray afterHeader = longForm.mid(header.bytes().size());
        // The texts record is 66 bytes here: passCRC, 42 reserved bytes, the load message "Hi",
        // and four empty texts.
        const QByteArray texts = afterHeader.left(54 + 10 + 2);
        QByteArray rest = afterHeader.mid(texts.size());
        // Only the -1 form carries the texts record; the other two go straight from the header to
        // the grid.
        if (extendedFormat == -1)
            file += texts;
        if (extendedFormat == 0) {
            // Grid unchanged (180 bytes + 5 strings), then the short picture object.
            const int gridSize = 180 + 2 * 5 + 5;
            Expected shortPicture;
            // The short form has no caption strings and no extra records, only number, extension
            // and fit for each month.
            shortPicture.F(16).F(0).F(0).F(0).I(1).S("jpg").I(-1);
            for (int m = 1; m < 12; ++m)
                shortPicture.I(-1).S("").I(-1);
            rest = rest.left(gridSize) + shortPicture.bytes;
        }
        file += rest;
        const QString path = writeFile(home->resources() + "/CAL1", file);

        Calendar &current = *document->edit();
        // What the calendar open before had never leaks into one whose file lacks a record.
        current.texts.passCRC = 99;
        current.picture.reserved7 = QByteArray(16, '\x33');
        ScriptedMessages messages;
        QVERIFY(showOutcome(document->load(path, QStringLiteral("CAL1"))));
        QCOMPARE(current.grid, stored.grid);
        QCOMPARE(current.picture.months[0].fileExtension, QStringLiteral("jpg"));
        // passCRC is 7 only when the texts record is there, and is reset to 0 otherwise.
        QCOMPARE(current.texts.passCRC, qint16(extendedFormat == -1 ? 7 : 0));
        QCOMPARE(current.picture.months[0].caption,
                 extendedFormat == 0 ? QString() : QStringLiteral("caption"));
        // reserved7 reads as zeros, not the 0x33 bytes left over from the calendar open before.
        QCOMPARE(current.picture.reserved7, QByteArray(16, '\0'));
        QCOMPARE(document->page(),
                 (PageSetup{148, 210, PaperSize::A5, Orientation::Landscape, true}));
        // The load message is shown only when the file carries it.
        QCOMPARE(messages.shown.size(), extendedFormat == -1 ? 1 : 0);

        // The next save writes the long form.
        QVERIFY(showOutcome(document->save()));
        Calendar reread;
        QCOMPARE(decodeDefinition(readFile(path), reread), DecodeResult::Ok);
        // Whatever form was read, the saved file is the extended form.
        QCOMPARE(reread.header.extendedFormat, Flag(true));
        QCOMPARE(reread.grid, stored.grid);
        QCOMPARE(reread.picture.months, current.picture.months);
    }

    void loadShowsTheLoadMessageUnlessManaging_data()
    {
        QTest::addColumn<qint16>("enabled");
        QTest::addColumn<qint16>("managing");
        QTest::addColumn<bool>("shown");
        QTest::addRow("enabled") << qint16(-1) << qint16(0) << true;
        QTest::addRow("enabled while managing") << qint16(-1) << qint16(-1) << false;
        QTest::addRow("disabled") << qint16(0) << qint16(0) << false;
        // Only -1 counts as enabled; any other number, even 1, keeps the message hidden.
        QTest::addRow("enabled 1 is not -1") << qint16(1) << qint16(0) << false;
    }
    void loadShowsTheLoadMessageUnlessManaging()
    {
        QFETCH(qint16, enabled);
        QFETCH(qint16, managing);
        QFETCH(bool, shown);
        Calendar stored = smallCalendar();
        stored.header.folderName = QStringLiteral("CAL");
        stored.texts.loadMessage = {Flag::fromFile(enabled), QStringLiteral("Line one\\nLine two")};
        const QString path = writeFile(home->resources() + "/CAL", encodeDefinition(stored));
        ScriptedMessages messages;
        // The third argument asks for the load message; it is true only when not managing.
        QVERIFY(showOutcome(document->load(path, QStringLiteral("CAL"), managing == 0)));
        QCOMPARE(messages.shown.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(messages.shown[0].title,
                     QStringLiteral("Ombrel (message embedded in calendar file)"));
            // The stored backslash-n becomes a CRLF line break in the shown text.
            QCOMPARE(messages.shown[0].text, QStringLiteral("Line one\r\nLine two"));
        }
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString identification = QStringLiteral(
            "This file does not have the expected identification, are you sure it is a Ombrel "
            "calendar file?");
        const QString newer = QStringLiteral(
            "Your calendar file is in a newer format than can be loaded by this version of "
            "Ombrel, please visit the support website to upgrade your software.");
        const QString truncated = QStringLiteral(
            "Unable to load data - The file ends before the calendar definition is complete.");
        Calendar version2 = smallCalendar();
        version2.header.formatVersion = 2;
        Calendar foreign = smallCalendar();
        // One changed final character is enough to refuse the identification.
        foreign.header.identification = QStringLiteral("Ombrel Calendar Definition Fil_");
        const QByteArray good = encodeDefinition(smallCalendar());

        QTest::addRow("wrong identification") << encodeDefinition(foreign) << identification;
        QTest::addRow("text file") << QByteArray("hello world, not a calendar") << identification;
        QTest::addRow("format version 2") << encodeDefinition(version2) << newer;
        // An empty file counts as truncated, not as a wrong identification; the rows after it cut
        // a good file inside each record.
        QTest::addRow("empty file") << QByteArray() << truncated;
        // Cut inside each record: identification, header, texts, grid, picture object.
        for (int cut : {10, 40, HeaderSize + 20, HeaderSize + 100, HeaderSize + 300,
                        int(good.size()) - 200, int(good.size()) - 1})
            QTest::addRow("ends at byte %d", cut) << good.left(cut) << truncated;
    }
    void refusesBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Messages starting with this prefix mark the truncation rows.
        const QString truncatedMessage = QStringLiteral("Unable to load data - The file ends");
        const QString path = writeFile(home->resources() + "/BAD", bytes);
        ScriptedMessages messages;
        // showOutcome shows the failure's single warning and returns false.
        QVERIFY(!showOutcome(document->load(path, QStringLiteral("BAD"))));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.startsWith(message), qPrintable(messages.shown[0].text));
        QCOMPARE(messages.shown[0].title, QStringLiteral("Ombrel"));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Warning);
        // Nothing was written back.
        QCOMPARE(readFile(path), bytes);
        // The probe judges the header alone.
        if (bytes.size() < HeaderSize || !message.startsWith(truncatedMessage))
            QVERIFY(!probeDefinition(QStringLiteral("BAD")));
    }

    void refusesSizesBeyondPaper_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        Calendar page = smallCalendar();
        // 3000 mm is beyond the 1000 mm limit for the page and for every area.
        page.header.pageWidthMm = 3000;
        page.header.pageHeightMm = 3000;
        QTest::addRow("3000 mm page") << encodeDefinition(page);
        Calendar negative = smallCalendar();
        negative.header.pageHeightMm = -5;
        QTest::addRow("negative page height") << encodeDefinition(negative);
        Calendar grid = smallCalendar();
        grid.grid.width = 1001;
        QTest::addRow("grid 1001 mm wide") << encodeDefinition(grid);
        Calendar picture = smallCalendar();
        // A NaN coordinate is refused with the same message as a size that is too large.
        picture.picture.top = std::numeric_limits<float>::quiet_NaN();
        QTest::addRow("picture area at no number") << encodeDefinition(picture);
    }
    void refusesSizesBeyondPaper()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(home->resources() + "/BIG", bytes);
        ScriptedMessages messages;
        const Calendar before = document->calendar();
        QVERIFY(!showOutcome(document->load(path, QStringLiteral("BIG"))));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text,
                 QStringLiteral("Unable to load data - The page or an area of the calendar is "
                                "larger than 1000 mm.\r\n\r\nPlease check \"")
                     + home->resources() + QStringLiteral("/BIG\"."));
        // A refused load leaves the calendar that was open untouched.
        QCOMPARE(document->calendar(), before);
    }

    void fontSizesAreClampedAsRead_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<float>("read");
        QTest::addRow("usual") << 12.5f << 12.5f;
        // Values above 1000 read as 1000; infinity, NaN and negative sizes read as 0.
        QTest::addRow("huge") << 3e38f << 1000.0f;
        QTest::addRow("infinite") << std::numeric_limits<float>::infinity() << 0.0f;
        QTest::addRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
        QTest::addRow("negative") << -40.0f << 0.0f;
    }
    void fontSizesAreClampedAsRead()
    {
        QFETCH(float, stored);
        QFETCH(float, read);
        Calendar original = smallCalendar();
        original.grid.dayNumbers.font.size = stored;
        original.grid.yearTitle.font.size = stored;
        Calendar decoded;
        QCOMPARE(decodeDefinition(encodeDefinition(original), decoded), DecodeResult::Ok);
        QCOMPARE(decoded.grid.dayNumbers.font.size, read);
        QCOMPARE(decoded.grid.yearTitle.font.size, read);
    }

    void lineWidthsAreClampedAsRead_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<qint32>("read");
        QTest::addRow("usual") << 3 << 3;
        QTest::addRow("widest") << 10 << 10;
        QTest::addRow("too wide") << 11 << 10;
        QTest::addRow("largest number") << std::numeric_limits<qint32>::max() << 10;
        // Widths below 1 read as 1 and widths above 10 read as 10.
        QTest::addRow("zero") << 0 << 1;
        QTest::addRow("smallest number") << std::numeric_limits<qint32>::min() << 1;
    }
    void lineWidthsAreClampedAsRead()
    {
        QFETCH(qint32, stored);
        QFETCH(qint32, read);
        Calendar original = smallCalendar();
        // All three line styles carry the same width, so the clamping is checked for each.
        for (LineStyle *line : {&original.grid.borderLine, &original.grid.horizontalLines,
                                &original.grid.verticalLines})
            line->width = stored;
        Calendar decoded;
        QCOMPARE(decodeDefinition(encodeDefinition(original), decoded), DecodeResult::Ok);
        QCOMPARE(decoded.grid.borderLine.width, read);
        QCOMPARE(decoded.grid.horizontalLines.width, read);
        QCOMPARE(decoded.grid.verticalLines.width, read);
    }

    void missingFileReportsLoadError()
    {
        // The error text is the system's message for the file, and the message points at the
        // folder, not at caldef.dat.
        document->edit()->header.folderName = QStringLiteral("GONE");
        ScriptedMessages messages;
        QVERIFY(!showOutcome(
            document->load(home->resources() + "/GONE/caldef.dat", QStringLiteral("GONE"))));
        QCOMPARE(messages.texts(),
                 QStringList(QStringLiteral("Unable to load data - No such file or directory\r\n"
                                            "\r\nPlease check \"")
                             + home->resources() + QStringLiteral("/GONE\".")));
    }

    void repairsAMovedFolderOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addRow("renamed") << QStringLiteral("OLDNAME");
        // A name differing only in letter case still counts as a move and is repaired.
        QTest::addRow("letter case only") << QStringLiteral("newname");
    }
    void repairsAMovedFolderOnce()
    {
        QFETCH(QString, stored);
        Calendar calendar = smallCalendar();
        calendar.header.folderName = stored;
        // The load message is disabled so that the repair message is the only one shown.
        calendar.texts.loadMessage.enabled = false;
        const QString path = writeFile(home->resources() + "/NEWNAME", encodeDefinition(calendar));
        ScriptedMessages messages;
        QVERIFY(showOutcome(document->load(path, QStringLiteral("NEWNAME"))));
        QCOMPARE(messages.texts(),
                 QStringList(QStringLiteral("This calendar was expected to be present within the "
                                            "resource directory '")
                             + stored
                             + QStringLiteral("', but it now appears to exist within the directory "
                                              "'NEWNAME'...\r\nThe references will be updated, "
                                              "but please note that you should have no need to "
                                              "rename the calendar directories, as you refer to "
                                              "calendars by their assigned names.")));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Ombrel"));
        QCOMPARE(document->calendar().header.folderName, QStringLiteral("NEWNAME"));
        Calendar reread;
        QCOMPARE(decodeDefinition(readFile(path), reread), DecodeResult::Ok);
        // The repair is written back to the file, not only changed in memory.
        QCOMPARE(reread.header.folderName, QStringLiteral("NEWNAME"));

        // Loading again shows no second message, because the file now names NEWNAME.
        QVERIFY(showOutcome(document->load(path, QStringLiteral("NEWNAME"))));
        QCOMPARE(messages.shown.size(), 1);
    }

    void trailingBytesAreIgnored()
    {
        Calendar calendar = smallCalendar();
        calendar.header.folderName = QStringLiteral("T");
        // 500 bytes follow the records and must be ignored on load.
        const QString path = writeFile(home->resources() + "/T",
                                       encodeDefinition(calendar) + QByteArray(500, '\xEE'));
        ScriptedMessages messages;
        QVERIFY(showOutcome(document->load(path, QStringLiteral("T"))));
        QCOMPARE(document->calendar().picture, calendar.picture);
        // A save replaces the file whole: no stale bytes remain.
        QVERIFY(showOutcome(document->save()));
        // The saved file is exactly as long as the encoded calendar, so the trailing bytes are
        // gone.
        QCOMPARE(readFile(path).size(), encodeDefinition(document->calendar()).size());
    }

    void hugeFileLoadsWithinBoundedMemory()
    {
        // Only the records are read: a definition followed by gigabytes of anything (sparse
        // here) loads under an address space limit far below the file's size.
        Calendar calendar = smallCalendar();
        calendar.header.folderName = QStringLiteral("HUGE");
        const QString path = writeFile(home->resources() + "/HUGE", encodeDefinition(calendar));
        // Grows the file to 3 GiB; the bytes added are sparse and take no disk space.
        QVERIFY(QFile::resize(path, qint64(3) << 30));
        rlimit old{};
        getrlimit(RLIMIT_AS, &old);
        rlimit limit = old;
        // What the process uses now plus 1 GB: far less than the file.
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        // The first field of statm is the process's total size in pages.
        const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
        limit.rlim_cur = pages * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
        ScriptedMessages messages;
        QVERIFY(setrlimit(RLIMIT_AS, &limit) == 0);
        const bool loaded = showOutcome(document->load(path, QStringLiteral("HUGE")));
        // The old limit comes back before any QVERIFY, so a failure cannot leave the limit in
        // place.
        setrlimit(RLIMIT_AS, &old);
        QVERIFY(loaded);
        QCOMPARE(document->calendar().picture, calendar.picture);
    }

    void probeReadsOnlyTheHeader()
    {
        Calendar calendar = smallCalendar();
        calendar.header.folderName = QStringLiteral("P");
        const QByteArray bytes = encodeDefinition(calendar);
        // Only the header is written, so the probe succeeds only if it never reads past it.
        writeFile(home->resources() + "/P", bytes.left(HeaderSize));
        ScriptedMessages messages;
        const Calendar before = document->calendar();
        const auto probed = probeDefinition(QStringLiteral("P"));
        QVERIFY(probed);
        QCOMPARE(*probed, calendar.header);
        // A folder with no definition gives an empty result rather than a message.
        QVERIFY(!probeDefinition(QStringLiteral("NOFOLDER")));
        // Probing neither changes the open document nor shows a message.
        QCOMPARE(document->calendar(), before);
        QVERIFY(messages.shown.isEmpty());
    }

    void saveErrorKeepsTheOldFile()
    {
        // A write that fails half-way (file size limit) must leave the old file as it was.
        document->setCalendar(smallCalendar());
        QVERIFY(showOutcome(document->save(QStringLiteral("KEEP"))));
        const QString path = home->resources() + "/KEEP/caldef.dat";
        const QByteArray before = readFile(path);
        // A 2000-character name makes the new file well beyond the 256-byte size limit set below.
        document->edit()->header.displayName = QString(2000, QLatin1Char('x'));

        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = 256;
        // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the
        // process.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        ScriptedMessages messages;
        const bool saved = showOutcome(document->save());
        // Both the limit and the signal handler are restored before anything is checked.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!saved);
        // The old file keeps its bytes even though the new save failed.
        QCOMPARE(readFile(path), before);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.startsWith(QStringLiteral("Unable to save data - ")),
                 qPrintable(messages.shown[0].text));
        QVERIFY(messages.shown[0].text.endsWith(QStringLiteral("\r\n\r\nPlease check \"")
                                                + home->resources() + QStringLiteral("/KEEP\".")));
        const QStringList left = QDir(home->resources() + "/KEEP").entryList(QDir::Files);
        // No partial or temporary file is left beside caldef.dat.
        QCOMPARE(left, QStringList(QStringLiteral("caldef.dat")));
    }

    void saveWithStageSetsTheStage()
    {
        document->setCalendar(smallCalendar());
        // The first save creates folder S, which saveWithStage then writes into.
        QVERIFY(showOutcome(document->save(QStringLiteral("S"))));
        QVERIFY(showOutcome(document->saveWithStage(Stage::PicturesChosen)));
        Calendar reread;
        // The decode result is not checked; only the stage read back matters here.
        decodeDefinition(readFile(home->resources() + "/S/caldef.dat"), reread);
        QCOMPARE(reread.header.stageReached, Stage::PicturesChosen);
    }

    void newFolderNameFollowsTheClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        // 2008-01-31 is day 39478 = 0x9A36.
        QTest::addRow("noon") << QDateTime(QDate(2008, 1, 31), QTime(12, 0)) << "9A361D4C";
        // Midnight gives "0" after the day, so the time part is written without padding.
        QTest::addRow("midnight") << QDateTime(QDate(2008, 1, 31), QTime(0, 0)) << "9A360";
        QTest::addRow("near midnight")
            << QDateTime(QDate(2008, 1, 31), QTime(23, 59, 59, 999)) << "9A363A98";
    }
    void newFolderNameFollowsTheClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        FixedClock clock(now);
        QCOMPARE(newFolderName(), name);
    }

    void newFolderNameNeverReusesAFolder()
    {
        FixedClock clock(QDateTime(QDate(2008, 1, 31), QTime(12, 0)));
        document->setCalendar(smallCalendar());
        const QString first = newFolderName();
        QVERIFY(showOutcome(document->save(first)));
        const QString second = newFolderName();
        QVERIFY(second != first);
        // The first name's folder now exists, so the next name is one higher: 1D4C becomes 1D4D.
        QCOMPARE(second, QStringLiteral("9A361D4D"));
    }

private:
    // Rebuilt by init for each test and released by cleanup.
    std::unique_ptr<TemporaryHome> home;
    // optional lets init replace the document with a fresh one before each test.
    std::optional<CalendarDocument> document;
};

QTEST_GUILESS_MAIN(tst_DefinitionFile)
#include "tst_DefinitionFile.moc"
