/*
 * Drives the update check end to end against a local test server. Each test routes the
 * notification and installer paths on an UpdateScene's server and scripts the replies to message
 * boxes. A User object polls the visible windows every 10 ms to answer the offer window or press
 * Cancel. runToEnd starts an UpdateCheck and waits for its finished signal; the tests then compare
 * the recorded box texts, the download folders left in the scene's temporary folder, the request
 * count and which windows remain. The status window is also tested on its own, and the
 * installer-running test must stay last because starting the installer ends the program.
 */
#include "tests/support/testenvironment.h"
#include "tests/update/updatefixture.h"
#include "update/ui/updatecheck.h"
#include "update/ui/updateofferwindow.h"
#include "update/ui/updatewindow.h"
#include "update/updatefile.h"
#include "widgets/programexit.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
using Body = TestHttpServer::Body;
using Reply = TestHttpServer::Reply;

// Path the check fetches the notification from; the scene points the update server address at the
// test server, so every request lands there.
const QByteArray NotificationRoute = "/software/ombrel/update.txt";
const QByteArray InstallerRoute = "/software/ombrel/setup015.sh";
// Name the installer is expected to have inside its download folder; check and the upgrade test
// build its path from it.
const QString InstallerName = QStringLiteral("setup015.sh");
// Message texts break lines with CRLF, so the expected boxes are assembled with it.
const QString CRLF = QStringLiteral("\r\n");
// An installer that leaves a mark beside itself when it runs.
const QByteArray Installer = "#!/bin/sh\necho ran > \"$0.ran\"\n";

// Boxes shown after a failed or cancelled transfer: NoUpdate when the notification could not be
// had, NoUpgrade when the installer could not be downloaded.
const QString NoUpdate = QStringLiteral("Sorry, you cannot update at this time because it was "
                                        "not possible to connect to my website to look for an "
                                        "update.");
const QString NoUpgrade = QStringLiteral("Sorry, you cannot upgrade at this time because it was "
                                         "not possible to connect to my website to download the "
                                         "latest version of Ombrel.");
// The question asked once a verified installer is saved; the scripted reply decides whether it
// runs or is kept for later.
const QString RunQuestion = QStringLiteral("In order to finish the installation, you now need "
                                           "to run the update/installation program on your "
                                           "computer.")
                            + CRLF + CRLF + QStringLiteral("Would you like to do this now?");

