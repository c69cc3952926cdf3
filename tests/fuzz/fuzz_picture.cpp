// Any bytes as a month's picture file: it opens or fails with a reason, and decodes no larger
// than asked.

#include "engine/pictureloader.h"
#include "tests/fuzz/fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {
// Side of the square that each decode request is clipped to; the size check after decoding
// compares against it too.
constexpr int Side = 256;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform lets the application start without a display, and the static
    // application lasts for all runs.
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One folder serves the whole run, and Truncate below makes each input replace the previous
    // file.
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("img_01.pic"));
    {
        QFile file(path);
        FUZZ_EXPECT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_EXPECT(file.write(fuzzBytes(data, size)) == qint64(size));
    }
    PictureLoader loader;
    if (!loader.open(path)) {
        FUZZ_EXPECT(loader.error().code != PictureFailure::None);
        return 0;
    }
    FUZZ_EXPECT(loader.kind() != PictureKind::None);
    // Each side is clipped separately, so a 1000 by 100 picture is asked for at 256 by 100.
    const QImage image = loader.decode(loader.pixelSize().boundedTo({Side, Side}));
    // A null image and a reported failure must always go together.
    FUZZ_EXPECT(image.isNull() == (loader.error().code != PictureFailure::None));
    FUZZ_EXPECT(image.width() <= Side && image.height() <= Side);
    return 0;
}
