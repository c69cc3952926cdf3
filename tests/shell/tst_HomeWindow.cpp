#include "shell/homewindow.h"
#include "shell/startup.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "platform/useridentity.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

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
const QString ExitQuestion = QStringLiteral("Exit Ombrel, sure?");

template<typename T> T *Control(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QLatin1String(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

QStringList Items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// A temporary home whose message boxes and requested windows are recorded.
struct Scene {
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
};

// A prepared, shown activity window.
struct Shown {
    Shown()
    {
        window.Prepare();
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
    void prepareResetsCurrentCalendar();
    void openResumesAtStageAndCloses();
    void openWithoutStageWindowStaysHome();
    void openFailureShowsLoadErrorAndStays_data();
    void openFailureShowsLoadErrorAndStays();
    void altClickShowsLocation();
    void manageHandsOverTheChosenName();
    void updateQuestionDefaultsToNo();
    void exitQuestionNoKeepsWindow();
    void closeBoxAsksOnlyTheUser();
    void debugInformation();
};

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
}

void tst_HomeWindow::controlsCarryTheirTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    TemporaryHome home;
    ScriptedMessages messages;
    WriteFolder(home.Resources(), Definition(QStringLiteral("One"), QStringLiteral("O1")));
    Shown shown;
    const QWidget *widget = shown.window.findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<const QPushButton *>(widget)->text(), text);
    QVERIFY(widget->isVisible());
}

void tst_HomeWindow::noCalendarsShowsOnlyCreateAndMessage()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    Shown shown;
    const HomeWindow &window = shown.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Calendar Creator"));
    QVERIFY(Control<QPushButton>(window, "btnCreate")->isVisible());
    QVERIFY(Control<QLabel>(window, "lblNoExisting")->isVisible());
    QCOMPARE(Control<QLabel>(window, "lblNoExisting")->text(),
             QStringLiteral("The \"Open existing calendar\" option is not available until you "
                            "have created at least one calendar."));
    QVERIFY(!Control<QPushButton>(window, "btnOpen")->isVisible());
    QVERIFY(!Control<QComboBox>(window, "selExCal")->isVisible());
    QVERIFY(!Control<QLabel>(window, "lblActivity2")->isVisible());
    QCOMPARE(Control<QLabel>(window, "lblVersionInfo")->text(),
             QStringLiteral("This is Ombrel v0.14 (2008/01/31)"));
    QCOMPARE(Control<QPushButton>(window, "btnCancel")->text(), QStringLiteral("Exit Ombrel"));

    QTest::mouseClick(Control<QPushButton>(window, "btnManage"), Qt::LeftButton);
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(messages.shown.isEmpty());

    // Control + click on the message asks for the management window with no calendar.
    ChosenCalendarName = QStringLiteral("stale");
    QTest::mouseClick(Control<QLabel>(window, "lblNoExisting"), Qt::LeftButton);
    QVERIFY(windows.opened.isEmpty());
    QTest::mouseClick(Control<QLabel>(window, "lblNoExisting"), Qt::LeftButton,
                      Qt::ControlModifier);
    QCOMPARE(windows.opened, QList<WindowRole>{WindowRole::Management});
    QCOMPARE(ChosenCalendarName, QString());
}

void tst_HomeWindow::listIsAlphabeticalWithFirstSelected()
{
    TemporaryHome home;
    ScriptedMessages messages;
    for (const auto &[name, folder] :
         {std::pair{"gamma", "A1"}, std::pair{"Alpha", "Z9"}, std::pair{"beta", "M5"}})
        WriteFolder(home.Resources(), Definition(QLatin1String(name), QLatin1String(folder)));
    WriteBytes(QDir(home.Documents()).filePath(QStringLiteral("a.cal")),
               CompositeBytes(Definition(QStringLiteral("Delta"), QStringLiteral("X"))));
    Shown shown;
    const auto *list = Control<QComboBox>(shown.window, "selExCal");
    QCOMPARE(Items(list), QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"),
                                       QStringLiteral("Delta"), QStringLiteral("gamma")}));
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(list->isVisible());
    QVERIFY(Control<QPushButton>(shown.window, "btnOpen")->isVisible());
    QVERIFY(!Control<QLabel>(shown.window, "lblNoExisting")->isVisible());
}

