/*
 * Tests the calendar management window. It covers opening a calendar, with action buttons that
 * follow the creator identity and permission flags. It also covers rename, copy, delete and
 * composite-file export, with their messages, prompts and effects on disk and in the catalogue. A
 * Scene sets the user identity, writes "Views" and any other calendars into a temporary home, and
 * records message boxes and opened windows. AnsweredDialogs stands in for the save-file dialog,
 * and ModalScript answers modal dialogs in order while recording their titles. Composite export
 * runs as window jobs that tests await with waitForJobs before checking files and messages.
 */
#include "platform/dialogs.h"
#include "platform/useridentity.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "store/ui/managewindow.h"
#include "tests/store/modalscript.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/windowjobs.h"
#include "widgets/busywindow.h"
#include "widgets/systemdialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Fixture;

namespace {
// The identity every scene sets for the current user; a calendar whose creatorId equals it belongs
// to that user.
const QString Mine = QStringLiteral("C0DE");
// Expected when the deleted calendar was the only one, before the deleted notice.
const QString ReferenceLost = QStringLiteral("Unable to update calendar reference; you should "
                                             "close and re-open the management window.");
const QString Deleted = QStringLiteral("Calendar deleted.");
// The box for this question is expected to default to No.
const QString DeleteQuestion
    = QStringLiteral("You wish to delete the calendar:\r\n\tViews\r\n\r\nThis operation CANNOT be "
                     "undone; are you really sure that you want to delete this calendar?");
// The export message stored in "Views". Every copy or composite action shows it before any
// refusal, notice or result.
const QString ExportNote = QStringLiteral("Shared with friends");
// Shown to the creator when the calendar's export flag is clear, before the action goes on.
const QString ExportNotice
    = QStringLiteral("Normally this export operation would not be permitted, however you can "
                     "perform this action as you are the creator of this calendar.");

// Expected lblWhich text for a selected calendar. The text before any calendar is opened differs,
// with a space after the colon.
QString which(const QString &name)
{
    return QStringLiteral("The currently selected calendar is:\n        \"") + name
           + QStringLiteral("\".");
}

// Answers the save-file dialog with a fixed path (empty: Cancel) and records its request.
class AnsweredDialogs : public CancellingDialogs
{
public:
    // Installs itself on construction and uninstalls on destruction, so it must live across the
    // clicks that save.
    explicit AnsweredDialogs(const QString &answer)
        : answer(answer)
    {
        installDialogs(this);
    }
    ~AnsweredDialogs() override { installDialogs(nullptr); }
    // Records each request as "title|filter|suffix", for example "Save composite file as|Calendar
    // files (*.cal)|cal". The directory argument is ignored.
    QString saveFileName(const QString &title, const QString &, const QString &filter,
                         const QString &defaultSuffix) override
    {
        asked.append(title + QLatin1Char('|') + filter + QLatin1Char('|') + defaultSuffix);
        return answer;
    }
    QString answer;
    QStringList asked;
};

// The calendar "Views" (folder V1, two pictures, an export message) by creatorId, catalogued
// beside the others given, with recorded boxes and windows and the document they are given.
struct Scene {
    // Defaults give the user's own calendar with modify and export allowed. A restricted calendar
    // needs a creator other than Mine.
    explicit Scene(const QString &creatorId = Mine, Flag mayModify = true, Flag mayExport = true,
                   const QStringList &others = {})
    {
        setUserIdentity(Mine);
        Calendar views = makeDefinition(QStringLiteral("Views"), QStringLiteral("V1"), {1, 2});
        views.header.creatorId = creatorId;
        views.header.mayModify = mayModify;
        views.header.mayExport = mayExport;
        views.header.mayPrint = true;
        views.texts.loadMessage = {true, QStringLiteral("Opening message")};
        views.texts.exportMessage = {true, ExportNote};
        writeFolder(home.resources(), views);
        // The others go into folders W0, W1 and so on; for example, {"Alpha"} is written to W0.
        for (qsizetype i = 0; i < others.size(); ++i)
            writeFolder(home.resources(), makeDefinition(others[i], QStringLiteral("W%1").arg(i)));
    }
    ~Scene() { setUserIdentity(QString()); }
    QString folder(const QString &name = QStringLiteral("V1")) const
    {
        return QDir(home.resources()).filePath(name);
    }
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
    CalendarDocument document;
};

// Each entry is "+" or "-" for enabled or disabled, then the button text, in the same order as
// AllEnabled.
QStringList buttonTexts(const ManageWindow &window)
{
    QStringList states;
    for (const char *name : {"btnLock", "btnRename", "btnCopy", "btnDelete", "btnCreateComp"}) {
        const auto *button = control<QPushButton>(window, name);
        states.append((button->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"))
                      + button->text());
    }
    return states;
}

// A named pipe in place of a picture, as a picture on a hung disk: a reader that opened it
// would wait for ever; the program refuses it instead. Released when it goes.
class HungPicture
{
public:
    // Any existing file is removed first, because mkfifo fails on a path that exists.
    explicit HungPicture(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        QFile::remove(path);
        // Left false when the pipe could not be made, and the test checks this before relying on
        // it.
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    }
    ~HungPicture()
    {
        // Opened for both ends, it lets a waiting reader go at once; gone, it stops a later one.
        const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
        ::unlink(m_path.constData());
        if (fd >= 0)
            ::close(fd);
    }
    // Not copyable, since each copy's destructor would unlink the same path.
    HungPicture(const HungPicture &) = delete;
    HungPicture &operator=(const HungPicture &) = delete;

    bool made() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
};

// Tests copy this list and replace entries by index: 1 is rename, 2 copy and 4 composite.
const QStringList AllEnabled
    = {QStringLiteral("+&LOCK this calendar"), QStringLiteral("+&RENAME this calendar"),
       QStringLiteral("+&COPY this calendar"), QStringLiteral("+&DELETE this calendar"),
       QStringLiteral("+Create \"composite &file\" from this calendar...")};
} // namespace

class tst_ManageWindow : public QObject
{
    Q_OBJECT

private slots:
    void openPreparesForPermissions_data();
    void openPreparesForPermissions();
    void openWithoutCalendar();
    void openFailureLeavesNoWindow_data();
    void openFailureLeavesNoWindow();
    void refusalsAndNotices_data();
    void refusalsAndNotices();
    void rename_data();
    void rename();
    void copyBecomesCurrent();
    void deleteCalendar_data();
    void deleteCalendar();
    void deleteFailureIsReported();
    void createComposite_data();
    void createComposite();
    void saveDialogAsksBeforeReplacing_data();
    void saveDialogAsksBeforeReplacing();
    void cancelledCompositeLeavesNoFile_data();
    void cancelledCompositeLeavesNoFile();
    void doneAndCloseBoxGoHome_data();
    void doneAndCloseBoxGoHome();
};

void tst_ManageWindow::openPreparesForPermissions_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<bool>("mayModify");
    QTest::addColumn<bool>("mayExport");
    QTest::addColumn<QStringList>("buttons");
    QStringList noModify = AllEnabled;
    noModify[1] = QStringLiteral("-Modifying this calendar has been disallowed.");
    QStringList noExport = AllEnabled;
    noExport[2] = QStringLiteral("-Copying this calendar has been disallowed.");
    noExport[4] = QStringLiteral("-Exporting this calendar has been disallowed.");
    // Being the creator overrides cleared flags, and a creator id of "0000" also leaves every
    // button enabled.
    QTest::addRow("creator without flags") << Mine << false << false << AllEnabled;
    QTest::addRow("no creator") << QStringLiteral("0000") << false << false << AllEnabled;
    QTest::addRow("other user, all flags") << QStringLiteral("BEEF") << true << true << AllEnabled;
    QTest::addRow("other user, no modify") << QStringLiteral("BEEF") << false << true << noModify;
    QTest::addRow("other user, no export") << QStringLiteral("BEEF") << true << false << noExport;
}

