// Any bytes as "caldef.dat", decoded, laid out and drawn as a month page at a low resolution:
// whatever the records say, drawing finishes without a memory or arithmetic fault.

#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "engine/sheetpainter.h"
#include "store/definitioncodec.h"
#include "tests/fuzz/fuzztarget.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {
constexpr double Dpi = 12;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    initLanguages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Calendar calendar;
    if (decodeDefinition(fuzzBytes(data, size), calendar) != DecodeResult::Ok)
        return 0;
    FUZZ_EXPECT(calendar.header.pageWidthMm <= MaxPageSizeMm);
    FUZZ_EXPECT(calendar.header.pageHeightMm <= MaxPageSizeMm);
    const int year
        = calendar.grid.year >= 1 && calendar.grid.year <= 9999 ? calendar.grid.year : 2026;
    const int month = size > 0 ? data[size - 1] % MonthsInYear + 1 : 1;
    ImageTarget target(calendar.header.pageWidthMm, calendar.header.pageHeightMm, Dpi);
    // No picture files: the picture step reports the missing file and the grid is drawn.
    static QTemporaryDir folder;
    paintSheet(calendar, {Sheet::Kind::Month, year, month}, SheetSources::folder(folder.path()),
               target);
    return 0;
}
