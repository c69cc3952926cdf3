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
    Flag enabled = False;
    QString text;
    bool operator==(const TextOpt &) const = default;
};

struct FontSpec {
    QString name;
    float size = 0; // points
    Flag bold = False;
    Flag italic = False;
    Flag strikethru = False;
    Flag underline = False;
    bool operator==(const FontSpec &) const = default;
};

struct TextStyle {
    Flag shown = False;
    FontSpec font;
    qint32 foreColour = 0;
    qint32 backColour = -1; // -1 = transparent
    qint16 position = 5;    // 1..9, row by row from the top-left, 5 = centre
    bool operator==(const TextStyle &) const = default;
};

struct LineStyle {
    qint32 width = 1;   // screen pixels, 1..10
    qint16 pattern = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    qint32 colour = 0;  // -1 = not drawn
    bool operator==(const LineStyle &) const = default;
};

struct MonthPicture {
    qint16 month = -1;     // 1..12 once a picture is associated, -1 = none
    QString fileExtension; // lower case, without the dot
    Flag fitMode = True;   // -1 best fit, 0 stretch
    QString caption;       // unused
    bool operator==(const MonthPicture &) const = default;
};

struct MonthExtra {
    QByteArray reserved = QByteArray(16, '\0');
    MonthPicture picture{0, {}, False, {}};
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
    Flag mayPrint = False;
    Flag mayExport = False;
    Flag mayModify = False;
    Flag keepParts = False;
    QByteArray reserved1 = QByteArray(6, '\0');
    Flag extendedFormat = True;
    qint16 pageWidthMm = 210;
    qint16 pageHeightMm = 297;
    qint16 paperSizeCode = 9; // 9 A4, 11 A5
    qint16 orientation = 1;   // 1 portrait, 2 landscape
    Flag printLandscape = False;
    qint16 stageReached = 0; // 0 none, 1 named, 2 paper, 3 designed, 4 pictures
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
    qint32 fillColour = -1;
    qint32 reserved5 = -1;
    qint16 reserved6 = 0;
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
    std::array<MonthPicture, 12> months; // January to December
    std::array<MonthExtra, 12> monthExtras;
    bool operator==(const PictureObject &) const = default;
};

struct Calendar {
    CalendarHeader header;
    CalendarTexts texts;
    DateGridObject grid;
    PictureObject picture;
    bool operator==(const Calendar &) const = default;
};