// Lower-case hex SHA-256, the form written on a notification's sha256 line; hashing any other
// bytes gives a digest the installer will not match.
QString sha256Hex(const QByteArray &bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

// A null digest or notice omits its line or block entirely, while an empty non-null string would
// still write it. For example, version "0.15" with both null yields only the first object block,
// closed by its brace.
QByteArray notificationText(const QString &version, const QString &digest, const QString &notice)
{
    QString text = QStringLiteral("object \"ombrel\"\r\n{\r\nversion %1\r\nlastmodified "
                                  "2008/03/01\r\nupdatepath /software/ombrel/SETUP015.sh\r\n")
                       .arg(version);
    if (!digest.isNull())
        text += QStringLiteral("sha256 %1\r\n").arg(digest);
    text += QStringLiteral("}\r\n");
    if (!notice.isNull())
        text += QStringLiteral("object \"notice\"\r\n{\r\n%1\r\n}\r\n").arg(notice);
    return text.toUtf8();
}

// Ends the whole run with qFatal when the named child is absent, so a renamed control stops the
// test instead of being dereferenced as null.
template<typename T> T *control(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QLatin1String(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// The folders an update check made for its downloads in the temporary folder.
QStringList downloadFolders(const UpdateScene &scene)
{
    // Only directories with the prefix count, so a result of zero after a check means its folder
    // was removed.
    return QDir(scene.temp.path()).entryList({QStringLiteral("ombrel-update-*")}, QDir::Dirs);
}

// Returns the first visible top-level widget of type T, or null; hidden instances are skipped.
template<typename T> T *visibleWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Runs the check to its end, as the home window's request does; false when it did not end.
bool runToEnd(UpdateCheck &check, UpdateServer server)
{
    // The wait runs an event loop for up to 60000 ms, during which the User's timer and the
    // check's transfers make progress.
    QSignalSpy finished(&check, &UpdateCheck::finished);
    check.run(server);
    return finished.wait(60000);
}

// NotShown means no offer window is expected; if one appears anyway, act closes it as with
// CloseBox.
enum class Offer { NotShown, Decline, CloseBox, Upgrade };

// Plays the user while the update check runs: answers the update window and, when asked,
// presses the status window's Cancel as soon as data arrives.
class User
{
public:
    // The timer fires only while an event loop runs, such as the wait in runToEnd or a modal
    // window's loop. The lambda captures this, so a User must stay where it was made.
    User(Offer offer, bool cancel)
        : offer(offer)
        , cancel(cancel)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { act(); });
        timer.start();
    }

    // Set once any offer window is seen; texts and formats are overwritten on each tick that sees
    // one.
    bool offerShown = false;
    QMap<QString, QString> texts; // the update window's labels and frames by name
    QMap<QString, Qt::TextFormat> formats;

private:
    // Each tick first presses Cancel on a status window whose text starts with Receiving, then
    // records and answers any visible offer window. cancel is cleared before the click so only one
    // press happens.
    void act()
    {
        if (auto *status = visibleWindow<UpdateWindow>();
            status && cancel && status->statusText().startsWith(QStringLiteral("Receiving"))) {
            cancel = false;
            control<QPushButton>(*status, "btnAbort")->click();
        }
        auto *window = visibleWindow<UpdateOfferWindow>();
        if (!window)
            return;
        offerShown = true;
        for (const char *name : {"lblVers0", "lblDate0", "lblVers1", "lblDate1", "lblNotice"}) {
            texts[QLatin1String(name)] = control<QLabel>(*window, name)->text();
            formats[QLatin1String(name)] = control<QLabel>(*window, name)->textFormat();
        }
        texts[QStringLiteral("frmSWInfo0")] = control<QGroupBox>(*window, "frmSWInfo0")->title();
        texts[QStringLiteral("title")] = window->windowTitle();
        // The answer comes in the same tick as the reading, so the recorded texts are those shown
        // before the window was answered.
        if (offer == Offer::Upgrade)
            control<QPushButton>(*window, "btnUpgrade")->click();
        else if (offer == Offer::Decline)
            control<QPushButton>(*window, "btnAbort")->click();
        else
            window->close();
    }

    Offer offer;
    bool cancel;
    QTimer timer;
};
} // namespace

class tst_UpdateFlow : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void offerWindowShowsBothVersions();
    void plantedLinkIsNotWrittenThrough();
    void statusWindowAnimatesAndCancels();
    // Last: starting the installer ends the program.
    void upgradeRunsVerifiedInstallerAndExits();
};

