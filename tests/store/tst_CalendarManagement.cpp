#include "platform/clock.h"
#include "store/caldef.h"
#include "store/calendarfolders.h"
#include "store/calendarlock.h"
#include "store/catalogue.h"
#include "store/definitioncodec.h"
#include "store/password.h"
#include "platform/useridentity.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

using namespace Fixture;

namespace {
const QDateTime Noon(QDate(2026, 3, 14), QTime(12, 0));

// Writes the calendar to disk and makes it the current one, as the management window has it.
QString MakeCurrent(const TemporaryHome &home, const CalendarDefinition &definition)
{
    const QString folder = WriteFolder(home.Resources(), definition);
    CurrentCalendar() = definition;
    return folder;
}

CalendarDefinition Stored(const QString &folder)
{
    CalendarDefinition stored;
    if (DecodeDefinition(ReadBytes(QDir(folder).filePath(DefinitionFileName)), stored)
        != DecodeResult::Ok)
        qFatal("unreadable definition in %s", qPrintable(folder));
    return stored;
}

QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
} // namespace

class tst_CalendarManagement : public QObject
{
    Q_OBJECT

private slots:
    void passwordIsStoredAsSaltedHash_data();
    void passwordIsStoredAsSaltedHash();
    void malformedStoredFormsNeverMatch_data();
    void malformedStoredFormsNeverMatch();
    void lockStoresSettings_data();
    void lockStoresSettings();
    void oldPasswordNeeded_data();
    void oldPasswordNeeded();
    void lockSettingsForTheDialog();
    void nameCataloguedIgnoresCaseAndSpaces();
    void renameSavesInPlace();
    void copyMakesFreshFolderWithSameFiles();
    void copyReportsUnreadableFile();
    void deleteCalendarFolder_data();
    void deleteCalendarFolder();
    void reopenLastNeverUnpacksComposite();
};

void tst_CalendarManagement::passwordIsStoredAsSaltedHash_data()
{
    QTest::addColumn<QString>("password");
    QTest::addRow("one character") << QStringLiteral("a");
    QTest::addRow("eight characters") << QStringLiteral("12345678");
    QTest::addRow("accents and symbols") << QStringLiteral("päß€ x");
}

