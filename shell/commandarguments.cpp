/*
 * Checks a command's arguments against its CommandSyntax table. parseCommandArguments splits words
 * from options and stores each option's text in CommandArguments' private map. checkRules then
 * walks the table in order for required options, numeric ranges, needs and excludes. Only the
 * first error found is kept, one line. The word count is judged apart from that error, so the
 * caller can show the usage even when the options were right.
 */
#include "shell/commandarguments.h"

#include <algorithm>
#include <cmath>

namespace {
// A linear search; the pointer points into syntax.options and is valid only while that table
// lives.
const CommandOption *findOption(const CommandSyntax &syntax, const QString &name)
{
    const auto found = std::find_if(syntax.options.begin(), syntax.options.end(),
                                    [&name](const CommandOption &o) { return o.name == name; });
    return found == syntax.options.end() ? nullptr : &*found;
}

// Both bounds zero means text, so an option cannot ask for a number whose range is exactly 0 to 0.
bool isNumeric(const CommandOption &option)
{
    return option.minimum != 0 || option.maximum != 0;
}

// For an option "--x" from 1 to 12 this reads "--x must be 1 to 12"; QString::number prints 1.0 as
// "1".
QString range(const CommandOption &option)
{
    return QStringLiteral("%1 must be %2 to %3")
        .arg(option.name, QString::number(option.minimum), QString::number(option.maximum));
}

// The first rule of the table that the given options break; empty when none.
QString checkRules(const CommandSyntax &syntax, const QMap<QString, QString> &values)
{
    // The rules are taken in table order. For a given option, a bad number is reported before a
    // missing partner or a clash.
    for (const CommandOption &option : syntax.options) {
        const bool given = values.contains(option.name);
        if (option.required && !given)
            return option.name + QLatin1Char(' ') + option.value + QStringLiteral(" is needed");
        if (!given)
            continue;
        // Only validity matters here; CommandArguments::number reads the text again when the
        // command asks for it.
        double number = 0;
        if (isNumeric(option)
            && !parseNumber(values.value(option.name), option.minimum, option.maximum,
                            option.fraction, &number))
            return range(option);
        if (!option.needs.isEmpty() && !values.contains(option.needs))
            return option.name + QStringLiteral(" needs ") + option.needs;
        if (!option.excludes.isEmpty() && values.contains(option.excludes))
            return option.name + QStringLiteral(" cannot be given with ") + option.excludes;
    }
    return QString();
}
} // namespace

// Whole numbers go through toLongLong, so "2.5" and "1e3" fail unless fraction is set. Surrounding
// spaces are accepted. *number is written even when the result is false.
bool parseNumber(const QString &text, double minimum, double maximum, bool fraction, double *number)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    *number = fraction ? trimmed.toDouble(&ok) : double(trimmed.toLongLong(&ok));
    return ok && std::isfinite(*number) && *number >= minimum && *number <= maximum;
}

double CommandArguments::number(const QString &option, double fallback) const
{
    if (!m_values.contains(option))
        return fallback;
    bool ok = false;
    const double number = m_values.value(option).trimmed().toDouble(&ok);
    return ok ? number : fallback;
}

ParsedArguments parseCommandArguments(const QStringList &arguments, const CommandSyntax &syntax)
{
    ParsedArguments parsed;
    QMap<QString, QString> &values = parsed.arguments.m_values;
    bool optionsEnded = false;
    // The loop stops at the first error, so later arguments are neither parsed nor counted as
    // words.
    for (qsizetype i = 0; i < arguments.size() && parsed.error.isEmpty(); ++i) {
        const QString &argument = arguments.at(i);
        // optionsEnded is tested first, so even "--" or "-x" after "--" becomes a word.
        if (optionsEnded || argument == QLatin1String("-")
            || !argument.startsWith(QLatin1Char('-'))) {
            parsed.arguments.words.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // The split is at the first '=', so "--t=a=b" names "--t" with the value "a=b".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const CommandOption *option = findOption(syntax, name);
        if (!option) {
            parsed.error = QStringLiteral("unknown option \"") + name + QLatin1Char('"');
        } else if (values.contains(name)) {
            parsed.error = name + QStringLiteral(" is given twice");
        } else if (option->value.isEmpty()) {
            if (equals >= 0)
                parsed.error = name + QStringLiteral(" takes no value");
            values.insert(name, QString());
        } else {
            QString value;
            if (equals >= 0)
                value = argument.mid(equals + 1);
            else if (i + 1 < arguments.size()
                     && !arguments.at(i + 1).startsWith(QStringLiteral("--")))
                value = arguments.at(++i);
            if (value.isEmpty())
                parsed.error
                    = name + QLatin1Char(' ') + option->value + QStringLiteral(" needs a value");
            values.insert(name, value);
        }
    }
    // The rules run only when parsing found nothing, so error stays one line.
    if (parsed.error.isEmpty())
        parsed.error = checkRules(syntax, values);
    // maximumWords -1 leaves no upper bound. After an early stop, the count covers only the words
    // before the error.
    const qsizetype words = parsed.arguments.words.size();
    parsed.wrongWordCount
        = words < syntax.minimumWords || (syntax.maximumWords >= 0 && words > syntax.maximumWords);
    return parsed;
}