// A null first box stands for a box whose wording is not fixed here; check copies the first shown
// text into it.
void tst_UpdateFlow::check_data()
{
    QTest::addColumn<Reply>("notification");
    QTest::addColumn<Reply>("installer");
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("boxes"); // %1 stands for the installer's path
    QTest::addColumn<bool>("installerKept");

    // Replies shared by the rows; missing answers 404 with a body, which leads to the not-found
    // explanation.
    const Reply installer{200, Installer, Body::Whole, {}};
    const Reply missing{404, "gone", Body::Whole, {}};
    // The true digest, so rows using it pass verification and go on to the run question.
    const QString digest = sha256Hex(Installer);
    const auto notification = [](const QString &version, const QString &digest) {
        return Reply{200, notificationText(version, digest, QString()), Body::Whole, {}};
    };

    // Version 0.14 is the installed one, so no offer appears and only the notification is
    // requested.
    QTest::addRow("already up to date")
        << notification(QStringLiteral("0.14"), digest) << installer << Offer::NotShown << false
        << QStringList(QStringLiteral("Sorry, the latest version available is 0.14, and you are "
                                      "already using that..."))
        << false;
    QTest::addRow("notification missing")
        << missing << installer << Offer::NotShown << false
        << QStringList{QStringLiteral("An error occurred while requesting the update:") + CRLF
                           + CRLF
                           + QStringLiteral("The requested file was not found. Either the site "
                                            "update did not go as planned (i.e. messed up "
                                            "permissions) or the control file is referring to a "
                                            "file that does not exist. Please report this to me "
                                            "as a potential fault; and you may be able to update "
                                            "by going to my website and downloading the file "
                                            "manually.")
                           + CRLF + CRLF
                           + QStringLiteral("As a consequence of this, the update must be "
                                            "aborted. You should take steps to resolve this "
                                            "problem (if possible), and try again."),
                       NoUpdate}
        << false;
    // A body without an object header gives a parse error box followed by the cannot-update box.
    QTest::addRow("notification broken")
        << Reply{200, "version 0.15\r\n", Body::Whole, {}} << installer << Offer::NotShown << false
        << QStringList{QStringLiteral("Parse error - encountered 'version' before a valid "
                                      "object descriptor."),
                       QStringLiteral("Sorry, you cannot update at this time because the "
                                      "notification file could not be correctly parsed, it "
                                      "may be broken.")}
        << false;
    // The row relies on the stalled 5000-byte body keeping the transfer open long enough for the
    // User to see a Receiving status and press Cancel.
    QTest::addRow("cancel during the notification")
        << Reply{200, bytes(5000), Body::Stall, {}} << installer << Offer::NotShown << true
        << QStringList{QStringLiteral("Internet transfer aborted upon your request..."), NoUpdate}
        << false;
    // Declining or closing the offer shows no box and downloads nothing.
    QTest::addRow("don't upgrade") << notification(QStringLiteral("0.15"), digest) << installer
                                   << Offer::Decline << false << QStringList() << false;
    QTest::addRow("close box") << notification(QStringLiteral("0.15"), digest) << installer
                               << Offer::CloseBox << false << QStringList() << false;
    // The first box comes from the failed retrieval, and its wording is left open by the null
    // entry.
    QTest::addRow("installer missing")
        << notification(QStringLiteral("0.15"), digest) << missing << Offer::Upgrade << false
        << QStringList{QString(), NoUpgrade} << false;
    // A digest of other bytes makes the downloaded installer fail verification, so it is deleted
    // and nothing is asked.
    QTest::addRow("installer does not match its digest")
        << notification(QStringLiteral("0.15"), sha256Hex("another file")) << installer
        << Offer::Upgrade << false
        << QStringList(QStringLiteral("The downloaded update does not match its published "
                                      "checksum, so it has been deleted and will not be run.")
                       + CRLF + CRLF + QStringLiteral("Please try again later."))
        << false;
    // With no sha256 line the check refuses before downloading, so only the notification is
    // requested.
    QTest::addRow("no published checksum")
        << notification(QStringLiteral("0.15"), QString()) << installer << Offer::Upgrade << false
        << QStringList(QStringLiteral("This update has no published checksum, so it cannot be "
                                      "installed safely."))
        << false;
    // The scripted No to the run question keeps the installer; %1 in the last box becomes its
    // path.
    QTest::addRow("installer kept for later")
        << notification(QStringLiteral("0.15"), digest) << installer << Offer::Upgrade << false
        << QStringList{RunQuestion,
                       QStringLiteral("You have chosen not to perform the update at this time.")
                           + CRLF + CRLF
                           + QStringLiteral("The update file has been downloaded and placed in "
                                            "your temporary directory.")
                           + CRLF
                           + QStringLiteral("When you are ready to update, simply run the "
                                            "executable file:")
                           + CRLF + QStringLiteral("\t%1")}
        << true;
}

