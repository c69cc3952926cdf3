#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The options of one command, as a table: what each takes, what it needs, what it may not
// stand beside. Every command of the command line is parsed from its table, so that an option
// it does not know, one given twice or one without its value stops it before it does anything.

struct CommandOption {
    QString name = {};  // "--pdf"
    QString value = {}; // what it takes, as the usage calls it ("FILE"); empty for a flag
    bool required = false;
    // A number from minimum to maximum (both 0: any text); whole unless fraction is set.
    double minimum = 0;
    double maximum = 0;
    bool fraction = false;
    QString needs = {};    // an option this one means nothing without
    QString excludes = {}; // an option it cannot be given with
};

struct CommandSyntax {
    int minimumWords = 0;  // arguments that are not options (names, files)
    int maximumWords = -1; // -1: any number
    QList<CommandOption> options = {};
};

// A command's arguments once its table has checked them.
class CommandArguments
{
public:
    QStringList words; // the arguments that are not options, in order
    bool isSet(const QString &option) const { return m_values.contains(option); }
    QString value(const QString &option, const QString &fallback = QString()) const
    {
        return m_values.value(option, fallback);
    }
    // A numeric option's value (checked against its range as it was parsed), else fallback.
    double number(const QString &option, double fallback) const;

private:
    friend struct ParsedArguments parseCommandArguments(const QStringList &arguments,
                                                        const CommandSyntax &syntax);
    QMap<QString, QString> m_values;
};

struct ParsedArguments {
    CommandArguments arguments;
    // What is wrong with the options, one line; empty when they are right.
    QString error;
    // The words are too few or too many (the usage alone tells what is missing).
    bool wrongWordCount = false;
    bool isValid() const { return error.isEmpty() && !wrongWordCount; }
};

// "--name VALUE" and "--name=VALUE"; after "--" every argument is a word. A single "-" is a
// word, any other argument starting with "-" an option.
ParsedArguments parseCommandArguments(const QStringList &arguments, const CommandSyntax &syntax);

// A finite number within [minimum, maximum] (whole unless fraction); false for anything else,
// "nan" and "inf" included.
bool parseNumber(const QString &text, double minimum, double maximum, bool fraction,
                 double *number);