void tst_HomeWindow::prepareResetsCurrentCalendar()
{
    TemporaryHome home;
    ScriptedMessages messages;
    SetUserIdentity(QStringLiteral("BEEF"));
    CalendarDefinition &calendar = CurrentCalendar();
    calendar = Definition(QStringLiteral("Old"), QStringLiteral("OLD"));
    calendar.Header.Created = 39000;
    calendar.Header.PaperSizeCode = 11;
    calendar.Header.Orientation = 2;
    calendar.Grid.Left = 10;
    calendar.Picture.Left = 20;
    calendar.Texts.LoadMessage = {True, QStringLiteral("hello")};
    calendar.Texts.ExportMessage = {True, QStringLiteral("bye")};
    // The password of a calendar opened before must not lock the next one.
    calendar.Texts.PassCRC = 1234;
    calendar.Texts.Password = {True, QStringLiteral("scrambled")};
    CurrentPage() = PageSetup{148, 210, 11, 2, True};
    Shown shown;
    SetUserIdentity(QString());
    QCOMPARE(calendar.Header.DisplayName, QString());
    QCOMPARE(calendar.Header.FolderName, QString());
    QCOMPARE(calendar.Header.CreatorId, QStringLiteral("BEEF"));
    QCOMPARE(calendar.Header.StageReached, qint16(0));
    QCOMPARE(calendar.Header.Created, 0.0);
    QCOMPARE(calendar.Header.LastSaved, 0.0);
    QCOMPARE(calendar.Header.PaperSizeCode, qint16(9));
    QCOMPARE(calendar.Header.Orientation, qint16(1));
    QCOMPARE(calendar.Grid.Left, -1.0f);
    QCOMPARE(calendar.Picture.Left, -1.0f);
    QCOMPARE(calendar.Texts.LoadMessage, TextOpt{});
    QCOMPARE(calendar.Texts.ExportMessage, TextOpt{});
    QCOMPARE(calendar.Texts.PassCRC, qint16(0));
    QCOMPARE(calendar.Texts.Password, TextOpt{});
    QCOMPARE(CurrentPage(), PageSetup{});
}

void tst_HomeWindow::openResumesAtStageAndCloses()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    CalendarDefinition named = Definition(QStringLiteral("Named"), QStringLiteral("N1"));
    named.Header.StageReached = 1;
    named.Texts.LoadMessage = {True, QStringLiteral("Welcome\\nback")};
    WriteFolder(home.Resources(), named);
    Shown shown;
    QTest::mouseClick(Control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    QCOMPARE(windows.opened, QList<WindowRole>{WindowRole::PaperSize});
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("Named"));
    QCOMPARE(messages.Texts(), QStringList(QStringLiteral("Welcome\r\nback")));
    QVERIFY(shown.window.isHidden());
}

void tst_HomeWindow::openWithoutStageWindowStaysHome()
{
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.Documents()).filePath(QStringLiteral("in.cal"));
    WriteBytes(path, CompositeBytes(Definition(QStringLiteral("Packed"), QStringLiteral("P"))));
    Shown shown; // no window is wired to the print step here
    QTest::mouseClick(Control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QVERIFY(shown.window.isVisible());
    const auto *list = Control<QComboBox>(shown.window, "selExCal");
    QCOMPARE(Items(list), QStringList(QStringLiteral("Packed")));
    QCOMPARE(Catalogue().first().IsComposite, False);
    QCOMPARE(CurrentCalendar().Header.DisplayName, QString());
}

void tst_HomeWindow::openFailureShowsLoadErrorAndStays_data()
{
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
    CalendarDefinition calendar = Definition(QStringLiteral("Broken"), QStringLiteral("B1"));
    calendar.Texts.PassCRC = 77;
    calendar.Texts.Password = {True, QStringLiteral("scrambled")};
    const QString folder = WriteFolder(home.Resources(), calendar);
    const QString path = QDir(folder).filePath(DefinitionFileName);
    QVERIFY(WriteBytes(path, ReadBytes(path).chopped(40)));
    Shown shown;
    if (removed)
        QVERIFY(QDir(folder).removeRecursively());
    QTest::mouseClick(Control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].text.startsWith(QStringLiteral("Unable to load data - ")),
             qPrintable(messages.shown[0].text));
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(shown.window.isVisible());
    QCOMPARE(CurrentCalendar().Texts.PassCRC, qint16(0));
    QCOMPARE(CurrentCalendar().Texts.Password, TextOpt{});
    QCOMPARE(CurrentCalendar().Header.DisplayName, QString());
    QCOMPARE(CurrentCalendar().Header.FolderName, QString());
}

