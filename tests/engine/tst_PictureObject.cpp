/*
 * Tests the month-picture layer of a calendar: associating, checking, storing and erasing a
 * month's picture file in the calendar folder, drawing it on a page or a printer, decoding it for
 * a resolution, queueing decodes, and the crop geometry that places a zoomed, panned part of a
 * photo in the picture area. CalendarFixture gives each test a fresh home, a calendar folder and a
 * PictureObject with a fixed area, and routes each outcome's messages through ScriptedMessages so
 * that tests can compare the texts shown and feed replies to questions. What was drawn is located
 * with paintedBounds, and expected millimetre rectangles are compared with it after multiplying by
 * PxPerMm.
 */
#include "engine/drawingtarget.h"
#include "engine/monthpicturequeue.h"
#include "engine/pictureobject.h"
#include "platform/messages.h"
#include "store/calendarfile.h"
#include "tests/support/gradientphoto.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include <cmath>

namespace {

// Messages separate paragraphs with two CRLF pairs, as the expected texts below are built.
const QString CRLF = QStringLiteral("\r\n");
// 254 dpi: ten device pixels a millimetre, so positions read straight off the pixels.
constexpr double Dpi = 254;
// Follows from Dpi: 254 / 25.4 = 10.
constexpr double PxPerMm = 10;

// The sheet of that month in a calendar of 2026.
Sheet monthOf(int month)
{
    // A month sheet: kind, year and month.
    return {Sheet::Kind::Month, 2026, month};
}

QString Fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/engine/") + name;
}

bool near(QRgb pixel, const QColor &expected)
{
    return qAbs(qRed(pixel) - expected.red()) < 40 && qAbs(qGreen(pixel) - expected.green()) < 40
           && qAbs(qBlue(pixel) - expected.blue()) < 40;
}

// The smallest rectangle holding every pixel that is not white, in device pixels.
QRect paintedBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Masking off the top byte ignores alpha, so only the colour decides; the cast assumes
            // 32 bits a pixel.
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    // Nothing painted leaves a null QRect, which tests read as nothing drawn.
    return bounds;
}

