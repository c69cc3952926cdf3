/*
 * Reads the line-based notification file into UpdateEntries. parseUpdateText walks the lines
 * keeping one state, the kind of object open. An "object" line must be followed by a "{" line,
 * keyword lines store values only while the program object is open, each line of a notice object
 * replaces the notice text, and "}" closes the object. Parsing starts from the entries passed in
 * and stops at the first error, keeping what it stored. readNotificationFile finds update.txt in
 * the folder, decodes it and hands it to the parser.
 */
#include "update/updatefile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>

namespace {
const QStringList Keywords
    = {QStringLiteral("version"), QStringLiteral("lastmodified"), QStringLiteral("updatepath"),
       QStringLiteral("updateaction"), QStringLiteral("sha256")};

enum class Open { None, Program, Notice, Other };

// Leading decimal digits as a number; 0 when there are none.
qint16 leadingNumber(QStringView text)
{
    qsizetype digits = 0;
    // At most four digits are taken, so the value stays at most 9999 and fits qint16: "12345"
    // gives 1234, "v2" gives 0.
    while (digits < text.size() && digits < 4 && text[digits].isDigit())
        ++digits;
    return qint16(text.left(digits).toInt());
}

// "0.15" gives 0 and 15, "1.05" gives 1 and 5. The major is the number before the point, so a
// minor of 50 or more never changes it.
Version readVersion(const QString &value)
{
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    // Without a point the minor is 0: "3" gives 3 and 0.
    const int minor = point < 0 ? 0 : leadingNumber(QStringView(value).mid(point + 1));
    return {leadingNumber(value), minor};
}

QDate readDate(const QString &value)
{
    // Two numeric formats are tried first, then the system locale's short format; when none
    // matches, the result is a null date.
    for (const QString &format : {QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(value, format);
        if (date.isValid())
            return date;
    }
    return QLocale::system().toDate(value, QLocale::ShortFormat);
}

// The part after the last "/" standing after the first and before the last character; empty
// when there is none or when it is not a plain file name.
QString fileNameOf(const QString &path)
{
    // The search starts at the second-to-last character, so a trailing slash is not taken, and a
    // slash only at index 0 gives no name. "/software/ombrel/setup015.exe" yields "setup015.exe";
    // "/setup.exe" and "abc/" yield nothing.
    const qsizetype slash = path.size() < 3 ? -1 : path.lastIndexOf(QLatin1Char('/'), -2);
    if (slash < 1)
        return {};
    const QString name = path.mid(slash + 1);
    return isPlainFileName(name) ? name : QString();
}

QString beforeObjectError(const QString &keyword)
{
    return QStringLiteral("Parse error - encountered '%1' before a valid object descriptor.")
        .arg(keyword);
}

// Stores one keyword's value; an error text when the value cannot be used.
QString storeValue(const QString &keyword, const QString &value, UpdateObject &object)
{
    // Only the five keywords reach here, so the last branch is sha256. Values arrive lower-cased
    // and trimmed.
    if (keyword == QLatin1String("version")) {
        object.version = readVersion(value);
    } else if (keyword == QLatin1String("lastmodified")) {
        object.lastModified = readDate(value);
    } else if (keyword == QLatin1String("updatepath")) {
        object.path = value;
        object.fileName = fileNameOf(value);
        // The path is already stored when a missing file name fails the parse.
        if (object.fileName.isEmpty())
            return QStringLiteral("Parse error - couldn't extract filename from path.");
    } else if (keyword == QLatin1String("updateaction")) {
        object.text = value;
    } else {
        object.sha256 = value;
    }
    return {};
}
// What an "object" line (lower case) opens.
Open objectOpened(const QString &lower)
{
    // The search starts at index 7, past `object `. The name runs from the first quote to the
    // line's second-to-last character, taken as the closing quote: `object "ombrel"` gives ombrel.
    // A line with no quote opens an object that is read and not used.
    const qsizetype quote = lower.indexOf(QLatin1Char('"'), 7);
    const QString name = quote < 0 ? QString() : lower.mid(quote + 1, lower.size() - quote - 2);
    return name == QLatin1String("ombrel")   ? Open::Program
           : name == QLatin1String("notice") ? Open::Notice
                                             : Open::Other;
}

// A line (lower case) that may start with a keyword: stores the program object's values; the
// error, or nothing.
QString readKeywordLine(const QString &lower, Open open, UpdateObject &program)
{
    // Keywords are prefix-matched in list order and the first match decides. Outside any object a
    // keyword is an error, and inside another object it is skipped. A line that starts with no
    // keyword is ignored in every state.
    for (const QString &keyword : Keywords) {
        if (!lower.startsWith(keyword))
            continue;
        if (open == Open::None)
            return beforeObjectError(keyword);
        if (open == Open::Program)
            return storeValue(keyword, lower.mid(keyword.size()).trimmed(), program);
        break;
    }
    return {};
}
} // namespace

bool isPlainFileName(const QString &name)
{
    // ".." anywhere counts, so "a..b" is rejected too.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral(".."));
}

UpdateParse parseUpdateText(QStringView text, const UpdateEntries &start)
{
    UpdateParse result{start, {}};
    UpdateEntries &entries = result.entries;
    // Splitting on newline alone is enough, because each line is trimmed, which also drops a
    // carriage return.
    const QStringList lines = text.toString().split(QLatin1Char('\n'));
    Open open = Open::None;
    bool noticeSeen = false;
    // The error is set on the result, which keeps the entries stored before the failing line.
    auto fail = [&result](const QString &error) {
        result.error = error;
        return result;
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString lower = line.toLower();
        if (lower.startsWith(QLatin1String("object"))) {
            // The "{" line is consumed here, so the loop resumes after it. An "object" line that
            // is the last line fails for want of a next line.
            const QString next = i + 1 < lines.size() ? lines[++i].trimmed() : QString();
            if (!next.startsWith(QLatin1Char('{')))
                return fail(QStringLiteral("Parse error - expected '{'."));
            open = objectOpened(lower);
            noticeSeen = false;
            continue;
        }
        if (lower.startsWith(QLatin1Char('}'))) {
            if (open == Open::None)
                return fail(QStringLiteral("Parse error - unexpected '}'."));
            // An empty notice object means no notice.
            if (open == Open::Notice && !noticeSeen)
                entries.notice.text.clear();
            open = Open::None;
            continue;
        }
        // The notice keeps the line's own case, unlike keyword values. Every line, a blank one
        // included, overwrites the one before, so the last line wins.
        if (open == Open::Notice) {
            entries.notice.text = line;
            noticeSeen = true;
            continue;
        }
        const QString error = readKeywordLine(lower, open, entries.program);
        if (!error.isEmpty())
            return fail(error);
    }
    // Text that ends inside an object fails, keeping what was stored.
    if (open != Open::None)
        return fail(QStringLiteral("Parse error - expected '}'."));
    return result;
}

ReadNotification readNotificationFile(const QString &folder, const UpdateEntries &start)
{
    ReadNotification read{start, {}};
    // Without a folder nothing is read and the entries stay as given.
    if (folder.isEmpty()) {
        read.outcome.fail(QStringLiteral("Cannot save - cannot determine TEMP directory."));
        return read;
    }
    QFile file(QDir(folder).filePath(QStringLiteral("update.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        read.outcome.fail(QStringLiteral("Cannot read the notification file: ")
                          + file.errorString());
        return read;
    }
    // The bytes are decoded as UTF-8. The entries are taken from the parse even when it failed,
    // and the parse error becomes the outcome's failure text.
    const UpdateParse parse = parseUpdateText(QString::fromUtf8(file.readAll()), start);
    read.entries = parse.entries;
    if (!parse.ok())
        read.outcome.fail(parse.error);
    return read;
}
