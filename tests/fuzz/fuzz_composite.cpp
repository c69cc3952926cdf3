// Any bytes as a ".cal" file, really unpacked in a private home: afterwards the file is as it
// was, and the resource folder holds either nothing or one complete calendar folder of plain
// files with the names a calendar folder has.

#include "platform/progress.h"
#include "store/calendarfile.h"
#include "store/compositefile.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the unpacked folder is a plain file a calendar folder may hold.
void expectCalendarFolder(const QString &folder, const QByteArray &packed)
{
    static const QRegularExpression picture(
        QStringLiteral("^img_(0[1-9]|1[0-2])\\.[A-Za-z0-9]{1,8}$"));
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                           | QDir::System | QDir::NoDotAndDotDot);
    bool definition = false;
    for (const QFileInfo &file : files) {
        FUZZ_EXPECT(file.isFile() && !file.isSymLink());
        definition |= file.fileName() == DefinitionFileName;
        FUZZ_EXPECT(file.fileName() == DefinitionFileName || file.fileName() == CompositeCopyName
                    || picture.match(file.fileName()).hasMatch());
    }
    FUZZ_EXPECT(definition);
    FUZZ_EXPECT(contents(QDir(folder).filePath(CompositeCopyName)) == packed);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TemporaryHome home;
    const QByteArray packed = fuzzBytes(data, size);
    const QString path = QDir(home.path()).filePath(QStringLiteral("input.cal"));
    {
        QFile file(path);
        FUZZ_EXPECT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_EXPECT(file.write(packed) == packed.size());
    }
    NullProgress progress;
    const ExpandedComposite expanded = expandComposite(path, {}, progress, CompositeSource::Keep);

    FUZZ_EXPECT(contents(path) == packed);
    const QStringList made
        = QDir(home.resources())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (expanded.calendar) {
        FUZZ_EXPECT(expanded.outcome.ok());
        FUZZ_EXPECT(made == QStringList{expanded.calendar->header.folderName});
        expectCalendarFolder(calendarFolderPath(made.first()), packed);
    } else {
        FUZZ_EXPECT(!expanded.outcome.ok());
        FUZZ_EXPECT(made.isEmpty());
    }
    QDir(home.resources()).removeRecursively();
    QDir().mkpath(home.resources());
    return 0;
}
