/*
 * Tests the calendar management operations. These are password hashing and matching, locking a
 * calendar and reading its lock settings back for the dialog, and name lookup in the catalogue.
 * They also cover renaming, copying, deleting a calendar folder and reopening the last folder
 * calendar. Most tests write a calendar with makeCurrent so that disk and document start equal,
 * run one operation on the CalendarDocument, then decode the definition file with storedDefinition
 * and compare. FixedClock pins the time, which lastSaved and newly chosen folder names derive
 * from. setUserIdentity supplies the creator id for locking and is cleared afterwards.
 */
#include "platform/clock.h"
#include "platform/useridentity.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/calendarfolders.h"
#include "store/calendarlock.h"
#include "store/catalogue.h"
#include "store/definitioncodec.h"
#include "store/password.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/outcometexts.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

using namespace Fixture;

namespace {
// lastSaved is compared with toOleDate(Noon), and the folder name a copy would first pick comes
// from this same time.
const QDateTime Noon(QDate(2026, 3, 14), QTime(12, 0));

// Writes the calendar to disk and puts it in the document, as the management window has it.
QString makeCurrent(const TemporaryHome &home, CalendarDocument &document,
                    const Calendar &definition)
{
    // The definition is written to disk first and then given to the document, so both hold the
    // same calendar.
    const QString folder = writeFolder(home.resources(), definition);
    document.setCalendar(definition);
    return folder;
}

// The expected delete failure wraps the error reason between a fixed opening and closing.
QString deleteFailure(const QString &error)
{
    return QStringLiteral("Unexpected error while deleting the calendar file:\r\n\t") + error
           + QStringLiteral("\r\n\r\nThe calendar may not have been successfully deleted.");
}

// Any decode result other than Ok ends the whole run, since every caller compares against the
// decoded calendar.
Calendar storedDefinition(const QString &folder)
{
    Calendar stored;
    if (decodeDefinition(readBytes(QDir(folder).filePath(DefinitionFileName)), stored)
        != DecodeResult::Ok)
        qFatal("unreadable definition in %s", qPrintable(folder));
    return stored;
}

// Hidden files and sub-folders are listed too, sorted by name, so that compares see everything a
// copy or delete left behind.
QStringList files(const QString &folder)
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

// The stored form is four parts separated by '$'. These are the scheme name, the iteration count,
// the salt in hexadecimal and the derived key in hexadecimal.
void tst_CalendarManagement::passwordIsStoredAsSaltedHash()
{
    QFETCH(QString, password);
    const QString stored = hashPassword(password);
    const QStringList parts = stored.split(QLatin1Char('$'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(parts[1], QStringLiteral("100000"));
    QCOMPARE(parts[2].size(), 32); // 16 bytes of salt
    QCOMPARE(parts[3].size(), 64); // 32 bytes of derived key
    QVERIFY(passwordMatches(password, stored));
    // One extra character, or an empty password, must fail to match.
    QVERIFY(!passwordMatches(password + QLatin1Char('x'), stored));
    QVERIFY(!passwordMatches(QString(), stored));
    // A second hash of the same password differs because each hash draws a new salt.
    QVERIFY2(hashPassword(password) != stored, "every hash has its own salt");
}

void tst_CalendarManagement::malformedStoredFormsNeverMatch_data()
{
    const QString good = hashPassword(QStringLiteral("secret"));
    const QStringList parts = good.split(QLatin1Char('$'));
    // with replaces one part of a valid hash and rejoins the parts, so each case breaks exactly
    // one field.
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
    // A count this large must not match either.
    QTest::addRow("too many iterations") << with(1, QStringLiteral("2000000000"));
    QTest::addRow("no salt") << with(2, QString());
    // 62 hexadecimal characters make a key one byte short of 32.
    QTest::addRow("short key") << with(3, parts[3].left(62));
    // A fifth part makes the split give 5 parts instead of 4.
    QTest::addRow("extra part") << good + QStringLiteral("$00");
}

void tst_CalendarManagement::malformedStoredFormsNeverMatch()
{
    QFETCH(QString, stored);
    QVERIFY(!passwordMatches(QStringLiteral("secret"), stored));
}

void tst_CalendarManagement::lockStoresSettings_data()
{
    QTest::addColumn<QList<bool>>("options");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<Flag>>("flags"); // MayModify, MayPrint, MayExport, KeepParts
    // Without a password every flag is granted whatever the boxes say; with one, each flag follows
    // its box in the order MayModify, MayPrint, MayExport, KeepParts.
    QTest::addRow("no password permits everything")
        << QList<bool>{false, false, false, false} << QString()
        << QList<Flag>{true, true, true, true};
    QTest::addRow("password keeps the boxes")
        << QList<bool>{false, true, false, true} << QStringLiteral("kiwi")
        << QList<Flag>{false, true, false, true};
    QTest::addRow("password with everything")
        << QList<bool>{true, true, true, true} << QStringLiteral("zq1w2x3y")
        << QList<Flag>{true, true, true, true};
}

void tst_CalendarManagement::lockStoresSettings()
{
    QFETCH(QList<bool>, options);
    QFETCH(QString, password);
    QFETCH(QList<Flag>, flags);
    TemporaryHome home;
    ScriptedMessages messages;
    // The user identity AB12 must replace the creator id 9999 on locking.
    setUserIdentity(QStringLiteral("AB12"));
    Calendar definition = makeDefinition(QStringLiteral("Locked"), QStringLiteral("L1"));
    definition.header.creatorId = QStringLiteral("9999");
    definition.texts.printMessage = {true, QStringLiteral("old")};
    CalendarDocument document;
    const QString folder = makeCurrent(home, document, definition);

    LockSettings settings;
    std::copy(options.begin(), options.end(), settings.options.begin());
    // The three messages are the load, print and export messages. Typed text is stored as it
    // stands, spaces and the backslash pair included, and an empty message stores a default
    // TextOpt.
    settings.messages = {QStringLiteral("  Hello\\nthere  "), QString(), QStringLiteral("x")};
    settings.password = password;
    const Outcome locked = lockCalendar(document, settings);
    QVERIFY(locked);
    // The identity is cleared so that later tests do not inherit it.
    setUserIdentity(QString());

    const Calendar stored = storedDefinition(folder);
    QCOMPARE(stored, document.calendar());
    const CalendarHeader &header = stored.header;
    QCOMPARE((QList<Flag>{header.mayModify, header.mayPrint, header.mayExport, header.keepParts}),
             flags);
    QCOMPARE(header.creatorId, QStringLiteral("AB12"));
    QCOMPARE(stored.texts.loadMessage, (TextOpt{true, QStringLiteral("  Hello\\nthere  ")}));
    QCOMPARE(stored.texts.printMessage, TextOpt{});
    QCOMPARE(stored.texts.exportMessage, (TextOpt{true, QStringLiteral("x")}));
    // passCRC is non-zero only when a password was set.
    QCOMPARE(stored.texts.passCRC != 0, !password.isEmpty());
    QCOMPARE(stored.texts.password.enabled, password.isEmpty() ? false : true);
    if (password.isEmpty())
        QCOMPARE(stored.texts.password.text, QString());
    else
        QVERIFY(passwordMatches(password, stored.texts.password.text));
    // The passwords hold letters beyond "f", so no hexadecimal hash or salt can contain them.
    if (!password.isEmpty())
        QVERIFY(
            !readBytes(QDir(folder).filePath(DefinitionFileName)).contains(password.toLatin1()));
    // A successful lock reports nothing.
    QVERIFY(locked.messages().isEmpty());
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarManagement::oldPasswordNeeded_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<OldPasswordCheck>("check");
    // A check is needed only when a password is set and the typed one differs from it, compared
    // with case. An emptied box asks to remove the password, and a different one asks to change
    // it.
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
    Calendar calendar;
    // An empty current password stands for none set.
    setPassword(calendar.texts, current);
    // The leading :: calls the free function rather than this test slot of the same name.
    QCOMPARE(::oldPasswordNeeded(calendar, typed), check);
}

void tst_CalendarManagement::lockSettingsForTheDialog()
{
    Calendar calendar;
    calendar.header.mayModify = false;
    calendar.header.mayPrint = true;
    calendar.header.mayExport = Flag::fromFile(1); // any non-zero value other than -1 is not ticked
    calendar.header.keepParts = true;
    calendar.texts.loadMessage = {true, QStringLiteral("  hi  ")};
    calendar.texts.printMessage = TextOpt{};
    calendar.texts.exportMessage = {false, QStringLiteral(" kept ")};
    setPassword(calendar.texts, QStringLiteral("secret"));
    // A flag from the file ticks its box only when it reads as true. Messages come back trimmed,
    // and even a disabled message returns its text. The stored password is never handed back.
    const LockSettings settings = lockSettings(calendar);
    QCOMPARE(settings.options, (std::array<bool, 4>{false, true, false, true}));
    QCOMPARE(settings.messages,
             (std::array<QString, 3>{QStringLiteral("hi"), QString(), QStringLiteral("kept")}));
    QCOMPARE(settings.password, QString());
}

void tst_CalendarManagement::nameCataloguedIgnoresCaseAndSpaces()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // The stored display name has spaces around it, and the composite file in the documents folder
    // is catalogued too.
    writeFolder(home.resources(),
                makeDefinition(QStringLiteral(" Summer Views "), QStringLiteral("S")));
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("p.cal")),
               compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P"))));
    const QList<CatalogueEntry> catalogued = Catalogue::scan().entries();
    QVERIFY(isNameCatalogued(catalogued, QStringLiteral("summer views")));
    QVERIFY(isNameCatalogued(catalogued, QStringLiteral("  SUMMER VIEWS")));
    QVERIFY(isNameCatalogued(catalogued, QStringLiteral("packed")));
    // A part of a name does not count as the name.
    QVERIFY(!isNameCatalogued(catalogued, QStringLiteral("Summer")));
}

void tst_CalendarManagement::renameSavesInPlace()
{
    TemporaryHome home;
    ScriptedMessages messages;
    FixedClock clock(Noon);
    CalendarDocument document;
    const QString folder = makeCurrent(
        home, document, makeDefinition(QStringLiteral("Old name"), QStringLiteral("R1"), {2}));
    // Renaming saves into the same folder R1 and stamps lastSaved with the clock's time. No second
    // folder appears.
    const Outcome renamed = renameCalendar(document, QStringLiteral("New name"));
    QVERIFY(renamed);
    const Calendar stored = storedDefinition(folder);
    QCOMPARE(stored.header.displayName, QStringLiteral("New name"));
    QCOMPARE(stored.header.folderName, QStringLiteral("R1"));
    QCOMPARE(stored.header.lastSaved, toOleDate(Noon));
    QCOMPARE(files(home.resources()), QStringList{QStringLiteral("R1")});
    // Reopening reads the calendar back from disk, so the new name must have been written there.
    const Outcome reopened = reopenFolderCalendar(document, document.calendar().header.folderName);
    QVERIFY(reopened);
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("New name"));
    QCOMPARE(texts(renamed) + texts(reopened), QStringList());
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarManagement::copyMakesFreshFolderWithSameFiles()
{
    TemporaryHome home;
    ScriptedMessages messages;
    FixedClock clock(Noon);
    Calendar source
        = makeDefinition(QStringLiteral("Source"), QStringLiteral("C1"), {1, 3}, {"jpg", "gif"});
    source.header.creatorId = QStringLiteral("5A5A");
    source.header.mayExport = true;
    source.texts.loadMessage = {true, QStringLiteral("Welcome")};
    setPassword(source.texts, QStringLiteral("pw"));
    CalendarDocument document;
    const QString sourceFolder = makeCurrent(home, document, source);
    // The composite copy, a hidden file and a sub-folder are added. The copy must carry the two
    // files but not the sub-folder.
    QVERIFY(writeBytes(QDir(sourceFolder).filePath(CompositeCopyName), "packed"));
    QVERIFY(writeBytes(QDir(sourceFolder).filePath(QStringLiteral(".notes")), "hidden"));
    QVERIFY(QDir(sourceFolder).mkdir(QStringLiteral("inner")));
    // The folder name that the clock gives is taken by a folder that is no calendar (asking
    // for a new folder name makes its folder).
    QVERIFY(QDir(home.resources()).exists(newFolderName()));

    // The copy must choose a folder other than the one the clock names, since that one is taken.
    const Outcome copied = copyCalendar(document, QStringLiteral("Copy"));
    QVERIFY(copied);
    QCOMPARE(texts(copied), QStringList());
    const QString copyName = document.calendar().header.folderName;
    QVERIFY(copyName != QLatin1String("C1"));
    const QString copyFolder = calendarFolderPath(copyName);
    QCOMPARE(files(copyFolder),
             (QStringList{QStringLiteral(".notes"), DefinitionFileName, CompositeCopyName,
                          pictureName(1, QStringLiteral("jpg")),
                          pictureName(3, QStringLiteral("gif"))}));
    for (const QString &picture :
         {pictureName(1, QStringLiteral("jpg")), pictureName(3, QStringLiteral("gif"))})
        QCOMPARE(readBytes(QDir(copyFolder).filePath(picture)),
                 readBytes(QDir(sourceFolder).filePath(picture)));

    // The copy keeps the source's creator, permissions, messages and password. Only the name, the
    // folder and lastSaved change.
    Calendar expected = source;
    expected.header.displayName = QStringLiteral("Copy");
    expected.header.folderName = copyName;
    expected.header.lastSaved = toOleDate(Noon);
    QCOMPARE(storedDefinition(copyFolder), expected);
    // The source folder's definition is left as it was.
    QCOMPARE(storedDefinition(sourceFolder), source);
    QVERIFY(messages.shown.isEmpty());
}

void tst_CalendarManagement::copyReportsUnreadableFile()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    const QString sourceFolder = makeCurrent(
        home, document, makeDefinition(QStringLiteral("Source"), QStringLiteral("C1"), {1}));
    // A link to a missing target can be listed but not read, so copying it fails.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/picture"),
                        QDir(sourceFolder).filePath(QStringLiteral("zz_broken"))));
    const Outcome copied = copyCalendar(document, QStringLiteral("Copy"));
    QVERIFY(!copied);
    QCOMPARE(copied.messages().size(), 1);
    QCOMPARE(copied.messages()[0].icon, MessageIcon::Warning);
    const QString told = copied.messages()[0].text;
    const QString before
        = QStringLiteral("Unexpected error while copying the calendar file:\r\n\t");
    const QString after
        = QStringLiteral("\r\n\r\nThe calendar may not have been successfully copied.");
    QVERIFY2(told.startsWith(before) && told.endsWith(after), qPrintable(told));
    // The reason between the fixed parts must not be empty.
    QVERIFY2(told.size() > before.size() + after.size(), "the system's description of the failure");
    QVERIFY(messages.shown.isEmpty());
    // What was written so far stays, and the copy is the document's calendar.
    const QString copyFolder = document.folderPath();
    // The definition and the picture are already written, and the document has switched to the
    // copy.
    QCOMPARE(files(copyFolder),
             (QStringList{DefinitionFileName, pictureName(1, QStringLiteral("jpg"))}));
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("Copy"));
}