// A small picture file's bytes (PNG), one colour.
QByteArray pictureBytes(const QColor &colour = Qt::red)
{
    // Different colours give different bytes, so tests can tell stored copies apart by comparing
    // bytes.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Empty when the file is missing or unreadable, so a comparison with a missing copy fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString missingFileText(const QString &path)
{
    // The warning a screen drawing shows when the month's stored file is gone, with its path
    // inserted.
    return QStringLiteral("Unable to locate the linked picture object file '") + path
           + QStringLiteral("', please check that this file is present and not open in another "
                            "program.")
           + CRLF + CRLF
           + QStringLiteral("If there is a problem with this file, choose to Erase it within the "
                            "'Associate' stage.");
}

// Written for month 3; badChoiceKeepsTheOldPicture replaces that with month 6.
const QString FormatText = QStringLiteral(
    "Unable to display picture for month 3 as the format of the picture that you have chosen "
    "is not a supported format; please choose a JPEG, BMP, GIF, or WMF image...");

// A calendar folder of its own in a fresh home, with the picture area at (10, 10) mm,
// 180 x 100 mm, on a page 200 x 120 mm. Messages go through the scripted seam as a window
// would show them, questions included.
class CalendarFixture
{
public:
    // Creates the calendar folder inside the fresh home before anything is stored; the area's
    // values are in millimetres.
    CalendarFixture()
    {
        QDir().mkpath(folder);
        picture.left = 10;
        picture.top = 10;
        picture.width = 180;
        picture.height = 100;
    }
    // A file chosen by the user, outside the calendar folder.
    QString chosen(const QString &name, const QByteArray &bytes = pictureBytes())
    {
        // The file lies in chosenFolder, apart from the calendar folder; its path is returned even
        // if writing failed.
        QFile file(chosenFolder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }
    // A picture stored for the month as if associated earlier.
    void store(int month, const QString &source, const QString &extension,
               FitMode fitMode = FitMode::BestFit)
    {
        // Copies straight to the month's stored name without associatePicture, so tests can put in
        // files such as corrupt.jpg that association refuses.
        QFile::copy(source, path(month, extension));
        // months is indexed by month - 1; the last field stays default.
        picture.months[month - 1] = {qint16(month), extension, fitMode, {}};
    }
    QString path(int month, const QString &extension) const
    {
        return ::monthPicturePath(folder, monthOf(month), extension);
    }
    Outcome associate(const QString &source, const QString &title, int month)
    {
        const Outcome outcome
            = associatePicture(picture, folder, source, title, monthOf(month), askUser);
        // The outcome is both shown and returned, so tests can check what the user saw and whether
        // it succeeded.
        showOutcome(outcome);
        return outcome;
    }
    // Erasing shows its messages as well.
    void erase(int month) { showOutcome(erasePicture(picture, folder, monthOf(month))); }
    QImage draw(int month, bool printer = false)
    {
        if (printer) {
            // 2000 x 1200 pixels is the 200 x 120 mm page at ten pixels a millimetre; 254 / 0.0254
            // = 10000 dots per metre.
            QImage paper(2000, 1200, QImage::Format_RGB32);
            paper.setDotsPerMeterX(qRound(Dpi / 0.0254));
            paper.setDotsPerMeterY(qRound(Dpi / 0.0254));
            paper.fill(Qt::white);
            {
                // The inner block ends the target's life before the paper is returned.
                DeviceTarget device(&paper, true);
                showOutcome(drawMonthPicture(picture, folder, monthOf(month), device));
            }
            return paper;
        }
        ImageTarget page(200, 120, Dpi);
        showOutcome(drawMonthPicture(picture, folder, monthOf(month), page));
        // copy() gives an image of its own, as page is destroyed on return.
        return page.image().copy();
    }

    // Declared before folder, so the home exists when folder's initializer runs; the
    // monthPicturePath test shows the folder lies under the home's resources.
    TemporaryHome home;
    ScriptedMessages messages;
    QTemporaryDir chosenFolder;
    // The calendar is named Holidays, so the folder ends in /Holidays.
    const QString folder = calendarFolderPath(QStringLiteral("Holidays"));
    PictureObject picture;
};

} // namespace

// How QCOMPARE shows a crop.
char *toString(const MonthCrop &crop)
{
    // QCOMPARE prints a MonthCrop that differs through this overload; QTest::toString returns a
    // new[] string that QTest deletes.
    return QTest::toString(
        QStringLiteral("%1,%2 zoom %3").arg(crop.offsetX).arg(crop.offsetY).arg(crop.zoom));
}

class tst_PictureObject : public QObject
{
    Q_OBJECT

private slots:
    void monthPicturePath();
    void placement_data();
    void placement();
    void associateTakesTheExtensionAfterTheLastDot_data();
    void associateTakesTheExtensionAfterTheLastDot();
    void associateErasesTheOldPictureFirst();
    void choosingTheOwnStoredCopyKeepsIt();
    void badChoiceKeepsTheOldPicture_data();
    void badChoiceKeepsTheOldPicture();
    void checkedChoiceIsStoredAsAssociated_data();
    void checkedChoiceIsStoredAsAssociated();
    void clearLeavesTheFiles();
    void eraseReportsAFileThatWillNotGo();
    void missingFileWarnsOnlyOnTheScreen();
    void unreadablePictureGivesTheFormatMessage_data();
    void unreadablePictureGivesTheFormatMessage();
    void pictureTooLargeToDecodeGivesTheMemoryMessage();
    void failureMessages_data();
    void failureMessages();
    void metafileDraws();
    void rotatedPhotoIsDrawnUpright();
    void printerGetsTheDevicePixels_data();
    void printerGetsTheDevicePixels();
    void queueDecodesWhatDrawingWould_data();
    void queueDecodesWhatDrawingWould();
    void frameMarksTheArea_data();
    void frameMarksTheArea();
    void cropFillsTheArea_data();
    void cropFillsTheArea();
    void cropCountsOnlyWhenCropping_data();
    void cropCountsOnlyWhenCropping();
    void cropZoomStaysWithinLimits_data();
    void cropZoomStaysWithinLimits();
    void cropDragStopsAtTheEdges_data();
    void cropDragStopsAtTheEdges();
    void cropDecodesWhatTheShownPartNeeds();
};

void tst_PictureObject::monthPicturePath()
{
    CalendarFixture calendar;
    // The stored name is img_ with the month in two digits and the given extension, directly in
    // the calendar folder.
    QCOMPARE(::monthPicturePath(calendar.folder, monthOf(3), QStringLiteral("jpg")),
             calendar.home.resources() + QStringLiteral("/Holidays/img_03.jpg"));
    QCOMPARE(QFileInfo(::monthPicturePath(calendar.folder, monthOf(12), QStringLiteral("wmf")))
                 .fileName(),
             QStringLiteral("img_12.wmf"));
}

void tst_PictureObject::placement_data()
{
    QTest::addColumn<FitMode>("fitMode");
    QTest::addColumn<QRectF>("expected"); // mm
    // 200 x 150 mm scaled by 100 / 150 is 400 / 3 x 100 mm, centred across 180 mm: (180 - 400 / 3)
    // / 2 = 70 / 3 mm right of the area's left edge at 10.
    QTest::addRow("best fit") << FitMode::BestFit << QRectF(10 + 70 / 3.0, 10, 400 / 3.0, 100);
    QTest::addRow("stretch") << FitMode::Stretch << QRectF(10, 10, 180, 100);
}

// A picture of 200 x 150 mm (4:3) into the 180 x 100 mm area, checked on the page's pixels.
void tst_PictureObject::placement()
{
    QFETCH(FitMode, fitMode);
    QFETCH(QRectF, expected);
    CalendarFixture calendar;
    // 756 / 96 x 25.4 = 200 and 567 / 96 x 25.4 = 150.
    QImage photo(756, 567, QImage::Format_RGB32); // 200 x 150 mm at 96 dpi
    photo.fill(Qt::red);
    const QString source = calendar.chosenFolder.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(source));
    calendar.store(3, source, QStringLiteral("png"), fitMode);

    const QImage page = calendar.draw(3);
    // On failure the joined message texts say why.
    QVERIFY2(calendar.messages.shown.isEmpty(), qPrintable(calendar.messages.texts().join('|')));
    const QRect painted = paintedBounds(page);
    const QRectF want(expected.topLeft() * PxPerMm, expected.size() * PxPerMm);
    // QRect's right() and bottom() are inclusive, hence the +1; one pixel of slack allows for
    // rounding at each edge.
    QVERIFY2(qAbs(painted.left() - want.left()) <= 1 && qAbs(painted.top() - want.top()) <= 1
                 && qAbs(painted.right() + 1 - want.right()) <= 1
                 && qAbs(painted.bottom() + 1 - want.bottom()) <= 1,
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(painted.x())
                            .arg(painted.y())
                            .arg(painted.width())
                            .arg(painted.height())));
    QVERIFY(near(page.pixel(painted.center()), Qt::red));
}

void tst_PictureObject::associateTakesTheExtensionAfterTheLastDot_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<MessageReply>>("replies");
    QTest::addColumn<bool>("associated");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("texts");

    const QString noExtension = QStringLiteral(
        "Unable to associate this file, its type cannot be determined (doesn't appear to have an "
        "extension, i.e. \".jpeg\").");
    const QString unknown
        = QStringLiteral("This file does not appear to be of a recognised type, continue?");
    // With no dot the file is refused at once, with a message and no question.
    QTest::addRow("no dot") << "holiday" << QList<MessageReply>{} << false << QString()
                            << QStringList{noExtension};
    // Only the part after the last dot counts; an unknown extension asks whether to continue, and
    // Yes stores it lowercased as pcx.
    QTest::addRow("several dots, PCX, Yes")
        << "my.trip.2008.PCX" << QList<MessageReply>{MessageReply::Yes} << true << "pcx"
        << QStringList{unknown};
    // No stores nothing, though the question was still shown.
    QTest::addRow("several dots, PCX, No")
        << "my.trip.2008.PCX" << QList<MessageReply>{MessageReply::No} << false << QString()
        << QStringList{unknown};
    // The kinds the chooser lists besides the oldest ones.
    QTest::addRow("several dots, PNG")
        << "my.trip.2008.PNG" << QList<MessageReply>{} << true << "png" << QStringList{};
    QTest::addRow("WebP") << "leaf.webp" << QList<MessageReply>{} << true << "webp"
                          << QStringList{};
    // Upper-case extensions are stored lowercased.
    QTest::addRow("upper-case JPG")
        << "Beach.JPG" << QList<MessageReply>{} << true << "jpg" << QStringList{};
}

