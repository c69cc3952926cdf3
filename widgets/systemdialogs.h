/*
 * The Dialogs implementation over Qt's font, colour and file dialogs.
 */
#pragma once

#include "platform/dialogs.h"

// The system's font, colour and file dialogs.
class QtDialogs : public Dialogs
{
public:
    // Empty when cancelled; an unchanged choice returns initial.
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
    QString openFileName(const QString &title, const QString &folder,
                         const QString &filter) override;
    // Empty when cancelled; the suffix is added before the overwrite question.
    QString saveFileName(const QString &title, const QString &suggestedPath, const QString &filter,
                         const QString &defaultSuffix) override;
};