void tst_ManageWindow::openPreparesForPermissions()
{
    QFETCH(QString, creator);
    QFETCH(bool, mayModify);
    QFETCH(bool, mayExport);
    QFETCH(QStringList, buttons);
    Scene scene(creator, mayModify, mayExport);
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    // Before any calendar is opened, the label shows an undefined selection.
    QCOMPARE(control<QLabel>(window, "lblWhich")->text(),
             QStringLiteral("The currently selected calendar is: \n        <undefined>"));
    // The padded name still finds "Views", so the lookup ignores surrounding spaces.
    QVERIFY(window.openCalendar(QStringLiteral(" Views ")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Manage calendar"));
    QVERIFY(window.isVisible());
    QCOMPARE(window.focusWidget(), control<QPushButton>(window, "btnCancel"));
    QCOMPARE(control<QPushButton>(window, "btnCancel")->text(), QStringLiteral("Done"));
    QCOMPARE(control<QLabel>(window, "lblWhich")->text(), which(QStringLiteral("Views")));
    QCOMPARE(control<QLabel>(window, "lblUserDir")->text(), scene.home.resources());
    QCOMPARE(buttonTexts(window), buttons);
    // The calendar has a load message, but the management window shows no boxes on opening.
    QVERIFY2(scene.messages.shown.isEmpty(), "no opening message, no permission notice");
    QCOMPARE(scene.document.calendar().header.displayName, QStringLiteral("Views"));
}

void tst_ManageWindow::openWithoutCalendar()
{
    Scene scene;
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    // An empty name still opens the window, but with no calendar.
    QVERIFY(window.openCalendar(QString()));
    QCOMPARE(control<QLabel>(window, "lblWhich")->text(),
             QStringLiteral("There is NO currently selected calendar."));
    QStringList disabled = AllEnabled;
    // Every action is disabled with no calendar, while Done stays enabled.
    for (QString &state : disabled)
        state[0] = QLatin1Char('-');
    QCOMPARE(buttonTexts(window), disabled);
    QVERIFY(control<QPushButton>(window, "btnCancel")->isEnabled());
}

void tst_ManageWindow::openFailureLeavesNoWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    // A name found only as a composite file in documents is refused with this explanation, and the
    // file is not unpacked.
    QTest::addRow("composite file")
        << QStringLiteral("Packed")
        << QStringList{QStringLiteral(
               "You cannot access the management options for composite files, you should open "
               "the calendar file first.\r\n\r\nThe act of opening the composite calendar file "
               "will cause it to be 'split' into the normal calendar files, which you may then "
               "access as usual.\r\n")};
    // An unknown name is refused without any box.
    QTest::addRow("unknown name") << QStringLiteral("Nowhere") << QStringList{};
}

void tst_ManageWindow::openFailureLeavesNoWindow()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    Scene scene;
    const QString composite = QDir(scene.home.documents()).filePath(QStringLiteral("p.cal"));
    QVERIFY(writeBytes(
        composite, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P")))));
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    // A refused open returns false, leaves the window hidden and records no opened window.
    QVERIFY(!window.openCalendar(name));
    QVERIFY(!window.isVisible());
    QCOMPARE(scene.messages.texts(), texts);
    QVERIFY(QFileInfo::exists(composite));
    QVERIFY(scene.windows.opened.isEmpty());
}

void tst_ManageWindow::refusalsAndNotices_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("asksName");
    const QString modifyNotice = QStringLiteral(
        "Normally this modify operation would not be permitted, however you can perform this "
        "action as you are the creator of this calendar.");
    QTest::addRow("rename by another user")
        << "btnRename" << QStringLiteral("BEEF")
        << QStringList{QStringLiteral("This calendar cannot be modified.")} << false;
    // The creator gets a notice and the action goes on to ask for a name, which the script then
    // cancels.
    QTest::addRow("rename by the creator")
        << "btnRename" << Mine << QStringList{modifyNotice} << true;
    QTest::addRow("copy by another user")
        << "btnCopy" << QStringLiteral("BEEF")
        << QStringList{ExportNote, QStringLiteral("This calendar cannot be exported; copying is "
                                                  "considered to be an export operation.")}
        << false;
    QTest::addRow("copy by the creator")
        << "btnCopy" << Mine << QStringList{ExportNote, ExportNotice} << true;
    QTest::addRow("composite by another user")
        << "btnCreateComp" << QStringLiteral("BEEF")
        << QStringList{ExportNote, QStringLiteral("This calendar cannot be exported.")} << false;
    // The creator's composite export reaches the save dialog. That dialog is answered with Cancel,
    // so no name dialog appears.
    QTest::addRow("composite by the creator")
        << "btnCreateComp" << Mine << QStringList{ExportNote, ExportNotice} << false;
}

void tst_ManageWindow::refusalsAndNotices()
{
    QFETCH(QString, button);
    QFETCH(QString, creator);
    QFETCH(QStringList, texts);
    QFETCH(bool, asksName);
    // Both flags are cleared, so only the creator passes the window's checks.
    Scene scene(creator, false, false);
    // An empty answer cancels any save dialog the composite action reaches.
    AnsweredDialogs dialogs{QString()};
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    ModalScript script;
    if (asksName)
        script.then(ModalScript::click("btnCancel"));
    // A refused action's button is disabled; enabled, its click runs the window's own check.
    auto *pressed = control<QPushButton>(window, qPrintable(button));
    pressed->setEnabled(true);
    pressed->click();
    QCOMPARE(scene.messages.texts(), texts);
    QCOMPARE(script.titles.size(), asksName ? 1 : 0);
    const bool composite = button == QLatin1String("btnCreateComp");
    QCOMPARE(dialogs.asked.size(), composite && creator == Mine ? 1 : 0);
    // The resources tree has one entry more than the calendar folder's own tree, so nothing was
    // created beside it.
    QCOMPARE(Fixture::tree(scene.home.resources()).size(),
             Fixture::tree(scene.folder()).size() + 1);
    QCOMPARE(scene.document.calendar().header.displayName, QStringLiteral("Views"));
}

void tst_ManageWindow::rename_data()
{
    QTest::addColumn<QString>("typed"); // empty: Cancel
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("nameAfter");
    const QString taken = QStringLiteral(
        "Sorry, another calendar already exists with this name, unable to perform rename.");
    QTest::addRow("cancelled") << QString() << QStringList{} << QStringLiteral("Views");
    // Trimmed, the name equals the current one, so nothing happens and no box is shown.
    QTest::addRow("same name") << QStringLiteral(" Views ") << QStringList{}
                               << QStringLiteral("Views");
    QTest::addRow("only spaces") << QStringLiteral("   ") << QStringList{}
                                 << QStringLiteral("Views");
    QTest::addRow("new name trimmed")
        << QStringLiteral("  Summer  ")
        << QStringList{QStringLiteral("Your calendar has been renamed.")}
        << QStringLiteral("Summer");
    // Names compare without case, so "ALPHA" collides with "Alpha".
    QTest::addRow("another's name in other case")
        << QStringLiteral("ALPHA") << QStringList{taken} << QStringLiteral("Views");
    // Even the calendar's own name in another case counts as taken.
    QTest::addRow("own name in other case")
        << QStringLiteral("views") << QStringList{taken} << QStringLiteral("Views");
}

void tst_ManageWindow::rename()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    QFETCH(QString, nameAfter);
    Scene scene(Mine, true, true, {QStringLiteral("Alpha")});
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    ModalScript script;
    QStringList shown;
    script.then([&](QWidget &dialog) {
        // The name field starts with the current name, fully selected, and the accept button reads
        // "Rename".
        shown = QStringList{control<QLabel>(dialog, "lblCopy")->text(),
                            control<QLineEdit>(dialog, "txtNewName")->text(),
                            control<QLineEdit>(dialog, "txtNewName")->selectedText(),
                            control<QPushButton>(dialog, "btnUpdate")->text()};
        if (typed.isEmpty())
            ModalScript::click("btnCancel")(dialog);
        else
            ModalScript::type("txtNewName", typed, "btnUpdate")(dialog);
    });
    control<QPushButton>(window, "btnRename")->click();

    QCOMPARE(script.titles, QStringList{QStringLiteral("Rename calendar")});
    QCOMPARE(shown, (QStringList{QStringLiteral("Rename \"Views\" as:"), QStringLiteral("Views"),
                                 QStringLiteral("Views"), QStringLiteral("Rename")}));
    QCOMPARE(scene.messages.texts(), texts);
    QCOMPARE(scene.document.calendar().header.displayName, nameAfter);
    // Renaming changes only the display name; the folder stays V1.
    QCOMPARE(scene.document.calendar().header.folderName, QStringLiteral("V1"));
    QCOMPARE(control<QLabel>(window, "lblWhich")->text(), which(nameAfter));
    Calendar stored;
    QCOMPARE(decodeDefinition(readBytes(QDir(scene.folder()).filePath(DefinitionFileName)), stored),
             DecodeResult::Ok);
    QCOMPARE(stored.header.displayName, nameAfter);
    // The catalogue maps the new name to the same folder.
    QCOMPARE(Catalogue::scan().find(nameAfter)->entryName, QStringLiteral("V1"));
}