void tst_PictureObject::associateTakesTheExtensionAfterTheLastDot()
{
    QFETCH(QString, title);
    QFETCH(QList<MessageReply>, replies);
    QFETCH(bool, associated);
    QFETCH(QString, extension);
    QFETCH(QStringList, texts);
    CalendarFixture calendar;
    calendar.messages.replies.append(replies);
    // The source is named chosen.bin, so the stored extension can only come from the title.
    const QString source = calendar.chosen(QStringLiteral("chosen.bin"));

    QCOMPARE(calendar.associate(source, title, 3).ok(), associated);
    QCOMPARE(calendar.messages.texts(), texts);
    for (const MessageRequest &box : calendar.messages.shown)
        QCOMPARE(box.icon, MessageIcon::Warning);
    // The question about an unknown type comes as a Yes/No box.
    if (!texts.isEmpty() && texts.first().endsWith(QLatin1String("continue?")))
        QCOMPARE(calendar.messages.shown.first().buttons, MessageButtons::YesNo);

    const MonthPicture &entry = calendar.picture.months[2];
    // A month with no picture has month -1 and an empty extension.
    QCOMPARE(entry.month, associated ? qint16(3) : qint16(-1));
    QCOMPARE(entry.fileExtension, extension);
    QCOMPARE(entry.fitMode, FitMode::BestFit);
    // Exactly one stored copy, img_03 with the title's extension, or none at all.
    const QStringList stored
        = QDir(calendar.folder).entryList({QStringLiteral("img_*")}, QDir::Files);
    QCOMPARE(stored,
             associated ? QStringList{QStringLiteral("img_03.") + extension} : QStringList{});
    // Association copies; the chosen file stays where it was.
    QVERIFY(QFile::exists(source));
}

void tst_PictureObject::associateErasesTheOldPictureFirst()
{
    CalendarFixture calendar;
    const QString gif = calendar.chosen(QStringLiteral("old.gif"), pictureBytes(Qt::blue));
    const QString jpg = calendar.chosen(QStringLiteral("new.jpg"), pictureBytes(Qt::green));
    QVERIFY(calendar.associate(gif, QStringLiteral("old.gif"), 5));
    calendar.picture.months[4].fitMode = FitMode::Stretch;

    QVERIFY(calendar.associate(jpg, QStringLiteral("new.jpg"), 5));
    // Names differ by extension, so the old GIF copy has to be erased on its own when the JPEG
    // replaces it.
    QVERIFY(!QFile::exists(calendar.path(5, QStringLiteral("gif"))));
    QFile stored(calendar.path(5, QStringLiteral("jpg")));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), pictureBytes(Qt::green));
    // A new association resets the fit mode that was set to Stretch.
    QCOMPARE(calendar.picture.months[4].fitMode, FitMode::BestFit);
    QVERIFY(QFile::exists(gif) && QFile::exists(jpg)); // the user's own files are never touched
    QVERIFY(calendar.messages.shown.isEmpty());
}

void tst_PictureObject::choosingTheOwnStoredCopyKeepsIt()
{
    CalendarFixture calendar;
    const QString source = calendar.chosen(QStringLiteral("beach.jpg"), pictureBytes(Qt::yellow));
    QVERIFY(calendar.associate(source, QStringLiteral("beach.jpg"), 7));
    calendar.picture.months[6].fitMode = FitMode::Stretch;
    const QString own = calendar.path(7, QStringLiteral("jpg"));

    // The source is the stored copy itself; erasing the old picture before copying must not delete
    // it.
    QVERIFY(calendar.associate(own, QStringLiteral("img_07.jpg"), 7));
    QFile stored(own);
    QVERIFY2(stored.open(QIODevice::ReadOnly), "the stored copy was deleted");
    // The copy still holds the yellow picture.
    QCOMPARE(stored.readAll(), pictureBytes(Qt::yellow));
    const MonthPicture &entry = calendar.picture.months[6];
    QCOMPARE(entry.month, qint16(7));
    QCOMPARE(entry.fileExtension, QStringLiteral("jpg"));
    // As with any association, the fit mode goes back to BestFit.
    QCOMPARE(entry.fitMode, FitMode::BestFit);
}

// A file that does not load leaves the month's picture and its record as they were, and the
// caller learns why.
void tst_PictureObject::badChoiceKeepsTheOldPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fixture"); // empty: the file is missing
    QTest::addColumn<QString>("message");
    const QString format
        = QString(FormatText).replace(QLatin1String("month 3"), QLatin1String("month 6"));
    // Unlike the other rows, this text is an error description rather than the format message.
    QTest::addRow("missing") << "vanished.jpg" << QString()
                             << QStringLiteral("No such file or directory");
    QTest::addRow("text named .jpg") << "notes.jpg"
                                     << "not_a_picture.jpg" << format;
    QTest::addRow("corrupt JPEG") << "broken.jpg"
                                  << "corrupt.jpg" << format;
    // Named old.gif, the same extension as the stored copy, so storing it would overwrite
    // img_06.gif; the checks below show the copy untouched.
    QTest::addRow("same extension, text") << "old.gif"
                                          << "not_a_picture.jpg" << format;
}

void tst_PictureObject::badChoiceKeepsTheOldPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, fixture);
    QFETCH(QString, message);
    CalendarFixture calendar;
    QVERIFY(calendar.associate(calendar.chosen(QStringLiteral("old.gif"), pictureBytes(Qt::blue)),
                               QStringLiteral("old.gif"), 6));
    calendar.picture.months[5].fitMode = FitMode::Stretch;
    const MonthPicture before = calendar.picture.months[5];
    const QString source = fixture.isEmpty() ? calendar.chosenFolder.filePath(name)
                                             : calendar.chosen(name, fileBytes(Fixture(fixture)));

    // Called directly rather than through calendar.associate, so the messages stay in the outcome
    // and none are shown.
    const Outcome copy
        = associatePicture(calendar.picture, calendar.folder, source, name, monthOf(6), askUser);
    QVERIFY(!copy);
    QCOMPARE(copy.messages().size(), 1);
    QCOMPARE(copy.messages().first().text, message);
    // The record keeps the Stretch fit mode set above.
    QCOMPARE(calendar.picture.months[5], before);
    // Only the old copy remains, still holding its blue bytes.
    QCOMPARE(QDir(calendar.folder).entryList(QDir::Files), QStringList{"img_06.gif"});
    QCOMPARE(fileBytes(calendar.path(6, QStringLiteral("gif"))), pictureBytes(Qt::blue));
    QVERIFY(calendar.messages.shown.isEmpty());
}

