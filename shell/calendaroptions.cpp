/*
 * Builds one fixed table of calendar options, each a key, a help pattern, the text of allowed
 * values, a getter that returns the current value as JSON and a setter that parses text and
 * returns false to refuse it. Small factories turn a generic access lambda, which returns a
 * reference to one calendar member, into the getter and the setter of one kind of value: yes/no, a
 * whole number, a word from a list, a colour, millimetres, a font name or a font size. The table
 * is built once on first use and searched by exact key. After the setters of all given keys have
 * run, finishOptions recomputes the page when paper or orientation changed, reconciles line
 * patterns with line widths, and checks that each placed area stays on the page, returning the
 * errors as text.
 */
#include "shell/calendaroptions.h"

#include "engine/holidays.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "print/pagegeometry.h"
#include "store/calendardocument.h"
#include "store/definitioncodec.h"
#include "store/optionlimits.h"
#include "store/windows1252.h"
#include "wizard/finetunedialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace {
// The limits of the windows that take these values (tests check them against the windows).
using OptionLimits::FirstYear;
using OptionLimits::LargestFontSize;
using OptionLimits::LastYear;
using OptionLimits::SmallestFontSize;
using OptionLimits::WidestLine;
// Step four holds a crop's centre inside the picture and its zoom below MaxCropZoom.
constexpr int FarthestCropOffset = 5000;
// The zoom is kept in thousandths above 1, so with a MaxCropZoom of 4, say, the largest value
// accepted is (4 - 1) * 1000 = 3000; int() drops any fraction.
constexpr int DeepestCropZoom = int((MaxCropZoom - 1) * 1000);

using Getter = std::function<QJsonValue(const Calendar &, const QString &)>;
using Setter = std::function<bool(Calendar &, const QString &)>;

// key is the real key; pattern is what the help lists, shared by keys that differ only by line,
// text or month (line.border.width and line.vertical.width both list as line.L.width).
struct Name {
    QString key;
    QString pattern;
};

// Without a pattern the key stands as its own pattern, so the help lists it as it is.
Name named(const QString &key, const QString &pattern = QString())
{
    return {key, pattern.isEmpty() ? key : pattern};
}

// The fields go in CalendarOption's member order: key, pattern, allowed text, getter, setter.
CalendarOption option(const Name &name, const QString &allowed, Getter get, Setter set)
{
    return {name.key, name.pattern, allowed, std::move(get), std::move(set)};
}

// Seven significant digits are enough to show a float at its own precision, so 32.1f, held as
// 32.0999985, prints as "32.1"; the same text is used in messages.
QString floatText(float value)
{
    return QString::number(double(value), 'g', 7);
}

// A float as its shortest text reads, so that 32.1f shows as 32.1.
QJsonValue floatValue(float value)
{
    // Widening the float straight to double would give 32.099998474121094; going through the text
    // gives the double nearest 32.1.
    return floatText(value).toDouble();
}

