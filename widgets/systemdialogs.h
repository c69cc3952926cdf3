#pragma once

#include "platform/dialogs.h"

// The system's font, colour and file dialogs.
class QtDialogs : public Dialogs
{
public:
    std::optional<FontChoice> ChooseFont(const FontChoice &initial) override;
    std::optional<qint32> ChooseColour(qint32 initial) override;
    QString OpenFileName(const QString &title, const QString &folder,
                         const QString &filter) override;
    QString SaveFileName(const QString &title, const QString &suggestedPath,
                         const QString &filter) override;
};