void tst_ManageWindow::copyBecomesCurrent()
{
    // Export is cleared, so each copy by the creator shows the export note and the creator notice
    // first.
    Scene scene(Mine, true, false, {QStringLiteral("Alpha")});
    // An extra file in the folder, which the copy must carry across.
    QVERIFY(writeBytes(QDir(scene.folder()).filePath(CompositeCopyName), "kept"));
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    ModalScript script;
    // The dialog offers the calendar's own name: taking it is refused aloud, not ignored.
    script.then(ModalScript::click("btnUpdate"))
        .then(ModalScript::type("txtNewName", QStringLiteral("alpha"), "btnUpdate"))
        .then(ModalScript::type("txtNewName", QStringLiteral("Views copy"), "btnUpdate"));
    // Three clicks: the offered name is refused, then "alpha" clashes with "Alpha", then "Views
    // copy" succeeds.
    control<QPushButton>(window, "btnCopy")->click();
    control<QPushButton>(window, "btnCopy")->click();
    control<QPushButton>(window, "btnCopy")->click();

    const QString taken = QStringLiteral("Sorry, another calendar already exists with this "
                                         "name, unable to perform copy.");
    QCOMPARE(script.titles, QStringList(3, QStringLiteral("Copy calendar")));
    QCOMPARE(scene.messages.texts(),
             (QStringList{ExportNote, ExportNotice, taken, ExportNote, ExportNotice, taken,
                          ExportNote, ExportNotice,
                          QStringLiteral("Your calendar has been copied, as \"Views copy\".")}));
    const CalendarHeader &header = scene.document.calendar().header;
    QCOMPARE(header.displayName, QStringLiteral("Views copy"));
    QVERIFY(header.folderName != QLatin1String("V1"));
    QCOMPARE(header.creatorId, Mine);
    // The copy keeps the creator and the cleared export flag of the original.
    QCOMPARE(header.mayExport, Flag(false));
    QCOMPARE(control<QLabel>(window, "lblWhich")->text(), which(QStringLiteral("Views copy")));
    // The new folder's tree matches the original's, including the extra file.
    QCOMPARE(tree(calendarFolderPath(header.folderName)), tree(scene.folder()));
    QCOMPARE(Catalogue::scan().find(QStringLiteral("Views copy"))->entryName, header.folderName);
    // The original calendar stays catalogued under V1.
    QCOMPARE(Catalogue::scan().find(QStringLiteral("Views"))->entryName, QStringLiteral("V1"));
}