void tst_PictureObject::checkedChoiceIsStoredAsAssociated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("picture"); // else text
    QTest::addColumn<bool>("allowed");
    // A JPEG replaces the stored GIF, which has to be erased.
    QTest::addRow("new kind, old one erased") << "new.jpg" << true << true;
    QTest::addRow("same kind, replaced") << "other.gif" << true << true;
    // No extension and non-picture content are both refused by the check.
    QTest::addRow("no extension") << "photo" << true << false;
    QTest::addRow("not a picture") << "notes.jpg" << false << false;
}

// Checking a choice writes nothing and leaves the month alone, so that several can be checked
// before any is stored; storing it then does exactly what associating does.
void tst_PictureObject::checkedChoiceIsStoredAsAssociated()
{
    QFETCH(QString, name);
    QFETCH(bool, picture);
    QFETCH(bool, allowed);
    CalendarFixture checked;
    CalendarFixture associated;
    // Both calendars start alike: a blue GIF for June, set to Stretch.
    for (CalendarFixture *calendar : {&checked, &associated}) {
        QVERIFY(
            calendar->associate(calendar->chosen(QStringLiteral("old.gif"), pictureBytes(Qt::blue)),
                                QStringLiteral("old.gif"), 6));
        calendar->picture.months[5].fitMode = FitMode::Stretch;
    }
    const QByteArray bytes = picture ? pictureBytes(Qt::green) : QByteArray("Dear Sir,\n");
    const QString source = checked.chosen(name, bytes);
    // A snapshot the check must leave equal.
    const PictureObject before = checked.picture;

    const PictureChoice choice
        = checkPictureChoice(checked.picture, checked.folder, source, name, monthOf(6), askUser);
    // The check alone decides whether the choice is allowed.
    QCOMPARE(choice.outcome.ok(), allowed);
    QCOMPARE(checked.picture, before);
    QCOMPARE(QDir(checked.folder).entryList(QDir::Files), QStringList{"img_06.gif"});
    QCOMPARE(fileBytes(checked.path(6, QStringLiteral("gif"))), pictureBytes(Qt::blue));

    // Stored even when the check failed; the store must then behave as association does.
    const Outcome stored = storePictureChoice(checked.picture, checked.folder, choice);
    const Outcome direct = associatePicture(associated.picture, associated.folder,
                                            associated.chosen(name, bytes), name, monthOf(6), askUser);
    QCOMPARE(stored.ok(), direct.ok());
    // The check's messages followed by the store's must equal association's, in order.
    QCOMPARE(choice.outcome.messages() + stored.messages(), direct.messages());
    QCOMPARE(checked.picture, associated.picture);
    const QStringList files = QDir(checked.folder).entryList(QDir::Files);
    // The two folders must hold the same file names, each with the same bytes.
    QCOMPARE(files, QDir(associated.folder).entryList(QDir::Files));
    for (const QString &file : files)
        QCOMPARE(fileBytes(QDir(checked.folder).filePath(file)),
                 fileBytes(QDir(associated.folder).filePath(file)));
}

void tst_PictureObject::clearLeavesTheFiles()
{
    CalendarFixture calendar;
    const QString chosen = calendar.chosen(QStringLiteral("a.bmp"));
    QVERIFY(calendar.associate(chosen, QStringLiteral("a.bmp"), 1));
    // Month 12 gets a record with no file behind it; clearing resets it like the others.
    calendar.picture.months[11] = {12, QStringLiteral("gif"), FitMode::Stretch, {}};
    // Clearing only forgets the records: every entry goes back to -1, an empty extension and
    // BestFit, while stored copies stay on disk.
    clearMonthPictures(calendar.picture);
    for (const MonthPicture &entry : calendar.picture.months) {
        QCOMPARE(entry.month, qint16(-1));
        QVERIFY(entry.fileExtension.isEmpty());
        QCOMPARE(entry.fitMode, FitMode::BestFit);
    }
    QVERIFY(QFile::exists(calendar.path(1, QStringLiteral("bmp"))));
}

void tst_PictureObject::eraseReportsAFileThatWillNotGo()
{
    CalendarFixture calendar;
    // A read-only copy goes; a folder in the copy's place cannot be deleted as a file.
    calendar.store(2, calendar.chosen(QStringLiteral("a.jpg")), QStringLiteral("jpg"));
    // Owner read only; the copy is still erased without a message.
    QFile::setPermissions(calendar.path(2, QStringLiteral("jpg")), QFileDevice::ReadOwner);
    calendar.erase(2);
    QVERIFY(!QFile::exists(calendar.path(2, QStringLiteral("jpg"))));
    QVERIFY(calendar.messages.shown.isEmpty());

    const QString stuck = calendar.path(4, QStringLiteral("jpg"));
    QVERIFY(QDir().mkpath(stuck + QStringLiteral("/inside")));
    calendar.picture.months[3] = {4, QStringLiteral("jpg"), FitMode::Stretch, {}};
    calendar.erase(4);
    // The warning quotes the path and asks for the file to be deleted by hand.
    QCOMPARE(calendar.messages.texts(),
             QStringList{QStringLiteral("Attempt to erase old picture file \"") + stuck
                         + QStringLiteral("\" failed; is this file being held open by another "
                                          "program?")
                         + CRLF + CRLF
                         + QStringLiteral("Please delete this file manually, then click on 'OK' "
                                          "to proceed.")});
    QCOMPARE(calendar.messages.shown.first().icon, MessageIcon::Warning);
    // The record is cleared even though the file stayed.
    QCOMPARE(calendar.picture.months[3].month, qint16(-1));
}