// toInt fails on empty text, stray characters or numbers outside int's range; any of these gives
// no number.
std::optional<int> wholeNumberOf(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Infinities and NaN are refused here because a NaN fails every comparison and would otherwise
// pass the callers' range tests.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// "a or b", "a, b or c".
QString alternatives(const QStringList &words)
{
    // With no words this gives an empty text; with one word, the word itself.
    if (words.size() < 2)
        return words.join(QString());
    // All words but the last are joined by commas, then " or " and the last word: {"solid", "dot",
    // "dash"} gives "solid, dot or dash".
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ")
           + words.last();
}

// Each option reaches its member through an access: a generic lambda that returns the member
// of a const calendar for get and of a calendar being changed for set.
template<typename Access> CalendarOption yesNo(const Name &name, Access access)
{
    // The getter converts the member to bool, so any nonzero stored value reads as yes.
    return option(
        name, QStringLiteral("yes or no"),
        [access](const Calendar &calendar, const QString &) {
            return QJsonValue(bool(access(calendar)));
        },
        [access](Calendar &calendar, const QString &value) {
            // Case and surrounding spaces are ignored: " Yes " is taken as yes, while "true" or
            // "1" are refused.
            const QString word = value.trimmed().toLower();
            if (word != QLatin1String("yes") && word != QLatin1String("no"))
                return false;
            using Stored = std::remove_cvref_t<decltype(access(calendar))>;
            // Stored strips the reference and const from the member's type, so the bool converts
            // into whatever type the member is declared with.
            access(calendar) = Stored(word == QLatin1String("yes"));
            return true;
        });
}

template<typename Access>
CalendarOption wholeNumber(const Name &name, const QString &allowed,
                           const std::function<bool(int)> &accepts, Access access)
{
    // The caller supplies both the allowed text and the accepts predicate, for ranges that are not
    // a plain lowest-to-highest span.
    return option(
        name, allowed,
        [access](const Calendar &calendar, const QString &) {
            return QJsonValue(int(access(calendar)));
        },
        [access, accepts](Calendar &calendar, const QString &value) {
            // Nothing is stored unless the text parses as an int and the predicate accepts it.
            const std::optional<int> number = wholeNumberOf(value);
            if (!number || !accepts(*number))
                return false;
            using Stored = std::remove_cvref_t<decltype(access(calendar))>;
            // The int is converted to the member's own type, so only the accepted range keeps the
            // value within that type.
            access(calendar) = Stored(*number);
            return true;
        });
}

template<typename Access>
CalendarOption wholeNumber(const Name &name, int lowest, int highest, const QString &meaning,
                           Access access)
{
    // For example, 1, 9 and a meaning give "a whole number from 1 to 9 (row by row ...)"; an empty
    // meaning adds no brackets.
    const QString allowed
        = QStringLiteral("a whole number from %1 to %2").arg(lowest).arg(highest)
          + (meaning.isEmpty() ? QString() : QStringLiteral(" (") + meaning + QLatin1Char(')'));
    return wholeNumber(
        name, allowed,
        [lowest, highest](int number) { return number >= lowest && number <= highest; }, access);
}

template<typename Code, typename Access>
CalendarOption choice(const Name &name, const QList<std::pair<QString, Code>> &words, Access access)
{
    // The words are listed in the order given, and the help shows them in that order.
    QStringList listed;
    for (const auto &[word, code] : words)
        listed.append(word);
    return option(
        name, alternatives(listed),
        [access, words](const Calendar &calendar, const QString &) {
            // The first word whose code equals the stored value is shown, so if two words share
            // one code, the earlier one wins.
            for (const auto &[word, code] : words) {
                if (access(calendar) == code)
                    return QJsonValue(word);
            }
            // A code this program does not name, kept as read.
            return QJsonValue(QString::number(int(access(calendar))));
        },
        [access, words](Calendar &calendar, const QString &value) {
            for (const auto &[word, code] : words) {
                // Matching is trimmed and case-insensitive: "Landscape" sets
                // Orientation::Landscape. Only the listed words are accepted, never a number.
                if (value.trimmed().compare(word, Qt::CaseInsensitive) == 0) {
                    access(calendar) = code;
                    return true;
                }
            }
            return false;
        });
}

// noneMeans: what "none" stands for; empty when the colour must be one.
template<typename Access>
CalendarOption colour(const Name &name, const QString &noneMeans, Access access)
{
    // An empty noneMeans means the colour is required, and "none" is then left out of the allowed
    // text.
    const QString allowed = noneMeans.isEmpty() ? QStringLiteral("a colour #rrggbb")
                                                : QStringLiteral("a colour #rrggbb, or none (")
                                                      + noneMeans + QLatin1Char(')');
    return option(
        name, allowed,
        [access](const Calendar &calendar, const QString &) {
            const Colour stored = access(calendar);
            // name(HexRgb) writes lowercase #rrggbb, the same form the setter reads.
            return QJsonValue(stored.isNone() ? QStringLiteral("none")
                                              : stored.toQColor().name(QColor::HexRgb));
        },
        [access, noneMeans](Calendar &calendar, const QString &value) {
            const QString text = value.trimmed().toLower();
            // "none" is accepted only where noneMeans is given; elsewhere it falls through to the
            // hex test and is refused by the length check.
            if (text == QLatin1String("none") && !noneMeans.isEmpty()) {
                access(calendar) = Colour::none();
                return true;
            }
            bool ok = false;
            // The six digits after '#' are read as base 16, so "#ff8000" gives 0xff8000. Nothing
            // is stored until the length, the '#' and the parse have all passed.
            const uint rgb = text.mid(1).toUInt(&ok, 16);
            if (text.size() != 7 || !text.startsWith(QLatin1Char('#')) || !ok)
                return false;
            // fromRgb takes red, green and blue from the value and makes the colour opaque.
            access(calendar) = Colour(QColor::fromRgb(QRgb(rgb)));
            return true;
        });
}

// As the fine-tune dialog takes them: no sign, rounded to tenths. Whether the area stays on
// the page is checked once every key is stored (finishOptions).
template<typename Access>
CalendarOption millimetres(const Name &name, const QString &allowed, Access access)
{
    return option(
        name, allowed,
        [access](const Calendar &calendar, const QString &) {
            // Read through floatValue, so a stored 12.3f shows as 12.3 rather than 12.30000019.
            return floatValue(access(calendar));
        },
        [access](Calendar &calendar, const QString &value) {
            const std::optional<double> number = numberOf(value);
            // The value must lie from 0 to MaxPageSizeMm; whether it fits the actual page is left
            // to checkAxis, which knows all the values given.
            if (!number || *number < 0 || *number > MaxPageSizeMm)
                return false;
            // The value is stored already rounded to tenths, at the precision the fine-tune dialog
            // works in.
            access(calendar) = toTenths(float(*number));
            return true;
        });
}

template<typename Access> CalendarOption fontName(const Name &name, Access access)
{
    return option(
        name, QStringLiteral("a font family name in Windows-1252 characters"),
        [access](const Calendar &calendar, const QString &) {
            return QJsonValue(access(calendar));
        },
        [access](Calendar &calendar, const QString &value) {
            const QString family = value.trimmed();
            // Any control character, tab included, refuses the name.
            const bool control = std::any_of(family.begin(), family.end(), [](QChar c) {
                return c.category() == QChar::Other_Control;
            });
            // The file keeps names in Windows-1252: anything else would come back as '?'.
            if (family.isEmpty() || control || fromWindows1252(toWindows1252(family)) != family)
                return false;
            access(calendar) = family;
            return true;
        });
}

template<typename Access> CalendarOption fontSize(const Name &name, Access access)
{
    // The limits are printed with floatText, so they read as they would be typed.
    return option(
        name,
        QStringLiteral("a size in points from %1 to %2")
            .arg(floatText(SmallestFontSize), floatText(LargestFontSize)),
        [access](const Calendar &calendar, const QString &) {
            return floatValue(access(calendar));
        },
        [access](Calendar &calendar, const QString &value) {
            const std::optional<double> size = numberOf(value);
            if (!size || *size < SmallestFontSize || *size > LargestFontSize)
                return false;
            // Unlike millimetres, sizes are stored as given, with no rounding to tenths.
            access(calendar) = float(*size);
            return true;
        });
}

CalendarOption pictureFile(int month)
{
    // The key is picture.1 to picture.12, listed once as picture.M. The setter is left empty, and
    // the month is recorded in pictureMonth instead; this is the only option built here that sets
    // it.
    CalendarOption file = option(
        named(QStringLiteral("picture.%1").arg(month), QStringLiteral("picture.M")),
        QStringLiteral("a picture file (JPEG, PNG, BMP, GIF, TIFF, WebP or WMF), copied into "
                       "the calendar as the picture step copies it; empty: no picture"),
        [month](const Calendar &calendar, const QString &folderPath) {
            // Months 1 to 12 map to indexes 0 to 11; an entry whose month is -1 holds no picture
            // and reads as an empty text.
            const MonthPicture &entry = calendar.picture.months[month - 1];
            // Otherwise the path is built from the folder passed as the getter's second argument,
            // the month's sheet and the stored file extension.
            return QJsonValue(entry.month == -1
                                  ? QString()
                                  : monthPicturePath(folderPath, monthSheet(calendar, month),
                                                     entry.fileExtension));
        },
        {});
    file.pictureMonth = month;
    return file;
}

template<typename Access>
void addArea(QList<CalendarOption> &options, const QString &object, Access access)
{
    // Keys are the object's name plus the member, such as grid.width; named is given no pattern
    // here, so each key is also its own help line.
    const auto key = [&object](const char *member) {
        return named(object + QLatin1Char('.') + QLatin1String(member));
    };
    // Every one of the four entries says it must stay on the page, which finishOptions checks
    // through checkArea.
    const QString onPage = QStringLiteral(" (tenths at most), the ") + object
                           + QStringLiteral(" staying on the page");
    // access returns the whole area object, and each wrapper narrows it to one member, keeping the
    // same const-ness for both get and set.
    options.append(millimetres(
        key("left"), QStringLiteral("millimetres from the page's left edge") + onPage,
        [access](auto &c) -> auto & { return access(c).left; }));
    options.append(millimetres(
        key("top"), QStringLiteral("millimetres from the page's top edge") + onPage,
        [access](auto &c) -> auto & { return access(c).top; }));
    options.append(millimetres(
        key("width"), QStringLiteral("millimetres") + onPage, [access](auto &c) -> auto & {
            return access(c).width;
        }));
    options.append(millimetres(
        key("height"), QStringLiteral("millimetres") + onPage, [access](auto &c) -> auto & {
            return access(c).height;
        }));
}

// A pointer to one LineStyle member of DateGridObject, so one table drives three lines;
// finishOptions walks the same table.
struct LineEntry {
    const char *name;
    LineStyle DateGridObject::*member;
};
// The names become the L in line.L.colour and the other line keys.
const LineEntry Lines[] = {{"border", &DateGridObject::borderLine},
                           {"horizontal", &DateGridObject::horizontalLines},
                           {"vertical", &DateGridObject::verticalLines}};

struct TextEntry {
    const char *name;
    TextStyle DateGridObject::*member;
};
// The moon's text has only its switch and a corner: its own entries follow these.
const TextEntry Texts[] = {{"title", &DateGridObject::yearTitle},
                           {"dayNames", &DateGridObject::dayNames},
                           {"dayNumbers", &DateGridObject::dayNumbers},
                           {"holidays", &DateGridObject::holidays}};

// For example, the border line and "width" give "line.border.width".
QString lineKey(const LineEntry &line, const char *what)
{
    return QStringLiteral("line.") + QLatin1String(line.name) + QLatin1Char('.')
           + QLatin1String(what);
}

void addLine(QList<CalendarOption> &options, const LineEntry &line)
{
    const auto key = [&line](const char *what) {
        return named(lineKey(line, what), QStringLiteral("line.L.") + QLatin1String(what));
    };
    // The member pointer is copied into the lambda, so the options do not depend on the table
    // entry or the loop that passed it.
    const auto member = line.member;
    const auto style = [member](auto &c) -> auto &
    {
        // Reached through calendar.grid, the DateGridObject whose member this entry names.
        return c.grid.*member;
    };
    options.append(colour(
        key("colour"),
        QStringLiteral("not drawn"), [style](auto &c) -> auto & { return style(c).colour; }));
    // The width must be 1 to WidestLine; finishOptions then keeps a dotted or dashed pattern only
    // when the width is 1.
    options.append(wholeNumber(
        key("width"), 1, WidestLine,
        QStringLiteral("screen pixels"), [style](auto &c) -> auto & { return style(c).width; }));
    // Listed as the grid style dialog lists them.
    options.append(choice<LinePattern>(
        key("pattern"),
        {{QStringLiteral("solid"), LinePattern::Solid},
         {QStringLiteral("dot"), LinePattern::Dot},
         {QStringLiteral("dash"), LinePattern::Dash},
         {QStringLiteral("dashdot"), LinePattern::DashDot},
         {QStringLiteral("dashdotdot"), LinePattern::DashDotDot}},
        [style](auto &c) -> auto & { return style(c).pattern; }));
}

void addText(QList<CalendarOption> &options, const TextEntry &text)
{
    // Keys such as text.dayNames.font are listed in the help as text.T.font.
    const auto key = [&text](const char *what) {
        return named(QStringLiteral("text.") + QLatin1String(text.name) + QLatin1Char('.')
                         + QLatin1String(what),
                     QStringLiteral("text.T.") + QLatin1String(what));
    };
    const auto member = text.member;
    const auto style = [member](auto &c) -> auto &
    {
        return c.grid.*member;
    };
    options.append(yesNo(
        key("shown"), [style](auto &c) -> auto & { return style(c).shown; }));
    options.append(fontName(
        key("font"), [style](auto &c) -> auto & { return style(c).font.name; }));
    options.append(fontSize(
        key("size"), [style](auto &c) -> auto & { return style(c).font.size; }));
    options.append(yesNo(
        key("bold"), [style](auto &c) -> auto & { return style(c).font.bold; }));
    options.append(yesNo(
        key("italic"), [style](auto &c) -> auto & { return style(c).font.italic; }));
    options.append(yesNo(
        key("strikeout"), [style](auto &c) -> auto & { return style(c).font.strikethru; }));
    options.append(yesNo(
        key("underline"), [style](auto &c) -> auto & { return style(c).font.underline; }));
    options.append(colour(
        key("colour"), QString(), [style](auto &c) -> auto & { return style(c).foreColour; }));
    options.append(colour(
        key("background"),
        QStringLiteral("transparent"), [style](auto &c) -> auto & { return style(c).backColour; }));
    // Positions 1 to 9 run row by row through a three-by-three grid: 1 top-left, 5 centre, 9
    // bottom-right.
    options.append(wholeNumber(
        key("position"), 1, 9,
        QStringLiteral("row by row from the top-left, 5 the centre"), [style](auto &c) -> auto & {
            return style(c).position;
        }));
}

void addMonth(QList<CalendarOption> &options, int month)
{
    // Keys such as picture.3.fit are listed in the help as picture.M.fit.
    const auto key = [month](const char *what) {
        return named(QStringLiteral("picture.%1.").arg(month) + QLatin1String(what),
                     QStringLiteral("picture.M.") + QLatin1String(what));
    };
    const int index = month - 1;
    // Each month adds five options in a fixed order: the file, the fit mode, then the crop's x, y
    // and zoom.
    options.append(pictureFile(month));
    options.append(choice<FitMode>(
        key("fit"),
        {{QStringLiteral("stretch"), FitMode::Stretch},
         {QStringLiteral("bestfit"), FitMode::BestFit},
         {QStringLiteral("crop"), FitMode::Crop}},
        [index](auto &c) -> auto & { return c.picture.months[index].fitMode; }));
    // The crop values sit in monthExtras, not in months, though both are indexed by month minus 1.
    const auto crop = [index](auto &c) -> auto &
    {
        return c.picture.monthExtras[index].crop;
    };
    // Units are 1/10000 of the picture's width: 2500 puts the shown part's centre a quarter of the
    // width to the right of the picture's centre.
    options.append(wholeNumber(
        key("crop.x"), -FarthestCropOffset, FarthestCropOffset,
        QStringLiteral("the shown part's centre right of the picture's, 1/10000 of its width"),
        [crop](auto &c) -> auto & { return crop(c).offsetX; }));
    options.append(wholeNumber(
        key("crop.y"), -FarthestCropOffset, FarthestCropOffset,
        QStringLiteral("the shown part's centre below the picture's, 1/10000 of its height"),
        [crop](auto &c) -> auto & { return crop(c).offsetY; }));
    // 0 is zoom 1 and each unit adds a thousandth, so 500 is zoom 1.5.
    options.append(wholeNumber(
        key("crop.zoom"), 0, DeepestCropZoom,
        QStringLiteral("thousandths above 1; 0 shows the largest part"), [crop](auto &c) -> auto & {
            return crop(c).zoom;
        }));
}

QString languagesAllowed()
{
    QStringList names;
    // Each language is listed as its code and its name, from 1 to languageCount().
    for (qint16 language = 1; language <= languageCount(); ++language)
        names.append(QStringLiteral("%1 %2").arg(language).arg(languageName(language)));
    return QStringLiteral("1 to %1 (").arg(languageCount()) + names.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

QString regionsAllowed()
{
    QStringList names;
    // Regions with a first year of INT_MIN are listed without years; the others show the span of
    // years in which they mark holidays.
    for (const HolidayRegion &region : HolidayRules::builtIn().regions())
        names.append(region.firstYear == INT_MIN
                         ? QStringLiteral("%1 %2").arg(region.code).arg(region.name)
                         : QStringLiteral("%1 %2 (%3-%4)")
                               .arg(region.code)
                               .arg(region.name)
                               .arg(region.firstYear)
                               .arg(region.lastYear));
    return QStringLiteral("0 (none) or a region, with the years it marks holidays in: ")
           + names.join(QStringLiteral(", "));
}

bool isRegion(int code)
{
    // 0 means no region and is always accepted; any other code must be one of the built-in
    // regions.
    if (code == 0)
        return true;
    const QList<HolidayRegion> regions = HolidayRules::builtIn().regions();
    return std::any_of(regions.begin(), regions.end(),
                       [code](const HolidayRegion &region) { return region.code == code; });
}

QList<CalendarOption> buildOptions()
{
    // The order of appends sets both the order of the help and which key first fills a shared
    // pattern's line.
    QList<CalendarOption> options;
    // The paper step's choices.
    options.append(choice<PaperSize>(
        named(QStringLiteral("paper")),
        {{QStringLiteral("A4"), PaperSize::A4}, {QStringLiteral("A5"), PaperSize::A5}},
        [](auto &c) -> auto & { return c.header.paperSize; }));
    options.append(choice<Orientation>(
        named(QStringLiteral("orientation")),
        {{QStringLiteral("portrait"), Orientation::Portrait},
         {QStringLiteral("landscape"), Orientation::Landscape}},
        [](auto &c) -> auto & { return c.header.orientation; }));
    // The year is limited to FirstYear through LastYear, the limits of the window that takes it.
    options.append(wholeNumber(
        named(QStringLiteral("year")), FirstYear, LastYear, QString(),
        [](auto &c) -> auto & { return c.grid.year; }));

    // The designer and its fine-tune dialog.
    addArea(
        options, QStringLiteral("picture"), [](auto &c) -> auto & { return c.picture; });
    // Each area adds left, top, width and height for the picture and then the grid.
    addArea(
        options, QStringLiteral("grid"), [](auto &c) -> auto & { return c.grid; });

    // The grid style dialog.
    options.append(wholeNumber(
        named(QStringLiteral("grid.language")), languagesAllowed(),
        [](int language) { return language >= 1 && language <= languageCount(); },
        [](auto &c) -> auto & { return c.grid.language; }));
    // A shared access lambda to grid.choices; each option below narrows it to one field.
    const auto choices = [](auto &c) -> auto &
    {
        return c.grid.choices;
    };
    options.append(choice<WeekStart>(
        named(QStringLiteral("grid.weekStart")),
        {{QStringLiteral("monday"), WeekStart::Monday},
         {QStringLiteral("sunday"), WeekStart::Sunday},
         {QStringLiteral("saturday"), WeekStart::Saturday}},
        [choices](auto &c) -> auto & { return choices(c).weekStart; }));
    options.append(yesNo(
        named(QStringLiteral("grid.compactRows")), [choices](auto &c) -> auto & {
            return choices(c).compactRows;
        }));
    options.append(yesNo(
        named(QStringLiteral("grid.fitTexts")), [choices](auto &c) -> auto & {
            return choices(c).fitTexts;
        }));
    options.append(yesNo(
        named(QStringLiteral("grid.weekends")), [choices](auto &c) -> auto & {
            return choices(c).markWeekends;
        }));
    // isRegion is the predicate, so codes are checked against the built-in regions rather than a
    // numeric range.
    options.append(wholeNumber(
        named(QStringLiteral("grid.holidayRegion")), regionsAllowed(),
        isRegion, [choices](auto &c) -> auto & { return choices(c).holidayRegion; }));
    options.append(yesNo(
        named(QStringLiteral("grid.holidayNames")), [choices](auto &c) -> auto & {
            return choices(c).holidayNames;
        }));
    // A bool member given words: small stores false and large stores true.
    options.append(choice<bool>(
        named(QStringLiteral("grid.moonSize")),
        {{QStringLiteral("small"), false}, {QStringLiteral("large"), true}},
        [choices](auto &c) -> auto & { return choices(c).largeMoon; }));
    for (const LineEntry &line : Lines)
        addLine(options, line);

    // The designer's switches and the text style dialog.
    for (const TextEntry &text : Texts)
        addText(options, text);
    options.append(yesNo(
        named(QStringLiteral("text.moon.shown")),
        [](auto &c) -> auto & { return c.grid.moonPhases.shown; }));
    // Only the four corner positions of the 1-to-9 layout are accepted.
    options.append(wholeNumber(
        named(QStringLiteral("text.moon.position")), QStringLiteral("1, 3, 7 or 9 (the corners)"),
        [](int position) {
            return position == 1 || position == 3 || position == 7 || position == 9;
        },
        [](auto &c) -> auto & { return c.grid.moonPhases.position; }));

    // Step four.
    for (int month = 1; month <= MonthsInYear; ++month)
        addMonth(options, month);
    // Returned once to calendarOptions, which keeps it for the rest of the program.
    return options;
}

// One axis of an area: start and extent must keep it on a page of that length.
struct Axis {
    // The keys name the values in messages and are looked up in the list of given keys; start,
    // extent and page are in millimetres.
    QString startKey;
    QString extentKey;
    float start;
    float extent;
    int page;          // millimetres
    const char *along; // "wide" or "high"
};

// An axis whose keys were not given is checked only when the page changed, so a stored value that
// no longer fits is reported with the page.
void checkAxis(const Axis &axis, bool pageChanged, const QStringList &given, QStringList &errors)
{
    const bool startGiven = given.contains(axis.startKey);
    const bool extentGiven = given.contains(axis.extentKey);
    if (!startGiven && !extentGiven && !pageChanged)
        return;
    const QString page = QStringLiteral("the page is %1 mm %2").arg(axis.page).arg(axis.along);
    // Written as a negation, so a NaN start also fails the test.
    if (!(axis.start >= 0 && axis.start <= axis.page)) {
        errors.append(QStringLiteral("%1 must be 0 to %2 millimetres (%3), not %4")
                          .arg(axis.startKey)
                          .arg(axis.page)
                          .arg(page, floatText(axis.start)));
        // The extent is not checked once the start is wrong, since the room left on the page
        // depends on the start.
        return;
    }
    // The room is rounded to tenths like the stored values: on a 210 mm page, a start of 12.3
    // leaves 197.7, so a width of 197.8 is refused.
    const float room = toTenths(axis.page - axis.start);
    if (!(axis.extent >= 0 && axis.extent <= room))
        errors.append(QStringLiteral("%1 must be 0 to %2 millimetres (%3, %4 is %5), not %6")
                          .arg(axis.extentKey, floatText(room), page, axis.startKey,
                               floatText(axis.start), floatText(axis.extent)));
}

template<typename Object>
void checkArea(const QString &name, const Object &area, const CalendarHeader &header,
               bool pageChanged, const QStringList &given, QStringList &errors)
{
    const QString prefix = name + QLatin1Char('.');
    const QStringList members{QStringLiteral("left"), QStringLiteral("top"),
                              QStringLiteral("width"), QStringLiteral("height")};
    // True when any one of the four keys of this area was given.
    const bool areaGiven = std::any_of(members.begin(), members.end(), [&](const QString &member) {
        return given.contains(prefix + member);
    });
    // An area not placed yet is placed by the designer; a new page does not concern it.
    if (area.left == -1 && !areaGiven)
        return;
    // Left and width are checked against the page width; top and height, below, against the page
    // height.
    checkAxis({prefix + QStringLiteral("left"), prefix + QStringLiteral("width"), area.left,
               area.width, header.pageWidthMm, "wide"},
              pageChanged, given, errors);
    checkAxis({prefix + QStringLiteral("top"), prefix + QStringLiteral("height"), area.top,
               area.height, header.pageHeightMm, "high"},
              pageChanged, given, errors);
}
} // namespace

const QList<CalendarOption> &calendarOptions()
{
    // A function-local static is built on the first call and kept, so the pointers from
    // findCalendarOption stay valid for the whole run.
    static const QList<CalendarOption> options = buildOptions();
    return options;
}

const CalendarOption *findCalendarOption(const QString &key)
{
    // A linear, exact, case-sensitive search; an unknown key gives nullptr.
    for (const CalendarOption &option : calendarOptions()) {
        if (option.key == key)
            return &option;
    }
    return nullptr;
}

QString optionText(const QJsonValue &value)
{
    // This turns a getter's value back into text the setters accept: true becomes yes, false
    // becomes no.
    if (value.isBool())
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    // Strings come back unchanged; any other JSON value gives an empty text.
    return value.toString();
}

QString calendarOptionsHelp()
{
    QStringList lines{QStringLiteral("Keys of show and set (L: border, horizontal or vertical;\n"
                                     "T: title, dayNames, dayNumbers or holidays; M: a month, 1 "
                                     "to 12):")};
    QStringList listed;
    for (const CalendarOption &option : calendarOptions()) {
        // A pattern shared by several keys is printed once, at its first key: line.L.width stands
        // for all three lines.
        if (listed.contains(option.pattern))
            continue;
        listed.append(option.pattern);
        // Patterns are padded to 21 characters so the allowed texts line up in one column.
        lines.append(QStringLiteral("  ") + option.pattern.leftJustified(21) + QLatin1Char(' ')
                     + option.allowed);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList finishOptions(Calendar &calendar, const QStringList &given,
                          const std::function<const Printer &()> &printer)
{
    QStringList errors;
    CalendarHeader &header = calendar.header;
    // Either key alone changes the page, and the other key keeps its stored value.
    const bool pageChanged
        = given.contains(QStringLiteral("paper")) || given.contains(QStringLiteral("orientation"));
    if (pageChanged) {
        // Paper can still hold a code outside A4 and A5 when only the orientation was given; the
        // error then asks for the paper too.
        if (header.paperSize != PaperSize::A4 && header.paperSize != PaperSize::A5) {
            // Only the paper step's papers have a page size for an orientation.
            errors.append(QStringLiteral("paper must be A4 or A5, not %1 (give paper too)")
                              .arg(qint16(header.paperSize)));
            // The remaining checks would measure the areas against a page that could not be
            // computed, so they are not run.
            return errors;
        }
        // As the paper step stores its choice, but the calendar stays at the stage it reached.
        PageSetup page = pageSetupFor(header.paperSize, header.orientation);
        // The printer callback is called only here, so no printer is needed unless paper or
        // orientation was given.
        updatePrintRotation(page, printer());
        // The new page size goes into the header before checkArea, so the areas are measured
        // against the new page.
        storePage(header, page);
    }

    for (const LineEntry &line : Lines) {
        LineStyle &style = calendar.grid.*line.member;
        // Width 1 may take any pattern, and a solid line may take any width; only wider patterned
        // lines go on.
        if (style.width == 1 || style.pattern == LinePattern::Solid)
            continue;
        // The grid style dialog keeps a pattern only on lines one pixel wide.
        const QString patternKey = lineKey(line, "pattern");
        // A pattern given for a wide line is an error, for example "line.border.pattern must be
        // solid while line.border.width is 3, not dot". If only the width was given, the stored
        // pattern is reset to solid. If neither was given, the stored pair is left as it is.
        if (given.contains(patternKey))
            errors.append(QStringLiteral("%1 must be solid while %2 is %3, not %4")
                              .arg(patternKey, lineKey(line, "width"))
                              .arg(style.width)
                              .arg(findCalendarOption(patternKey)->get(calendar, {}).toString()));
        else if (given.contains(lineKey(line, "width")))
            style.pattern = LinePattern::Solid;
    }

    // The picture and the grid are checked separately, and errors from both are collected before
    // returning.
    checkArea(QStringLiteral("picture"), calendar.picture, header, pageChanged, given, errors);
    checkArea(QStringLiteral("grid"), calendar.grid, header, pageChanged, given, errors);
    return errors;
}