void tst_HomeWindow::altClickShowsLocation()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    WriteFolder(home.Resources(), Definition(QStringLiteral("Here"), QStringLiteral("H1")));
    Shown shown;
    QTest::mouseClick(Control<QPushButton>(shown.window, "btnOpen"), Qt::LeftButton,
                      Qt::AltModifier);
    QCOMPARE(messages.Texts(),
             QStringList(QStringLiteral("The calendar:\r\n\tHere\r\n is located "
                                        "at:\r\n\t")
                         + QDir(home.Resources()).filePath(QStringLiteral("H1"))));
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(shown.window.isVisible());
}

void tst_HomeWindow::manageHandsOverTheChosenName()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    WriteFolder(home.Resources(), Definition(QStringLiteral("Kept"), QStringLiteral("K1")));
    Shown shown;
    auto *manage = Control<QPushButton>(shown.window, "btnManage");
    QTest::mouseClick(manage, Qt::LeftButton);
    QCOMPARE(windows.opened, QList<WindowRole>{WindowRole::Management});
    QCOMPARE(ChosenCalendarName, QStringLiteral("Kept"));
    QVERIFY2(shown.window.isVisible(), "a management window that did not open keeps home");

    windows.actions[WindowRole::Management] = [] {
        ManagingCalendar = True;
    };
    QTest::mouseClick(manage, Qt::LeftButton);
    ManagingCalendar = False;
    QVERIFY(shown.window.isHidden());
}

void tst_HomeWindow::updateQuestionDefaultsToNo()
{
    Scene scene;
    auto &[home, messages, windows] = scene;
    Shown shown;
    messages.replies.enqueue(MessageReply::Yes);
    QTest::mouseClick(Control<QPushButton>(shown.window, "btnSetup"), Qt::LeftButton);
    QCOMPARE(messages.Texts(), QStringList(QStringLiteral(
                                   "You have requested to connect to the Internet to check for "
                                   "updates to Ombrel, continue?")));
    QCOMPARE(messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(messages.shown[0].defaultReply, MessageReply::No);
    QVERIFY(windows.opened.isEmpty());
    QVERIFY(shown.window.isVisible());
}

void tst_HomeWindow::exitQuestionNoKeepsWindow()
{
    TemporaryHome home;
    ScriptedMessages messages;
    Shown shown;
    messages.replies.enqueue(MessageReply::No);
    QTest::mouseClick(Control<QPushButton>(shown.window, "btnCancel"), Qt::LeftButton);
    QCOMPARE(messages.Texts(), QStringList(ExitQuestion));
    QCOMPARE(messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(messages.shown[0].defaultReply, MessageReply::No);
    QCOMPARE(Initialise::Exiting, qint16(0));
    QVERIFY(shown.window.isVisible());
}

void tst_HomeWindow::closeBoxAsksOnlyTheUser()
{
    TemporaryHome home;
    ScriptedMessages messages;
    Shown shown;
    messages.replies.enqueue(MessageReply::No);
    QCloseEvent byUser;
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    QApplication::instance()->notify(&shown.window, &byUser); // sendEvent would clear the flag
    QVERIFY(!byUser.isAccepted());
    QCOMPARE(messages.Texts(), QStringList(ExitQuestion));
    QVERIFY(shown.window.isVisible());

    messages.shown.clear();
    QVERIFY(shown.window.close());
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(Initialise::Exiting, qint16(0));
}

void tst_HomeWindow::debugInformation()
{
    TemporaryHome home;
    ScriptedMessages messages;
    Shown shown;
    QTest::mouseDClick(Control<QLabel>(shown.window, "lblVersionInfo"), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].title,
             QStringLiteral("Additional (debug) information for Ombrel..."));
    QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
    const QStringList lines = messages.shown[0].text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("Application .EXE is \ttst_frmActivity"));
    QCOMPARE(lines[2],
             QStringLiteral("User calendars at \t") + home.Resources() + QLatin1Char('/'));
    QCOMPARE(lines[3], QStringLiteral("Process ID \t")
                           + QString::number(QCoreApplication::applicationPid(), 16).toUpper()
                           + QStringLiteral(" (") + QString::number(getppid(), 16).toUpper()
                           + QLatin1Char(')'));
    QVERIFY(lines[4].startsWith(QStringLiteral("Thread ID \t")));
    QVERIFY(lines[5].startsWith(QStringLiteral("Command line \t\"")));
    QCOMPARE(lines[6], QString());
}

QTEST_MAIN(tst_HomeWindow)
#include "tst_HomeWindow.moc"
