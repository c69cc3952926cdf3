// Any bytes as "caldef.dat": a definition that decodes in the long form encodes, decodes and
// encodes again to the same bytes (bytes, not records: a date may be a NaN, never equal to
// itself).

#include "store/definitioncodec.h"
#include "tests/fuzz/fuzztarget.h"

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
    const QByteArray encoded = encodeDefinition(definition);
    Calendar again;
    FUZZ_EXPECT(decodeDefinition(encoded, again) == DecodeResult::Ok);
    FUZZ_EXPECT(encodeDefinition(again) == encoded);
    return 0;
}
