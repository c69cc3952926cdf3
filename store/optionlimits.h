#pragma once

// The values the windows offer for a calendar's options. The command line's `ombrel set` takes
// the same values (shell/calendaroptions.cpp), so both read them from here.
namespace OptionLimits {
// Step four's year list.
constexpr int FirstYear = 2000;
constexpr int LastYear = 2050;
// The grid style dialog's line widths, screen pixels.
constexpr int WidestLine = 10;
// The font sizes the text style dialog keeps (a larger or smaller choice is brought within
// them), points.
constexpr float SmallestFontSize = 6;
constexpr float LargestFontSize = 36;
} // namespace OptionLimits
