/*
 * Exercises HomeWindow: the controls and texts it shows, the calendar list filled from folders in
 * the resource folder and composite files in the documents folder, and what each button does. Most
 * tests build a TemporaryHome, script message box replies through ScriptedMessages and record the
 * windows home requests through RecordedWindows, then show a prepared window through Shown. A
 * composite file is unpacked by a job, so those tests wait with waitForJobs before checking the
 * windows opened and the document's calendar. The document given to the window is what an open
 * loads into and what preparing resets.
 */
#include "platform/useridentity.h"
#include "shell/homewindow.h"
#include "shell/startup.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "store/datesbook.h"
#include "tests/store/modalscript.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testwindows.h"
#include "tests/support/windowjobs.h"
#include "widgets/busywindow.h"
#include "widgets/programexit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <unistd.h>

using namespace Fixture;

namespace {
// The question that both the Exit button and the user's close box ask.
const QString ExitQuestion = QStringLiteral("Exit Ombrel, sure?");

// Every item text of the combo box in row order; an empty box gives an empty list.
QStringList items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// A temporary home whose message boxes and requested windows are recorded.
struct Scene {
    // Declared first, so it is set up before the recorders and torn down after them.
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
};

// A prepared, shown activity window on the document.
struct Shown {
    // Prepare fills the list before the window shows, so tests can read it at once; prepareAndShow
    // instead shows first and fills it later.
    explicit Shown(CalendarDocument &document)
        : window(document, testWindows())
    {
        window.prepare();
        window.show();
    }
    HomeWindow window;
};
} // namespace

class tst_HomeWindow : public QObject
{
    Q_OBJECT

private slots:
    void controlsCarryTheirTexts_data();
    void controlsCarryTheirTexts();
    void noCalendarsShowsOnlyCreateAndMessage();
    void listIsAlphabeticalWithFirstSelected();
    void windowShowsBeforeTheScan_data();
    void windowShowsBeforeTheScan();
    void manageWaitsForTheScan();
    void prepareResetsTheDocument();
    void openResumesAtStageAndCloses();
    void openUnpacksCompositeAndResumes();
    void secondClickWhileUnpackingStartsNothing_data();
    void secondClickWhileUnpackingStartsNothing();
    void sameNamedEntriesOpenTheirOwn_data();
    void sameNamedEntriesOpenTheirOwn();
    void openFailureShowsLoadErrorAndStays_data();
    void openFailureShowsLoadErrorAndStays();
    void compositeErrorShowsWithoutBusyWindow();
    void altClickShowsLocation();
    void manageHandsOverTheChosenName();
    void updateQuestionDefaultsToNo();
    void exitQuestionNoKeepsWindow();
    void closeBoxAsksOnlyTheUser();
    void debugInformation();
    void datesButtonOpensTheDatesBook();
};

// Object name of each control and the text it must carry, one row per control.
void tst_HomeWindow::controlsCarryTheirTexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addRow("welcome") << "lblWelcome"
                             << "Welcome to Ombrel!";
    QTest::addRow("activity 1") << "lblActivity1"
                                << "Would you like to...";
    QTest::addRow("create") << "btnCreate"
                            << "Create a new calendar";
    QTest::addRow("activity 2") << "lblActivity2"
                                << "or...";
    QTest::addRow("open") << "btnOpen"
                          << "Open an existing calendar";
    QTest::addRow("manage") << "btnManage"
                            << "Manage calendar";
    QTest::addRow("updates") << "btnSetup"
                             << "Check for updates";
    QTest::addRow("exit") << "btnCancel"
                          << "Exit Ombrel";
    QTest::addRow("dates") << "btnDates"
                           << "Your dates...";
}

void tst_HomeWindow::controlsCarryTheirTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    TemporaryHome home;
    ScriptedMessages messages;
    // One calendar folder makes the window show its list branch, where every control named in the
    // data is visible.
    writeFolder(home.resources(), makeDefinition(QStringLiteral("One"), QStringLiteral("O1")));
    CalendarDocument document;
    Shown shown(document);
    const QWidget *widget = shown.window.findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    // Each control here is a label or a push button, and the text is read through whichever cast
    // succeeds.
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<const QPushButton *>(widget)->text(), text);
    QVERIFY(widget->isVisible());
}

