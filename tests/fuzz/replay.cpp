// main() of a fuzz target in the normal build: runs the target once on every file of the
// folders and files named on the command line (arguments starting with "-" are libFuzzer's
// and skipped). Fails when there was nothing to run.

#include "tests/fuzz/fuzztarget.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        QDirIterator it(argument, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        if (!it.hasNext())
            files.append(argument);
        while (it.hasNext())
            files.append(it.next());
    }
    files.sort();
    int run = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "running %s (%lld bytes)\n", qPrintable(path),
                     static_cast<long long>(bytes.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                               size_t(bytes.size()));
        ++run;
    }
    std::fprintf(stderr, "%d inputs ran\n", run);
    return run > 0 ? 0 : 1;
}