void tst_ManageWindow::deleteCalendar_data()
{
    QTest::addColumn<MessageReply>("reply");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("which");
    QTest::addRow("No keeps it") << MessageReply::No << QStringList{QStringLiteral("Alpha")}
                                 << QStringList{DeleteQuestion} << which(QStringLiteral("Views"));
    QTest::addRow("another calendar becomes current")
        << MessageReply::Yes << QStringList{QStringLiteral("Alpha")}
        << QStringList{DeleteQuestion, Deleted} << which(QStringLiteral("Alpha"));
    // Deleting the only calendar reports the lost reference, then the deletion, and leaves no
    // calendar selected.
    QTest::addRow("the only calendar")
        << MessageReply::Yes << QStringList{} << QStringList{DeleteQuestion, ReferenceLost, Deleted}
        << QStringLiteral("There is NO currently selected calendar.");
}

void tst_ManageWindow::deleteCalendar()
{
    QFETCH(MessageReply, reply);
    QFETCH(QStringList, others);
    QFETCH(QStringList, texts);
    QFETCH(QString, which);
    Scene scene(Mine, true, true, others);
    // A composite file is never unpacked on the user's behalf.
    const QString composite = QDir(scene.home.documents()).filePath(QStringLiteral("p.cal"));
    QVERIFY(writeBytes(
        composite, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P")))));
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    // The reply for the delete question.
    scene.messages.replies.enqueue(reply);
    control<QPushButton>(window, "btnDelete")->click();

    QCOMPARE(scene.messages.texts(), texts);
    QCOMPARE(scene.messages.shown.first().defaultReply, MessageReply::No);
    QCOMPARE(QFileInfo::exists(scene.folder()), reply == MessageReply::No);
    QCOMPARE(control<QLabel>(window, "lblWhich")->text(), which);
    // Delete stays enabled only while a calendar is still selected.
    QCOMPARE(control<QPushButton>(window, "btnDelete")->isEnabled(),
             reply == MessageReply::No || !others.isEmpty());
    QVERIFY(QFileInfo::exists(composite));
    // One entry besides "Views" and the others stays in every row. For example, "No keeps it"
    // expects 2 + 1 = 3, and "the only calendar" expects 1.
    QCOMPARE(Catalogue::scan().count(), (reply == MessageReply::No ? 2 : 1) + int(others.size()));
}

void tst_ManageWindow::deleteFailureIsReported()
{
    Scene scene;
    // A subfolder makes the calendar folder impossible to remove, so the deletion fails.
    QVERIFY(QDir(scene.folder()).mkdir(QStringLiteral("inner")));
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    scene.messages.replies.enqueue(MessageReply::Yes);
    control<QPushButton>(window, "btnDelete")->click();
    QCOMPARE(scene.messages.texts(),
             (QStringList{DeleteQuestion,
                          QStringLiteral("Unexpected error while deleting the calendar file:\r\n"
                                         "\tDirectory not empty\r\n\r\nThe calendar may not "
                                         "have been successfully deleted.")}));
    // The calendar's own files are gone, and only the subfolder remains.
    QCOMPARE(tree(scene.folder()), QStringList{QStringLiteral("inner")});
}

void tst_ManageWindow::createComposite_data()
{
    QTest::addColumn<QString>("answer"); // relative to the documents folder; empty: Cancel
    QTest::addColumn<QString>("written");
    QTest::addRow("cancelled") << QString() << QString();
    QTest::addRow("calendar file") << QStringLiteral("mine.cal") << QStringLiteral("mine.cal");
    // A name with another extension is written as given, with no ".cal" added.
    QTest::addRow("extension kept") << QStringLiteral("mine.bin") << QStringLiteral("mine.bin");
}

void tst_ManageWindow::createComposite()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    Scene scene;
    const QDir documents(scene.home.documents());
    // The answer is an absolute path under documents; a cancelled row returns empty.
    AnsweredDialogs dialogs(answer.isEmpty() ? QString() : documents.filePath(answer));
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    control<QPushButton>(window, "btnCreateComp")->click();
    // Export runs as window jobs, so the results are checked only after they finish.
    QVERIFY(waitForJobs(window));

    QCOMPARE(dialogs.asked,
             QStringList{QStringLiteral("Save composite file as|Calendar files (*.cal)|cal")});
    // The export note always comes first; on success, a box names the full path written.
    QStringList texts{ExportNote};
    if (!written.isEmpty())
        texts.append(QStringLiteral("Composite file created, as:\r\n   \"")
                     + documents.filePath(written) + QStringLiteral("\"\r\n"));
    QCOMPARE(scene.messages.texts(), texts);
    QCOMPARE(documents.entryList(QDir::Files),
             written.isEmpty() ? QStringList{} : QStringList{written});
    if (!written.isEmpty())
        QVERIFY(readBytes(documents.filePath(written)).startsWith(CompositeMagic));
    // The writer's last box shows with no busy window under it and no hourglass over it.
    QCOMPARE(scene.messages.busyAtBox, QList<QStringList>(texts.size()));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The real save dialog: a name typed without ".cal" gets it before the dialog checks for an
// existing file, so an existing "mine.cal" is never replaced unasked.
void tst_ManageWindow::saveDialogAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("existing"); // "mine.cal" is there before
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("written"); // empty: nothing written
    const QString title = QStringLiteral("Save composite file as");
    // "mine" gets ".cal" added, and "mine.cal" is written.
    QTest::addRow("new name") << "mine" << false << QStringList{title} << "mine.cal";
    // The replace question appears as a second modal. After No the dialog is rejected, so nothing
    // is written and the old file stays.
    QTest::addRow("existing name, No") << "mine" << true << QStringList{title, title} << QString();
    // A name that already has a suffix is written as typed, with no question, even though
    // "mine.cal" exists.
    QTest::addRow("own suffix") << "mine.bin" << true << QStringList{title} << "mine.bin";
}

void tst_ManageWindow::saveDialogAsksBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(bool, existing);
    QFETCH(QStringList, titles);
    QFETCH(QString, written);
    Scene scene;
    const QDir documents(scene.home.documents());
    const QByteArray before("the user's own composite file");
    if (existing)
        QVERIFY(writeBytes(documents.filePath(QStringLiteral("mine.cal")), before));
    QtDialogs dialogs;
    installDialogs(&dialogs);
    ManageWindow window{scene.document};
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    QStringList questions;
    ModalScript script;
    script.then([&typed](QWidget &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        // Accepting is posted to the next event-loop turn so that the step returns first and the
        // dialog then runs its own accept checks, including the replace question.
        QTimer::singleShot(0, &dialog, [&dialog] { static_cast<QDialog &>(dialog).accept(); });
    });
    script.then([&questions](QWidget &window) {
        auto &box = static_cast<QMessageBox &>(window);
        questions.append(box.text());
        // The replace question's parent is the file dialog. That dialog is rejected later, guarded
        // by QPointer in case it has already gone.
        QPointer<QWidget> fileDialog = box.parentWidget();
        box.button(QMessageBox::No)->click();
        QTimer::singleShot(0, fileDialog,
                           [fileDialog] { static_cast<QDialog *>(fileDialog.data())->reject(); });
    });
    control<QPushButton>(window, "btnCreateComp")->click();
    QVERIFY(waitForJobs(window));
    // Uninstalled before the comparisons, which return early on failure and would otherwise leave
    // the local dialogs installed.
    installDialogs(nullptr);

    QCOMPARE(script.titles, titles);
    QCOMPARE(questions, titles.size() > 1 ? QStringList{QStringLiteral(
                            "mine.cal already exists.\nDo you want to replace it?")}
                                          : QStringList{});
    if (existing)
        QCOMPARE(readBytes(documents.filePath(QStringLiteral("mine.cal"))), before);
    if (!written.isEmpty())
        QVERIFY(readBytes(documents.filePath(written)).startsWith(CompositeMagic));
    // The export note alone when nothing is written, or the note plus the created message.
    QCOMPARE(scene.messages.texts().size(), written.isEmpty() ? 1 : 2);
}