void tst_UpdateFlow::check()
{
    QFETCH(Reply, notification);
    QFETCH(Reply, installer);
    QFETCH(Offer, offer);
    QFETCH(bool, cancel);
    QFETCH(QStringList, boxes);
    QFETCH(bool, installerKept);
    // The scene comes first so that TMPDIR and the server address are set while the check runs.
    UpdateScene scene;
    scene.server.route(NotificationRoute, notification);
    scene.server.route(InstallerRoute, installer);
    // Only rows that reach the run question use this reply.
    scene.messages.replies.enqueue(MessageReply::No); // to the question whether to run it
    User user(offer, cancel);

    UpdateCheck check;
    QVERIFY(runToEnd(check, UpdateServer::Maker));

    // The check's folder goes with it, unless it holds the installer kept for later.
    const QStringList folders = downloadFolders(scene);
    QCOMPARE(folders.size(), installerKept ? 1 : 0);
    // With no folder, the path points into a folder named gone that does not exist, so the file
    // check below comes out false.
    const QString installerPath = scene.tempPath(folders.value(0, QStringLiteral("gone"))
                                                 + QLatin1Char('/') + InstallerName);
    QStringList expected;
    for (const QString &box : boxes)
        expected.append(box.contains(QLatin1String("%1")) ? box.arg(installerPath) : box);
    QStringList shown = scene.messages.texts();
    // Copying the shown text into the placeholder makes the comparison ignore that box's wording
    // while still checking the box count and the other texts.
    if (!expected.isEmpty() && expected.first().isNull()) // the retrieval's own box comes first
        expected.first() = shown.value(0);
    QCOMPARE(shown, expected);
    QCOMPARE(user.offerShown, offer != Offer::NotShown);
    QCOMPARE(QFile::exists(installerPath), installerKept);
    // A kept folder holds exactly the installer and the saved notification, update.txt.
    if (installerKept)
        QCOMPARE(QFileInfo(installerPath).dir().entryList(QDir::Files),
                 (QStringList{InstallerName, QStringLiteral("update.txt")}));
    // Nothing is written in the shared temporary folder itself.
    QCOMPARE(QDir(scene.temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(visibleWindow<UpdateWindow>(), nullptr);
    QCOMPARE(visibleWindow<UpdateOfferWindow>(), nullptr);
    const int requests = scene.server.requests.size();
    // A second request happens only when the user chose Upgrade and the notification carried a
    // digest; every other row stops after the notification.
    const bool fetched = offer == Offer::Upgrade && notification.body.contains("sha256");
    QCOMPARE(requests, fetched ? 2 : 1);
}

// Two runs on one UpdateCheck, with a notice and then without, check the offer window's fields
// each time; a new UpdateCheck then shows the default notice.
void tst_UpdateFlow::offerWindowShowsBothVersions()
{
    UpdateScene scene;
    // The lastmodified value written by notificationText, which lblDate1 shows in the system
    // locale's short format.
    const QDate released(2008, 3, 1);
    UpdateCheck check;
    for (const QString &notice :
         {QStringLiteral("<h1>Printing on A5</h1> has been improved."), QString()}) {
        scene.server.route(NotificationRoute,
                           {200,
                            notificationText(QStringLiteral("0.15"), sha256Hex(Installer), notice),
                            Body::Whole,
                            {}});
        // A new User for each pass; the previous one is destroyed at the end of its pass, which
        // stops its timer.
        User user(Offer::Decline, false);
        QVERIFY(runToEnd(check, UpdateServer::Maker));
        QVERIFY(user.offerShown);
        QCOMPARE(user.texts[QStringLiteral("title")], QStringLiteral("An update is available!"));
        QCOMPARE(user.texts[QStringLiteral("frmSWInfo0")], QStringLiteral("Your Ombrel..."));
        QCOMPARE(user.texts[QStringLiteral("lblVers0")], QStringLiteral("0.14"));
        // lblDate0 is compared as written, while lblDate1 goes through the system locale.
        QCOMPARE(user.texts[QStringLiteral("lblDate0")], QStringLiteral("2008/01/31"));
        QCOMPARE(user.texts[QStringLiteral("lblVers1")], QStringLiteral("0.15"));
        QCOMPARE(user.texts[QStringLiteral("lblDate1")],
                 QLocale::system().toString(released, QLocale::ShortFormat));
        // A later file without a notice keeps the notice of the earlier one. The server's text
        // shows as written: its markup is not interpreted.
        QCOMPARE(user.texts[QStringLiteral("lblNotice")],
                 QStringLiteral("<h1>Printing on A5</h1> has been improved."));
        // Plain text format is what keeps the h1 markup visible as characters.
        QCOMPARE(user.formats[QStringLiteral("lblNotice")], Qt::PlainText);
    }
    // A check that has read no notice before.
    User user(Offer::Decline, false);
    UpdateCheck fresh;
    QVERIFY(runToEnd(fresh, UpdateServer::Maker));
    QCOMPARE(user.texts[QStringLiteral("lblNotice")],
             QStringLiteral("No additional information is available."));
    // Offering and declining shows no message box in any of the three runs.
    QVERIFY(scene.messages.shown.isEmpty());
}

// A link named "update.txt" put in the shared temporary folder by someone else: the check
// neither writes through it nor reads from it.
void tst_UpdateFlow::plantedLinkIsNotWrittenThrough()
{
    // A file outside the scene holds known bytes, and a symlink to it named update.txt sits
    // directly in the scene's temporary folder. The notification says 0.14, so the check stops
    // right after reading it.
    UpdateScene scene;
    QTemporaryDir elsewhere;
    const QString victim = QDir(elsewhere.path()).filePath(QStringLiteral("victim"));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("precious") == 8);
    }
    // QFile::link makes a symbolic link on Unix; the test fails here if it cannot.
    QVERIFY(QFile::link(victim, scene.tempPath(QStringLiteral("update.txt"))));
    scene.server.route(
        NotificationRoute,
        {200, notificationText(QStringLiteral("0.14"), sha256Hex(Installer), {}), Body::Whole, {}});

    UpdateCheck check;
    QVERIFY(runToEnd(check, UpdateServer::Maker));

    QCOMPARE(scene.messages.texts(),
             QStringList(QStringLiteral("Sorry, the latest version available is 0.14, and you "
                                        "are already using that...")));
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("precious"));
    // The link must remain and still point at the victim, so it was neither replaced nor written
    // through.
    QCOMPARE(QFileInfo(scene.tempPath(QStringLiteral("update.txt"))).symLinkTarget(), victim);
    // The check's own folder is removed, since nothing is kept.
    QVERIFY(downloadFolders(scene).isEmpty());
}

