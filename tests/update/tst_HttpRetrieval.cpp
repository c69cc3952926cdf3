/*
 * Drives UpdateTransfer against the local TestHttpServer in UpdateScene, and against a TLS server
 * with an untrusted certificate, checking its outcome texts, the status lines it emits, the
 * requests it makes and what it leaves in the download folder. runTransfer is the shared path: it
 * forwards each step text to a Progress, cancels through that Progress or a timer, and waits up to
 * a minute for the finished signal. Data-driven rows cover HTTP statuses, body shapes, cancelling,
 * refused connections, unusable file names, size limits and how the request address and user agent
 * are built.
 */
#include "tests/update/testtlsserver.h"
#include "tests/update/updatefixture.h"
#include "update/internet.h"
#include "update/updatefile.h"
#include "update/updatetransfer.h"

#include <QTimer>
#include <QtTest>

namespace {
using Body = TestHttpServer::Body;
using Reply = TestHttpServer::Reply;

// The path the notification download asks the server for; fetch, cancel and sizeLimits route their
// replies here.
const QByteArray NotificationRoute = "/software/ombrel/update.txt";
const QString CRLF = QStringLiteral("\r\n");

// Builds the whole error box text a failed HTTP status yields: the fixed heading, a blank line,
// the specific text, a blank line and the fixed advice, joined with CR LF.
QString statusBox(const QString &text)
{
    return QStringLiteral("An error occurred while requesting the update:") + CRLF + CRLF + text
           + CRLF + CRLF
           + QStringLiteral("As a consequence of this, the update must be aborted. You should "
                            "take steps to resolve this problem (if possible), and try again.");
}

// Cancels, as the status window's button does, once a text starting so is shown.
class CancellingProgress : public RecordingProgress
{
public:
    // Records the text first, so the line that triggers the cancel is still among the recorded
    // status texts.
    void setOneOff(const QString &text) override
    {
        RecordingProgress::setOneOff(text);
        // An empty cancelOn never cancels, so this records like its base until a test sets it.
        if (!cancelOn.isEmpty() && text.startsWith(cancelOn))
            cancel = true;
    }
    bool cancelled() const override { return cancel; }
    QString cancelOn;
    bool cancel = false;
};

// Runs a transfer to its end, as the update check does: its steps go to status, and it is
// cancelled once status says so after a step, or cancelAfter milliseconds after it started
// (when not negative).
Outcome runTransfer(UpdateDownload what, const UpdateEntries &entries, const QString &folder,
                    Progress &status, int cancelAfter = -1)
{
    UpdateTransfer transfer(what, entries, UpdateServer::Maker, folder);
    // Checking cancelled after each step text lets a Progress stop the transfer at the very step
    // it saw, as the cancel test does on the first Receiving line.
    QObject::connect(&transfer, &Job::oneOff, &transfer, [&status, &transfer](const QString &text) {
        status.setOneOff(text);
        if (status.cancelled())
            transfer.cancel();
    });
    // The timer uses the transfer as its context, so it does not fire once the transfer is gone.
    if (cancelAfter >= 0)
        QTimer::singleShot(cancelAfter, &transfer, [&transfer] { transfer.cancel(); });
    QSignalSpy finished(&transfer, &Job::finished);
    transfer.start();
    // The wait runs the event loop the transfer's network work and the cancel timer need; a minute
    // without finished becomes a failed outcome with its own text instead of a hang.
    if (!finished.wait(60000))
        return Outcome().fail(QStringLiteral("The transfer did not end."));
    return transfer.outcome();
}
} // namespace

class tst_HttpRetrieval : public QObject
{
    Q_OBJECT

private slots:
    void fetch_data();
    void fetch();
    void cancel_data();
    void cancel();
    void connectionRefused();
    void installerRequest();
    void nothingToFetch();
    void saveRefusesWhatItCannotCreate_data();
    void saveRefusesWhatItCannotCreate();
    void sizeLimits_data();
    void sizeLimits();
    void certificateFailureSaysSo();
    void address_data();
    void address();
};

