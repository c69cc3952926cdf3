#pragma once

#include "platform/fontchoice.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <array>

// The four records of a calendar definition and their sub-records. Member order and sizes are
// the file layout of "caldef.dat" (see definitioncodec.h); the member types keep the stored values
// exactly, so a definition saved again is byte-for-byte what was read. Dates: days since
// 1899-12-30. Positions: millimetres from the page's top-left corner.

// A yes/no member, stored as -1 (yes) or 0 (no). A file may hold any other number; it is kept as
// read. Such a value draws as yes (anything not 0) but grants nothing and shows no embedded
// message: only an exact yes does.
class Flag
{
public:
    constexpr Flag() = default;
    constexpr Flag(bool yes)
        : m_stored(yes ? -1 : 0)
    {}
    // A number is the file's form: say Flag::fromFile(n) so that 1 does not become -1.
    template<typename Number> Flag(Number) = delete;
    static constexpr Flag fromFile(qint16 stored)
    {
        Flag flag;
        flag.m_stored = stored;
        return flag;
    }
    constexpr qint16 toFile() const { return m_stored; }

    constexpr explicit operator bool() const { return m_stored != 0; }
    constexpr bool isExactlyYes() const { return m_stored == -1; }
    constexpr bool operator==(const Flag &) const = default;

private:
    qint16 m_stored = 0;
};

// A colour, stored as 0x00BBGGRR or -1 for none (transparent text background, line not drawn).
class Colour
{
public:
    constexpr Colour() = default; // black
    // An invalid QColor is none.
    Colour(const QColor &colour)
        : m_stored(colour.isValid()
                       ? qint32(colour.red() | (colour.green() << 8) | (colour.blue() << 16))
                       : -1)
    {}
    static constexpr Colour none() { return fromFile(-1); }
    static constexpr Colour fromFile(qint32 stored)
    {
        Colour colour;
        colour.m_stored = stored;
        return colour;
    }
    constexpr qint32 toFile() const { return m_stored; }

    constexpr bool isNone() const { return m_stored == -1; }
    // Invalid when none; otherwise the low three bytes.
    QColor toQColor() const
    {
        if (isNone())
            return {};
        const auto bgr = quint32(m_stored);
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
    constexpr bool operator==(const Colour &) const = default;

private:
    qint32 m_stored = 0;
};

// Codes as the file stores them; a file may hold a value not named here.
enum class Orientation : qint16 { Portrait = 1, Landscape = 2 };
enum class PaperSize : qint16 { Letter = 1, A4 = 9, A5 = 11 };
// How far the user has come on the design road; a calendar reopens at the next step.
enum class Stage : qint16 { New = 0, Named = 1, PaperChosen = 2, Designed = 3, PicturesChosen = 4 };
enum class LinePattern : qint16 { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
// Stretch fills the area; best fit keeps the picture's proportions inside it; crop fills the
// area with the part of the picture of the area's proportions (its MonthExtra's crop says
// which). Older readers draw any code but -1 stretched.
enum class FitMode : qint16 { Stretch = 0, BestFit = -1, Crop = 1 };

enum class WeekStart : qint16 { Monday = 0, Sunday = 1, Saturday = 2 };

// The date grid's layout choices, kept in its Reserved6 (docs/calendar-file.md): 0, what every
// earlier calendar holds, draws the grid as it always was. Bits not named here are kept as read.
struct GridChoices {
    WeekStart weekStart = WeekStart::Monday;
    bool compactRows = false;  // only the week rows the month needs
    bool fitTexts = false;     // short day names together, a smaller title before a cut one
    bool markWeekends = false; // Saturdays and Sundays in the Holidays style
    qint16 holidayRegion = 0;  // public holidays in the Holidays style; 0 none
    bool holidayNames = false; // a holiday's name printed small in its day
    bool largeMoon = false;    // moon marks a quarter of the row high
    qint16 otherBits = 0;

    static constexpr qint16 WeekStartBits = 0x3;
    static constexpr qint16 CompactRowsBit = 0x4;
    static constexpr qint16 FitTextsBit = 0x8;
    static constexpr qint16 MarkWeekendsBit = 0x10;
    static constexpr int RegionShift = 5;
    static constexpr qint16 RegionBits = 0x7E0; // six bits: regions 1 to 63
    static constexpr qint16 HolidayNamesBit = 0x800;
    static constexpr qint16 LargeMoonBit = 0x1000;
    static constexpr qint16 KnownBits = WeekStartBits | CompactRowsBit | FitTextsBit
                                        | MarkWeekendsBit | RegionBits | HolidayNamesBit
                                        | LargeMoonBit;
    static constexpr qint16 LargestRegion = RegionBits >> RegionShift;

    static constexpr GridChoices fromFile(qint16 stored)
    {
        GridChoices choices;
        choices.weekStart = WeekStart(stored & WeekStartBits);
        choices.compactRows = stored & CompactRowsBit;
        choices.fitTexts = stored & FitTextsBit;
        choices.markWeekends = stored & MarkWeekendsBit;
        choices.holidayRegion = qint16((stored & RegionBits) >> RegionShift);
        choices.holidayNames = stored & HolidayNamesBit;
        choices.largeMoon = stored & LargeMoonBit;
        choices.otherBits = qint16(stored & ~KnownBits);
        return choices;
    }
    constexpr qint16 toFile() const
    {
        return qint16((qint16(weekStart) & WeekStartBits) | (compactRows ? CompactRowsBit : 0)
                      | (fitTexts ? FitTextsBit : 0) | (markWeekends ? MarkWeekendsBit : 0)
                      | ((holidayRegion << RegionShift) & RegionBits)
                      | (holidayNames ? HolidayNamesBit : 0) | (largeMoon ? LargeMoonBit : 0)
                      | (otherBits & ~KnownBits));
    }
    // The week's first day, Monday 1 to Sunday 7 as QDate counts; an unknown code is Monday.
    constexpr int firstDayOfWeek() const
    {
        switch (weekStart) {
        case WeekStart::Sunday:
            return 7;
        case WeekStart::Saturday:
            return 6;
        default:
            return 1;
        }
    }
    bool operator==(const GridChoices &) const = default;
};

inline const QString DefinitionIdentification = QStringLiteral("Ombrel Calendar Definition File");

struct TextOpt {
    Flag enabled;
    QString text;
    bool operator==(const TextOpt &) const = default;
};

struct FontSpec {
    QString name;
    float size = 0; // points
    Flag bold;
    Flag italic;
    Flag strikethru;
    Flag underline;
    bool operator==(const FontSpec &) const = default;

