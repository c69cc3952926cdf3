#include "store/definitioncodec.h"

namespace {
void Write(BinaryWriter &out, const TextOpt &value)
{
    out.Integer(value.Enabled);
    out.String(value.Text);
}

void Read(BinaryReader &in, TextOpt &value)
{
    value.Enabled = in.Integer();
    value.Text = in.String();
}

void Write(BinaryWriter &out, const TextStyle &value)
{
    out.Integer(value.Shown);
    out.String(value.Font.Name);
    out.Single(value.Font.Size);
    out.Integer(value.Font.Bold);
    out.Integer(value.Font.Italic);
    out.Integer(value.Font.Strikethru);
    out.Integer(value.Font.Underline);
    out.Long(value.ForeColour);
    out.Long(value.BackColour);
    out.Integer(value.Position);
}

void Read(BinaryReader &in, TextStyle &value)
{
    value.Shown = in.Integer();
    value.Font.Name = in.String();
    value.Font.Size = in.Single();
    value.Font.Bold = in.Integer();
    value.Font.Italic = in.Integer();
    value.Font.Strikethru = in.Integer();
    value.Font.Underline = in.Integer();
    value.ForeColour = in.Long();
    value.BackColour = in.Long();
    value.Position = in.Integer();
}

void Write(BinaryWriter &out, const LineStyle &value)
{
    out.Long(value.Width);
    out.Integer(value.Pattern);
    out.Long(value.Colour);
}

void Read(BinaryReader &in, LineStyle &value)
{
    value.Width = in.Long();
    value.Pattern = in.Integer();
    value.Colour = in.Long();
}

void Write(BinaryWriter &out, const MonthPicture &value)
{
    out.Integer(value.Month);
    out.String(value.FileExtension);
    out.Integer(value.FitMode);
    out.String(value.Caption);
}

void Read(BinaryReader &in, MonthPicture &value)
{
    value.Month = in.Integer();
    value.FileExtension = in.String();
    value.FitMode = in.Integer();
    value.Caption = in.String();
}

void WriteTexts(BinaryWriter &out, const CalendarTexts &texts)
{
    out.Integer(texts.PassCRC);
    out.Block(texts.Reserved2, 10);
    out.Block(texts.Reserved3, 16);
    out.Block(texts.Reserved4, 16);
    for (const TextOpt *text : {&texts.LoadMessage, &texts.PrintMessage, &texts.ExportMessage,
                                &texts.Password, &texts.SpareText})
        Write(out, *text);
}

void ReadTexts(BinaryReader &in, CalendarTexts &texts)
{
    texts.PassCRC = in.Integer();
    texts.Reserved2 = in.Block(10);
    texts.Reserved3 = in.Block(16);
    texts.Reserved4 = in.Block(16);
    for (TextOpt *text : {&texts.LoadMessage, &texts.PrintMessage, &texts.ExportMessage,
                          &texts.Password, &texts.SpareText})
        Read(in, *text);
}

void WriteGrid(BinaryWriter &out, const DateGridObject &grid)
{
    out.Single(grid.Left);
    out.Single(grid.Top);
    out.Single(grid.Width);
    out.Single(grid.Height);
    out.Integer(grid.Language);
    out.Integer(grid.Year);
    for (const TextStyle *style :
         {&grid.YearTitle, &grid.DayNames, &grid.DayNumbers, &grid.Holidays, &grid.MoonPhases})
        Write(out, *style);
    out.Long(grid.FillColour);
    out.Long(grid.Reserved5);
    out.Integer(grid.Reserved6);
    for (const LineStyle *line : {&grid.BorderLine, &grid.HorizontalLines, &grid.VerticalLines})
        Write(out, *line);
}

void ReadGrid(BinaryReader &in, DateGridObject &grid)
{
    grid.Left = in.Single();
    grid.Top = in.Single();
    grid.Width = in.Single();
    grid.Height = in.Single();
    grid.Language = in.Integer();
    grid.Year = in.Integer();
    for (TextStyle *style :
         {&grid.YearTitle, &grid.DayNames, &grid.DayNumbers, &grid.Holidays, &grid.MoonPhases})
        Read(in, *style);
    grid.FillColour = in.Long();
    grid.Reserved5 = in.Long();
    grid.Reserved6 = in.Integer();
    for (LineStyle *line : {&grid.BorderLine, &grid.HorizontalLines, &grid.VerticalLines})
        Read(in, *line);
}

void WriteArea(BinaryWriter &out, const PictureObject &picture)
{
    out.Single(picture.Left);
    out.Single(picture.Top);
    out.Single(picture.Width);
    out.Single(picture.Height);
}

void ReadArea(BinaryReader &in, PictureObject &picture)
{
    picture.Left = in.Single();
    picture.Top = in.Single();
    picture.Width = in.Single();
    picture.Height = in.Single();
}

void WritePicture(BinaryWriter &out, const PictureObject &picture)
{
    WriteArea(out, picture);
    out.Block(picture.Reserved7, 16);
    for (const MonthPicture &month : picture.Months)
        Write(out, month);
    for (const MonthExtra &extra : picture.MonthExtras) {
        out.Block(extra.Reserved, 16);
        Write(out, extra.Picture);
    }
}

void ReadLongPicture(BinaryReader &in, PictureObject &picture)
{
    ReadArea(in, picture);
    picture.Reserved7 = in.Block(16);
    for (MonthPicture &month : picture.Months)
        Read(in, month);
    for (MonthExtra &extra : picture.MonthExtras) {
        extra.Reserved = in.Block(16);
        Read(in, extra.Picture);
    }
}

void ReadShortPicture(BinaryReader &in, PictureObject &picture)
{
    ReadArea(in, picture);
    for (MonthPicture &month : picture.Months) {
        month.Month = in.Integer();
        month.FileExtension = in.String();
        month.FitMode = in.Integer();
        month.Caption.clear();
    }
}
} // namespace

