/*
 * Exercises PictureLoader, which opens a picture file, reports its kind, pixel size and extent in
 * hundredths of a millimetre and decodes it to a requested size, along with jpegDecodeSize, which
 * picks the scale for a JPEG. Each test opens a loader on a fixture or on a file it writes into a
 * temporary folder, then calls decode; a failure is read back through error(), whether it came at
 * open or at decode. The metafile tests patch header words in a copy of a sound fixture and expect
 * every damaged or oversized header to be refused at open.
 */
#include "engine/jpegdecoder.h"
#include "engine/pictureloader.h"

#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Fixture(const QString &name)
{
    // The directory comes from the TEST_DATA_DIR macro and is joined to the literal at compile
    // time.
    return QStringLiteral(TEST_DATA_DIR "/engine/") + name;
}

// Near the colour, allowing for lossy compression.
bool near(QRgb pixel, Qt::GlobalColor colour)
{
    // Each channel may differ by less than 40 of 255, which absorbs JPEG and scaling blur on flat
    // colours.
    const QColor expected(colour);
    return qAbs(qRed(pixel) - expected.red()) < 40 && qAbs(qGreen(pixel) - expected.green()) < 40
           && qAbs(qBlue(pixel) - expected.blue()) < 40;
}

} // namespace

// Registers JpegSize with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(JpegSize)

class tst_PictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void bitmapFormats_data();
    void bitmapFormats();
    void neverDecodesLargerThanTheBitmap();
    void jpegDecodeSizeCoversTheNeed_data();
    void jpegDecodeSizeCoversTheNeed();
    void jpegDecodesAtItsOwnScale_data();
    void jpegDecodesAtItsOwnScale();
    void photoIsTurnedUpright();
    void metafileDraws();
    void unreadableFiles_data();
    void unreadableFiles();
    void hostileMetafilesAreRefused_data();
    void hostileMetafilesAreRefused();
    void metafileDrawnNoLargerThanABitmapMayBe();
};

void tst_PictureLoader::bitmapFormats_data()
{
    // One row per format, named after its extension.
    QTest::addColumn<QString>("format");
    for (const char *format : {"jpg", "bmp", "png", "tiff", "webp", "gif"})
        QTest::addRow("%s", format) << QString::fromLatin1(format);
}

// Every bitmap format: kind 1, extent at 96 dpi, decoded at the size asked for.
void tst_PictureLoader::bitmapFormats()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    // Qt's image writers include no GIF writer, so the GIF row reads a 40 x 30 red fixture and
    // every other row writes its own 40 x 30 red image.
    QString path = Fixture(QStringLiteral("small_red.gif"));
    if (format != QLatin1String("gif")) {
        path = dir.filePath(QStringLiteral("red.") + format);
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImageWriter writer(path);
        QVERIFY2(writer.write(red), qPrintable(writer.errorString()));
    }

    PictureLoader loader;
    QVERIFY2(loader.open(path), qPrintable(loader.error().description));
    QCOMPARE(loader.kind(), PictureKind::Bitmap);
    QCOMPARE(loader.pixelSize(), QSize(40, 30));
    // One pixel at 96 dpi is 2540 / 96 hundredths of a millimetre, so 40 x 30 pixels give about
    // 1058.33 x 793.75.
    QCOMPARE(loader.extentHiMetric(), QSizeF(40 * 2540 / 96.0, 30 * 2540 / 96.0));
    const QImage image = loader.decode(QSize(20, 15));
    QCOMPARE(image.size(), QSize(20, 15));
    // (10, 7) is near the middle of the 20 x 15 result.
    QVERIFY(near(image.pixel(10, 7), Qt::red));
}

void tst_PictureLoader::neverDecodesLargerThanTheBitmap()
{
    PictureLoader loader;
    QVERIFY(loader.open(Fixture(QStringLiteral("small_red.gif"))));
    // Each side is capped separately at the bitmap's own: the width of 400 drops to 40 while the
    // height of 20 stays, so the aspect ratio is not kept.
    QCOMPARE(loader.decode(QSize(400, 20)).size(), QSize(40, 20));
}

void tst_PictureLoader::jpegDecodeSizeCoversTheNeed_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("needed");
    QTest::addColumn<QSize>("decoded");
    // The expected sizes are n/8 of 6000 x 4000: 750 x 500 at 1/8, 2250 x 1500 at 3/8, 3000 x 2000
    // at 4/8 and 4500 x 3000 at 6/8; the smallest one that covers both sides is chosen.
    const QSize photo(6000, 4000);
    QTest::addRow("page at 300 dpi") << photo << QSize(2103, 1402) << QSize(2250, 1500);
    QTest::addRow("exactly a scale") << photo << QSize(2250, 1500) << QSize(2250, 1500);
    // One pixel wider than 3/8 already needs 4/8.
    QTest::addRow("a pixel over a scale") << photo << QSize(2251, 1500) << QSize(3000, 2000);
    QTest::addRow("screen") << photo << QSize(718, 479) << QSize(750, 500);
    // A height of 3000 needs 6/8 even though the width asked is only 100.
    QTest::addRow("stretched tall") << photo << QSize(100, 3000) << QSize(4500, 3000);
    QTest::addRow("beyond full size") << photo << QSize(7000, 100) << photo;
    // 1/8 of 1001 x 601 is 125.125 x 75.125, rounded up to 126 x 76, which still covers the need.
    QTest::addRow("odd size rounds up") << QSize(1001, 601) << QSize(126, 76) << QSize(126, 76);
}

