// "ombrel show" and "ombrel set": a calendar's options printed, and changed through its
// CalendarDocument with the checks of the windows that edit them (shell/calendaroptions.h).

#include "engine/pictureobject.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "print/printer.h"
#include "shell/calendaroptions.h"
#include "shell/commandline.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "store/permissions.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
// What was refused, one line each; the exit code of a refusal.
int refuse(const QStringList &errors)
{
    for (const QString &error : errors)
        printError(QStringLiteral("ombrel: ") + error);
    return 2;
}

// Opens the calendar of that name as the management window does: without its load message,
// and a composite file is refused (it is unpacked before it can be edited). 0 when it opened,
// else the exit code.
int openNamed(CalendarDocument &document, const QString &name)
{
    initialiseResourceFolder();
    const Catalogue catalogue = Catalogue::scan();
    const CatalogueEntry *entry = findNamedCalendar(catalogue, name);
    if (!entry)
        return 1;
    if (showOutcome(openCatalogued(document, *entry, true)))
        return 0;
    return entry->isComposite ? 2 : 1;
}

int show(const CommandArguments &arguments)
{
    const bool json = arguments.isSet(QStringLiteral("--json"));
    CalendarDocument document;
    if (const int code = openNamed(document, arguments.words.first()))
        return code;
    const Calendar &calendar = document.calendar();
    const QString folder = document.folderPath();
    if (json) {
        QJsonObject object;
        for (const CalendarOption &option : calendarOptions())
            object.insert(option.key, option.get(calendar, folder));
        printOut(
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).trimmed());
        return 0;
    }
    QStringList lines;
    for (const CalendarOption &option : calendarOptions())
        lines.append(option.key + QLatin1Char('=') + optionText(option.get(calendar, folder)));
    printOut(lines.join(QLatin1Char('\n')));
    return 0;
}

struct Change {
    const CalendarOption *option;
    QString value;
};

// Stores every change but the picture files, and what follows from them; what is not allowed.
QStringList applyChanges(Calendar &calendar, const QList<Change> &changes)
{
    QStringList errors;
    QStringList given;
    for (const Change &change : changes) {
        const CalendarOption &option = *change.option;
        given.append(option.key);
        if (option.pictureMonth == 0 && !option.set(calendar, change.value))
            errors.append(QStringLiteral("%1 must be %2, not \"%3\"")
                              .arg(option.key, option.allowed, change.value));
    }
    if (!errors.isEmpty())
        return errors;
    std::unique_ptr<Printer> printer; // looked up only when a paper was given
    return finishOptions(calendar, given, [&printer]() -> const Printer & {
        if (!printer)
            printer = currentPrinter();
        return *printer;
    });
}

// KEY=VALUE arguments as changes; errors receives what is not one.
QList<Change> parseChanges(const QStringList &arguments, QStringList &errors)
{
    QList<Change> changes;
    for (const QString &argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals < 1) {
            errors.append(QLatin1Char('"') + argument + QStringLiteral("\" is not KEY=VALUE"));
            continue;
        }
        const QString key = argument.left(equals);
        const CalendarOption *option = findCalendarOption(key);
        if (!option) {
            errors.append(QStringLiteral("unknown key \"") + key
                          + QStringLiteral("\" (ombrel --help lists the keys)"));
            continue;
        }
        const bool twice = std::any_of(changes.begin(), changes.end(),
                                       [option](const Change &c) { return c.option == option; });
        if (twice) {
            errors.append(QStringLiteral("key \"") + key + QStringLiteral("\" is given twice"));
            continue;
        }
        changes.append({option, argument.mid(equals + 1)});
    }
    return changes;
}

int set(const CommandArguments &arguments)
{
    QStringList errors;
    const QList<Change> changes = parseChanges(arguments.words.mid(1), errors);
    if (!errors.isEmpty())
        return refuse(errors);
    CalendarDocument document;
    if (const int code = openNamed(document, arguments.words.first()))
        return code;
    const Calendar &calendar = document.calendar();
    if (const auto notice = creatorNotice(calendar, Operation::Modify))
        showMessage(*notice);
    if (!checkPermission(calendar, Operation::Modify)) {
        showWarning(QStringLiteral("This calendar cannot be modified."));
        return 2;
    }

    // Every key is tried on a copy, and every picture checked, before anything is written: a
    // refused key leaves the calendar's files as they were.
    Calendar tried = calendar;
    errors = applyChanges(tried, changes);
    if (!errors.isEmpty())
        return refuse(errors);
    const QString folder = document.folderPath();
    QList<PictureChoice> pictures;
    for (const Change &change : changes) {
        const int month = change.option->pictureMonth;
        if (month == 0 || change.value.isEmpty())
            continue;
        // As a photo dropped on the month in step four: its file name tells its type.
        const QFileInfo file(change.value);
        PictureChoice picture
            = checkPictureChoice(calendar.picture, folder, file.absoluteFilePath(), file.fileName(),
                                 monthSheet(calendar, month), askUser);
        if (!showOutcome(picture.outcome))
            return 2;
        pictures.append(picture);
    }

    // The pictures first: a new picture starts best fit and uncropped unless told otherwise.
    Calendar changed = calendar;
    for (const Change &change : changes) {
        if (change.option->pictureMonth != 0 && change.value.isEmpty())
            showOutcome(erasePicture(changed.picture, folder,
                                     monthSheet(changed, change.option->pictureMonth)));
    }
    for (const PictureChoice &picture : pictures) {
        if (!showOutcome(storePictureChoice(changed.picture, folder, picture)))
            return 1;
    }
    applyChanges(changed, changes);
    document.setCalendar(changed);
    return showOutcome(document.save()) ? 0 : 1;
}
} // namespace

QList<Command> documentCommands()
{
    return {
        {"show",
         "NAME [--json]",
         "Prints every option of a calendar as KEY=VALUE lines (the keys set takes), or as one "
         "JSON object.",
         {1, 1, {{QStringLiteral("--json")}}},
         show},
        {"set",
         "NAME KEY=VALUE...",
         "Changes options of a calendar with the checks of its windows; one value refused "
         "changes nothing.",
         {2, -1, {}},
         set},
    };
}