void tst_CalendarManagement::passwordIsStoredAsSaltedHash()
{
    QFETCH(QString, password);
    const QString stored = HashPassword(password);
    const QStringList parts = stored.split(QLatin1Char('$'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(parts[1], QStringLiteral("100000"));
    QCOMPARE(parts[2].size(), 32); // 16 bytes of salt
    QCOMPARE(parts[3].size(), 64); // 32 bytes of derived key
    QVERIFY(PasswordMatches(password, stored));
    QVERIFY(!PasswordMatches(password + QLatin1Char('x'), stored));
    QVERIFY(!PasswordMatches(QString(), stored));
    QVERIFY2(HashPassword(password) != stored, "every hash has its own salt");
}

void tst_CalendarManagement::malformedStoredFormsNeverMatch_data()
{
    const QString good = HashPassword(QStringLiteral("secret"));
    const QStringList parts = good.split(QLatin1Char('$'));
    auto with = [&parts](int index, const QString &value) {
        QStringList changed = parts;
        changed[index] = value;
        return changed.join(QLatin1Char('$'));
    };
    QTest::addColumn<QString>("stored");
    QTest::addRow("empty") << QString();
    QTest::addRow("the password itself") << QStringLiteral("secret");
    QTest::addRow("other scheme") << with(0, QStringLiteral("pbkdf2-sha1"));
    QTest::addRow("no iterations") << with(1, QStringLiteral("0"));
    QTest::addRow("iterations not a number") << with(1, QStringLiteral("many"));
    QTest::addRow("too many iterations") << with(1, QStringLiteral("2000000000"));
    QTest::addRow("no salt") << with(2, QString());
    QTest::addRow("short key") << with(3, parts[3].left(62));
    QTest::addRow("extra part") << good + QStringLiteral("$00");
}

void tst_CalendarManagement::malformedStoredFormsNeverMatch()
{
    QFETCH(QString, stored);
    QVERIFY(!PasswordMatches(QStringLiteral("secret"), stored));
}

void tst_CalendarManagement::lockStoresSettings_data()
{
    QTest::addColumn<QList<bool>>("options");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<Flag>>("flags"); // MayModify, MayPrint, MayExport, KeepParts
    QTest::addRow("no password permits everything")
        << QList<bool>{false, false, false, false} << QString()
        << QList<Flag>{True, True, True, True};
    QTest::addRow("password keeps the boxes")
        << QList<bool>{false, true, false, true} << QStringLiteral("kiwi")
        << QList<Flag>{False, True, False, True};
    QTest::addRow("password with everything")
        << QList<bool>{true, true, true, true} << QStringLiteral("zq1w2x3y")
        << QList<Flag>{True, True, True, True};
}

void tst_CalendarManagement::lockStoresSettings()
{
    QFETCH(QList<bool>, options);
    QFETCH(QString, password);
    QFETCH(QList<Flag>, flags);
    TemporaryHome home;
    ScriptedMessages messages;
    SetUserIdentity(QStringLiteral("AB12"));
    CalendarDefinition definition = Definition(QStringLiteral("Locked"), QStringLiteral("L1"));
    definition.Header.CreatorId = QStringLiteral("9999");
    definition.Texts.PrintMessage = {True, QStringLiteral("old")};
    const QString folder = MakeCurrent(home, definition);

    LockSettings settings;
    std::copy(options.begin(), options.end(), settings.Options.begin());
    settings.Messages = {QStringLiteral("  Hello\\nthere  "), QString(), QStringLiteral("x")};
    settings.Password = password;
    QVERIFY(LockCurrentCalendar(settings));
    SetUserIdentity(QString());

    const CalendarDefinition stored = Stored(folder);
    QCOMPARE(stored, CurrentCalendar());
    const CalendarHeader &header = stored.Header;
    QCOMPARE((QList<Flag>{header.MayModify, header.MayPrint, header.MayExport, header.KeepParts}),
             flags);
    QCOMPARE(header.CreatorId, QStringLiteral("AB12"));
    QCOMPARE(stored.Texts.LoadMessage, (TextOpt{True, QStringLiteral("  Hello\\nthere  ")}));
    QCOMPARE(stored.Texts.PrintMessage, TextOpt{});
    QCOMPARE(stored.Texts.ExportMessage, (TextOpt{True, QStringLiteral("x")}));
    QCOMPARE(stored.Texts.PassCRC != 0, !password.isEmpty());
    QCOMPARE(stored.Texts.Password.Enabled, password.isEmpty() ? False : True);
    if (password.isEmpty())
        QCOMPARE(stored.Texts.Password.Text, QString());
    else
        QVERIFY(PasswordMatches(password, stored.Texts.Password.Text));
    // The passwords hold letters beyond "f", so no hexadecimal hash or salt can contain them.
    if (!password.isEmpty())
        QVERIFY(
            !ReadBytes(QDir(folder).filePath(DefinitionFileName)).contains(password.toLatin1()));
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarManagement::oldPasswordNeeded_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<OldPasswordCheck>("check");
    QTest::addRow("none set, none typed") << QString() << QString() << OldPasswordCheck::None;
    QTest::addRow("none set, one typed")
        << QString() << QStringLiteral("new") << OldPasswordCheck::None;
    QTest::addRow("same typed again")
        << QStringLiteral("old") << QStringLiteral("old") << OldPasswordCheck::None;
    QTest::addRow("another typed")
        << QStringLiteral("old") << QStringLiteral("new") << OldPasswordCheck::ToChange;
    QTest::addRow("other letter case")
        << QStringLiteral("old") << QStringLiteral("OLD") << OldPasswordCheck::ToChange;
    QTest::addRow("box emptied") << QStringLiteral("old") << QString()
                                 << OldPasswordCheck::ToRemove;
}

void tst_CalendarManagement::oldPasswordNeeded()
{
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(OldPasswordCheck, check);
    SetPassword(CurrentCalendar().Texts, current);
    QCOMPARE(OldPasswordNeeded(typed), check);
}

void tst_CalendarManagement::lockSettingsForTheDialog()
{
    CalendarDefinition &calendar = CurrentCalendar();
    calendar.Header.MayModify = False;
    calendar.Header.MayPrint = True;
    calendar.Header.MayExport = 1; // any non-zero value other than -1 is not ticked
    calendar.Header.KeepParts = True;
    calendar.Texts.LoadMessage = {True, QStringLiteral("  hi  ")};
    calendar.Texts.PrintMessage = TextOpt{};
    calendar.Texts.ExportMessage = {False, QStringLiteral(" kept ")};
    SetPassword(calendar.Texts, QStringLiteral("secret"));
    const LockSettings settings = CurrentLockSettings();
    QCOMPARE(settings.Options, (std::array<bool, 4>{false, true, false, true}));
    QCOMPARE(settings.Messages,
             (std::array<QString, 3>{QStringLiteral("hi"), QString(), QStringLiteral("kept")}));
    QCOMPARE(settings.Password, QString());
}

void tst_CalendarManagement::nameCataloguedIgnoresCaseAndSpaces()
{
    TemporaryHome home;
    ScriptedMessages messages;
    WriteFolder(home.Resources(),
                Definition(QStringLiteral(" Summer Views "), QStringLiteral("S")));
    WriteBytes(QDir(home.Documents()).filePath(QStringLiteral("p.cal")),
               CompositeBytes(Definition(QStringLiteral("Packed"), QStringLiteral("P"))));
    ScanCatalogue();
    QVERIFY(IsNameCatalogued(QStringLiteral("summer views")));
    QVERIFY(IsNameCatalogued(QStringLiteral("  SUMMER VIEWS")));
    QVERIFY(IsNameCatalogued(QStringLiteral("packed")));
    QVERIFY(!IsNameCatalogued(QStringLiteral("Summer")));
}

void tst_CalendarManagement::renameSavesInPlace()
{
    TemporaryHome home;
    ScriptedMessages messages;
    FixedClock clock(Noon);
    const QString folder
        = MakeCurrent(home, Definition(QStringLiteral("Old name"), QStringLiteral("R1"), {2}));
    QVERIFY(RenameCurrentCalendar(QStringLiteral("New name")));
    const CalendarDefinition stored = Stored(folder);
    QCOMPARE(stored.Header.DisplayName, QStringLiteral("New name"));
    QCOMPARE(stored.Header.FolderName, QStringLiteral("R1"));
    QCOMPARE(stored.Header.LastSaved, ToOleDate(Noon));
    QCOMPARE(Files(home.Resources()), QStringList{QStringLiteral("R1")});
    QVERIFY(ReopenFolderCalendar(CurrentCalendar().Header.FolderName));
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("New name"));
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarManagement::copyMakesFreshFolderWithSameFiles()
{
    TemporaryHome home;
    ScriptedMessages messages;
    FixedClock clock(Noon);
    CalendarDefinition source
        = Definition(QStringLiteral("Source"), QStringLiteral("C1"), {1, 3}, {"jpg", "gif"});
    source.Header.CreatorId = QStringLiteral("5A5A");
    source.Header.MayExport = True;
    source.Texts.LoadMessage = {True, QStringLiteral("Welcome")};
    SetPassword(source.Texts, QStringLiteral("pw"));
    const QString sourceFolder = MakeCurrent(home, source);
    QVERIFY(WriteBytes(QDir(sourceFolder).filePath(CompositeCopyName), "packed"));
    QVERIFY(WriteBytes(QDir(sourceFolder).filePath(QStringLiteral(".notes")), "hidden"));
    QVERIFY(QDir(sourceFolder).mkdir(QStringLiteral("inner")));
    // The folder name that the clock gives is taken by a folder that is no calendar.
    QVERIFY(QDir(home.Resources()).mkdir(NewFolderName()));

    QString error;
    QVERIFY(CopyCurrentCalendar(QStringLiteral("Copy"), error));
    QCOMPARE(error, QString());
    const QString copyName = CurrentCalendar().Header.FolderName;
    QVERIFY(copyName != QLatin1String("C1"));
    const QString copyFolder = CalendarFolderPath(copyName);
    QCOMPARE(Files(copyFolder),
             (QStringList{QStringLiteral(".notes"), DefinitionFileName, CompositeCopyName,
                          PictureName(1, QStringLiteral("jpg")),
                          PictureName(3, QStringLiteral("gif"))}));
    for (const QString &picture :
         {PictureName(1, QStringLiteral("jpg")), PictureName(3, QStringLiteral("gif"))})
        QCOMPARE(ReadBytes(QDir(copyFolder).filePath(picture)),
                 ReadBytes(QDir(sourceFolder).filePath(picture)));

    CalendarDefinition expected = source;
    expected.Header.DisplayName = QStringLiteral("Copy");
    expected.Header.FolderName = copyName;
    expected.Header.LastSaved = ToOleDate(Noon);
    QCOMPARE(Stored(copyFolder), expected);
    QCOMPARE(Stored(sourceFolder), source);
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarManagement::copyReportsUnreadableFile()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString sourceFolder
        = MakeCurrent(home, Definition(QStringLiteral("Source"), QStringLiteral("C1"), {1}));
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/picture"),
                        QDir(sourceFolder).filePath(QStringLiteral("zz_broken"))));
    QString error;
    QVERIFY(!CopyCurrentCalendar(QStringLiteral("Copy"), error));
    QVERIFY2(!error.isEmpty(), "the system's description of the failure");
    // What was written so far stays, and the copy is the current calendar.
    const QString copyFolder = CalendarFolderPath(CurrentCalendar().Header.FolderName);
    QCOMPARE(Files(copyFolder),
             (QStringList{DefinitionFileName, PictureName(1, QStringLiteral("jpg"))}));
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("Copy"));
}

