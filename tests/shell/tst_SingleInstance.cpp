#include "tests/support/calendarfixtures.h"
#include "tests/support/testenvironment.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QtTest>

using namespace Fixture;

namespace {
constexpr int Patience = 30000; // milliseconds a busy machine may need for a start

// The real program's windows on the offscreen platform, in the temporary home, with a runtime
// folder of their own so that no other copy (another test, the user's) answers.
class Program
{
public:
    explicit Program(const QString &runtime)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        process.setProcessEnvironment(environment);
    }
    ~Program()
    {
        process.kill();
        process.waitForFinished();
    }
    void start(const QStringList &arguments)
    {
        process.start(QStringLiteral(OMBREL_BINARY), arguments);
        process.waitForStarted();
    }
    // The exit code of a run that ends by itself; -1 when it did not.
    int run(const QStringList &arguments)
    {
        start(arguments);
        if (!process.waitForFinished(Patience) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }
    bool isRunning()
    {
        return !process.waitForFinished(200) && process.state() == QProcess::Running;
    }

private:
    QProcess process;
};

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(Patience);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The calendar folders in the resource folder that hold the copy of an unpacked file.
QStringList unpacked(const TemporaryHome &home)
{
    return tree(home.resources()).filter(QStringLiteral("/") + CompositeCopyName);
}
} // namespace

// "ombrel FILE.cal" as a file manager runs it, with and without a copy running already.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void opensTheFile_data();
    void opensTheFile();
};

void tst_SingleInstance::opensTheFile_data()
{
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<bool>("composite");
    QTest::addRow("at start") << false << true;
    QTest::addRow("handed to the running copy") << true << true;
    QTest::addRow("not a composite, at start") << false << false;
    QTest::addRow("not a composite, handed over") << true << false;
}

void tst_SingleInstance::opensTheFile()
{
    QFETCH(bool, handedOver);
    QFETCH(bool, composite);
    TemporaryHome home;
    const QString runtime = home.path() + QStringLiteral("/run");
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString path = QDir(home.documents()).filePath(QStringLiteral("gift.cal"));
    Calendar calendar = makeDefinition(QStringLiteral("Gift"), QStringLiteral("G1"), {3});
    calendar.header.stageReached = Stage::Named;
    const QByteArray bytes
        = composite ? compositeBytes(calendar) : QByteArray("Not a calendar at all");
    QVERIFY(writeBytes(path, bytes));

    Program first(runtime);
    first.start(handedOver ? QStringList() : QStringList{path});
    const QString socket = runtime + QStringLiteral("/ombrel-windows");
    QVERIFY2(waitFor([&] { return QFileInfo(socket).exists(); }), "the first copy never listened");
    // Only its user may reach it.
    const QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(QFileInfo(socket).permissions() & others, QFile::Permissions());
    if (handedOver)
        QCOMPARE(Program(runtime).run({path}), 0);
    // Answered only once the first copy is back in an event loop: past its file (or showing
    // the refusal).
    QCOMPARE(Program(runtime).run({}), 0);

    if (composite) {
        QVERIFY2(waitFor([&] { return unpacked(home).size() == 1; }),
                 qPrintable(tree(home.resources()).join(' ')));
        QVERIFY(waitFor([&] { return !QFile::exists(path); }));
    } else {
        QCOMPARE(readBytes(path), bytes);
        QCOMPARE(tree(home.resources()), QStringList());
    }
    QVERIFY2(first.isRunning(), "the first copy ended");
}

QTEST_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
