#pragma once

#include "platform/fontchoice.h"

#include <QColor>
#include <QString>

#include <optional>

// The system's font, colour, open-file and save-file dialogs, behind one seam so that tests
// can answer them as a user would. Colours are 0x00BBGGRR.

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    virtual std::optional<QColor> chooseColour(const QColor &initial) = 0;
    // Empty when cancelled. filter as for QFileDialog ("Calendars (*.cal)").
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter)
        = 0;
    // A name typed without a suffix gets defaultSuffix ("cal") before the dialog asks whether
    // to replace an existing file, so no file is replaced without that question.
    virtual QString saveFileName(const QString &title, const QString &suggestedPath,
                                 const QString &filter, const QString &defaultSuffix)
        = 0;
};

// Answers every dialog with Cancel; installed until a window layer installs its own.
class CancellingDialogs : public Dialogs
{
public:
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return {}; }
    std::optional<QColor> chooseColour(const QColor &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &,
                         const QString &) override
    {
        return {};
    }
};

// The save dialog's rule for a default suffix: added when the chosen name has none
// ("March" -> "March.pdf"; "March.v2" is kept).
QString withDefaultSuffix(const QString &path, const QString &suffix);

Dialogs &currentDialogs();
// Installs an implementation owned by the caller; nullptr goes back to cancelling ones.
void installDialogs(Dialogs *dialogs);