void tst_ManageWindow::cancelledCompositeLeavesNoFile_data()
{
    QTest::addColumn<bool>("replacing"); // the user chose an existing file, else a new one
    QTest::addRow("new file") << false;
    QTest::addRow("replacing a file") << true;
}

// A pipe in place of the second picture once held the composite file half way; it is refused
// at once instead: no file appears, none is left beside it, and a file it was to replace stays.
// (Cancel half way is the composite writer's own test, tst_CompositeFile.)
void tst_ManageWindow::cancelledCompositeLeavesNoFile()
{
    QFETCH(bool, replacing);
    Scene scene;
    const QDir documents(scene.home.documents());
    const QString target = documents.filePath(QStringLiteral("half.cal"));
    if (replacing)
        QVERIFY(writeBytes(target, "the user's older file"));
    AnsweredDialogs dialogs(target);
    ManageWindow window{scene.document};
    scene.windows.watch(window);
    QVERIFY(window.openCalendar(QStringLiteral("Views")));
    // Replaces the second picture with a pipe after the calendar has been opened.
    HungPicture hung(QDir(scene.folder()).filePath(QStringLiteral("img_02.jpg")));
    QVERIFY(hung.made());

    QElapsedTimer timer;
    timer.start();
    control<QPushButton>(window, "btnCreateComp")->click();
    QVERIFY(waitForJobs(window));
    // A reader blocked on the pipe would never finish, so a refusal must come well within 5
    // seconds.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    const QStringList texts = scene.messages.texts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.first(), ExportNote);
    QVERIFY2(texts.last().contains(QStringLiteral("The file is not a regular file.")),
             qPrintable(texts.last()));
    // Hidden and system files are listed too, so that no leftover file beside the target escapes
    // the check.
    QCOMPARE(documents.entryList(QDir::Files | QDir::Hidden | QDir::System),
             replacing ? QStringList{QStringLiteral("half.cal")} : QStringList());
    if (replacing)
        QCOMPARE(readBytes(target), QByteArray("the user's older file"));
    // No modal box or override cursor is left, and the management window stays up.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(window.isVisible());
}

