#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The four records of a calendar definition and their sub-records. Member order and types are
// the file layout of "caldef.dat" (see definitioncodec.h). Flags: -1 true, 0 false.
// Colours: 0x00BBGGRR, -1 = none. Dates: days since 1899-12-30. Positions: millimetres from the
// page's top-left corner.

using Flag = qint16;
constexpr Flag True = -1;
constexpr Flag False = 0;

inline const QString DefinitionIdentification = QStringLiteral("Ombrel Calendar Definition File");

struct TextOpt {
    Flag Enabled = False;
    QString Text;
    bool operator==(const TextOpt &) const = default;
};

struct FontSpec {
    QString Name;
    float Size = 0; // points
    Flag Bold = False;
    Flag Italic = False;
    Flag Strikethru = False;
    Flag Underline = False;
    bool operator==(const FontSpec &) const = default;
};

struct TextStyle {
    Flag Shown = False;
    FontSpec Font;
    qint32 ForeColour = 0;
    qint32 BackColour = -1; // -1 = transparent
    qint16 Position = 5;    // 1..9, row by row from the top-left, 5 = centre
    bool operator==(const TextStyle &) const = default;
};

struct LineStyle {
    qint32 Width = 1;   // screen pixels, 1..10
    qint16 Pattern = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    qint32 Colour = 0;  // -1 = not drawn
    bool operator==(const LineStyle &) const = default;
};

struct MonthPicture {
    qint16 Month = -1;     // 1..12 once a picture is associated, -1 = none
    QString FileExtension; // lower case, without the dot
    Flag FitMode = True;   // -1 best fit, 0 stretch
    QString Caption;       // unused
    bool operator==(const MonthPicture &) const = default;
};

struct MonthExtra {
    QByteArray Reserved = QByteArray(16, '\0');
    MonthPicture Picture{0, {}, False, {}};
    bool operator==(const MonthExtra &) const = default;
};

struct CalendarHeader {
    QString Identification = DefinitionIdentification;
    float FormatVersion = 1;
    QString DisplayName;
    QString FolderName;
    double Created = 0;
    double LastSaved = 0;
    QString CreatorId = QStringLiteral("0000");
    Flag MayPrint = False;
    Flag MayExport = False;
    Flag MayModify = False;
    Flag KeepParts = False;
    QByteArray Reserved1 = QByteArray(6, '\0');
    Flag ExtendedFormat = True;
    qint16 PageWidthMm = 210;
    qint16 PageHeightMm = 297;
    qint16 PaperSizeCode = 9; // 9 A4, 11 A5
    qint16 Orientation = 1;   // 1 portrait, 2 landscape
    Flag PrintLandscape = False;
    qint16 StageReached = 0; // 0 none, 1 named, 2 paper, 3 designed, 4 pictures
    bool operator==(const CalendarHeader &) const = default;
};

struct CalendarTexts {
    qint16 PassCRC = 0; // non-zero: a password is set
    QByteArray Reserved2 = QByteArray(10, '\0');
    QByteArray Reserved3 = QByteArray(16, '\0');
    QByteArray Reserved4 = QByteArray(16, '\0');
    TextOpt LoadMessage;
    TextOpt PrintMessage;
    TextOpt ExportMessage;
    TextOpt Password;
    TextOpt SpareText;
    bool operator==(const CalendarTexts &) const = default;
};

struct DateGridObject {
    float Left = -1; // -1 = not placed yet
    float Top = 0;
    float Width = 0;
    float Height = 0;
    qint16 Language = 1; // 1..6
    qint16 Year = 0;
    TextStyle YearTitle;
    TextStyle DayNames;
    TextStyle DayNumbers;
    TextStyle Holidays;
    TextStyle MoonPhases;
    qint32 FillColour = -1;
    qint32 Reserved5 = -1;
    qint16 Reserved6 = 0;
    LineStyle BorderLine;
    LineStyle HorizontalLines;
    LineStyle VerticalLines;
    bool operator==(const DateGridObject &) const = default;
};

struct PictureObject {
    float Left = -1; // -1 = not placed yet
    float Top = 0;
    float Width = 0;
    float Height = 0;
    QByteArray Reserved7 = QByteArray(16, '\0');
    std::array<MonthPicture, 12> Months; // January to December
    std::array<MonthExtra, 12> MonthExtras;
    bool operator==(const PictureObject &) const = default;
};

struct CalendarDefinition {
    CalendarHeader Header;
    CalendarTexts Texts;
    DateGridObject Grid;
    PictureObject Picture;
    bool operator==(const CalendarDefinition &) const = default;
};