void tst_HomeWindow::noCalendarsShowsOnlyCreateAndMessage()
{
    Scene scene;
    // The structured binding gives short names to the scene's members.
    auto &[home, messages, windows] = scene;
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    const HomeWindow &window = shown.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Calendar Creator"));
    QVERIFY(control<QPushButton>(window, "btnCreate")->isVisible());
    QVERIFY(control<QLabel>(window, "lblNoExisting")->isVisible());
    QCOMPARE(control<QLabel>(window, "lblNoExisting")->text(),
             QStringLiteral("The \"Open existing calendar\" option is not available until you "
                            "have created at least one calendar."));
    QVERIFY(!control<QPushButton>(window, "btnOpen")->isVisible());
    QVERIFY(!control<QComboBox>(window, "selExCal")->isVisible());
    QVERIFY(!control<QLabel>(window, "lblActivity2")->isVisible());
    QCOMPARE(control<QLabel>(window, "lblVersionInfo")->text(),
             QStringLiteral("This is Ombrel v0.14 (2008/01/31)"));
    QCOMPARE(control<QPushButton>(window, "btnCancel")->text(), QStringLiteral("Exit Ombrel"));

    QStringList managed;
    // The opener records each entry, a null one as an empty string, and returns false so home
    // stays.
    shown.window.setManagementOpener([&managed](const CatalogueEntry *entry) {
        managed.append(entry ? entry->displayName : QString());
        return false;
    });
    QTest::mouseClick(control<QPushButton>(window, "btnManage"), Qt::LeftButton);
    // With no calendars, Manage calls the opener not at all and shows no message.
    QVERIFY(managed.isEmpty());
    QVERIFY(messages.shown.isEmpty());

    // Control + click on the message asks for the management window with no calendar.
    QTest::mouseClick(control<QLabel>(window, "lblNoExisting"), Qt::LeftButton);
    QVERIFY(managed.isEmpty());
    QTest::mouseClick(control<QLabel>(window, "lblNoExisting"), Qt::LeftButton,
                      Qt::ControlModifier);
    QCOMPARE(managed, QStringList{QString()});
    QVERIFY(windows.opened.isEmpty());
}

void tst_HomeWindow::listIsAlphabeticalWithFirstSelected()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // Names differ in case and their folders run in the opposite order, so the list order must
    // come from names with case ignored, not from folders.
    for (const auto &[name, folder] :
         {std::pair{"gamma", "A1"}, std::pair{"Alpha", "Z9"}, std::pair{"beta", "M5"}})
        writeFolder(home.resources(), makeDefinition(QLatin1String(name), QLatin1String(folder)));
    // A composite file in the documents folder joins the same list under its calendar name.
    writeBytes(QDir(home.documents()).filePath(QStringLiteral("a.cal")),
               compositeBytes(makeDefinition(QStringLiteral("Delta"), QStringLiteral("X"))));
    CalendarDocument document;
    Shown shown(document);
    const auto *list = control<QComboBox>(shown.window, "selExCal");
    QCOMPARE(items(list), QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"),
                                       QStringLiteral("Delta"), QStringLiteral("gamma")}));
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(list->isVisible());
    QVERIFY(control<QPushButton>(shown.window, "btnOpen")->isVisible());
    QVERIFY(!control<QLabel>(shown.window, "lblNoExisting")->isVisible());
}

// With calendars and with none, since both wait for the scan before the list or the no-calendars
// message appear.
void tst_HomeWindow::windowShowsBeforeTheScan_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addRow("three calendars") << QStringList{"gamma", "Alpha", "beta"};
    QTest::addRow("none") << QStringList();
}

