/*
 * Turns a calendar definition into bytes and back through BinaryWriter and BinaryReader, field by
 * field in one fixed order: header, texts, date grid, picture area and month pictures. Each read
 * function mirrors its write function, so the two must change together or every later field
 * shifts. Decoding checks identification, truncation and format version in turn, then reads texts
 * and the long picture layout only for the extended format. It clamps font sizes and line widths
 * and reports pages or areas larger than any paper, so damaged numbers do not reach the drawing
 * code.
 */
#include "store/definitioncodec.h"

#include "store/optionlimits.h"

#include <algorithm>
#include <cmath>

namespace {
// No text is drawn larger than this many points; a file asking for more (or for a size that
// is not a number) would overflow the device sizes the text is drawn at.
constexpr float MaxFontSize = 1000;

float fontSizeFrom(float stored)
{
    // NaN or infinity reads as 0. Other sizes are held within 0 to 1000 points: 2500 reads as
    // 1000, and -3 reads as 0.
    return std::isfinite(stored) ? std::clamp(stored, 0.0f, MaxFontSize) : 0.0f;
}

// Line widths outside the ones the windows offer are read as the nearest: the drawing code
// adds to them and multiplies them, which a damaged file must not make overflow.
qint32 lineWidthFrom(qint32 stored)
{
    // A width of 0 or below reads as 1, and one wider than OptionLimits::WidestLine reads as that
    // width.
    return std::clamp(stored, qint32(1), qint32(OptionLimits::WidestLine));
}

// Millimetres beyond what any paper the program knows can hold; not a number counts as beyond.
bool beyondPaper(float millimetres)
{
    // Written as a negated <= so that NaN, for which every comparison is false, counts as beyond.
    // The magnitude is tested, so -300 is judged as 300.
    return !(std::fabs(millimetres) <= MaxPageSizeMm);
}

bool beyondPaper(float left, float top, float width, float height)
{
    return beyondPaper(left) || beyondPaper(top) || beyondPaper(width) || beyondPaper(height);
}

// True when the page or an area is too large for any paper (the page would be drawn at that
// size, taking memory in proportion).
bool beyondPaper(const Calendar &definition)
{
    const CalendarHeader &header = definition.header;
    const DateGridObject &grid = definition.grid;
    const PictureObject &picture = definition.picture;
    // Page sizes are integers compared directly, and a negative one is refused. Area values go
    // through the magnitude test, so a left or top may be negative within MaxPageSizeMm.
    return header.pageWidthMm < 0 || header.pageWidthMm > MaxPageSizeMm || header.pageHeightMm < 0
           || header.pageHeightMm > MaxPageSizeMm
           || beyondPaper(grid.left, grid.top, grid.width, grid.height)
           || beyondPaper(picture.left, picture.top, picture.width, picture.height);
}

void write(BinaryWriter &out, const TextOpt &value)
{
    out.integer(value.enabled.toFile());
    out.string(value.text);
}

void read(BinaryReader &in, TextOpt &value)
{
    value.enabled = Flag::fromFile(in.integer());
    value.text = in.string();
}

void write(BinaryWriter &out, const TextStyle &value)
{
    out.integer(value.shown.toFile());
    out.string(value.font.name);
    out.single(value.font.size);
    out.integer(value.font.bold.toFile());
    out.integer(value.font.italic.toFile());
    out.integer(value.font.strikethru.toFile());
    out.integer(value.font.underline.toFile());
    out.longValue(value.foreColour.toFile());
    out.longValue(value.backColour.toFile());
    out.integer(value.position);
}

void read(BinaryReader &in, TextStyle &value)
{
    value.shown = Flag::fromFile(in.integer());
    value.font.name = in.string();
    // Only the font size is clamped here; position, flags and colours are taken as the file has
    // them.
    value.font.size = fontSizeFrom(in.single());
    value.font.bold = Flag::fromFile(in.integer());
    value.font.italic = Flag::fromFile(in.integer());
    value.font.strikethru = Flag::fromFile(in.integer());
    value.font.underline = Flag::fromFile(in.integer());
    value.foreColour = Colour::fromFile(in.longValue());
    value.backColour = Colour::fromFile(in.longValue());
    value.position = in.integer();
}

void write(BinaryWriter &out, const LineStyle &value)
{
    out.longValue(value.width);
    out.integer(qint16(value.pattern));
    out.longValue(value.colour.toFile());
}

void read(BinaryReader &in, LineStyle &value)
{
    // Only the width is clamped; pattern and colour are taken as stored.
    value.width = lineWidthFrom(in.longValue());
    value.pattern = LinePattern(in.integer());
    value.colour = Colour::fromFile(in.longValue());
}

void write(BinaryWriter &out, const MonthPicture &value)
{
    out.integer(value.month);
    out.string(value.fileExtension);
    out.integer(qint16(value.fitMode));
    out.string(value.caption);
}

void read(BinaryReader &in, MonthPicture &value)
{
    value.month = in.integer();
    value.fileExtension = in.string();
    value.fitMode = FitMode(in.integer());
    value.caption = in.string();
}

void writeTexts(BinaryWriter &out, const CalendarTexts &texts)
{
    out.integer(texts.passCRC);
    // The reserved blocks go out at fixed lengths of 10, 16 and 16 bytes, matching what readTexts
    // reads back, so the messages after them keep their places.
    out.block(texts.reserved2, 10);
    out.block(texts.reserved3, 16);
    out.block(texts.reserved4, 16);
    // The five texts follow in this order, and readTexts lists them in the same order.
    for (const TextOpt *text : {&texts.loadMessage, &texts.printMessage, &texts.exportMessage,
                                &texts.password, &texts.spareText})
        write(out, *text);
}

void readTexts(BinaryReader &in, CalendarTexts &texts)
{
    texts.passCRC = in.integer();
    texts.reserved2 = in.block(10);
    texts.reserved3 = in.block(16);
    texts.reserved4 = in.block(16);
    for (TextOpt *text : {&texts.loadMessage, &texts.printMessage, &texts.exportMessage,
                          &texts.password, &texts.spareText})
        read(in, *text);
}

void writeGrid(BinaryWriter &out, const DateGridObject &grid)
{
    out.single(grid.left);
    out.single(grid.top);
    out.single(grid.width);
    out.single(grid.height);
    out.integer(grid.language);
    out.integer(grid.year);
    // The five text styles and three line styles follow in the order readGrid uses; changing
    // either list alone would misread every later field.
    for (const TextStyle *style :
         {&grid.yearTitle, &grid.dayNames, &grid.dayNumbers, &grid.holidays, &grid.moonPhases})
        write(out, *style);
    out.longValue(grid.fillColour.toFile());
    out.longValue(grid.reserved5);
    out.integer(grid.choices.toFile());
    for (const LineStyle *line : {&grid.borderLine, &grid.horizontalLines, &grid.verticalLines})
        write(out, *line);
}

void readGrid(BinaryReader &in, DateGridObject &grid)
{
    grid.left = in.single();
    grid.top = in.single();
    grid.width = in.single();
    grid.height = in.single();
    grid.language = in.integer();
    grid.year = in.integer();
    for (TextStyle *style :
         {&grid.yearTitle, &grid.dayNames, &grid.dayNumbers, &grid.holidays, &grid.moonPhases})
        read(in, *style);
    grid.fillColour = Colour::fromFile(in.longValue());
    grid.reserved5 = in.longValue();
    grid.choices = GridChoices::fromFile(in.integer());
    for (LineStyle *line : {&grid.borderLine, &grid.horizontalLines, &grid.verticalLines})
        read(in, *line);
}

void writeArea(BinaryWriter &out, const PictureObject &picture)
{
    out.single(picture.left);
    out.single(picture.top);
    out.single(picture.width);
    out.single(picture.height);
}

void readArea(BinaryReader &in, PictureObject &picture)
{
    picture.left = in.single();
    picture.top = in.single();
    picture.width = in.single();
    picture.height = in.single();
}

void writePicture(BinaryWriter &out, const PictureObject &picture)
{
    // This is the long layout: area, a 16-byte reserved block, each month picture, then for each
    // month a crop, a 10-byte spare block and a second picture.
    writeArea(out, picture);
    out.block(picture.reserved7, 16);
    for (const MonthPicture &month : picture.months)
        write(out, month);
    for (const MonthExtra &extra : picture.monthExtras) {
        out.integer(extra.crop.offsetX);
        out.integer(extra.crop.offsetY);
        out.integer(extra.crop.zoom);
        out.block(extra.spare, 10);
        write(out, extra.picture);
    }
}

void readLongPicture(BinaryReader &in, PictureObject &picture)
{
    readArea(in, picture);
    picture.reserved7 = in.block(16);
    for (MonthPicture &month : picture.months)
        read(in, month);
    for (MonthExtra &extra : picture.monthExtras) {
        extra.crop.offsetX = in.integer();
        extra.crop.offsetY = in.integer();
        extra.crop.zoom = in.integer();
        extra.spare = in.block(10);
        read(in, extra.picture);
    }
}

void readShortPicture(BinaryReader &in, PictureObject &picture)
{
    readArea(in, picture);
    // The short layout holds only the number, extension and fit mode of each month, with no
    // caption. The caption is cleared so none is left from before, while reserved7 and the month
    // extras are left untouched.
    for (MonthPicture &month : picture.months) {
        month.month = in.integer();
        month.fileExtension = in.string();
        month.fitMode = FitMode(in.integer());
        month.caption.clear();
    }
}
} // namespace

