/*
 * Tests resumeAtStage, which takes an opened calendar and returns the window role, if any, to
 * continue in. In the cases below, the stage reached picks the window of the next step. A stored
 * year that differs from the one the fixed clock's date calls for brings a yes/no question. A
 * calendar created under another identity brings a warning and the Activity role. ScriptedMessages
 * records every message shown and answers from its queue, and FixedClock pins today's date for
 * each case.
 */
#include "platform/clock.h"
#include "platform/useridentity.h"
#include "shell/stageresume.h"
#include "store/calendardocument.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

using namespace Fixture;

// Which window an opened calendar continues in.
class tst_StageResume : public QObject
{
    Q_OBJECT

private slots:
    void resumeOpensWindowAfterStage_data();
    void resumeOpensWindowAfterStage();
    void resumeAsksToMoveToCurrentYear_data();
    void resumeAsksToMoveToCurrentYear();
    void resumeWithNoRightsOpensOnlyHome();
};

// Stages 1 to 4 each open the window of the following step; 0, and 7 as a value outside the named
// stages, open no window.
void tst_StageResume::resumeOpensWindowAfterStage_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QList<WindowRole>>("opened");
    QTest::addRow("named") << 1 << QList<WindowRole>{WindowRole::PaperSize};
    QTest::addRow("paper chosen") << 2 << QList<WindowRole>{WindowRole::Designer};
    QTest::addRow("designed") << 3 << QList<WindowRole>{WindowRole::Association};
    QTest::addRow("pictures") << 4 << QList<WindowRole>{WindowRole::PrintStep};
    QTest::addRow("none") << 0 << QList<WindowRole>{};
    QTest::addRow("unknown") << 7 << QList<WindowRole>{};
}

// No message may appear here, so resuming by stage alone never asks about the year or the rights.
void tst_StageResume::resumeOpensWindowAfterStage()
{
    QFETCH(int, stage);
    QFETCH(QList<WindowRole>, opened);
    ScriptedMessages messages;
    FixedClock clock(QDateTime(QDate(2008, 3, 1), QTime(12, 0)));
    CalendarDocument document;
    document.setCalendar(makeDefinition(QStringLiteral("Any"), QStringLiteral("A")));
    // Stage is built from a raw qint16 so that a value with no named stage, such as 7, can be
    // tried.
    document.edit()->header.stageReached = Stage(qint16(stage));
    const auto role = resumeAtStage(*document.edit());
    // The optional role becomes a list of zero or one roles so that it compares with the data
    // column.
    QCOMPARE(role ? QList<WindowRole>{*role} : QList<WindowRole>{}, opened);
    QVERIFY(messages.shown.isEmpty());
}

// The cases show that from October on, the year offered is the next one, and before October it is
// the current one. For example, 2 November 2026 offers 2027, which matches the stored 2027, so
// nothing is asked. On 1 October 2026 the stored 2026 differs from 2027, so the question is asked.
// On 30 September 2026 the stored 2026 matches, so nothing is asked.
void tst_StageResume::resumeAsksToMoveToCurrentYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<MessageReply>>("replies"); // none: Enter takes the default
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("year");
    // %1 is the stored year and %2 the year offered.
    const QString ask = QStringLiteral("This calendar is currently set for the year %1.\r\n"
                                       "Would you like to update this to %2?");
    const QDate january(2009, 1, 5);
    QTest::addRow("yes") << january << 2008 << QList{MessageReply::Yes} << ask.arg(2008).arg(2009)
                         << 2009;
    QTest::addRow("no") << january << 2008 << QList{MessageReply::No} << ask.arg(2008).arg(2009)
                        << 2008;
    // The stored year may also lie ahead of the year offered; with no reply queued, the default No
    // keeps 2010.
    QTest::addRow("enter keeps the year")
        << january << 2010 << QList<MessageReply>{} << ask.arg(2010).arg(2009) << 2010;
    QTest::addRow("next year's in November")
        << QDate(2026, 11, 2) << 2027 << QList<MessageReply>{} << QString() << 2027;
    QTest::addRow("this year's in October, enter")
        << QDate(2026, 10, 1) << 2026 << QList<MessageReply>{} << ask.arg(2026).arg(2027) << 2026;
    QTest::addRow("this year's in September")
        << QDate(2026, 9, 30) << 2026 << QList<MessageReply>{} << QString() << 2026;
}

void tst_StageResume::resumeAsksToMoveToCurrentYear()
{
    QFETCH(QDate, today);
    QFETCH(int, stored);
    QFETCH(QList<MessageReply>, replies);
    QFETCH(QString, question);
    QFETCH(int, year);
    ScriptedMessages messages;
    // Replies are queued before resuming so that the question, when shown, is answered from them
    // in order.
    for (MessageReply reply : replies)
        messages.replies.enqueue(reply);
    FixedClock clock(QDateTime(today, QTime(10, 0)));
    CalendarDocument document;
    document.setCalendar(makeDefinition(QStringLiteral("Any"), QStringLiteral("A")));
    document.edit()->grid.year = qint16(stored);
    const auto role = resumeAtStage(*document.edit());
    // An empty question column means no message at all.
    QCOMPARE(messages.texts(), question.isEmpty() ? QStringList() : QStringList(question));
    if (!question.isEmpty()) {
        // The default reply is No, so pressing Enter keeps the stored year.
        QCOMPARE(messages.shown[0].buttons, MessageButtons::YesNo);
        QCOMPARE(messages.shown[0].defaultReply, MessageReply::No);
    }
    QCOMPARE(document.calendar().grid.year, qint16(year));
    // Every case ends at PrintStep, so the year question never changes which window opens.
    QCOMPARE(role, std::optional<WindowRole>(WindowRole::PrintStep));
}

void tst_StageResume::resumeWithNoRightsOpensOnlyHome()
{
    ScriptedMessages messages;
    // The identity "1234" differs from the calendar's creator "ABCD".
    setUserIdentity(QStringLiteral("1234"));
    CalendarDocument document;
    document.setCalendar(makeDefinition(QStringLiteral("Locked"), QStringLiteral("L")));
    document.edit()->header.creatorId = QStringLiteral("ABCD");
    const auto role = resumeAtStage(*document.edit());
    // The identity is cleared before any QCOMPARE, because a failing compare returns at once and
    // would leave it set for later tests.
    setUserIdentity(QString());
    // Only the Activity window opens, and it opens after a single warning.
    QCOMPARE(role, std::optional<WindowRole>(WindowRole::Activity));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MessageIcon::Warning);
    QCOMPARE(messages.shown[0].text,
             QStringLiteral("Unexpected weirdness - the permissions for calendar file allow you "
                            "to neither modify nor print it! Effectively, you can do nothing "
                            "with this file...\r\nPlease contact the person who created this "
                            "file to let them know of this bizarre situation, and to ask for a "
                            "version which may be used in some way..."));
}

QTEST_MAIN(tst_StageResume)
#include "tst_StageResume.moc"