void tst_PictureObject::missingFileWarnsOnlyOnTheScreen()
{
    CalendarFixture calendar;
    // Removing the copy below leaves a record with no file behind it.
    calendar.store(3, Fixture(QStringLiteral("small_red.gif")), QStringLiteral("gif"));
    QVERIFY(QFile::remove(calendar.path(3, QStringLiteral("gif"))));

    // The printer draws nothing and shows nothing; the screen draw afterwards gives the one
    // warning, so the order tells the two apart.
    QVERIFY(paintedBounds(calendar.draw(3, true)).isNull());
    QVERIFY(calendar.messages.shown.isEmpty());
    QVERIFY(paintedBounds(calendar.draw(3)).isNull());
    QCOMPARE(calendar.messages.texts(),
             QStringList{missingFileText(calendar.path(3, QStringLiteral("gif")))});
    QCOMPARE(calendar.messages.shown.first().icon, MessageIcon::Warning);
}

void tst_PictureObject::unreadablePictureGivesTheFormatMessage_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("printer");
    QTest::addRow("corrupt JPEG") << "corrupt.jpg" << false;
    QTest::addRow("text named .jpg") << "not_a_picture.jpg" << false;
    QTest::addRow("text named .jpg, printer") << "not_a_picture.jpg" << true;
}

void tst_PictureObject::unreadablePictureGivesTheFormatMessage()
{
    QFETCH(QString, fixture);
    QFETCH(bool, printer);
    CalendarFixture calendar;
    calendar.store(3, Fixture(fixture), QStringLiteral("jpg"));
    QVERIFY(paintedBounds(calendar.draw(3, printer)).isNull());
    // Unlike a missing file, an unreadable one gives the format message on the printer too.
    QCOMPARE(calendar.messages.texts(), QStringList{FormatText});
    QCOMPARE(calendar.messages.shown.first().icon, MessageIcon::Warning);
}

// A BMP (which Qt decodes only at full size) of 12000 x 12000 8-bit pixels whose run-length data
// ends at once: tiny on disk, 137 MB once decoded, beyond the allocation limit of 128 MB.
void tst_PictureObject::pictureTooLargeToDecodeGivesTheMemoryMessage()
{
    CalendarFixture calendar;
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes; 128 keeps the 137 MB decode out of reach. The previous value is
    // kept to restore.
    QImageReader::setAllocationLimit(128);
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The pixel data starts after the 14-byte file header, the 40-byte info header and two 4-byte
    // palette entries: 62 bytes in.
    const quint32 offset = 14 + 40 + 2 * 4;
    out.writeRawData("BM", 2);
    // The file size counts the two bytes of pixel data after the offset.
    out << quint32(offset + 2) << quint16(0) << quint16(0) << offset;
    // Info header: 12000 x 12000, one plane, 8 bits, compression 1 (8-bit run length), 2 bytes of
    // image data, 3780 pixels per metre each way, two colours used.
    out << quint32(40) << qint32(12000) << qint32(12000) << quint16(1) << quint16(8) << quint32(1)
        << quint32(2) << qint32(3780) << qint32(3780) << quint32(2) << quint32(0);
    // The two palette entries, then the run-length escape 0, 1, which ends the bitmap at once.
    out << quint32(0x0000FF) << quint32(0xFFFFFF) << quint8(0) << quint8(1);
    calendar.store(3, calendar.chosen(QStringLiteral("scan.bmp"), bmp), QStringLiteral("bmp"));

    QVERIFY(paintedBounds(calendar.draw(3)).isNull());
    // Restored before the comparison, as a failing QCOMPARE returns from the test and would leave
    // the lower limit for later tests.
    QImageReader::setAllocationLimit(limit);
    // A picture too large to decode gives the memory message, not the format one.
    QCOMPARE(calendar.messages.texts(),
             QStringList{QStringLiteral("Unable to display picture for month 3 as there is "
                                        "insufficient memory/resources available...")});
}

void tst_PictureObject::failureMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    const QString prefix = QStringLiteral("Unable to display picture for month 11");
    // Codes 7, 55 and 481 each have their own text naming the month.
    QTest::addRow("7") << 7 << "Out of memory"
                       << prefix + " as there is insufficient memory/resources available...";
    QTest::addRow("55") << 55 << "Permission denied"
                        << prefix
                               + " as the picture file appears to be 'in use' in another "
                                 "application...";
    QTest::addRow("481") << 481 << "Invalid picture"
                         << prefix
                                + " as the format of the picture that you have chosen is not "
                                  "a supported format; please choose a JPEG, BMP, GIF, or WMF "
                                  "image...";
    // Any other code shows its description with the code in brackets.
    QTest::addRow("other") << 57 << "Device I/O error"
                           << "Device I/O error (type=57)";
}

void tst_PictureObject::failureMessages()
{
    QFETCH(int, code);
    QFETCH(QString, description);
    QFETCH(QString, text);
    // PictureFailure is built from the plain int code.
    QCOMPARE(pictureFailureMessage(monthOf(11), {PictureFailure(code), description}), text);
}

// The 2 x 1 inch metafile (blue left, red right) best fitted: 180 x 90 mm at (10, 15).
void tst_PictureObject::metafileDraws()
{
    CalendarFixture calendar;
    calendar.store(3, Fixture(QStringLiteral("drawing.wmf")), QStringLiteral("wmf"));
    // 2 x 1 inch fits the 180 x 100 mm area by its width: 180 x 90 mm, 5 mm below the area's top
    // at 10, so from pixel 150 to 1050.
    const QImage page = calendar.draw(3);
    QVERIFY(calendar.messages.shown.isEmpty());
    const QRect painted = paintedBounds(page);
    QVERIFY2(
        qAbs(painted.top() - 150) <= 1 && qAbs(painted.bottom() + 1 - 1050) <= 1,
        qPrintable(QStringLiteral("top %1 bottom %2").arg(painted.top()).arg(painted.bottom())));
    // x = 500 and 1500 are 50 and 150 mm, either side of the area's middle at 100 mm; y = 600 is
    // halfway down.
    QVERIFY(near(page.pixel(500, 600), Qt::blue));
    QVERIFY(near(page.pixel(1500, 600), Qt::red));
}

