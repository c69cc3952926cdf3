#include "update/updatefile.h"
#include "update/version.h"

#include <QtTest>

namespace {
const QString Digest = QStringLiteral("0123456789abcdef0123456789abcdef"
                                      "0123456789abcdef0123456789abcdef");

UpdateObject Program(qint16 major, qint16 minor, const QString &path, const QString &file)
{
    UpdateObject object;
    object.VersionMajor = major;
    object.VersionMinor = minor;
    object.UpdatePath = path;
    object.UpdateFile = file;
    return object;
}

UpdateEntries WithNotice(UpdateEntries entries, const QString &notice)
{
    entries.Notice.ActionText = notice;
    return entries;
}

QString BeforeObject(const char *keyword)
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

    UpdateEntries sample{Program(0, 15, QStringLiteral("/software/ombrel/setup015.exe"),
                                 QStringLiteral("setup015.exe")),
                         {}};
    sample.Program.LastModified = QDate(2008, 3, 1);
    sample.Program.Sha256 = Digest;
    sample.Notice.ActionText = QStringLiteral("Printing on A5 paper has been improved.");
    QTest::addRow("sample file, CR LF and blanks")
        << QStringLiteral("object \"ombrel\"\r\n{\r\n  version 0.15 \r\n"
                          "lastmodified 2008/03/01\r\n"
                          "updatepath /software/ombrel/setup015.exe\r\nsha256 %1\r\n}\r\n"
                          "object \"notice\"\r\n{\r\nPrinting on A5 paper has been improved.\r\n"
                          "}\r\n")
               .arg(Digest.toUpper())
        << UpdateEntries{} << sample << QString();

    const UpdateEntries upper{
        Program(1, 5, QStringLiteral("/soft/setup.exe"), QStringLiteral("setup.exe")), {}};
    QTest::addRow("upper case path is lower-cased; other objects unused")
        << QStringLiteral("OBJECT \"Ombrel\"\n{\nVersion 1.05\nUpdatePath /SOFT/Setup.EXE\n}\n"
                          "object \"other\"\n{\nversion 9.99\nupdatepath x\n}\n")
        << UpdateEntries{} << upper << QString();
    QTest::addRow("version without minor")
        << QStringLiteral("object \"ombrel\"\n{\nversion 2\n}") << UpdateEntries{}
        << UpdateEntries{Program(2, 0, {}, {}), {}} << QString();
    QTest::addRow("date that is not a date")
        << QStringLiteral("object \"ombrel\"\n{\nlastmodified soon\nversion 0.20\n}")
        << UpdateEntries{} << UpdateEntries{Program(0, 20, {}, {}), {}} << QString();

    const UpdateEntries earlier = WithNotice({}, QStringLiteral("Earlier notice"));
    QTest::addRow("no notice object keeps the earlier notice")
        << QStringLiteral("object \"ombrel\"\n{\nversion 0.16\n}") << earlier
        << WithNotice({Program(0, 16, {}, {}), {}}, QStringLiteral("Earlier notice")) << QString();
    QTest::addRow("notice is the last line, case kept")
        << QStringLiteral("object \"notice\"\n{\nfirst line\nVersion Two Is Here\n}") << earlier
        << WithNotice({}, QStringLiteral("Version Two Is Here")) << QString();
    QTest::addRow("empty notice object means no notice")
        << QStringLiteral("object \"notice\"\n{\n}") << earlier << UpdateEntries{} << QString();

    for (const char *keyword : {"version", "lastmodified", "updatepath", "updateaction"})
        QTest::addRow("%s before any object", keyword)
            << QStringLiteral("%1 0.15\nobject \"ombrel\"\n{\n}").arg(QLatin1String(keyword))
            << UpdateEntries{} << UpdateEntries{} << BeforeObject(keyword);
    QTest::addRow("closing brace without object")
        << QStringLiteral("}\n") << UpdateEntries{} << UpdateEntries{}
        << QStringLiteral("Parse error - unexpected '}'.");
    QTest::addRow("missing opening brace")
        << QStringLiteral("object \"ombrel\"\nversion 0.15\n}") << UpdateEntries{}
        << UpdateEntries{} << QStringLiteral("Parse error - expected '{'.");
    QTest::addRow("file ends inside an object")
        << QStringLiteral("object \"ombrel\"\n{\nversion 0.15\n") << UpdateEntries{}
        << UpdateEntries{Program(0, 15, {}, {}), {}}
        << QStringLiteral("Parse error - expected '}'.");

    const QString noName = QStringLiteral("Parse error - couldn't extract filename from path.");
    for (const char *path : {"setup.exe", "/setup.exe", "/software/ombrel/", "/software/x/..",
                             "/software/..\\evil.exe"}) {
        UpdateEntries partial;
        partial.Program.UpdatePath = QLatin1String(path);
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
    const UpdateParse parse = ParseUpdateText(text, start);
    QCOMPARE(parse.error, error);
    QCOMPARE(parse.entries.Program.UpdatePath, entries.Program.UpdatePath);
    QCOMPARE(parse.entries.Program.UpdateFile, entries.Program.UpdateFile);
    QCOMPARE(parse.entries.Notice.ActionText, entries.Notice.ActionText);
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
    QTest::addRow("older minor") << 0 << 9 << false << QStringLiteral("0.09");
    QTest::addRow("newer major") << 1 << 0 << true << QStringLiteral("1.00");
}

void tst_UpdateFile::versionTest()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, offered);
    QFETCH(QString, text);
    QCOMPARE(VersionText(OwnVersion()), QStringLiteral("0.14"));
    QCOMPARE(UpgradeOffered(OwnVersion(), {major, minor}), offered);
    QCOMPARE(UpToDate(OwnVersion(), {major, minor}), !offered);
    QCOMPARE(VersionText({major, minor}), text);
}

QTEST_GUILESS_MAIN(tst_UpdateFile)
#include "tst_UpdateFile.moc"
