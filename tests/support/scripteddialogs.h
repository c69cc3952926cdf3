#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>

#include <optional>

// Records what each font, colour and file dialog was opened with and answers from a queue;
// with the queue empty it answers as Cancel. Installed for its lifetime.
class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() { installDialogs(this); }
    ~ScriptedDialogs() override { installDialogs(nullptr); }

    std::optional<FontChoice> chooseFont(const FontChoice &initial) override
    {
        fontsAsked.append(initial);
        return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
    }
    std::optional<QColor> chooseColour(const QColor &initial) override
    {
        coloursAsked.append(initial);
        return colours.isEmpty() ? std::nullopt : colours.dequeue();
    }
    QString openFileName(const QString &title, const QString &folder,
                         const QString &filter) override
    {
        filesAsked.append({title, folder, filter});
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    QString saveFileName(const QString &title, const QString &suggestedPath, const QString &filter,
                         const QString &defaultSuffix) override
    {
        filesAsked.append({title, suggestedPath, filter, defaultSuffix});
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }

    // Answers; std::nullopt or an empty name is Cancel.
    QQueue<std::optional<FontChoice>> fonts;
    QQueue<std::optional<QColor>> colours;
    QQueue<QString> fileNames;
    // What the dialogs started from: the initial font, the initial colour, and for file
    // dialogs title, folder or suggested path, filter and (saving) the default suffix.
    QList<FontChoice> fontsAsked;
    QList<QColor> coloursAsked;
    QList<QStringList> filesAsked;
};
