#include "platform/clock.h"
#include "shell/windowflow.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QtTest>

#include <optional>

using namespace Fixture;

namespace {
const QString Abandon = QStringLiteral("Are you sure you wish to abandon making your calendar?\r\n"
                                       "(you can re-open it to pick up where you left off)");
const QString Invalid = QStringLiteral("Invalid composite file, cannot load.");

// The class names of the windows on the screen.
QStringList shownWindows()
{
    QStringList names;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names.append(QString::fromLatin1(window->metaObject()->className()));
    }
    names.sort();
    return names;
}

// A composite file of a calendar at stage in the documents folder.
QString writeComposite(const TemporaryHome &home, const QString &file, const QString &name,
                       qint16 stage)
{
    // No pictures: the fixture's picture bytes are no image a step could show.
    Calendar calendar = makeDefinition(name, QStringLiteral("F1"));
    calendar.header.stageReached = Stage(stage);
    calendar.grid.year = qint16(calendarYear()); // not asked to change it
    const QString path = QDir(home.documents()).filePath(file);
    writeBytes(path, compositeBytes(calendar));
    return path;
}

// The calendar folders unpacked into the resource folder, each with the copy of its file.
int unpackedCalendars(const TemporaryHome &home)
{
    int count = 0;
    for (const QString &folder :
         QDir(home.resources()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += QFile::exists(home.resources() + '/' + folder + '/' + CompositeCopyName) ? 1 : 0;
    return count;
}
} // namespace

// Opening a composite file given to the running program (a file manager's double-click).
class tst_FileOpening : public QObject
{
    Q_OBJECT

private slots:
    void continuesAtTheCalendarsStage_data();
    void continuesAtTheCalendarsStage();
    void refusesWhatIsNotComposite_data();
    void refusesWhatIsNotComposite();
    void closesTheWindowInUseFirst_data();
    void closesTheWindowInUseFirst();
    void init();
    void cleanup();

private:
    // The windows the flow opens outlive the test function: they go in cleanup(), before it.
    std::optional<CalendarDocument> document;
};

void tst_FileOpening::init()
{
    document.emplace();
}

void tst_FileOpening::cleanup()
{
    // The windows the flow opened delete themselves when closed; nobody is asked here.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_DeleteOnClose))
            delete window;
    }
    document.reset();
}

void tst_FileOpening::continuesAtTheCalendarsStage_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("window");
    QTest::addRow("named") << 1 << "PaperStep";
    QTest::addRow("designed") << 3 << "PictureStep";
    QTest::addRow("pictures chosen") << 4 << "PrintStep";
}

void tst_FileOpening::continuesAtTheCalendarsStage()
{
    QFETCH(int, stage);
    QFETCH(QString, window);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path
        = writeComposite(home, QStringLiteral("gift.cal"), QStringLiteral("Gift"), qint16(stage));
    WindowFlow flow(*document);
    flow.open(WindowRole::Activity);
    flow.openFile(path);

    // Unpacked by a job: the calendar's step comes once it is over.
    QTRY_VERIFY2(shownWindows().contains(window), qPrintable(shownWindows().join(' ')));
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(document->calendar().header.displayName, QStringLiteral("Gift"));
    QCOMPARE(unpackedCalendars(home), 1);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!shownWindows().contains(QStringLiteral("HomeWindow")));
}

void tst_FileOpening::refusesWhatIsNotComposite_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");
    QTest::addRow("text") << QByteArray("Dear Anna, happy new year!") << Invalid;
    QTest::addRow("empty") << QByteArray() << Invalid;
    QTest::addRow("catalogue cut short")
        << QByteArray("KZCF\x01\x00\xff\x00\x00\x00", 10)
        << QStringLiteral("The composite file catalogue is incomplete.");
}

void tst_FileOpening::refusesWhatIsNotComposite()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("letter.cal"));
    QVERIFY(writeBytes(path, bytes));
    WindowFlow flow(*document);
    flow.open(WindowRole::Activity);
    flow.openFile(path);

    QTRY_COMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.texts().constFirst().contains(refusal), qPrintable(messages.texts()[0]));
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(tree(home.resources()), QStringList());
    QCOMPARE(shownWindows(), QStringList{QStringLiteral("HomeWindow")});
}

void tst_FileOpening::closesTheWindowInUseFirst_data()
{
    QTest::addColumn<bool>("abandon");
    QTest::addRow("Yes: the new calendar opens") << true;
    QTest::addRow("No: the step stays") << false;
}

void tst_FileOpening::closesTheWindowInUseFirst()
{
    QFETCH(bool, abandon);
    TemporaryHome home;
    ScriptedMessages messages;
    WindowFlow flow(*document);
    flow.open(WindowRole::Activity);
    flow.openFile(writeComposite(home, QStringLiteral("first.cal"), QStringLiteral("First"), 1));
    QTRY_COMPARE(shownWindows(), QStringList{QStringLiteral("PaperStep")});

    const QString second
        = writeComposite(home, QStringLiteral("second.cal"), QStringLiteral("Second"), 3);
    messages.replies.enqueue(abandon ? MessageReply::Yes : MessageReply::No);
    flow.openFile(second);

    // The home window that opened the first file goes only once the events run, and the
    // second file is unpacked by a job.
    QTRY_COMPARE(messages.texts(), QStringList{Abandon});
    QTRY_COMPARE(shownWindows(), QStringList{abandon ? QStringLiteral("PictureStep")
                                                     : QStringLiteral("PaperStep")});
    QCOMPARE(QFile::exists(second), !abandon);
    QCOMPARE(unpackedCalendars(home), abandon ? 2 : 1);
    QCOMPARE(document->calendar().header.displayName,
             abandon ? QStringLiteral("Second") : QStringLiteral("First"));
}

QTEST_MAIN(tst_FileOpening)
#include "tst_FileOpening.moc"