void tst_PictureLoader::jpegDecodeSizeCoversTheNeed()
{
    QFETCH(QSize, full);
    QFETCH(QSize, needed);
    QFETCH(QSize, decoded);
    // jpegDecodeSize is a free function, so it is checked without any file.
    QCOMPARE(jpegDecodeSize(full, needed), decoded);
}

void tst_PictureLoader::jpegDecodesAtItsOwnScale_data()
{
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<JpegSize>("fit");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<QImage::Format>("format");
    // AtOrAbove keeps the scale that covers the request; Exactly shrinks on to the size asked.
    const JpegSize scale = JpegSize::AtOrAbove;
    // 30 x 20 is first covered by 4/8 of 64 x 48, which is 32 x 24.
    QTest::addRow("colour between scales")
        << false << QSize(30, 20) << scale << QSize(32, 24) << QImage::Format_RGB32;
    QTest::addRow("colour at full size")
        << false << QSize(64, 48) << scale << QSize(64, 48) << QImage::Format_RGB32;
    QTest::addRow("grey") << true << QSize(16, 12) << scale << QSize(16, 12)
                          << QImage::Format_Grayscale8;
    QTest::addRow("colour shrunk exactly")
        << false << QSize(30, 20) << JpegSize::Exactly << QSize(30, 20) << QImage::Format_RGB32;
    // Exactly still caps each side at the photo's: the width of 100 becomes 64 while the height of
    // 13 stays.
    QTest::addRow("colour stretched, never enlarged")
        << false << QSize(100, 13) << JpegSize::Exactly << QSize(64, 13) << QImage::Format_RGB32;
    QTest::addRow("grey shrunk exactly")
        << true << QSize(13, 10) << JpegSize::Exactly << QSize(13, 10) << QImage::Format_Grayscale8;
}

// A 64 x 48 photo (red left half, blue right half, or black and white) comes straight from
// libjpeg at n/8 of its size, or shrunk on the way to exactly the size asked, in the format
// it is drawn from, with its colours in place.
void tst_PictureLoader::jpegDecodesAtItsOwnScale()
{
    QFETCH(bool, grey);
    QFETCH(QSize, asked);
    QFETCH(JpegSize, fit);
    QFETCH(QSize, decoded);
    QFETCH(QImage::Format, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("halves.jpg"));
    QImage halves(64, 48, QImage::Format_RGB32);
    // The left half is red (or black) and the right half, from x = 32, blue (or white).
    halves.fill(grey ? Qt::black : Qt::red);
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x)
            halves.setPixel(x, y, grey ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
    // Converting first makes the saved JPEG grey, and the loader must return it as Grayscale8
    // rather than RGB32.
    if (grey)
        halves = halves.convertToFormat(QImage::Format_Grayscale8);
    // Quality 95 keeps both halves within near()'s tolerance.
    QVERIFY(halves.save(path, "JPEG", 95));

    PictureLoader loader;
    QVERIFY(loader.open(path));
    const QImage image = loader.decode(asked, fit);
    QCOMPARE(image.size(), decoded);
    QCOMPARE(image.format(), format);
    // Sampling at 1/8 and 7/8 of the width on the middle row stays away from the blurred seam at
    // the half.
    const int y = decoded.height() / 2;
    QVERIFY(near(image.pixel(decoded.width() / 8, y), grey ? Qt::black : Qt::red));
    QVERIFY(near(image.pixel(decoded.width() * 7 / 8, y), grey ? Qt::white : Qt::blue));
}

// Stored 40 x 20 (red left, blue right) with EXIF orientation 6: shown 20 x 40, red on top.
void tst_PictureLoader::photoIsTurnedUpright()
{
    PictureLoader loader;
    QVERIFY(loader.open(Fixture(QStringLiteral("exif_rotated.jpg"))));
    QCOMPARE(loader.pixelSize(), QSize(20, 40));
    // The turn swaps the extent as well as the pixel size.
    QVERIFY(loader.extentHiMetric().height() > loader.extentHiMetric().width());
    const QImage image = loader.decode(QSize(10, 20));
    QCOMPARE(image.size(), QSize(10, 20));
    // (5, 3) lies in the top quarter and (5, 16) in the bottom quarter of the 10 x 20 result.
    QVERIFY(near(image.pixel(5, 3), Qt::red));
    QVERIFY(near(image.pixel(5, 16), Qt::blue));
}