void tst_CalendarManagement::deleteCalendarFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("withSubFolder");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("error");
    QTest::addRow("plain files") << QStringLiteral("D1") << false << true << QString();
    QTest::addRow("a sub-folder stays")
        << QStringLiteral("D1") << true << false << QStringLiteral("Directory not empty");
    QTest::addRow("no folder name")
        << QString() << false << false << QStringLiteral("The calendar has no folder of its own.");
    QTest::addRow("parent folder") << QStringLiteral("..") << false << false
                                   << QStringLiteral("The calendar has no folder of its own.");
}

void tst_CalendarManagement::deleteCalendarFolder()
{
    QFETCH(QString, folderName);
    QFETCH(bool, withSubFolder);
    QFETCH(bool, deleted);
    QFETCH(QString, error);
    TemporaryHome home;
    const QString folder = WriteFolder(
        home.Resources(), Definition(QStringLiteral("Doomed"), QStringLiteral("D1"), {1, 12}));
    QVERIFY(WriteBytes(QDir(folder).filePath(QStringLiteral(".hidden")), "x"));
    if (withSubFolder)
        QVERIFY(QDir(folder).mkdir(QStringLiteral("inner")));
    const QString other = QDir(home.Resources()).filePath(QStringLiteral("other.cal"));
    QVERIFY(WriteBytes(other, "beside"));

    QString reported;
    QCOMPARE(DeleteCalendarFolder(folderName, reported), deleted);
    QCOMPARE(reported, error);
    QCOMPARE(QFileInfo::exists(folder), !deleted);
    QVERIFY2(QFileInfo::exists(other), "nothing outside the calendar folder is touched");
    if (withSubFolder)
        QCOMPARE(Files(folder), QStringList{QStringLiteral("inner")});
}

void tst_CalendarManagement::reopenLastNeverUnpacksComposite()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDefinition greeting = Definition(QStringLiteral("Folder"), QStringLiteral("F1"));
    greeting.Texts.LoadMessage = {True, QStringLiteral("hello")};
    const QString composite = QDir(home.Documents()).filePath(QStringLiteral("z.cal"));
    QVERIFY(WriteBytes(composite,
                       CompositeBytes(Definition(QStringLiteral("Packed"), QStringLiteral("P")))));
    QVERIFY(!ReopenLastFolderCalendar());

    WriteFolder(home.Resources(), greeting);
    ManagingCalendar = True;
    QVERIFY(ReopenLastFolderCalendar());
    ManagingCalendar = False;
    QCOMPARE(CatalogueCount(), 2);
    QCOMPARE(Catalogue().last().IsComposite, True);
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("Folder"));
    QVERIFY(QFileInfo::exists(composite));
    QCOMPARE(Files(home.Resources()), QStringList{QStringLiteral("F1")});
    QVERIFY2(messages.shown.isEmpty(), "no opening message while managing");
}

QTEST_GUILESS_MAIN(tst_CalendarManagement)
#include "tst_CalendarManagement.moc"