void tst_HttpRetrieval::fetch_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("receiving"); // the "Receiving" status lines

    const QByteArray body = bytes(2500);
    // The expected lines fit pieces of 1024 bytes against the announced 2500, rounded down: 1024
    // gives 40%, 2048 gives 81% and 2500 gives 100%.
    QTest::addRow("200 with length")
        << Reply{200, body, Body::Whole, {}} << true << QStringList()
        << QStringList{QStringLiteral("Receiving \"update.txt\" - 40% done"),
                       QStringLiteral("Receiving \"update.txt\" - 81% done"),
                       QStringLiteral("Receiving \"update.txt\" - 100% done")};
    // Without Content-Length no percentage can be worked out, so a single plain Receiving line is
    // expected.
    QTest::addRow("200 without length")
        << Reply{200, body.left(100), Body::NoLength, {}} << true << QStringList()
        << QStringList{QStringLiteral("Receiving \"update.txt\".")};
    QTest::addRow("404") << Reply{404, "gone", Body::Whole, {}} << false
                         << QStringList{statusBox(QStringLiteral(
                                "The requested file was not found. Either the site update did "
                                "not go as planned (i.e. messed up permissions) or the control "
                                "file is referring to a file that does not exist. Please report "
                                "this to me as a potential fault; and you may be able to update "
                                "by going to my website and downloading the file manually."))}
                         << QStringList();
    QTest::addRow("500") << Reply{500, "oops", Body::Whole, {}} << false
                         << QStringList{statusBox(QStringLiteral(
                                "Server is acting up or is overloaded. You should try again "
                                "later (perhaps tomorrow?)."))}
                         << QStringList();
    // fetch also routes /elsewhere.txt and checks that every request still names update.txt, so
    // the Location must not be followed.
    QTest::addRow("302 is reported, not followed")
        << Reply{302, {}, Body::Whole, "Location: /elsewhere.txt\r\n"} << false
        << QStringList{statusBox(QStringLiteral("Attempted redirection, this is not something "
                                                "that is supported by the upgrader."))}
        << QStringList();
    // A status with no text of its own gets the generic text, with the code filled in twice.
    QTest::addRow("uncommon status")
        << Reply{418, "teapot", Body::Whole, {}} << false
        << QStringList{statusBox(
               QStringLiteral("Error code 418 was returned for the update request. This "
                              "generally means something went wrong and the update cannot "
                              "happen right now.")
               + CRLF
               + QStringLiteral("To find out what this less common error code means, you "
                                "should Google for 'HTTP error 418' and read what causes this "
                                "problem."))}
        << QStringList();
    // Truncated announces 5000 bytes but sends 2500, so progress stops at 50% (2500 of 5000) and
    // the close is reported as a terminated connection.
    QTest::addRow("body cut short")
        << Reply{200, body, Body::Truncated, {}} << false
        << QStringList{QStringLiteral("Unable to communicate with server - connection was "
                                      "terminated.")}
        << QStringList{QStringLiteral("Receiving \"update.txt\" - 20% done"),
                       QStringLiteral("Receiving \"update.txt\" - 40% done"),
                       QStringLiteral("Receiving \"update.txt\" - 50% done")};
}

void tst_HttpRetrieval::fetch()
{
    QFETCH(Reply, reply);
    QFETCH(bool, saved);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, receiving);
    UpdateScene scene;
    scene.server.route(NotificationRoute, reply);
    scene.server.route("/elsewhere.txt", Reply{200, "followed", Body::Whole, {}});
    RecordingProgress status;

    const Outcome outcome
        = runTransfer(UpdateDownload::Notification, {}, scene.temp.path(), status);
    QCOMPARE(outcome.ok(), saved);
    QCOMPARE(texts(outcome), boxes);
    // Never more than the one file asked for: a redirection is not followed. (Qt itself may
    // send a request again when a connection closes early, so the count is not asserted.)
    for (const QByteArray &request : scene.server.requests)
        QVERIFY2(request.contains(NotificationRoute), request.constData());
    // A failed transfer must leave no update.txt behind, not even a partial one.
    QCOMPARE(QFile::exists(scene.tempPath(QStringLiteral("update.txt"))), saved);
    if (saved)
        QCOMPARE(scene.saved(QStringLiteral("update.txt")), reply.body);
    QCOMPARE(status.texts.filter(QStringLiteral("Receiving")), receiving);
    const QStringList opening{QStringLiteral("Checking Internet connection"),
                              QStringLiteral("Creating new session"),
                              QStringLiteral("Requesting data \"update.txt\"")};
    // Every run, failed or not, begins with the same three steps before any reply is read.
    QCOMPARE(status.texts.mid(0, 3), opening);
    // The saving step comes last exactly when the body was stored.
    QCOMPARE(status.texts.last() == QStringLiteral("Data received, saving it now"), saved);
}