// Stored 40 x 20 with EXIF orientation 6: shown upright 20 x 40, red on top, best fitted to
// 50 x 100 mm centred in the area.
void tst_PictureObject::rotatedPhotoIsDrawnUpright()
{
    CalendarFixture calendar;
    calendar.store(3, Fixture(QStringLiteral("exif_rotated.jpg")), QStringLiteral("jpg"));
    const QImage page = calendar.draw(3);
    const QRect painted = paintedBounds(page);
    // The upright 1:2 photo fits by height: 50 x 100 mm, left at 10 + (180 - 50) / 2 = 75 mm,
    // which is pixel 750, and 500 pixels wide.
    QVERIFY2(
        qAbs(painted.left() - 750) <= 1 && qAbs(painted.width() - 500) <= 2,
        qPrintable(QStringLiteral("left %1 width %2").arg(painted.left()).arg(painted.width())));
    // (1000, 300) is near the top and (1000, 900) near the bottom of the drawn picture.
    QVERIFY(near(page.pixel(1000, 300), Qt::red));
    QVERIFY(near(page.pixel(1000, 900), Qt::blue));
}

void tst_PictureObject::printerGetsTheDevicePixels_data()
{
    // An 800 x 600 photo best fitted into the 180 x 100 mm area: 133.3 x 100 mm.
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("onPrinter");
    QTest::addColumn<QSize>("expected");
    // At 100 dpi, 133.3 x 100 mm is 524.9 x 393.7 pixels, which the printer gets as 525 x 394; the
    // screen gets the decoder's covering scale, 6/8 of 800 x 600.
    QTest::addRow("printer, between two scales") << 100.0 << true << QSize(525, 394);
    QTest::addRow("screen, the scale above") << 100.0 << false << QSize(600, 450);
    // At 50 dpi, 262.5 x 196.9 pixels give 263 x 197 on the printer; the screen gets 3/8, which is
    // 300 x 225.
    QTest::addRow("printer, small") << 50.0 << true << QSize(263, 197);
    QTest::addRow("screen, small") << 50.0 << false << QSize(300, 225);
    // At 300 dpi the need, about 1575 x 1181, is larger than the photo, so the printer gets the
    // photo's own 800 x 600.
    QTest::addRow("printer, never enlarged") << 300.0 << true << QSize(800, 600);
}

// A printer embeds what it is handed: exactly the device pixels the picture covers, smoothly
// scaled from the decoder's nearest larger size, never larger than the photo itself.
void tst_PictureObject::printerGetsTheDevicePixels()
{
    QFETCH(double, dpi);
    QFETCH(bool, onPrinter);
    QFETCH(QSize, expected);
    QImage photo(800, 600, QImage::Format_RGB32);
    // Red grows from 0 at the left to 255 at the right and green from top to bottom, with blue at
    // 128 throughout.
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 799, y * 255 / 599, 128));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(photo.save(&buffer, "JPEG", 95));
    CalendarFixture calendar;
    calendar.store(3, calendar.chosen(QStringLiteral("photo.jpg"), jpeg), QStringLiteral("jpg"));

    // The dpi is given for both axes; onPrinter picks the exact printer size rather than the
    // decoder's scale.
    const DecodedMonthPicture decoded
        = decodeMonthPicture(calendar.picture, calendar.folder, monthOf(3), {dpi, dpi}, onPrinter);
    QVERIFY(decoded.outcome.messages().isEmpty());
    QCOMPARE(decoded.image.size(), expected);
    // The whole photo, scaled: its corners keep their colours.
    QVERIFY(near(decoded.image.pixel(0, 0), QColor(0, 0, 128)));
    QVERIFY(near(decoded.image.pixel(expected.width() - 1, expected.height() - 1),
                 QColor(255, 255, 128)));
}

void tst_PictureObject::queueDecodesWhatDrawingWould_data()
{
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<int>("ahead");
    QTest::addRow("in order, one ahead") << QList<int>{1, 2, 3, 4} << 1;
    QTest::addRow("in order, three ahead") << QList<int>{1, 2, 3, 4} << 3;
    QTest::addRow("out of order") << QList<int>{3, 1, 4, 2} << 1;
    // Month 5 is not in the run given to the queue and must still come out as decoding it directly
    // gives.
    QTest::addRow("month outside the run") << QList<int>{5, 1} << 2;
}

// The run 1-4 (a GIF, a turned JPEG, a metafile, a file gone) and month 5 outside it: whatever
// order they are taken in, each comes as decoding it on the spot gives, even after the
// calendar's entries changed.
void tst_PictureObject::queueDecodesWhatDrawingWould()
{
    QFETCH(QList<int>, taken);
    QFETCH(int, ahead);
    CalendarFixture calendar;
    calendar.store(1, Fixture(QStringLiteral("small_red.gif")), QStringLiteral("gif"));
    calendar.store(2, Fixture(QStringLiteral("exif_rotated.jpg")), QStringLiteral("jpg"));
    calendar.store(3, Fixture(QStringLiteral("drawing.wmf")), QStringLiteral("wmf"));
    calendar.store(4, Fixture(QStringLiteral("small_red.gif")), QStringLiteral("gif"));
    // Month 4's record stays while its file goes, so it yields one message and no image.
    QVERIFY(QFile::remove(calendar.path(4, QStringLiteral("gif"))));
    calendar.store(5, Fixture(QStringLiteral("exif_rotated.jpg")), QStringLiteral("jpg"));
    // The records as stored, kept for the direct decodes after the calendar's entries are cleared.
    const PictureObject stored = calendar.picture;
    const QSizeF dpi(Dpi, Dpi);

    MonthPictureQueue queue(calendar.picture, calendar.folder,
                            {monthOf(1), monthOf(2), monthOf(3), monthOf(4)}, dpi, false, ahead);
    // Cleared only after the queue is built: the queue must give what the records held when it was
    // made.
    clearMonthPictures(calendar.picture);
    for (const int month : taken) {
        const DecodedMonthPicture queued = queue.take(monthOf(month));
        const DecodedMonthPicture direct
            = decodeMonthPicture(stored, calendar.folder, monthOf(month), dpi, false);
        // Confirms the setup: only month 4 fails.
        QCOMPARE(direct.image.isNull(), month == 4);
        QCOMPARE(direct.outcome.messages().size(), month == 4 ? 1 : 0);
        // Image, placement and messages must all match the direct decode.
        QCOMPARE(queued.image, direct.image);
        QCOMPARE(queued.placed, direct.placed);
        QCOMPARE(queued.outcome.messages(), direct.outcome.messages());
    }
}