void writeHeader(BinaryWriter &out, const CalendarHeader &header)
{
    // readHeader reads these same fields in this same order; the two must change together.
    out.string(header.identification);
    out.single(header.formatVersion);
    out.string(header.displayName);
    out.string(header.folderName);
    out.date(header.created);
    out.date(header.lastSaved);
    out.string(header.creatorId);
    out.integer(header.mayPrint.toFile());
    out.integer(header.mayExport.toFile());
    out.integer(header.mayModify.toFile());
    out.integer(header.keepParts.toFile());
    out.block(header.reserved1, 6);
    out.integer(header.extendedFormat.toFile());
    out.integer(header.pageWidthMm);
    out.integer(header.pageHeightMm);
    out.integer(qint16(header.paperSize));
    out.integer(qint16(header.orientation));
    out.integer(header.printLandscape.toFile());
    out.integer(qint16(header.stageReached));
}

void readHeader(BinaryReader &in, CalendarHeader &header)
{
    header.identification = in.string();
    header.formatVersion = in.single();
    header.displayName = in.string();
    header.folderName = in.string();
    header.created = in.date();
    header.lastSaved = in.date();
    header.creatorId = in.string();
    header.mayPrint = Flag::fromFile(in.integer());
    header.mayExport = Flag::fromFile(in.integer());
    header.mayModify = Flag::fromFile(in.integer());
    header.keepParts = Flag::fromFile(in.integer());
    header.reserved1 = in.block(6);
    header.extendedFormat = Flag::fromFile(in.integer());
    header.pageWidthMm = in.integer();
    header.pageHeightMm = in.integer();
    header.paperSize = PaperSize(in.integer());
    header.orientation = Orientation(in.integer());
    header.printLandscape = Flag::fromFile(in.integer());
    header.stageReached = Stage(in.integer());
}