void tst_CalendarManagement::deleteCalendarFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("withSubFolder");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("error");
    // Only a folder of plain files is deleted. A sub-folder makes removal fail with the system's
    // reason, while an empty name or ".." is refused before anything is removed.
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
    const QString folder = writeFolder(
        home.resources(), makeDefinition(QStringLiteral("Doomed"), QStringLiteral("D1"), {1, 12}));
    QVERIFY(writeBytes(QDir(folder).filePath(QStringLiteral(".hidden")), "x"));
    if (withSubFolder)
        QVERIFY(QDir(folder).mkdir(QStringLiteral("inner")));
    // A file next to the calendar folder shows that the delete stays inside the folder.
    const QString other = QDir(home.resources()).filePath(QStringLiteral("other.cal"));
    QVERIFY(writeBytes(other, "beside"));

    // The leading :: calls the free function rather than this test slot.
    const Outcome outcome = ::deleteCalendarFolder(folderName);
    QCOMPARE(outcome.ok(), deleted);
    QCOMPARE(texts(outcome), error.isEmpty() ? QStringList() : QStringList(deleteFailure(error)));
    QCOMPARE(QFileInfo::exists(folder), !deleted);
    QVERIFY2(QFileInfo::exists(other), "nothing outside the calendar folder is touched");
    // Only the sub-folder is left, so every file, the hidden one included, went before the folder
    // removal failed.
    if (withSubFolder)
        QCOMPARE(files(folder), QStringList{QStringLiteral("inner")});
}

