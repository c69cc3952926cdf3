// Any bytes as "caldef.dat": a definition that decodes in the long form encodes, decodes and
// encodes again to the same bytes (bytes, not records: a date may be a NaN, never equal to
// itself), and its grid draws as the designer draws the selected grid, without a memory or
// arithmetic fault.

#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "engine/monthlayout.h"
#include "store/definitioncodec.h"
#include "tests/fuzz/fuzztarget.h"

#include <QGuiApplication>

namespace {
constexpr double Dpi = 12;

void drawSelectedGrid(const Calendar &definition)
{
    const int year
        = definition.grid.year >= 1 && definition.grid.year <= 9999 ? definition.grid.year : 2026;
    ImageTarget target(definition.header.pageWidthMm, definition.header.pageHeightMm, Dpi);
    drawGrid(definition, layOutMonth(definition, QDate(year, 1, 1)), target,
             {.selectionMark = true});
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    initLanguages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Calendar definition;
    const DecodeResult result = decodeDefinition(fuzzBytes(data, size), definition);
    if (result != DecodeResult::Ok || !definition.header.extendedFormat.isExactlyYes())
        return 0;
    for (const TextStyle *style :
         {&definition.grid.yearTitle, &definition.grid.dayNames, &definition.grid.dayNumbers,
          &definition.grid.holidays, &definition.grid.moonPhases})
        FUZZ_EXPECT(style->font.size >= 0 && style->font.size <= 1000);
    for (const LineStyle *line : {&definition.grid.borderLine, &definition.grid.horizontalLines,
                                  &definition.grid.verticalLines})
        FUZZ_EXPECT(line->width >= 1 && line->width <= 10);
    const QByteArray encoded = encodeDefinition(definition);
    Calendar again;
    FUZZ_EXPECT(decodeDefinition(encoded, again) == DecodeResult::Ok);
    FUZZ_EXPECT(encodeDefinition(again) == encoded);
    drawSelectedGrid(definition);
    return 0;
}