void tst_HomeWindow::windowShowsBeforeTheScan()
{
    QFETCH(QStringList, names);
    TemporaryHome home;
    ScriptedMessages messages;
    // Folder names F0, F1 and so on keep each calendar in its own folder.
    for (int i = 0; i < names.size(); ++i)
        writeFolder(home.resources(), makeDefinition(names[i], QStringLiteral("F%1").arg(i)));
    CalendarDocument document;
    HomeWindow window{document, testWindows()};
    QSignalSpy shown(&window, &HomeWindow::catalogueShown);
    // The window shows before the scan: the list is empty and disabled, Open is disabled, and the
    // no-calendars message stays hidden until there are known to be none.
    window.prepareAndShow();
    QVERIFY(window.isVisible());
    const auto *list = control<QComboBox>(window, "selExCal");
    QCOMPARE(list->count(), 0);
    QVERIFY(!list->isEnabled());
    QVERIFY(!control<QPushButton>(window, "btnOpen")->isEnabled());
    QVERIFY(!control<QLabel>(window, "lblNoExisting")->isVisible());

    // catalogueShown comes once the scan is over; wait spins the event loop until then.
    QVERIFY(shown.wait());
    // Expected order is the names sorted with case ignored, e.g. gamma, Alpha, beta becomes Alpha,
    // beta, gamma.
    names.sort(Qt::CaseInsensitive);
    QCOMPARE(items(list), names);
    QCOMPARE(list->isVisible(), !names.isEmpty());
    QVERIFY(list->isEnabled());
    QVERIFY(control<QPushButton>(window, "btnOpen")->isEnabled());
    QCOMPARE(control<QLabel>(window, "lblNoExisting")->isVisible(), names.isEmpty());
    QCOMPARE(shown.size(), 1);
}

void tst_HomeWindow::manageWaitsForTheScan()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    writeFolder(home.resources(), makeDefinition(QStringLiteral("Kept"), QStringLiteral("K1")));
    CalendarDocument document;
    HomeWindow window{document, testWindows()};
    QStringList managed;
    window.setManagementOpener([&](const CatalogueEntry *entry) {
        managed.append(entry ? entry->displayName : QString());
        return false;
    });
    window.prepareAndShow();
    // Manage is clicked right after prepareAndShow, before catalogueShown, and the opener still
    // gets the scanned entry.
    QTest::mouseClick(control<QPushButton>(window, "btnManage"), Qt::LeftButton);
    QCOMPARE(managed, QStringList{QStringLiteral("Kept")});
    QCOMPARE(control<QComboBox>(window, "selExCal")->currentText(), QStringLiteral("Kept"));
}

void tst_HomeWindow::prepareResetsTheDocument()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // This identity must end up as the reset calendar's creator.
    setUserIdentity(QStringLiteral("BEEF"));
    CalendarDocument document;
    {
        // All these changes go through one edit, made as one change when the scope closes.
        const CalendarEdit edit = document.edit();
        Calendar &calendar = *edit;
        calendar = makeDefinition(QStringLiteral("Old"), QStringLiteral("OLD"));
        calendar.header.created = 39000;
        // storePage writes the page into the header, and document.page() reads it back as the same
        // PageSetup.
        storePage(calendar.header, {148, 210, PaperSize::A5, Orientation::Landscape, true});
        calendar.grid.left = 10;
        calendar.picture.left = 20;
        calendar.texts.loadMessage = {true, QStringLiteral("hello")};
        calendar.texts.exportMessage = {true, QStringLiteral("bye")};
        // The password of a calendar opened before must not lock the next one.
        calendar.texts.passCRC = 1234;
        calendar.texts.password = {true, QStringLiteral("scrambled")};
    }
    QCOMPARE(document.page(), (PageSetup{148, 210, PaperSize::A5, Orientation::Landscape, true}));
    // Preparing the window resets the document: every field set above goes back to its empty
    // value, and the creator becomes the identity current at that moment.
    Shown shown(document);
    const Calendar &calendar = document.calendar();
    // Clearing the identity after the reset leaves the stored creator as it was, so it was taken
    // when prepare ran.
    setUserIdentity(QString());
    QCOMPARE(calendar.header.displayName, QString());
    QCOMPARE(calendar.header.folderName, QString());
    QCOMPARE(calendar.header.creatorId, QStringLiteral("BEEF"));
    QCOMPARE(calendar.header.stageReached, Stage::New);
    QCOMPARE(calendar.header.created, 0.0);
    QCOMPARE(calendar.header.lastSaved, 0.0);
    QCOMPARE(calendar.header.paperSize, PaperSize::A4);
    QCOMPARE(calendar.header.orientation, Orientation::Portrait);
    // Positions go back to -1, not to 0.
    QCOMPARE(calendar.grid.left, -1.0f);
    QCOMPARE(calendar.picture.left, -1.0f);
    QCOMPARE(calendar.texts.loadMessage, TextOpt{});
    QCOMPARE(calendar.texts.exportMessage, TextOpt{});
    QCOMPARE(calendar.texts.passCRC, qint16(0));
    QCOMPARE(calendar.texts.password, TextOpt{});
    QCOMPARE(document.page(), PageSetup{});
}