void tst_CalendarManagement::reopenLastNeverUnpacksComposite()
{
    TemporaryHome home;
    ScriptedMessages messages;
    Calendar greeting = makeDefinition(QStringLiteral("Folder"), QStringLiteral("F1"));
    greeting.texts.loadMessage = {true, QStringLiteral("hello")};
    const QString composite = QDir(home.documents()).filePath(QStringLiteral("z.cal"));
    QVERIFY(writeBytes(
        composite, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P")))));
    CalendarDocument document;
    // With only a composite file present, reopening finds no folder calendar, fails and reports
    // nothing.
    const Outcome none = reopenLastFolderCalendar(document);
    QVERIFY(!none);
    QVERIFY(none.messages().isEmpty());

    // This calendar has a load message, which reopening while managing must not pass on.
    writeFolder(home.resources(), greeting);
    const Outcome reopened = reopenLastFolderCalendar(document);
    QVERIFY(reopened);
    const Catalogue catalogue = Catalogue::scan();
    QCOMPARE(catalogue.count(), 2);
    // The composite is catalogued as the last entry, yet it is not unpacked: its file stays where
    // it is and the resource folder holds only F1.
    QCOMPARE(catalogue.entries().last().isComposite, Flag(true));
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("Folder"));
    QVERIFY(QFileInfo::exists(composite));
    QCOMPARE(files(home.resources()), QStringList{QStringLiteral("F1")});
    QVERIFY2(reopened.messages().isEmpty(), "no opening message while managing");
    QVERIFY(messages.shown.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CalendarManagement)
#include "tst_CalendarManagement.moc"
