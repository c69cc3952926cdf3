// Any bytes as an iCalendar file to import: reading finishes without a memory fault, every date
// taken lies in the years printed and lasts under a year, and the dates written out read back
// the same.

#include "store/icalendar.h"
#include "tests/fuzz/fuzztarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReadDates read = readICalendar(fuzzBytes(data, size));
    for (const DateEntry &entry : read.entries) {
        FUZZ_EXPECT(entry.first.isValid() && entry.last.isValid());
        FUZZ_EXPECT(entry.first <= entry.last && entry.first.daysTo(entry.last) < 366);
        FUZZ_EXPECT(entry.first.year() >= DateLimits::FirstYear);
        FUZZ_EXPECT(entry.last.year() <= DateLimits::LastYear);
    }
    if (!read.error.isEmpty() || read.entries.isEmpty())
        return 0;
    const ReadDates again = readICalendar(writeICalendar(read.entries));
    FUZZ_EXPECT(again.error.isEmpty() && again.skipped.isEmpty());
    FUZZ_EXPECT(again.entries == read.entries);
    return 0;
}