    // As the font dialog offers it, and back; a style other than yes or no reads as yes.
    FontChoice toChoice() const
    {
        return {name, size, bool(bold), bool(italic), bool(strikethru), bool(underline)};
    }
    static FontSpec of(const FontChoice &choice)
    {
        return {choice.name,   choice.size,       choice.bold,
                choice.italic, choice.strikethru, choice.underline};
    }
    // unsetPoints: the size in points when none is stored (see FontChoice::toQFont).
    QFont toQFont(double unsetPoints = 0) const { return toChoice().toQFont(unsetPoints); }
};

struct TextStyle {
    Flag shown;
    FontSpec font;
    Colour foreColour;
    Colour backColour = Colour::none(); // none: transparent
    qint16 position = 5;                // 1..9, row by row from the top-left, 5 = centre
    bool operator==(const TextStyle &) const = default;
};

struct LineStyle {
    qint32 width = 1; // screen pixels, 1..10
    LinePattern pattern = LinePattern::Solid;
    Colour colour; // none: not drawn
    bool operator==(const LineStyle &) const = default;
};

// The calendar's stored pictures: one entry a month, January first, in caldef.dat and in the
// composite file's picture table alike.
constexpr int PictureSlots = 12;

struct MonthPicture {
    qint16 month = -1;     // slot + 1 (1..12) once a picture is associated, -1 = none
    QString fileExtension; // lower case, without the dot
    FitMode fitMode = FitMode::BestFit;
    QString caption; // unused
    bool operator==(const MonthPicture &) const = default;
};

// Which part of the picture a cropped month shows, kept in the first six of the month extra
// record's 16 reserved bytes (docs/calendar-file.md); all zero is the centred part, unzoomed.
// The values are kept as read; the engine holds them to their limits where it draws.
struct MonthCrop {
    qint16 offsetX = 0; // the shown part's centre from the picture's, 1/10000 of its width
    qint16 offsetY = 0; // likewise down, 1/10000 of its height
    qint16 zoom = 0;    // thousandths above 1: 0 shows the largest part, 1000 half as much
    bool operator==(const MonthCrop &) const = default;
};

struct MonthExtra {
    MonthCrop crop;
    QByteArray spare = QByteArray(10, '\0'); // the rest of the reserved bytes, kept as read
    MonthPicture picture{0, {}, FitMode::Stretch, {}};
    bool operator==(const MonthExtra &) const = default;
};

struct CalendarHeader {
    QString identification = DefinitionIdentification;
    float formatVersion = 1;
    QString displayName;
    QString folderName;
    double created = 0;
    double lastSaved = 0;
    QString creatorId = QStringLiteral("0000");
    Flag mayPrint;
    Flag mayExport;
    Flag mayModify;
    Flag keepParts;
    QByteArray reserved1 = QByteArray(6, '\0');
    Flag extendedFormat = true;
    qint16 pageWidthMm = 210;
    qint16 pageHeightMm = 297;
    PaperSize paperSize = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    Flag printLandscape;
    Stage stageReached = Stage::New;
    bool operator==(const CalendarHeader &) const = default;
};

struct CalendarTexts {
    qint16 passCRC = 0; // non-zero: a password is set
    QByteArray reserved2 = QByteArray(10, '\0');
    QByteArray reserved3 = QByteArray(16, '\0');
    QByteArray reserved4 = QByteArray(16, '\0');
    TextOpt loadMessage;
    TextOpt printMessage;
    TextOpt exportMessage;
    TextOpt password;
    TextOpt spareText;
    bool operator==(const CalendarTexts &) const = default;
};

struct DateGridObject {
    float left = -1; // -1 = not placed yet
    float top = 0;
    float width = 0;
    float height = 0;
    qint16 language = 1; // 1..6
    qint16 year = 0;
    TextStyle yearTitle;
    TextStyle dayNames;
    TextStyle dayNumbers;
    TextStyle holidays;
    TextStyle moonPhases;
    Colour fillColour = Colour::none();
    qint32 reserved5 = -1;
    GridChoices choices; // stored as Reserved6
    LineStyle borderLine;
    LineStyle horizontalLines;
    LineStyle verticalLines;
    bool operator==(const DateGridObject &) const = default;
};

struct PictureObject {
    float left = -1; // -1 = not placed yet
    float top = 0;
    float width = 0;
    float height = 0;
    QByteArray reserved7 = QByteArray(16, '\0');
    std::array<MonthPicture, PictureSlots> months; // January to December
    std::array<MonthExtra, PictureSlots> monthExtras;
    bool operator==(const PictureObject &) const = default;
};

struct Calendar {
    CalendarHeader header;
    CalendarTexts texts;
    DateGridObject grid;
    PictureObject picture;
    bool operator==(const Calendar &) const = default;
};
