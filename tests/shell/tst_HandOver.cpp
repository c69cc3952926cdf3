// The home window handing the user over to the windows of the other layers: the management
// window, the update check and the design preview.

#include "engine/drawingtarget.h"
#include "platform/useridentity.h"
#include "shell/homewindow.h"
#include "shell/windowflow.h"
#include "store/calendardocument.h"
#include "store/ui/managewindow.h"
#include "tests/store/modalscript.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testwindows.h"
#include "tests/update/testhttpserver.h"
#include "update/internet.h"
#include "update/ui/updatewindow.h"
#include "wizard/previewwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace Fixture;

namespace {
// User identity for the scene, so calendars given this creator count as made by this user.
const QString Mine = QStringLiteral("C0DE");

// "Views" (folder V1) and "Alpha" catalogued, made by this user, with recorded boxes and windows
// and the document the windows are given.
struct Scene {
    // Members are built before this body runs, so home already has its temporary folders. The
    // identity is set first, then two folders are written: one with every permission and a load
    // message, one plain.
    Scene()
    {
        setUserIdentity(Mine);
        Calendar views = makeDefinition(QStringLiteral("Views"), QStringLiteral("V1"), {1, 2});
        views.header.creatorId = Mine;
        views.header.mayModify = true;
        views.header.mayExport = true;
        views.header.mayPrint = true;
        views.texts.loadMessage = {true, QStringLiteral("Opening message")};
        writeFolder(home.resources(), views);
        writeFolder(home.resources(),
                    makeDefinition(QStringLiteral("Alpha"), QStringLiteral("W0")));
    }
    // Clears the identity so the next test starts with none.
    ~Scene() { setUserIdentity(QString()); }
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
    CalendarDocument document;
};

// Compares pixel for pixel with an image of the same size and format filled white.
bool allWhite(const QImage &image)
{
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

// The text the management window's label shows for the chosen calendar, quotes and indent
// included.
QString which(const QString &name)
{
    return QStringLiteral("The currently selected calendar is:\n        \"") + name
           + QStringLiteral("\".");
}
} // namespace

class tst_HandOver : public QObject
{
    Q_OBJECT

private slots:
    void manageOpensTheChosenCalendar();
    void sameNamedEntriesAreManagedAsChosen_data();
    void sameNamedEntriesAreManagedAsChosen();
    void setupStartsTheUpdateCheck();
    void updateCheckGivesHomeBack();
    void homeClearsAndClosesThePreview();
};

void tst_HandOver::manageOpensTheChosenCalendar()
{
    Scene scene;
    // A composite file in the documents folder is listed under its calendar name alongside the
    // folders.
    QVERIFY(
        writeBytes(QDir(scene.home.documents()).filePath(QStringLiteral("p.cal")),
                   compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P")))));
    QPointer<ManageWindow> manage;
    HomeWindow activity{scene.document, testWindows()};
    // The opener builds a real ManageWindow, deleted when closed, and returns what openCalendar
    // reports; home hides only when that is true.
    activity.setManagementOpener([&manage, &scene](const CatalogueEntry *entry) {
        manage = new ManageWindow(scene.document);
        manage->setAttribute(Qt::WA_DeleteOnClose);
        scene.windows.watch(*manage);
        return manage->openCalendar(entry);
    });
    // Both windows are watched, so any window either one requests is recorded.
    scene.windows.watch(activity);
    activity.prepare();
    activity.show();
    auto *list = control<QComboBox>(activity, "selExCal");
    list->setCurrentText(QStringLiteral("Packed"));
    QTest::mouseClick(control<QPushButton>(activity, "btnManage"), Qt::LeftButton);
    // Managing a composite entry is refused with one message box; the window made for it closes
    // and, once deferred deletes run, the QPointer clears.
    QVERIFY2(activity.isVisible(), "a composite file cannot be managed");
    QTRY_VERIFY(!manage); // closed again, deleted later
    QCOMPARE(scene.messages.shown.size(), 1);

    // A folder entry succeeds: home hides and the management window names the calendar.
    list->setCurrentText(QStringLiteral("Views"));
    QTest::mouseClick(control<QPushButton>(activity, "btnManage"), Qt::LeftButton);
    QVERIFY(!activity.isVisible());
    QVERIFY(manage && manage->isVisible());
    QCOMPARE(control<QLabel>(*manage, "lblWhich")->text(), which(QStringLiteral("Views")));
    // Deleting through a null QPointer would do nothing; here the window still exists and is
    // removed before the scene goes.
    delete manage;
}

void tst_HandOver::sameNamedEntriesAreManagedAsChosen_data()
{
    // The row chosen: row 1 is the folder and row 2 the composite file of the same name, because
    // the sorted list starts with Alpha in row 0.
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("managed");
    QTest::addRow("the calendar folder") << 1 << true;
    QTest::addRow("the composite file of its name") << 2 << false;
}

void tst_HandOver::sameNamedEntriesAreManagedAsChosen()
{
    QFETCH(int, line);
    QFETCH(bool, managed);
    Scene scene;
    QVERIFY(
        writeBytes(QDir(scene.home.documents()).filePath(QStringLiteral("Views.cal")),
                   compositeBytes(makeDefinition(QStringLiteral("Views"), QStringLiteral("P")))));
    QPointer<ManageWindow> manage;
    HomeWindow activity{scene.document, testWindows()};
    activity.setManagementOpener([&manage, &scene](const CatalogueEntry *entry) {
        manage = new ManageWindow(scene.document);
        manage->setAttribute(Qt::WA_DeleteOnClose);
        return manage->openCalendar(entry);
    });
    activity.prepare();
    activity.show();
    auto *list = control<QComboBox>(activity, "selExCal");
    QCOMPARE(list->itemText(line),
             line == 1 ? QStringLiteral("Views") : QStringLiteral("Views (composite file)"));
    list->setCurrentIndex(line);
    QTest::mouseClick(control<QPushButton>(activity, "btnManage"), Qt::LeftButton);
    QCOMPARE(activity.isVisible(), !managed);
    // Only the composite row gets a message that mentions composite files.
    QCOMPARE(scene.messages.texts().filter(QStringLiteral("composite files")).size(),
             managed ? 0 : 1);
    if (managed) {
        QVERIFY(manage && manage->isVisible());
        QCOMPARE(control<QLabel>(*manage, "lblWhich")->text(), which(QStringLiteral("Views")));
    } else {
        QTRY_VERIFY(!manage);
    }
    delete manage;
}

void tst_HandOver::setupStartsTheUpdateCheck()
{
    Scene scene;
    ScriptedMessages &messages = scene.messages;
    HomeWindow window{scene.document, testWindows()};
    window.prepare();
    window.show();
    QList<QPair<int, int>> checks;
    bool hiddenDuringCheck = true;
    // Stands in for the check: it is over at once.
    QObject::connect(&window, &HomeWindow::updateCheckRequested, [&](int button, int shift) {
        checks.append({button, shift});
        hiddenDuringCheck = hiddenDuringCheck && !window.isVisible();
        window.updateCheckEnded();
    });
    auto *setup = control<QPushButton>(window, "btnSetup");

    // No to the question starts no check; Yes starts one with button 0 and modifier 0, after two
    // questions in all.
    messages.replies.enqueue(MessageReply::No);
    QTest::mouseClick(setup, Qt::LeftButton);
    QVERIFY(checks.isEmpty());
    messages.replies.enqueue(MessageReply::Yes);
    QTest::mouseClick(setup, Qt::LeftButton);
    QCOMPARE(checks, (QList<QPair<int, int>>{{0, 0}}));
    QCOMPARE(messages.shown.size(), 2);
    // Right button with Alt: at once, without the question, for the test host.
    QTest::mouseRelease(setup, Qt::RightButton, Qt::AltModifier);
    QCOMPARE(checks, (QList<QPair<int, int>>{{0, 0}, {2, 4}}));
    QCOMPARE(messages.shown.size(), 2);
    QVERIFY(hiddenDuringCheck);
    QVERIFY(window.isVisible());
}

// The flow's update check, against a real server: home hides while the transfer runs, and
// comes back once the check is over.
void tst_HandOver::updateCheckGivesHomeBack()
{
    Scene scene;
    TestHttpServer server;
    // The server answers with the same version the home window reports, so the check ends with the
    // already-up-to-date message.
    server.route("/software/ombrel/update.txt",
                 {200,
                  "object \"ombrel\"\r\n{\r\nversion 0.14\r\nlastmodified 2008/01/31\r\n}\r\n",
                  TestHttpServer::Body::Whole,
                  {}});
    // Points the update client at the local server for this scope only.
    ScopedVariable address(UpdateServerVariable, server.baseUrl());
    WindowFlow flow(scene.document);
    flow.open(WindowRole::Activity);
    HomeWindow *home = nullptr;
    // Finds the home window the flow opened among the top-level widgets, keeping the first match.
    for (QWidget *window : QApplication::topLevelWidgets())
        home = home ? home : qobject_cast<HomeWindow *>(window);
    QVERIFY(home && home->isVisible());

    scene.messages.replies.enqueue(MessageReply::Yes);
    QTest::mouseClick(control<QPushButton>(*home, "btnSetup"), Qt::LeftButton);
    QVERIFY(!home->isVisible());
    const auto statusShown = [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<UpdateWindow *>(window) && window->isVisible())
                return true;
        return false;
    };
    // The status window is visible when the click returns, so the transfer runs from the event
    // loop and not inside the click.
    QVERIFY2(statusShown(), "the transfer runs after the click has returned");
    // QTRY_VERIFY spins the event loop until the transfer and its message are over and home
    // returns.
    QTRY_VERIFY(home->isVisible());
    QVERIFY(!statusShown());
    QCOMPARE(scene.messages.texts(),
             (QStringList{QStringLiteral("You have requested to connect to the Internet to check "
                                         "for updates to Ombrel, continue?"),
                          QStringLiteral("Sorry, the latest version available is 0.14, and you "
                                         "are already using that...")}));
    QCOMPARE(server.requests.size(), 1);
    // Deleted before the scene and its document are destroyed at the end of the function.
    delete home;
}

void tst_HandOver::homeClearsAndClosesThePreview()
{
    TemporaryHome home;
    // The preview from the shared test windows gets a red box and a buffer picture, so clearing
    // can be seen.
    QPointer<PreviewWindow> window = &testWindows().preview(QSizeF(210, 297));
    window->page().setFillStyle(DrawingTarget::FillSolid);
    window->page().filledBox(0, 0, 50, 50, QColor(Qt::red));
    window->setBufferPicture(QImage(40, 30, QImage::Format_RGB32));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    CalendarDocument document;
    HomeWindow activity{document, testWindows()};
    // Preparing home alone must unload the preview: hidden, its page all white again and its
    // buffer picture null.
    activity.prepare();
    QVERIFY(!testWindows().previewLoaded());
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(allWhite(window->pageImage()));
    QVERIFY(window->bufferPicture().isNull());
    // Delivers the pending deleteLater without spinning the whole event loop, so the QPointer
    // clears.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    // A new preview is made on request; a width of 148.5 mm is reported rounded to 149.
    QCOMPARE(testWindows().preview(QSizeF(148.5, 297)).pageSizeMm(), QSize(149, 297));
}

QTEST_MAIN(tst_HandOver)
#include "tst_HandOver.moc"
