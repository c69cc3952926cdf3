#include "engine/imagebuffers.h"

#include <QThreadPool>
#include <QtTest>

#include <atomic>

namespace {
// A decoded page photo: 2103 x 1402 pixels of 32 bits, well past the size that is pooled.
const QSize PagePhoto(2103, 1402);
} // namespace

class tst_ImageBuffers : public QObject
{
    Q_OBJECT

private slots:
    void imagesAreWhatQImageMakes_data();
    void imagesAreWhatQImageMakes();
    void goneImageLendsItsBufferToTheNext();
    void copiesAreIndependent();
    void threadsShareThePool();
};

void tst_ImageBuffers::imagesAreWhatQImageMakes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::addRow("page photo") << PagePhoto << QImage::Format_RGB32;
    QTest::addRow("grey page photo, odd width") << QSize(4001, 1999) << QImage::Format_Grayscale8;
    QTest::addRow("small") << QSize(30, 20) << QImage::Format_RGB32;
}

void tst_ImageBuffers::imagesAreWhatQImageMakes()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QImage image = pooledImage(size, format);
    const QImage plain(size, format);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), format);
    QCOMPARE(image.bytesPerLine(), plain.bytesPerLine());
    // Every pixel can be written and read back.
    const QColor fill(100, 100, 100), last(200, 200, 200);
    image.fill(fill);
    image.setPixelColor(size.width() - 1, size.height() - 1, last);
    QCOMPARE(image.pixelColor(0, 0), fill);
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), last);
    QCOMPARE(image.pixelColor(size.width() - 2, size.height() - 1), fill);
}

void tst_ImageBuffers::goneImageLendsItsBufferToTheNext()
{
    const uchar *first = nullptr;
    {
        QImage image = pooledImage(PagePhoto, QImage::Format_RGB32);
        first = image.constBits();
    }
    QImage next = pooledImage(PagePhoto, QImage::Format_RGB32);
    QCOMPARE(next.constBits(), first);
    // While one lives, another of its size gets a buffer of its own.
    const QImage other = pooledImage(PagePhoto, QImage::Format_RGB32);
    QVERIFY(other.constBits() != next.constBits());
}

void tst_ImageBuffers::copiesAreIndependent()
{
    QImage image = pooledImage(PagePhoto, QImage::Format_RGB32);
    image.fill(Qt::green);
    QImage copy = image;
    copy.setPixel(10, 10, qRgb(0, 0, 255));
    QCOMPARE(image.pixel(10, 10), qRgb(0, 255, 0));
    QCOMPARE(copy.pixel(10, 10), qRgb(0, 0, 255));
    // The copy outlives the image whose buffer it came from.
    image = QImage();
    const QImage reused = pooledImage(PagePhoto, QImage::Format_RGB32);
    QCOMPARE(copy.pixel(11, 11), qRgb(0, 255, 0));
}

void tst_ImageBuffers::threadsShareThePool()
{
    // Decoders take buffers on workers and the page drawing gives them back on another thread.
    QThreadPool workers;
    workers.setMaxThreadCount(4);
    std::atomic<int> wrong = 0;
    for (int i = 0; i < 24; ++i) {
        workers.start([i, &wrong] {
            QImage image = pooledImage(PagePhoto, QImage::Format_RGB32);
            image.fill(QColor(i, i, i));
            if (image.pixel(PagePhoto.width() - 1, PagePhoto.height() - 1) != qRgb(i, i, i))
                ++wrong;
        });
    }
    workers.waitForDone();
    QCOMPARE(wrong.load(), 0);
}

QTEST_GUILESS_MAIN(tst_ImageBuffers)
#include "tst_ImageBuffers.moc"