void tst_HttpRetrieval::cancel_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("byTimer"); // else as soon as the first piece is shown
    // Without a timer, cancelOn stops the transfer on the first Receiving line, between the first
    // and the second piece.
    QTest::addRow("between pieces") << Reply{200, bytes(5000), Body::Whole, {}} << false;
    // Stall sends one 1024-byte piece and keeps the connection open, so only the 300 ms timer can
    // end the wait.
    QTest::addRow("while the server stalls") << Reply{200, bytes(5000), Body::Stall, {}} << true;
}

void tst_HttpRetrieval::cancel()
{
    QFETCH(Reply, reply);
    QFETCH(bool, byTimer);
    UpdateScene scene;
    scene.server.route(NotificationRoute, reply);
    CancellingProgress status;
    if (!byTimer)
        status.cancelOn = QStringLiteral("Receiving");

    // -1 means no timer: runTransfer starts one only for zero or more.
    const Outcome outcome = runTransfer(UpdateDownload::Notification, {}, scene.temp.path(), status,
                                        byTimer ? 300 : -1);
    QVERIFY(!outcome.ok());
    QCOMPARE(texts(outcome),
             QStringList(QStringLiteral("Internet transfer aborted upon your request...")));
    // Stopped before a further piece was stored, and nothing saved.
    QCOMPARE(status.texts.filter(QStringLiteral("Receiving")),
             QStringList(QStringLiteral("Receiving \"update.txt\" - 20% done")));
    QVERIFY(!QFile::exists(scene.tempPath(QStringLiteral("update.txt"))));
}

void tst_HttpRetrieval::connectionRefused()
{
    UpdateScene scene;
    QString closedPort;
    {
        // The server is destroyed at the end of this block, so nothing listens on its port and a
        // connection to it is refused.
        TestHttpServer gone;
        closedPort = gone.baseUrl();
    }
    // Points the update address at the closed port for this test only; the old value comes back
    // when address goes out of scope.
    ScopedVariable address(UpdateServerVariable, closedPort);
    RecordingProgress status;
    const Outcome outcome
        = runTransfer(UpdateDownload::Notification, {}, scene.temp.path(), status);
    QVERIFY(!outcome.ok());
    QCOMPARE(status.texts.last(), QStringLiteral("Unable to contact server (code 12029)"));
    QCOMPARE(texts(outcome),
             QStringList(QStringLiteral("Unable to communicate with server - unable to connect "
                                        "to the server.")));
}

void tst_HttpRetrieval::installerRequest()
{
    UpdateScene scene;
    UpdateEntries entries;
    entries.program.path = QStringLiteral("/software/c:/setup.exe");
    entries.program.fileName = QStringLiteral("setup.exe");
    scene.server.route("/software/c:/setup.exe", Reply{200, "installer", Body::Whole, {}});
    RecordingProgress status;

    const Outcome outcome
        = runTransfer(UpdateDownload::Installer, entries, scene.temp.path(), status);
    // The ':' in the path adds a warning text to the outcome, yet the outcome stays ok and the
    // file is saved.
    QVERIFY(outcome.ok());
    // The ":" is pointed out, and the request still made.
    QCOMPARE(texts(outcome),
             QStringList(QStringLiteral("The notification file may be broken, or was not "
                                        "downloaded correctly.")));
    QCOMPARE(scene.saved(QStringLiteral("setup.exe")), QByteArray("installer"));
    QCOMPARE(scene.server.requests.size(), 1);
    const QByteArray head = scene.server.requests.first();
    QVERIFY2(head.startsWith("GET /software/c:/setup.exe HTTP/1.1\r\n"), head.constData());
    // Compared in lower case, as header names are not case-sensitive.
    QVERIFY2(head.toLower().contains("\r\nuser-agent: ombrel/0.14"), head.constData());
    // Only the headers the request needs: no language or compression wishes.
    QStringList names;
    // The recorded head stops before the blank line, so each line after the request line is one
    // header; its name is lower-cased and must be exactly these four, in this order.
    for (const QByteArray &line : head.split('\n').mid(1))
        names.append(QString::fromLatin1(line.left(line.indexOf(':')).toLower()));
    QCOMPARE(names, (QStringList{"host", "user-agent", "cache-control", "pragma"}));
    QVERIFY(status.texts.contains(QStringLiteral("Requesting data \"setup.exe\"")));
}