void tst_ManageWindow::doneAndCloseBoxGoHome_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addRow("Done") << false;
    QTest::addRow("close box") << true;
}

void tst_ManageWindow::doneAndCloseBoxGoHome()
{
    QFETCH(bool, closeBox);
    Scene scene;
    // Deleted on close, so the Done path ends with the QPointer null once deferred deletion runs.
    QPointer<ManageWindow> window = new ManageWindow(scene.document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    scene.windows.watch(*window);
    QVERIFY(window->openCalendar(QStringLiteral("Views")));
    if (closeBox) {
        // A close event sent directly does not hide the window, so the test hides it after
        // checking the event was accepted.
        QCloseEvent close;
        QApplication::sendEvent(window, &close);
        QVERIFY(close.isAccepted());
        window->hide();
    } else {
        QTest::mouseClick(control<QPushButton>(*window, "btnCancel"), Qt::LeftButton);
        QTRY_VERIFY(!window);
    }
    // Either way of leaving opens the activity window exactly once.
    QCOMPARE(scene.windows.opened, QList<WindowRole>{WindowRole::Activity});
    QVERIFY(scene.messages.shown.isEmpty());
    // Deletes a window still alive; after Done the pointer is null, and delete does nothing.
    delete window;
}

QTEST_MAIN(tst_ManageWindow)
#include "tst_ManageWindow.moc"