// A placeable metafile of 2 x 1 inch: blue left half, red right half.
void tst_PictureLoader::metafileDraws()
{
    PictureLoader loader;
    QVERIFY2(loader.open(Fixture(QStringLiteral("drawing.wmf"))),
             qPrintable(loader.error().description));
    QCOMPARE(loader.kind(), PictureKind::Metafile);
    // 2 x 1 inch at 2540 hundredths of a millimetre per inch.
    QCOMPARE(loader.extentHiMetric(), QSizeF(5080, 2540));
    const QImage image = loader.decode(QSize(200, 100));
    QCOMPARE(image.size(), QSize(200, 100));
    // In the 200 x 100 result, x = 50 is in the left half and x = 150 in the right.
    QVERIFY(near(image.pixel(50, 50), Qt::blue));
    QVERIFY(near(image.pixel(150, 50), Qt::red));
}

void tst_PictureLoader::unreadableFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<PictureFailure>("code");
    // Damaged or mislabelled files report InvalidPicture, an absent one FileNotFound.
    QTest::addRow("corrupt JPEG") << Fixture(QStringLiteral("corrupt.jpg"))
                                  << PictureFailure::InvalidPicture;
    QTest::addRow("text named .jpg")
        << Fixture(QStringLiteral("not_a_picture.jpg")) << PictureFailure::InvalidPicture;
    QTest::addRow("missing") << Fixture(QStringLiteral("no_such_picture.jpg"))
                             << PictureFailure::FileNotFound;
}

// A file the loader cannot read fails either at Open or at Decode, never with a picture.
void tst_PictureLoader::unreadableFiles()
{
    QFETCH(QString, path);
    QFETCH(PictureFailure, code);
    PictureLoader loader;
    // decode runs only when open succeeded; either way the code of the failure is read afterwards.
    const bool drawn = loader.open(path) && !loader.decode(QSize(10, 10)).isNull();
    QVERIFY(!drawn);
    QCOMPARE(loader.error().code, code);
}

namespace {
QByteArray fixtureBytes(const QString &name)
{
    QFile file(Fixture(name));
    // An empty array stands for a fixture that could not be read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setWord(QByteArray &bytes, int at, quint16 value)
{
    // Writes the value low byte first; at + 1 must lie inside the array.
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}
} // namespace

void tst_PictureLoader::hostileMetafilesAreRefused_data()
{
    // drawing.wmf: a 22-byte placeable header (box at 6, units per inch at 14), then the
    // metafile header (its size in words at 24, its largest record in words at 34).
    const QByteArray sound = fixtureBytes(QStringLiteral("drawing.wmf"));
    QTest::addColumn<QByteArray>("bytes");
    // The 22 placeable bytes, the 18-byte metafile header and 6 bytes more: 46 in all.
    QByteArray bytes = sound.left(22 + 18 + 6);
    // The words at 34 and 36 form one 32-bit value, 0x7FFFFFFF words, about 4.29 billion bytes,
    // against a file of 46.
    setWord(bytes, 34, 0xFFFF);
    setWord(bytes, 36, 0x7FFF);
    QTest::addRow("46 bytes, largest record 4 GB") << bytes;
    bytes = sound;
    // At one unit per inch, a box reaching 32767 units spans 32767 inches, about 832 m.
    setWord(bytes, 10, 32767);
    setWord(bytes, 14, 1);
    QTest::addRow("placeable box of 832 metres") << bytes;
    bytes = sound;
    // With 0 units per inch the box has no scale to convert it by.
    setWord(bytes, 14, 0);
    QTest::addRow("no units per inch") << bytes;
    bytes = sound;
    // Setting that box word to 0 leaves the box empty.
    setWord(bytes, 10, 0);
    QTest::addRow("empty placeable box") << bytes;
    bytes = sound;
    // 200 words is 400 bytes, against the 18 that the header holds.
    setWord(bytes, 24, 200);
    QTest::addRow("metafile header of 200 words") << bytes;
    // 30 bytes ends 8 bytes into the 18-byte metafile header.
    QTest::addRow("cut inside the metafile header") << sound.left(30);
}

void tst_PictureLoader::hostileMetafilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("img_01.wmf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    PictureLoader loader;
    // Each of these files must already fail at open, before any decode.
    QVERIFY(!loader.open(path));
    QCOMPARE(loader.error().code, PictureFailure::InvalidPicture);
}

// An area of 40000 x 40000 pixels would take 6.4 GB as an image.
void tst_PictureLoader::metafileDrawnNoLargerThanABitmapMayBe()
{
    PictureLoader loader;
    QVERIFY(loader.open(Fixture(QStringLiteral("drawing.wmf"))));
    const QImage image = loader.decode(QSize(40000, 40000));
    QVERIFY2(!image.isNull(), qPrintable(loader.error().description));
    // allocationLimit is in megabytes, so it is scaled to bytes; the loader must draw smaller
    // rather than fail.
    QVERIFY(image.sizeInBytes() <= qint64(QImageReader::allocationLimit()) * 1024 * 1024);
    // Shrunk, the square request stays square.
    QCOMPARE(image.width(), image.height());
    // A quarter of the way across lies in the blue left half.
    QVERIFY(near(image.pixel(image.width() / 4, image.height() / 2), Qt::blue));
}

QTEST_GUILESS_MAIN(tst_PictureLoader)
#include "tst_PictureLoader.moc"
