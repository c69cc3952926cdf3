#include "print/printer.h"
#include "print/printjob.h"
#include "print/printlog.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QPrinterInfo>
#include <QUuid>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {
// The folder a cups-pdf queue writes into, from its configuration; empty when the queue is
// not a cups-pdf queue.
QString cupsPdfOutputFolder(const QString &queue)
{
    const QString device = runTool(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue});
    const QRegularExpressionMatch uri
        = QRegularExpression(QStringLiteral("cups-pdf:/(\\S*)")).match(device);
    if (!uri.hasMatch())
        return {};
    const QString config = uri.captured(1).isEmpty()
                               ? QStringLiteral("/etc/cups/cups-pdf.conf")
                               : QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(uri.captured(1));
    QFile file(config);
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("Out ")))
                out = line.mid(4).trimmed();
        }
    }
    // cups-pdf expands these from the user's account, not from the environment.
    const passwd *user = getpwuid(getuid());
    out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
    out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    return out;
}

// Waits for the queue's PDF whose name holds the token; empty after the time allowed.
QString waitForPdf(const QString &folder, const QString &token)
{
    for (int tries = 0; tries < 600; ++tries) {
        const QStringList found = QDir(folder).entryList(
            {QStringLiteral("*") + token + QStringLiteral("*.pdf")}, QDir::Files);
        if (!found.isEmpty()
            && runTool(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty())
            return QDir(folder).filePath(found.first());
        QTest::qWait(100);
    }
    return {};
}
} // namespace

class tst_CupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marchAndJulyOnTheDefaultPrinter();

private:
    // The test executables of this folder run side by side; each keeps its own log.
    QTemporaryDir logFolder;
};

void tst_CupsPrint::initTestCase()
{
    PrintLog::setFolder(logFolder.path());
}

void tst_CupsPrint::marchAndJulyOnTheDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        QSKIP("No CUPS default printer (scripts/test-setup.d/cups makes one as root)");
    const QString folder = cupsPdfOutputFolder(info.printerName());
    if (folder.isEmpty())
        QSKIP("The default printer is not a cups-pdf queue, so its output cannot be read back");

    TemporaryHome home;
    ScriptedMessages messages;
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QVERIFY(!makeCalendar(QStringLiteral("Cups") + token).isEmpty());
    QVERIFY(printAsTheStepDoes(printerForJob(testDocument().calendar()), {3, 7}));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));

    const QString pdf = waitForPdf(folder, token);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no PDF from the queue in " + folder));
    QCOMPARE(pdfPageCount(pdf), 2);
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'));
    QVERIFY2(pages.value(0).contains(QStringLiteral("March 2026")), qPrintable(text));
    QVERIFY2(pages.value(1).contains(QStringLiteral("July 2026")), qPrintable(text));
    QFile::remove(pdf);

    QFile logFile(PrintLog::defaultPath());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(log.filter(QStringLiteral("Printing to ") + info.printerName()
                        + QStringLiteral(" (via cups-pdf:/"))
                 .size(),
             1);
    const QStringList order
        = log.filter(QRegularExpression(QStringLiteral("^(Entering Print_|PRINT JOB COMPLETED)")));
    QCOMPARE(order, (QStringList{QStringLiteral("Entering Print_PrintPage function for month 03"),
                                 QStringLiteral("Entering Print_PrintPageThrow function"),
                                 QStringLiteral("Entering Print_PrintPage function for month 07"),
                                 QStringLiteral("Entering Print_PrintFinish function"),
                                 QStringLiteral("PRINT JOB COMPLETED")}));
}

QTEST_MAIN(tst_CupsPrint)
#include "tst_CupsPrint.moc"