void tst_HomeWindow::openResumesAtStageAndCloses()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    Calendar named = makeDefinition(QStringLiteral("Named"), QStringLiteral("N1"));
    // Stage 1 resumes at the paper size window.
    named.header.stageReached = Stage(1);
    // The stored message holds a backslash followed by n, which is shown as a carriage return and
    // line feed.
    named.texts.loadMessage = {true, QStringLiteral("Welcome\\nback")};
    writeFolder(home.resources(), named);
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    QTest::mouseClick(control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    QCOMPARE(windows.opened, QList<WindowRole>{WindowRole::PaperSize});
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("Named"));
    QCOMPARE(messages.texts(), QStringList(QStringLiteral("Welcome\r\nback")));
    // Home hides once it hands over.
    QVERIFY(shown.window.isHidden());
}

void tst_HomeWindow::openUnpacksCompositeAndResumes()
{
    Scene scene;
    const QString path = QDir(scene.home.documents()).filePath(QStringLiteral("in.cal"));
    writeBytes(path, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P"))));
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    QTest::mouseClick(control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    // The unpack runs as a job; waitForJobs lets it finish, after which the composite file is gone
    // and the calendar resumes at the print step.
    QVERIFY(waitForJobs(shown.window));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(scene.windows.opened, QList<WindowRole>{WindowRole::PrintStep});
    QVERIFY(shown.window.isHidden());
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("Packed"));
}

void tst_HomeWindow::secondClickWhileUnpackingStartsNothing_data()
{
    QTest::addColumn<bool>("throughTheWindow"); // as the user clicks, else straight to the button
    QTest::addRow("clicked as the user clicks") << true;
    QTest::addRow("clicked straight on the button") << false;
}

// Open clicked twice on a composite file: the second click, while the first one's unpack runs,
// starts nothing: one calendar is made and one step opens.
void tst_HomeWindow::secondClickWhileUnpackingStartsNothing()
{
    QFETCH(bool, throughTheWindow);
    Scene scene;
    const QString path = QDir(scene.home.documents()).filePath(QStringLiteral("in.cal"));
    QVERIFY(writeBytes(
        path, compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P"), {1}))));
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    // The window must be exposed, so a click sent through its native window reaches the button.
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    auto *open = control<QPushButton>(shown.window, "btnOpen");
    // Sends the click either to the window handle at the button's centre, as the platform would
    // deliver it, or straight to the button widget.
    const auto click = [&] {
        if (throughTheWindow)
            QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {},
                              open->mapTo(&shown.window, open->rect().center()));
        else
            QTest::mouseClick(open, Qt::LeftButton);
    };
    click();
    // The first click puts up the busy window as the modal widget, parented to home, before it
    // returns; the second click lands while the unpack runs.
    const auto *busy = qobject_cast<const BusyWindow *>(QApplication::activeModalWidget());
    QVERIFY2(busy, "the busy window shows modal to the window at once");
    QCOMPARE(busy->parentWidget(), &shown.window);
    // This click must start no second unpack and no second step.
    click();
    QVERIFY(waitForJobs(shown.window));

    QCOMPARE(scene.windows.opened, QList<WindowRole>{WindowRole::PrintStep});
    // Opened once: the year of the calendar (2008) is asked about once.
    QCOMPARE(scene.messages.shown.size(), 1);
    QVERIFY2(scene.messages.texts()[0].startsWith(
                 QStringLiteral("This calendar is currently set for the year 2008.")),
             qPrintable(scene.messages.texts()[0]));
    // Only one calendar folder was unpacked into the resource folder.
    QCOMPARE(QDir(scene.home.resources()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("Packed"));
    // No modal window is left once the job ends.
    QVERIFY(!QApplication::activeModalWidget());
}

// A calendar and a received composite file of the same name: two lines that say which is
// which, each opening its own.
void tst_HomeWindow::sameNamedEntriesOpenTheirOwn_data()
{
    // line is the list row chosen, opened the window it must lead to, compositeLeft whether the
    // received file still exists afterwards.
    QTest::addColumn<int>("line");
    QTest::addColumn<WindowRole>("opened");
    QTest::addColumn<bool>("compositeLeft");
    QTest::addRow("the calendar") << 0 << WindowRole::PaperSize << true;
    QTest::addRow("the composite file") << 1 << WindowRole::PrintStep << false;
}

void tst_HomeWindow::sameNamedEntriesOpenTheirOwn()
{
    QFETCH(int, line);
    QFETCH(WindowRole, opened);
    QFETCH(bool, compositeLeft);
    Scene scene;
    const QString name = QStringLiteral("Test calendar");
    // The folder calendar stops at the Named stage, so it leads to the paper size window; the
    // composite file of the same name resumes at PicturesChosen and the print step.
    Calendar started = makeDefinition(name, QStringLiteral("T1"));
    started.header.stageReached = Stage::Named;
    writeFolder(scene.home.resources(), started);
    // The received file takes the calendar's name, so the list shows the name twice, the second
    // marked as a composite file.
    const QString received = QDir(scene.home.documents()).filePath(name + QStringLiteral(".cal"));
    QVERIFY(writeBytes(received, compositeBytes(makeDefinition(name, QStringLiteral("T2")))));
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    auto *list = control<QComboBox>(shown.window, "selExCal");
    QCOMPARE(items(list), (QStringList{name, name + QStringLiteral(" (composite file)")}));
    list->setCurrentIndex(line);
    QTest::mouseClick(control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    QVERIFY(waitForJobs(shown.window));
    QCOMPARE(scene.windows.opened, QList<WindowRole>{opened});
    QCOMPARE(document.calendar().header.stageReached,
             line == 0 ? Stage::Named : Stage::PicturesChosen);
    // Opening the folder leaves the received file in place; opening the composite file unpacks and
    // removes it.
    QCOMPARE(QFile::exists(received), compositeLeft);
}

void tst_HomeWindow::openFailureShowsLoadErrorAndStays_data()
{
    // true removes the whole folder after the list was filled; false keeps it with a broken
    // definition.
    QTest::addColumn<bool>("removed");
    QTest::addRow("folder removed after Prepare") << true;
    // A file that breaks off after its password must not pass it on to the next calendar.
    QTest::addRow("file cut short after its password") << false;
}

void tst_HomeWindow::openFailureShowsLoadErrorAndStays()
{
    QFETCH(bool, removed);
    Scene scene;
    auto &[home, messages, windows] = scene;
    Calendar calendar = makeDefinition(QStringLiteral("Broken"), QStringLiteral("B1"));
    calendar.texts.passCRC = 77;
    calendar.texts.password = {true, QStringLiteral("scrambled")};
    const QString folder = writeFolder(home.resources(), calendar);
    const QString path = QDir(folder).filePath(DefinitionFileName);
    // Chopping 40 bytes off the end breaks the definition in both rows.
    QVERIFY(writeBytes(path, readBytes(path).chopped(40)));
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    // Removed after Shown has listed it, so the entry is still chosen but its folder is gone.
    if (removed)
        QVERIFY(QDir(folder).removeRecursively());
    QTest::mouseClick(control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    // Either way one load error is shown, no step opens, home stays, and the document keeps no
    // password or names from the failed load.
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].text.startsWith(QStringLiteral("Unable to load data - ")),
             qPrintable(messages.shown[0].text));
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(shown.window.isVisible());
    QCOMPARE(document.calendar().texts.passCRC, qint16(0));
    QCOMPARE(document.calendar().texts.password, TextOpt{});
    QCOMPARE(document.calendar().header.displayName, QString());
    QCOMPARE(document.calendar().header.folderName, QString());
}

// The error box of a composite file that cannot be split stands alone: no busy window under
// it and no hourglass over it, and none left after it.
void tst_HomeWindow::compositeErrorShowsWithoutBusyWindow()
{
    Scene scene;
    const QString path = QDir(scene.home.documents()).filePath(QStringLiteral("cut.cal"));
    const Calendar packed = makeDefinition(QStringLiteral("Cut"), QStringLiteral("C"), {1, 2});
    // The last 10 bytes are cut off, so splitting fails.
    QVERIFY(writeBytes(path, compositeBytes(packed).chopped(10)));
    CalendarDocument document;
    Shown shown(document);
    QTest::mouseClick(control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    QVERIFY(waitForJobs(shown.window));
    QCOMPARE(scene.messages.shown.size(), 1);
    QVERIFY2(scene.messages.shown[0].text.startsWith(QStringLiteral("Unable to split")),
             qPrintable(scene.messages.shown[0].text));
    // One box, and at that box an empty list of busy windows.
    QCOMPARE(scene.messages.busyAtBox, QList<QStringList>{QStringList{}});
    QVERIFY(!QGuiApplication::overrideCursor());
    // A file that fails to split stays where it was.
    QVERIFY(QFile::exists(path));
}

void tst_HomeWindow::altClickShowsLocation()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    writeFolder(home.resources(), makeDefinition(QStringLiteral("Here"), QStringLiteral("H1")));
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    // Alt with the click shows where the calendar is kept instead of opening it: the name and the
    // folder path, in an information box.
    QTest::mouseClick(control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton,
                      Qt::AltModifier);
    QCOMPARE(messages.texts(),
             QStringList(QStringLiteral("The calendar:\r\n\tHere\r\n is located "
                                        "at:\r\n\t")
                         + QDir(home.resources()).filePath(QStringLiteral("H1"))));
    QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(shown.window.isVisible());
}

void tst_HomeWindow::manageHandsOverTheChosenName()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    writeFolder(home.resources(), makeDefinition(QStringLiteral("Kept"), QStringLiteral("K1")));
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    QStringList managed;
    // opens is what the opener returns: false keeps home visible, true hides it, and either way
    // home requests no window of its own.
    bool opens = false;
    shown.window.setManagementOpener([&](const CatalogueEntry *entry) {
        managed.append(entry ? entry->displayName : QString());
        return opens;
    });
    auto *manage = control<QPushButton>(shown.window, "btnManage");
    QTest::mouseClick(manage, Qt::LeftButton);
    QCOMPARE(managed, QStringList{QStringLiteral("Kept")});
    QVERIFY2(shown.window.isVisible(), "a management window that did not open keeps home");

    opens = true;
    QTest::mouseClick(manage, Qt::LeftButton);
    QVERIFY(shown.window.isHidden());
    QVERIFY(windows.opened.isEmpty());
}

void tst_HomeWindow::updateQuestionDefaultsToNo()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    CalendarDocument document;
    Shown shown(document);
    scene.windows.watch(shown.window);
    // Stands in for the check: it is over at once.
    QObject::connect(&shown.window, &HomeWindow::updateCheckRequested, &shown.window,
                     &HomeWindow::updateCheckEnded);
    messages.replies.enqueue(MessageReply::Yes);
    QTest::mouseClick(control<QPushButton>(shown.window, "btnSetup"), Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList(QStringLiteral(
                                   "You have requested to connect to the Internet to check for "
                                   "updates to Ombrel, continue?")));
    // The question offers Yes and No with No as the default, so Enter declines.
    QCOMPARE(messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(messages.shown[0].defaultReply, MessageReply::No);
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(shown.window.isVisible());
}

void tst_HomeWindow::exitQuestionNoKeepsWindow()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    Shown shown(document);
    // No to the exit question leaves isExiting false and the window shown.
    messages.replies.enqueue(MessageReply::No);
    QTest::mouseClick(control<QPushButton>(shown.window, "btnCancel"), Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList(ExitQuestion));
    QCOMPARE(messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(messages.shown[0].defaultReply, MessageReply::No);
    QVERIFY(!isExiting());
    QVERIFY(shown.window.isVisible());
}

void tst_HomeWindow::closeBoxAsksOnlyTheUser()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    Shown shown(document);
    messages.replies.enqueue(MessageReply::No);
    QCloseEvent byUser;
    // Marked spontaneous, as a close from the window's own close box.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    QApplication::instance()->notify(&shown.window, &byUser); // sendEvent would clear the flag
    // No refuses the close: the event is ignored and the window stays.
    QVERIFY(!byUser.isAccepted());
    QCOMPARE(messages.texts(), QStringList(ExitQuestion));
    QVERIFY(shown.window.isVisible());

    messages.shown.clear();
    // A close from code is not spontaneous, so it closes without asking and without starting an
    // exit.
    QVERIFY(shown.window.close());
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!isExiting());
}