void tst_HttpRetrieval::nothingToFetch()
{
    UpdateScene scene;
    RecordingProgress status;
    // Entries without an installer, as from a notification file that names none.
    const Outcome outcome = runTransfer(UpdateDownload::Installer, {}, scene.temp.path(), status);
    QVERIFY(!outcome.ok());
    QCOMPARE(texts(outcome),
             QStringList(QStringLiteral("Attempt to retrieve 'nothing' (notification file is "
                                        "broken or was not downloaded correctly).")));
    // The empty entries are refused before any connection, so the server sees no request at all.
    QVERIFY(scene.server.requests.isEmpty());
}

// The installer's name must be a plain name that can be created in the download folder; the
// server is not even asked otherwise.
void tst_HttpRetrieval::saveRefusesWhatItCannotCreate_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("saved");
    QTest::addRow("a folder has the name") << "taken" << false;
    QTest::addRow("outside the folder") << "../outside.txt" << false;
    QTest::addRow("plain name") << "fine.txt" << true;
}

void tst_HttpRetrieval::saveRefusesWhatItCannotCreate()
{
    QFETCH(QString, fileName);
    QFETCH(bool, saved);
    UpdateScene scene;
    // A folder named taken makes creating a file of that name fail.
    QVERIFY(QDir(scene.temp.path()).mkdir(QStringLiteral("taken")));
    UpdateEntries entries;
    entries.program.path = QStringLiteral("/software/setup");
    entries.program.fileName = fileName;
    scene.server.route("/software/setup", Reply{200, "data", Body::Whole, {}});
    RecordingProgress status;
    const Outcome outcome
        = runTransfer(UpdateDownload::Installer, entries, scene.temp.path(), status);
    QCOMPARE(outcome.ok(), saved);
    QCOMPARE(texts(outcome), saved ? QStringList()
                                   : QStringList(QStringLiteral("Cannot save - unable to "
                                                                "create file.")));
    // Checked in every row: the ../ name must not have written next to the download folder.
    QVERIFY(!QFile::exists(QDir(scene.temp.path()).filePath(QStringLiteral("../outside.txt"))));
    QCOMPARE(scene.saved(fileName) == "data", saved);
    QCOMPARE(scene.server.requests.size(), saved ? 1 : 0);
}

// A body longer than the file may be is a failed transfer and leaves no file; what is read
// goes to the file piece by piece.
void tst_HttpRetrieval::sizeLimits_data()
{
    QTest::addColumn<bool>("installer");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("saved");
    // 64 KB is accepted and 65 KB is not, whether or not the server announces the length.
    const QByteArray limit = bytes(64 * 1024);
    QTest::addRow("notification of 64 KB") << false << Reply{200, limit, Body::Whole, {}} << true;
    QTest::addRow("notification of 65 KB")
        << false << Reply{200, bytes(65 * 1024), Body::Whole, {}} << false;
    QTest::addRow("notification of 65 KB, no length")
        << false << Reply{200, bytes(65 * 1024), Body::NoLength, {}} << false;
    // NoLength drops the server's own Content-Length, so only the extra header announces 629145600
    // bytes (600 × 1024 × 1024) while just 64 KB are sent; the announcement alone fails the
    // transfer.
    QTest::addRow("installer announced at 600 MB")
        << true << Reply{200, limit, Body::NoLength, "Content-Length: 629145600\r\n"} << false;
    QTest::addRow("installer within its length")
        << true << Reply{200, limit, Body::Whole, {}} << true;
}

