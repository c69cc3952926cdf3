#pragma once

#include <QFont>
#include <QString>

// A font as the program stores and offers it: a family name, a size in points and four styles.
struct FontChoice {
    QString name;
    float size = 10; // points; 0 or less: none stored
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    bool operator==(const FontChoice &) const = default;

    // The font drawn for it: the name is the family, so fontconfig draws "Arial" as its metric
    // twin. unsetPoints is the size when none is stored; 0 leaves the size unset, so the font
    // takes the size of the widget it is set on.
    QFont toQFont(double unsetPoints = 0) const;
};