// Every part is written in turn, the texts and the long picture layout included.
QByteArray encodeDefinition(const Calendar &definition)
{
    BinaryWriter out;
    writeHeader(out, definition.header);
    writeTexts(out, definition.texts);
    writeGrid(out, definition.grid);
    writePicture(out, definition.picture);
    return out.bytes();
}

bool isLoadableHeader(const CalendarHeader &header)
{
    // The version is compared exactly with 1.0f, so any other value, such as 1.1, is not loadable.
    return header.identification == DefinitionIdentification && header.formatVersion == 1.0f;
}

DecodeResult decodeDefinition(const QByteArray &bytes, Calendar &definition)
{
    BinaryReader in(bytes);
    readHeader(in, definition.header);
    if (definition.header.identification != DefinitionIdentification) {
        // A file cut off inside its identification is short, not foreign.
        BinaryWriter expected;
        // Encodes the identification as it would be written. When the file's bytes are a prefix of
        // that, it was cut short rather than foreign.
        expected.string(DefinitionIdentification);
        return expected.bytes().startsWith(bytes) ? DecodeResult::Truncated
                                                  : DecodeResult::WrongIdentification;
    }
    // Tested only after the identification, so a short foreign file still reports
    // WrongIdentification, while a valid identification followed by a cut-off header is Truncated.
    if (in.truncated())
        return DecodeResult::Truncated;
    // Any version other than exactly 1.0 returns NewerFormat before the body is read.
    if (definition.header.formatVersion != 1.0f)
        return DecodeResult::NewerFormat;
    // Texts need isExactlyYes, while the picture layout below is chosen by the flag's own truth
    // test.
    if (definition.header.extendedFormat.isExactlyYes())
        readTexts(in, definition.texts);
    readGrid(in, definition.grid);
    if (definition.header.extendedFormat)
        readLongPicture(in, definition.picture);
    else
        readShortPicture(in, definition.picture);
    // Truncation anywhere in the body is checked once, after all of it has been read.
    if (in.truncated())
        return DecodeResult::Truncated;
    // The size checks run only on a definition read to its end.
    return beyondPaper(definition) ? DecodeResult::BeyondPaper : DecodeResult::Ok;
}
