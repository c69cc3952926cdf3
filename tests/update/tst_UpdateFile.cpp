/*
 * Checks parseUpdateText, which reads update notice text into UpdateEntries starting from given
 * entries, and the version comparisons. Each parse row gives the text, the entries to start from,
 * the entries expected and the error text, empty when there is none. parse compares fields one by
 * one first, so a failure names the field, then the whole result. The version rows compare
 * candidates against the program's own version both ways, as upgradeOffered and upToDate must
 * always disagree.
 */
#include "update/updatefile.h"
#include "update/version.h"

#include <QtTest>

namespace {
// Sixty-four hex characters, the length of a SHA-256 digest in hex; the sample row writes it in
// upper case and expects it back in lower case.
const QString Digest = QStringLiteral("0123456789abcdef0123456789abcdef"
                                      "0123456789abcdef0123456789abcdef");

// Builds the expected program entry; other fields keep their defaults, so rows without
// lastmodified or sha256 expect them empty.
UpdateObject program(int major, int minor, const QString &path, const QString &file)
{
    UpdateObject object;
    object.version = {major, minor};
    object.path = path;
    object.fileName = file;
    return object;
}

UpdateEntries withNotice(UpdateEntries entries, const QString &notice)
{
    entries.notice.text = notice;
    return entries;
}

QString beforeObject(const char *keyword)
{
    return QStringLiteral("Parse error - encountered '%1' before a valid object descriptor.")
        .arg(QLatin1String(keyword));
}
} // namespace

class tst_UpdateFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void versionTest_data();
    void versionTest();
};

void tst_UpdateFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<UpdateEntries>("start");
    QTest::addColumn<UpdateEntries>("entries");
    QTest::addColumn<QString>("error");

    // fileName is expected as the last part of updatepath, setup015.exe.
    UpdateEntries sample{program(0, 15, QStringLiteral("/software/ombrel/setup015.exe"),
                                 QStringLiteral("setup015.exe")),
                         {}};
    sample.program.lastModified = QDate(2008, 3, 1);
    sample.program.sha256 = Digest;
    sample.notice.text = QStringLiteral("Printing on A5 paper has been improved.");
    QTest::addRow("sample file, CR LF and blanks")
        << QStringLiteral("object \"ombrel\"\r\n{\r\n  version 0.15 \r\n"
                          "lastmodified 2008/03/01\r\n"
                          "updatepath /software/ombrel/setup015.exe\r\nsha256 %1\r\n}\r\n"
                          "object \"notice\"\r\n{\r\nPrinting on A5 paper has been improved.\r\n"
                          "}\r\n")
               .arg(Digest.toUpper())
        << UpdateEntries{} << sample << QString();

    const UpdateEntries upper{
        program(1, 5, QStringLiteral("/soft/setup.exe"), QStringLiteral("setup.exe")), {}};
    // Keywords and the object name match in any case, Version 1.05 reads as major 1 and minor 5,
    // and the object named other leaves the entries alone.
    QTest::addRow("upper case path is lower-cased; other objects unused")
        << QStringLiteral("OBJECT \"Ombrel\"\n{\nVersion 1.05\nUpdatePath /SOFT/Setup.EXE\n}\n"
                          "object \"other\"\n{\nversion 9.99\nupdatepath x\n}\n")
        << UpdateEntries{} << upper << QString();
    // A version without a dot is taken as minor 0.
    QTest::addRow("version without minor")
        << QStringLiteral("object \"ombrel\"\n{\nversion 2\n}") << UpdateEntries{}
        << UpdateEntries{program(2, 0, {}, {}), {}} << QString();
    // An unreadable lastmodified is ignored rather than an error, and the date stays unset.
    QTest::addRow("date that is not a date")
        << QStringLiteral("object \"ombrel\"\n{\nlastmodified soon\nversion 0.20\n}")
        << UpdateEntries{} << UpdateEntries{program(0, 20, {}, {}), {}} << QString();

    const UpdateEntries earlier = withNotice({}, QStringLiteral("Earlier notice"));
    QTest::addRow("no notice object keeps the earlier notice")
        << QStringLiteral("object \"ombrel\"\n{\nversion 0.16\n}") << earlier
        << withNotice({program(0, 16, {}, {}), {}}, QStringLiteral("Earlier notice")) << QString();
    QTest::addRow("notice is the last line, case kept")
        << QStringLiteral("object \"notice\"\n{\nfirst line\nVersion Two Is Here\n}") << earlier
        << withNotice({}, QStringLiteral("Version Two Is Here")) << QString();
    // An empty notice object clears the earlier notice instead of keeping it.
    QTest::addRow("empty notice object means no notice")
        << QStringLiteral("object \"notice\"\n{\n}") << earlier << UpdateEntries{} << QString();

    // Each keyword outside an object fails with the same error naming it, and the entries stay as
    // they started.
    for (const char *keyword : {"version", "lastmodified", "updatepath", "updateaction"})
        QTest::addRow("%s before any object", keyword)
            << QStringLiteral("%1 0.15\nobject \"ombrel\"\n{\n}").arg(QLatin1String(keyword))
            << UpdateEntries{} << UpdateEntries{} << beforeObject(keyword);
    QTest::addRow("closing brace without object")
        << QStringLiteral("}\n") << UpdateEntries{} << UpdateEntries{}
        << QStringLiteral("Parse error - unexpected '}'.");
    QTest::addRow("missing opening brace")
        << QStringLiteral("object \"ombrel\"\nversion 0.15\n}") << UpdateEntries{}
        << UpdateEntries{} << QStringLiteral("Parse error - expected '{'.");
    // Values read before the end are kept alongside the error.
    QTest::addRow("file ends inside an object")
        << QStringLiteral("object \"ombrel\"\n{\nversion 0.15\n") << UpdateEntries{}
        << UpdateEntries{program(0, 15, {}, {}), {}}
        << QStringLiteral("Parse error - expected '}'.");

    const QString noName = QStringLiteral("Parse error - couldn't extract filename from path.");
    // Each of these paths is refused a file name; the path itself is still stored and the file
    // name stays empty.
    for (const char *path : {"setup.exe", "/setup.exe", "/software/ombrel/", "/software/x/..",
                             "/software/x/.", "/software/..\\evil.exe"}) {
        UpdateEntries partial;
        partial.program.path = QLatin1String(path);
        QTest::addRow("no plain file name in %s", path)
            << QStringLiteral("object \"ombrel\"\n{\nupdatepath %1\n}").arg(QLatin1String(path))
            << UpdateEntries{} << partial << noName;
    }
}

