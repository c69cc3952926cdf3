/*
 * Tests the start-up pieces. These are creating the resource folder, reading the temporary folder,
 * and the text of the uncaught-error report. They also cover the busy window's progress and its
 * delayed showing, and the help window's topics. Initialise::main is called with two callables,
 * one that loads languages and one that opens the first window and reports success. Its failing
 * path ends in exitProgram, which puts the program in the exiting state for good, so that test
 * sits last among the slots.
 */
#include "platform/support.h"
#include "shell/startup.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "widgets/busywindow.h"
#include "widgets/helpwindow.h"
#include "widgets/programexit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <stdexcept>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void resourceFolderIsCreatedOnce()
    {
        TemporaryHome home;
        // The folder is removed first so that initialiseResourceFolder must create it.
        QDir(home.resources()).removeRecursively();
        QVERIFY(!QFileInfo::exists(home.resources()));

        initialiseResourceFolder();
        QCOMPARE(resourceFolder(), home.resources());
        QVERIFY(QFileInfo(home.resources()).isDir());
        // A marker folder and the birth time taken here let the second call prove that it neither
        // cleared nor recreated the folder.
        QDir(home.resources()).mkdir(QStringLiteral("CAL1"));
        const QDateTime created = QFileInfo(home.resources()).birthTime();

        initialiseResourceFolder(); // a second start finds it and creates nothing
        QCOMPARE(QDir(home.resources()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("CAL1")));
        QCOMPARE(QFileInfo(home.resources()).birthTime(), created);
    }

    void tempFolderHasNoTrailingSeparator()
    {
        const QByteArray old = qgetenv("TMPDIR");
        QTemporaryDir dir;
        // A trailing separator is added on purpose; tempFolder must return the path without it.
        // TMPDIR is restored before the compare so that a failure cannot leave it changed.
        qputenv("TMPDIR", (dir.path() + "/").toLocal8Bit());
        const QString temp = tempFolder();
        qputenv("TMPDIR", old);
        QCOMPARE(temp, dir.path());
    }

    void mainOpensTheHomeWindow()
    {
        TemporaryHome home;
        bool languages = false;
        bool opened = false;
        ScriptedMessages messages;
        // Success needs both steps run, no message shown and the resource folder made.
        QVERIFY(Initialise::main([&] { languages = true; },
                                 [&] {
                                     opened = true;
                                     return true;
                                 }));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(languages);
        QVERIFY(opened);
        QVERIFY(QFileInfo(home.resources()).isDir());
    }

    void startupErrorReport()
    {
        // The arguments are the error text, the code, the P-DLL value and the source, in the order
        // the report shows them.
        const QString text = Initialise::startupErrorText(QStringLiteral("Out of memory"), 7, 2,
                                                          QStringLiteral("Ombrel"));
        QCOMPARE(text, QStringLiteral("An uncaught error occurred within Ombrel (this means the "
                                      "problem was not picked up on earlier, perhaps when it "
                                      "should have been).\r\n\r\n\tError:\tOut of memory\r\n"
                                      "\tCode:\t7\r\n\tP-DLL:\t2\r\n\tSource:\tOmbrel\r\n\r\n"
                                      "Sorry, Ombrel must now quit."));
    }

    void busyWindowProgress_data()
    {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        // The percentage is divisor over total, kept within 0 to 100 and truncated. 13 of 12 gives
        // 100, -1 gives 0, 6 of 12 gives 50, and 1 of 15 gives 6 (6.67 truncated).
        QTest::addRow("full") << 13 << 12 << 100;
        QTest::addRow("negative") << -1 << 12 << 0;
        QTest::addRow("half") << 6 << 12 << 50;
        QTest::addRow("first of fifteen") << 1 << 15 << 6;
    }
    void busyWindowProgress()
    {
        QFETCH(int, divisor);
        QFETCH(int, total);
        QFETCH(int, percent);
        BusyWindow busy;
        QStringList labels;
        for (const QLabel *label : busy.findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY(labels.contains(QStringLiteral("Ombrel is busy, please be patient...")));
        QCOMPARE(busy.activityText(), QString());
        QCOMPARE(busy.progressValue(), 0);
        busy.updateStatus(QStringLiteral("Copying picture"), divisor, total);
        QCOMPARE(busy.activityText(), QStringLiteral("Copying picture"));
        QCOMPARE(busy.progressValue(), percent);
    }

    void busyWindowOneOffOnTimer()
    {
        BusyWindow busy;
        // The one-off mode hides the progress bar and shrinks the window. It does not show the
        // window at once but only when its timer fires, within two seconds here, and after that
        // the timer is no longer active.
        const int fullHeight = busy.height();
        busy.setOneOffOnTimer(QStringLiteral("Preparing thumbnails"));
        QVERIFY(!busy.progressShown());
        QVERIFY(busy.height() < fullHeight);
        QVERIFY(!busy.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(busy.isVisible(), 2000);
        QVERIFY(!busy.timerActive());

        BusyWindow cancelled;
        cancelled.setOneOffOnTimer(QStringLiteral("quick"));
        // Cancelling before the timer fires keeps the window hidden.
        cancelled.cancelTimer();
        QTest::qWait(120);
        QVERIFY(!cancelled.isVisible());
    }

    void helpShowsTopicsAndContents_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("heading");
        // Topic -1 stands for the contents; any other topic number n has the anchor "topic<n>".
        QTest::addRow("contents") << -1 << "contents"
                                  << "Contents";
        QTest::addRow("management") << 203 << "topic203"
                                    << "Managing calendars";
        QTest::addRow("activity") << 200 << "topic200"
                                  << "The activity window";
        QTest::addRow("update") << 215 << "topic215"
                                << "A newer version is available";
    }
    void helpShowsTopicsAndContents()
    {
        QFETCH(int, topic);
        QFETCH(QString, anchor);
        QFETCH(QString, heading);
        // The viewer is installed first so that showHelp opens the HelpWindow.
        installHelpViewer(showHelpWindow);
        showHelp(topic);
        HelpWindow *help = theHelpWindow();
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentAnchor(), anchor);
        const QString html = help->browser()->toHtml();
        // The anchor must exist in the page itself as name="...", not only be reported by
        // currentAnchor.
        QVERIFY2(html.contains(QStringLiteral("name=\"") + anchor + QStringLiteral("\"")),
                 "the help file has an anchor for every topic");
        QVERIFY2(help->browser()->toPlainText().contains(heading), qPrintable(heading));
    }

    // Runs last: the failing start-up ends the program through exitProgram.
    void zz_failingStartupStepReportsAndExits()
    {
        TemporaryHome home;
        QWidget window;
        window.show();
        ScriptedMessages messages;
        // The language step throws. main catches it, shows one critical report, returns false and
        // exits, which hides windows already open.
        QVERIFY(!Initialise::main([] { throw std::runtime_error("no languages"); },
                                  [] { return true; }));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Ombrel - Decentralised Error Catch"));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Critical);
        QVERIFY(messages.shown[0].text.contains(QStringLiteral("\tError:\tno languages\r\n")));
        QVERIFY(isExiting());
        QVERIFY(!window.isVisible());

        // A second exit does nothing: no window is closed again.
        QWidget late;
        late.show();
        // exitProgram is called again while already exiting, and it must leave the new window
        // shown.
        exitProgram();
        QVERIFY(late.isVisible());
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