void tst_HomeWindow::debugInformation()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    Shown shown(document);
    // Double-clicking the version label shows the debug box.
    QTest::mouseDClick(control<QLabel>(shown.window, "lblVersionInfo"), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].title,
             QStringLiteral("Additional (debug) information for Ombrel..."));
    QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
    // Seven parts split on CR LF; the last is empty because the text ends with CR LF.
    const QStringList lines = messages.shown[0].text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);
    // The executable name is the test binary's.
    QCOMPARE(lines[0], QStringLiteral("Application .EXE is \ttst_HomeWindow"));
    QCOMPARE(lines[2],
             QStringLiteral("User calendars at \t") + home.resources() + QLatin1Char('/'));
    // Process and parent process ids in upper-case hexadecimal, e.g. 255 becomes FF.
    QCOMPARE(lines[3], QStringLiteral("Process ID \t")
                           + QString::number(QCoreApplication::applicationPid(), 16).toUpper()
                           + QStringLiteral(" (") + QString::number(getppid(), 16).toUpper()
                           + QLatin1Char(')'));
    QVERIFY(lines[4].startsWith(QStringLiteral("Thread ID \t")));
    QVERIFY(lines[5].startsWith(QStringLiteral("Command line \t\"")));
    QCOMPARE(lines[6], QString());
}

// The dates window opens over the home window on the user's own book, which it shows.
void tst_HomeWindow::datesButtonOpensTheDatesBook()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // One entry saved at the standard path, where the dates window reads the user's book.
    DatesBook book;
    DateEntry anna;
    anna.title = QStringLiteral("Anna");
    anna.first = anna.last = QDate(1987, 3, 15);
    book.add(anna);
    QVERIFY(book.save(DatesBook::standardPath()));
    CalendarDocument document;
    Shown shown(document);
    // ModalScript runs its step on the next modal window: it counts the list's rows and clicks
    // Close, so the click below returns.
    ModalScript script;
    int listed = -1;
    script.then([&listed](QWidget &window) {
        listed = window.findChild<QAbstractItemView *>()->model()->rowCount();
        ModalScript::click("btnClose")(window);
    });
    control<QPushButton>(shown.window, "btnDates")->click();
    // One modal window titled Your dates appeared listing the one saved entry, and home stays
    // visible.
    QCOMPARE(script.titles, QStringList{"Your dates"});
    QCOMPARE(listed, 1);
    QVERIFY(shown.window.isVisible());
}

QTEST_MAIN(tst_HomeWindow)
#include "tst_HomeWindow.moc"