void tst_PictureObject::frameMarksTheArea_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("outline");
    QTest::addColumn<QColor>("outside"); // 3 pixels left of the area's edge
    // Not selected, only the edge pixel is outline and 3 pixels out is still white.
    QTest::addRow("not selected") << false << QColor(Qt::cyan) << QColor(Qt::white);
    // Selected, the wider magenta outline covers the pixel 3 to the left of the edge too.
    QTest::addRow("selected") << true << QColor(Qt::magenta) << QColor(Qt::magenta);
}

void tst_PictureObject::frameMarksTheArea()
{
    QFETCH(bool, selected);
    QFETCH(QColor, outline);
    QFETCH(QColor, outside);
    CalendarFixture calendar;
    ImageTarget page(200, 120, Dpi);
    drawPictureFrame(calendar.picture, page, selected);
    const QImage &image = page.image();

    // The outline is 1 pixel wide, or 8 when selected, on the area's left edge at 100.
    const int y = 600;
    // y = 600 is 60 mm, halfway down the area from 10 to 110 mm.
    QCOMPARE(image.pixelColor(100, y), outline);
    QCOMPARE(image.pixelColor(97, y), outside);
    // y = 50 is 5 mm, above the area's top at 10 mm.
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white)); // outside the area
    // The interior is hatched in cyan, with white between the hatch lines.
    int cyan = 0;
    int white = 0;
    // Pixels 300 to 399 lie well inside the area.
    for (int x = 300; x < 400; ++x) {
        cyan += image.pixelColor(x, y) == QColor(Qt::cyan) ? 1 : 0;
        white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    }
    QVERIFY2(cyan > 0 && white > cyan, qPrintable(QStringLiteral("%1 %2").arg(cyan).arg(white)));
}

void tst_PictureObject::cropFillsTheArea_data()
{
    QTest::addColumn<MonthCrop>("crop");
    QTest::addColumn<QRectF>("shown"); // the part of the photo, in fractions of it
    // A 3:2 photo in a 4:3 area: its full height and 8/9 of its width show.
    QTest::addRow("centred") << MonthCrop{} << QRectF(1 / 18.0, 0, 8 / 9.0, 1);
    // MonthCrop holds offsetX, offsetY and zoom in that order; offsets beyond the edge are
    // clamped, so -5000 shows the left edge.
    QTest::addRow("far left") << MonthCrop{-5000, 0, 0} << QRectF(0, 0, 8 / 9.0, 1);
    // The horizontal offset is clamped to show the right edge, and the vertical one has no room at
    // full height.
    QTest::addRow("beyond the right edge")
        << MonthCrop{20000, -3000, 0} << QRectF(1 / 9.0, 0, 8 / 9.0, 1);
    // Zoom 1000 doubles the scale: 4/9 x 1/2 of the photo, placed at 5/18 and 1/4.
    QTest::addRow("zoom 2") << MonthCrop{0, 0, 1000} << QRectF(5 / 18.0, 0.25, 4 / 9.0, 0.5);
    QTest::addRow("zoom 2, top left")
        << MonthCrop{-5000, -5000, 1000} << QRectF(0, 0, 4 / 9.0, 0.5);
    // The scale is capped at 8: 30000 shows 1/9 x 1/8 of the photo, the same as a zoom of 7000.
    QTest::addRow("zoom past the most")
        << MonthCrop{0, 0, 30000} << QRectF(4 / 9.0, 7 / 16.0, 1 / 9.0, 1 / 8.0);
    // A negative zoom counts as 0, scale 1.
    QTest::addRow("zoom below 1") << MonthCrop{0, 0, -500} << QRectF(1 / 18.0, 0, 8 / 9.0, 1);
}

// The photo fills the 120 x 90 mm area exactly, undistorted: every point of the area shows
// the point of the photo that the expected part puts there.
void tst_PictureObject::cropFillsTheArea()
{
    QFETCH(MonthCrop, crop);
    QFETCH(QRectF, shown);
    CalendarFixture calendar;
    calendar.picture.width = 120;
    calendar.picture.height = 90;
    calendar.store(3, writeGradientPhoto(calendar.chosenFolder.path()), QStringLiteral("png"),
                   FitMode::Crop);
    calendar.picture.monthExtras[2].crop = crop;
    // cropSource takes the area and the photo in millimetres; 600 x 400 pixels at 96 dpi gives the
    // photo's size.
    QCOMPARE(cropSource({120, 90}, {600 * 25.4 / 96, 400 * 25.4 / 96}, crop), shown);

    // Screen and printer must crop alike.
    for (const bool printer : {false, true}) {
        const QImage page = calendar.draw(3, printer);
        QVERIFY2(calendar.messages.shown.isEmpty(),
                 qPrintable(calendar.messages.texts().join('|')));
        // 120 x 90 mm at (10, 10) mm is 1200 x 900 pixels at (100, 100), filled edge to edge.
        QCOMPARE(paintedBounds(page), QRect(100, 100, 1200, 900));
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                // An 11 x 11 grid from 0.02 to 0.98 of the area, kept off the edges.
                const QPointF at(0.02 + 0.096 * i, 0.02 + 0.096 * j); // fractions of the area
                const QRgb pixel = page.pixel(100 + int(at.x() * 1200), 100 + int(at.y() * 900));
                // The point at fraction at of the area shows the photo at shown.topLeft plus at
                // times shown.size; the test expects the gradient's red to follow its horizontal
                // fraction and green its vertical.
                const double wantRed = (shown.left() + at.x() * shown.width()) * 255;
                const double wantGreen = (shown.top() + at.y() * shown.height()) * 255;
                // Less than 6 of 255, which absorbs smoothing.
                QVERIFY2(qAbs(qRed(pixel) - wantRed) < 6 && qAbs(qGreen(pixel) - wantGreen) < 6,
                         qPrintable(QStringLiteral("at %1,%2: %3,%4 for %5,%6")
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(qRed(pixel))
                                        .arg(qGreen(pixel))
                                        .arg(wantRed)
                                        .arg(wantGreen)));
            }
        }
    }
}

void tst_PictureObject::cropCountsOnlyWhenCropping_data()
{
    QTest::addColumn<FitMode>("fitMode");
    QTest::addRow("best fit") << FitMode::BestFit;
    QTest::addRow("stretch") << FitMode::Stretch;
    QTest::addRow("unknown code") << FitMode(7);
}