void tst_HttpRetrieval::sizeLimits()
{
    QFETCH(bool, installer);
    QFETCH(Reply, reply);
    QFETCH(bool, saved);
    UpdateScene scene;
    UpdateEntries entries;
    entries.program.path = QStringLiteral("/software/setup.sh");
    entries.program.fileName = QStringLiteral("setup.sh");
    const QString name = installer ? QStringLiteral("setup.sh") : QStringLiteral("update.txt");
    scene.server.route(installer ? "/software/setup.sh" : NotificationRoute, reply);
    RecordingProgress status;
    const Outcome outcome
        = runTransfer(installer ? UpdateDownload::Installer : UpdateDownload::Notification, entries,
                      scene.temp.path(), status);
    QCOMPARE(outcome.ok(), saved);
    QCOMPARE(texts(outcome), saved ? QStringList()
                                   : QStringList(QStringLiteral("Unable to communicate with "
                                                                "server - the file is larger "
                                                                "than expected.")));
    QCOMPARE(scene.saved(name), saved ? reply.body : QByteArray());
    // Lists hidden files too, so a partial or temporary file left by a failed transfer would show
    // up.
    QCOMPARE(QDir(scene.temp.path()).entryList(QDir::Files | QDir::Hidden),
             saved ? QStringList{name} : QStringList{});
}

// An https server whose certificate nobody vouches for (made for the test, self-signed).
void tst_HttpRetrieval::certificateFailureSaysSo()
{
    UpdateScene scene;
    TestTlsServer tls;
    // Fails with the openssl or listener reason when the server could not start.
    QVERIFY2(tls.listening(), qPrintable(tls.problem));
    ScopedVariable address(UpdateServerVariable, tls.baseUrl());
    RecordingProgress status;
    const Outcome outcome
        = runTransfer(UpdateDownload::Notification, {}, scene.temp.path(), status);
    QVERIFY(!outcome.ok());
    QCOMPARE(texts(outcome),
             QStringList(QStringLiteral("The update server's certificate could not be verified.")));
    // A begun handshake shows the client did reach the server, so the failure lies in the
    // certificate, not the connection.
    QVERIFY(tls.handshakesStarted > 0);
    QVERIFY(!QFile::exists(scene.tempPath(QStringLiteral("update.txt"))));
}

void tst_HttpRetrieval::address_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("url");
    QTest::addRow("maker's server over https")
        << QString() << QStringLiteral("/software/ombrel/update.txt") << 0 << 0
        << QStringLiteral("https://ombrel.example.org/software/ombrel/update.txt");
    QTest::addRow("right button with Alt asks the test host")
        << QString() << QStringLiteral("/software/ombrel/update.txt") << 2 << 4
        << QStringLiteral("https://test.ombrel.example.org/software/ombrel/update.txt");
    // A path starting with // could otherwise be read as a host; the expected URL keeps the
    // maker's host and encodes ? as %3F, so the question mark stays part of the path.
    QTest::addRow("a host in the path stays a path")
        << QString() << QStringLiteral("//evil.example.com/x?y") << 0 << 0
        << QStringLiteral("https://ombrel.example.org//evil.example.com/x%3Fy");
    // The variable wins even over the test-host choice, and a path without a leading / gains one.
    QTest::addRow("variable replaces both hosts")
        << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("setup.exe") << 2 << 4
        << QStringLiteral("http://127.0.0.1:8080/setup.exe");
}

void tst_HttpRetrieval::address()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    QFETCH(int, button);
    QFETCH(int, shift);
    QFETCH(QString, url);
    // An empty server value still sets the variable, to empty, for the rows that expect the
    // maker's host.
    ScopedVariable variable(UpdateServerVariable, server);
    QCOMPARE(updateUrl(path, updateServerFor(button, shift)).toString(), url);
    QCOMPARE(userAgent(), QStringLiteral("Ombrel/0.14"));
}

QTEST_GUILESS_MAIN(tst_HttpRetrieval)
#include "tst_HttpRetrieval.moc"