void tst_UpdateFile::parse()
{
    QFETCH(QString, text);
    QFETCH(UpdateEntries, start);
    QFETCH(UpdateEntries, entries);
    QFETCH(QString, error);
    const UpdateParse parse = parseUpdateText(text, start);
    QCOMPARE(parse.error, error);
    QCOMPARE(parse.entries.program.path, entries.program.path);
    QCOMPARE(parse.entries.program.fileName, entries.program.fileName);
    QCOMPARE(parse.entries.notice.text, entries.notice.text);
    // Compared whole as well, so fields not checked one by one above, such as the version and the
    // date, must match too.
    QVERIFY(parse == (UpdateParse{entries, error}));
}

void tst_UpdateFile::versionTest_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("text");
    QTest::addRow("newer minor") << 0 << 15 << true << QStringLiteral("0.15");
    QTest::addRow("same version") << 0 << 14 << false << QStringLiteral("0.14");
    // Minor 9 shows as 09: the minor is printed with two digits.
    QTest::addRow("older minor") << 0 << 9 << false << QStringLiteral("0.09");
    QTest::addRow("newer major") << 1 << 0 << true << QStringLiteral("1.00");
}

void tst_UpdateFile::versionTest()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, offered);
    QFETCH(QString, text);
    // Every row is written relative to the own version checked here.
    QCOMPARE(versionText(ownVersion()), QStringLiteral("0.14"));
    QCOMPARE(upgradeOffered(ownVersion(), {major, minor}), offered);
    QCOMPARE(upToDate(ownVersion(), {major, minor}), !offered);
    QCOMPARE(versionText({major, minor}), text);
}

QTEST_GUILESS_MAIN(tst_UpdateFile)
#include "tst_UpdateFile.moc"