// Another mode draws as it always did, whatever the month extra record holds.
void tst_PictureObject::cropCountsOnlyWhenCropping()
{
    QFETCH(FitMode, fitMode);
    CalendarFixture calendar;
    calendar.store(3, writeGradientPhoto(calendar.chosenFolder.path()), QStringLiteral("png"),
                   fitMode);
    const QImage plain = calendar.draw(3);
    // Offsets and zoom in the extras record must be ignored unless the fit mode is Crop.
    calendar.picture.monthExtras[2].crop = {-4000, 2500, 3000};
    QCOMPARE(calendar.draw(3), plain);
    calendar.picture.months[2].fitMode = FitMode::Crop;
    // Switching to Crop must change the drawing, so the same record is then read.
    QVERIFY(calendar.draw(3) != plain);
}

void tst_PictureObject::cropZoomStaysWithinLimits_data()
{
    QTest::addColumn<MonthCrop>("crop");
    QTest::addColumn<double>("factor");
    QTest::addColumn<MonthCrop>("expected");
    // A zoom z scales by 1 + z / 1000: 0 is 1, 1000 is 2, 7000 is 8.
    QTest::addRow("closer") << MonthCrop{} << 2.0 << MonthCrop{0, 0, 1000};
    // 2 x 1.25 = 2.5, a zoom of 1500.
    QTest::addRow("a notch") << MonthCrop{0, 0, 1000} << 1.25 << MonthCrop{0, 0, 1500};
    // 0.5 would go below scale 1 and stops there.
    QTest::addRow("not below 1") << MonthCrop{} << 0.5 << MonthCrop{};
    // 7 x 4 = 28 is capped at 8, a zoom of 7000. In the next row, at 8 the part shows 1/9 of the
    // width, so its centre may sit 4/9 (4444) off the middle; back at scale 1 only 1/18 (556) is
    // left.
    QTest::addRow("not past the most") << MonthCrop{0, 0, 6000} << 4.0 << MonthCrop{0, 0, 7000};
    // Zoomed out from the right edge, the centre moves in as the part grows.
    QTest::addRow("out at the edge") << MonthCrop{4444, 0, 7000} << 0.125 << MonthCrop{556, 0, 0};
}

void tst_PictureObject::cropZoomStaysWithinLimits()
{
    QFETCH(MonthCrop, crop);
    QFETCH(double, factor);
    QFETCH(MonthCrop, expected);
    // Area 120 x 90 and photo 150 x 100 mm: 4:3 and 3:2, as in cropFillsTheArea.
    QCOMPARE(cropZoomed(crop, {120, 90}, {150, 100}, factor), expected);
}

void tst_PictureObject::cropDragStopsAtTheEdges_data()
{
    QTest::addColumn<MonthCrop>("crop");
    QTest::addColumn<QPointF>("moved"); // fractions of the area
    // Offsets are in ten-thousandths of the photo: dragging 0.05 of an area that shows 8/9 of the
    // width moves the centre 0.044, that is 444, leftwards, as the part follows the picture
    // dragged right.
    QTest::addColumn<MonthCrop>("expected");
    // 3:2 in 4:3 at zoom 1: the centre moves 556 either way.
    QTest::addRow("a little right") << MonthCrop{} << QPointF(0.05, 0) << MonthCrop{-444, 0, 0};
    // At zoom 1 the centre can move 556 at most, however far the pointer goes.
    QTest::addRow("far right shows the left edge")
        << MonthCrop{} << QPointF(3, 0) << MonthCrop{-556, 0, 0};
    QTest::addRow("far left shows the right edge")
        << MonthCrop{} << QPointF(-3, 0) << MonthCrop{556, 0, 0};
    // At zoom 1 the whole height shows, so there is no room to move vertically.
    QTest::addRow("up and down do not move a full-height part")
        << MonthCrop{} << QPointF(0, 0.5) << MonthCrop{};
    // At zoom 2 half the height shows: a quarter of the area upward is 0.125 of the photo, 1250.
    QTest::addRow("zoomed, up") << MonthCrop{0, 0, 1000} << QPointF(0, -0.25)
                                << MonthCrop{0, 1250, 1000};
}

// The part follows the pointer and stops where the picture's edge meets the area's.
void tst_PictureObject::cropDragStopsAtTheEdges()
{
    QFETCH(MonthCrop, crop);
    QFETCH(QPointF, moved);
    QFETCH(MonthCrop, expected);
    QCOMPARE(cropDragged(crop, {120, 90}, {150, 100}, moved), expected);
}

// A zoomed crop of a JPEG comes with at least the pixels its area needs on the device, yet
// not decoded at full size.
void tst_PictureObject::cropDecodesWhatTheShownPartNeeds()
{
    CalendarFixture calendar;
    calendar.picture.width = 120;
    calendar.picture.height = 90;
    // 2400 x 1600 keeps the 3:2 shape of the other crop tests.
    QImage photo(2400, 1600, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString source = calendar.chosenFolder.filePath(QStringLiteral("big.jpg"));
    QVERIFY(photo.save(source, "JPEG"));
    calendar.store(3, source, QStringLiteral("jpg"), FitMode::Crop);
    // Zoom 2, centred.
    calendar.picture.monthExtras[2].crop = {0, 0, 1000};

    const double dpi = 96;
    const DecodedMonthPicture decoded
        = decodeMonthPicture(calendar.picture, calendar.folder, monthOf(3), {dpi, dpi}, false);
    // In Crop mode the placement is the whole area.
    QCOMPARE(decoded.placed, QRectF(10, 10, 120, 90));
    // 120 x 90 mm at 96 dpi is 453.5 x 340.2 pixels, rounded up to 454 x 341.
    const QSize needed(int(std::ceil(120 * dpi / 25.4)), int(std::ceil(90 * dpi / 25.4)));
    // Staying below 1067 wide shows that a reduced decode scale was used rather than full size.
    QVERIFY2(
        decoded.image.width() >= needed.width() && decoded.image.height() >= needed.height(),
        qPrintable(QStringLiteral("%1x%2").arg(decoded.image.width()).arg(decoded.image.height())));
    // The shown part is 4/9 x 1/2 of the photo: 1067 x 800 at full size.
    QVERIFY2(decoded.image.width() < 1067,
             qPrintable(QStringLiteral("%1 wide").arg(decoded.image.width())));
}

QTEST_MAIN(tst_PictureObject)
#include "tst_PictureObject.moc"
