// Any text as "update.txt": the parser never fails hard, and a file name it stores stays
// inside the folder it is saved in.

#include "tests/fuzz/fuzztarget.h"
#include "update/updatefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const UpdateParse parse = parseUpdateText(QString::fromUtf8(fuzzBytes(data, size)), {});
    for (const UpdateObject *object : {&parse.entries.program, &parse.entries.notice}) {
        FUZZ_EXPECT(object->fileName.isEmpty() || isPlainFileName(object->fileName));
        FUZZ_EXPECT(object->fileName != QLatin1String("."));
    }
    return 0;
}