void WriteHeader(BinaryWriter &out, const CalendarHeader &header)
{
    out.String(header.Identification);
    out.Single(header.FormatVersion);
    out.String(header.DisplayName);
    out.String(header.FolderName);
    out.Date(header.Created);
    out.Date(header.LastSaved);
    out.String(header.CreatorId);
    out.Integer(header.MayPrint);
    out.Integer(header.MayExport);
    out.Integer(header.MayModify);
    out.Integer(header.KeepParts);
    out.Block(header.Reserved1, 6);
    out.Integer(header.ExtendedFormat);
    out.Integer(header.PageWidthMm);
    out.Integer(header.PageHeightMm);
    out.Integer(header.PaperSizeCode);
    out.Integer(header.Orientation);
    out.Integer(header.PrintLandscape);
    out.Integer(header.StageReached);
}

void ReadHeader(BinaryReader &in, CalendarHeader &header)
{
    header.Identification = in.String();
    header.FormatVersion = in.Single();
    header.DisplayName = in.String();
    header.FolderName = in.String();
    header.Created = in.Date();
    header.LastSaved = in.Date();
    header.CreatorId = in.String();
    header.MayPrint = in.Integer();
    header.MayExport = in.Integer();
    header.MayModify = in.Integer();
    header.KeepParts = in.Integer();
    header.Reserved1 = in.Block(6);
    header.ExtendedFormat = in.Integer();
    header.PageWidthMm = in.Integer();
    header.PageHeightMm = in.Integer();
    header.PaperSizeCode = in.Integer();
    header.Orientation = in.Integer();
    header.PrintLandscape = in.Integer();
    header.StageReached = in.Integer();
}

QByteArray EncodeDefinition(const CalendarDefinition &definition)
{
    BinaryWriter out;
    WriteHeader(out, definition.Header);
    WriteTexts(out, definition.Texts);
    WriteGrid(out, definition.Grid);
    WritePicture(out, definition.Picture);
    return out.Bytes();
}

bool IsLoadableHeader(const CalendarHeader &header)
{
    return header.Identification == DefinitionIdentification && header.FormatVersion == 1.0f;
}

DecodeResult DecodeDefinition(const QByteArray &bytes, CalendarDefinition &definition)
{
    BinaryReader in(bytes);
    ReadHeader(in, definition.Header);
    if (definition.Header.Identification != DefinitionIdentification) {
        // A file cut off inside its identification is short, not foreign.
        BinaryWriter expected;
        expected.String(DefinitionIdentification);
        return expected.Bytes().startsWith(bytes) ? DecodeResult::Truncated
                                                  : DecodeResult::WrongIdentification;
    }
    if (in.Truncated())
        return DecodeResult::Truncated;
    if (definition.Header.FormatVersion != 1.0f)
        return DecodeResult::NewerFormat;
    if (definition.Header.ExtendedFormat == True)
        ReadTexts(in, definition.Texts);
    ReadGrid(in, definition.Grid);
    if (definition.Header.ExtendedFormat != 0)
        ReadLongPicture(in, definition.Picture);
    else
        ReadShortPicture(in, definition.Picture);
    return in.Truncated() ? DecodeResult::Truncated : DecodeResult::Ok;
}