// Tests UpdateWindow without a check: the wait label cycles from no dots to three, and both Cancel
// and the close box only set cancelled.
void tst_UpdateFlow::statusWindowAnimatesAndCancels()
{
    UpdateWindow window;
    window.showWithoutFocus();
    QCOMPARE(window.windowTitle(), QStringLiteral("Automatic update"));
    QCOMPARE(control<QLabel>(window, "lblStatus")->text(), QString());
    auto *wait = control<QLabel>(window, "lblWait");
    // Each state must appear within 3 s, in the listed order.
    for (const char *text : {"Please wait", "Please wait.", "Please wait..", "Please wait..."})
        QTRY_COMPARE_WITH_TIMEOUT(wait->text(), QLatin1String(text), 3000);
    // showWithoutFocus must leave the Cancel button without focus.
    QVERIFY(!control<QPushButton>(window, "btnAbort")->hasFocus());

    QVERIFY(!window.cancelled());
    control<QPushButton>(window, "btnAbort")->click();
    QVERIFY(window.cancelled());
    // Its close box cancels too; the check itself takes the window down.
    UpdateWindow closing;
    closing.showWithoutFocus();
    QVERIFY(!closing.cancelled());
    closing.close();
    QVERIFY(closing.cancelled());
    QVERIFY(closing.isVisible());
}

// A correct digest and a Yes to the run question: the installer is fetched, verified and started,
// and the program is marked as exiting.
void tst_UpdateFlow::upgradeRunsVerifiedInstallerAndExits()
{
    UpdateScene scene;
    const QByteArray notification
        = notificationText(QStringLiteral("0.15"), sha256Hex(Installer), {});
    scene.server.route(NotificationRoute, {200, notification, Body::Whole, {}});
    scene.server.route(InstallerRoute, {200, Installer, Body::Whole, {}});
    scene.messages.replies.enqueue(MessageReply::Yes);
    User user(Offer::Upgrade, false);

    UpdateCheck check;
    QVERIFY(runToEnd(check, updateServerFor(0, 0)));

    QCOMPARE(scene.messages.texts(), QStringList(RunQuestion));
    QCOMPARE(scene.messages.shown[0].icon, MessageIcon::Question);
    QVERIFY(isExiting());
    QCOMPARE(downloadFolders(scene).size(), 1);
    const QString mark = scene.tempPath(downloadFolders(scene).value(0) + QLatin1Char('/')
                                        + InstallerName + QStringLiteral(".ran"));
    // The script writes a .ran file beside itself, so the file's presence in the download folder
    // shows that the saved installer was executed. It may appear after the check ends, hence the 5
    // s retry.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 5000);
}

QTEST_MAIN(tst_UpdateFlow)
#include "tst_UpdateFlow.moc"
