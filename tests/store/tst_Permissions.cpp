/*
 * Tests the permission check on a calendar against this installation's user identity, the creator
 * notice, the expansion of escapes in stored message texts, the embedded-message box and the
 * identity's form. init gives every test the identity "BEEF", so rows whose creator is "BEEF"
 * stand for this installation, and cleanup clears it again. Each checkPermission row sets one flag
 * and gives every other flag the opposite state, so a result taken from the wrong flag would
 * differ.
 */
#include "platform/useridentity.h"
#include "store/permissions.h"
#include "tests/support/scriptedmessages.h"

#include <QTest>

class tst_Permissions : public QObject
{
    Q_OBJECT

private slots:
    void init() { setUserIdentity(QStringLiteral("BEEF")); }
    void cleanup() { setUserIdentity(QString()); }

    void checkPermission_data()
    {
        QTest::addColumn<QString>("creator");
        QTest::addColumn<int>("operation");
        QTest::addColumn<qint16>("flag");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("notice");

        // Operations 1 to 4 match mayPrint, mayExport, mayModify and keepParts in order. Creator
        // "0000" is permitted even with flag 0, while another installation's creator is permitted
        // only with -1; neither gets a notice.
        for (int op = 1; op <= 4; ++op) {
            QTest::addRow("no creator, op %d", op)
                << "0000" << op << qint16(0) << true << true << QString();
            QTest::addRow("other installation, op %d allowed", op)
                << "1234" << op << qint16(-1) << true << true << QString();
            QTest::addRow("other installation, op %d refused", op)
                << "1234" << op << qint16(0) << true << false << QString();
            // Only -1 counts as permitted for another installation.
            QTest::addRow("other installation, op %d flag 1", op)
                << "1234" << op << qint16(1) << false << false << QString();
        }
        // Indexed by op - 1, so op 1 gives "print" and op 3 gives "modify".
        const char *words[] = {"print", "export", "modify"};
        for (int op = 1; op <= 3; ++op) {
            // The creator is let through a refused operation, and the notice names that operation
            // when it is asked for.
            QTest::addRow("creator, op %d refused to others, notified", op)
                << "BEEF" << op << qint16(0) << true << true
                << QStringLiteral("Normally this %1 operation would not be permitted, however you "
                                  "can perform this action as you are the creator of this "
                                  "calendar.")
                       .arg(QLatin1String(words[op - 1]));
            QTest::addRow("creator, op %d refused to others, silent", op)
                << "BEEF" << op << qint16(0) << false << true << QString();
            QTest::addRow("creator, op %d allowed", op)
                << "BEEF" << op << qint16(-1) << true << true << QString();
        }
        // keepParts (op 4) is refused to others but the creator gets no notice for it, even when
        // asked.
        QTest::addRow("creator, keep parts never notified")
            << "BEEF" << 4 << qint16(0) << true << true << QString();
    }
    void checkPermission()
    {
        QFETCH(QString, creator);
        QFETCH(int, operation);
        QFETCH(qint16, flag);
        QFETCH(bool, notify);
        QFETCH(bool, permitted);
        QFETCH(QString, notice);

        Calendar calendar;
        CalendarHeader &header = calendar.header;
        header.creatorId = creator;
        // Same order as the data rows, so flags[operation - 1] is the flag that
        // Operation(operation) checks.
        Flag *flags[] = {&header.mayPrint, &header.mayExport, &header.mayModify, &header.keepParts};
        for (Flag *other : flags)
            *other = flag == 0; // the other operations must not matter
        *flags[operation - 1] = Flag::fromFile(flag);

        ScriptedMessages messages;
        QCOMPARE(::checkPermission(calendar, Operation(operation)), permitted);
        // The check itself shows nothing; any notice comes only from creatorNotice.
        QVERIFY(messages.shown.isEmpty());
        // A silent check is one that does not ask for the notice.
        const std::optional<MessageRequest> shown
            = notify ? creatorNotice(calendar, Operation(operation)) : std::nullopt;
        // Lists make "no notice" and "notice expected to be empty" compare alike.
        QCOMPARE(shown ? QStringList(shown->text) : QStringList(),
                 notice.isEmpty() ? QStringList() : QStringList(notice));
        // Checked only when a notice is expected, because shown is dereferenced here.
        if (!notice.isEmpty()) {
            QCOMPARE(shown->title, QStringLiteral("Ombrel permission notice"));
            QCOMPARE(shown->buttons, MessageButtons::Ok);
            QCOMPARE(shown->icon, MessageIcon::Information);
        }
    }

    void expandMessage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The escapes are stored as a backslash and a letter; \n and \N both become CR LF.
        QTest::addRow("line break") << "Hello\\nWorld"
                                    << "Hello\r\nWorld";
        QTest::addRow("upper-case N") << "a\\Nb"
                                      << "a\r\nb";
        QTest::addRow("backslash") << "a\\\\b"
                                   << "a\\b";
        // \d takes three decimal digits (065 gives 'A') and \x takes two hex digits (41 gives 'A',
        // 6a gives 'j'), in either case.
        QTest::addRow("decimal code") << "\\d065"
                                      << "A";
        QTest::addRow("decimal code, upper D, then text") << "x\\D066y"
                                                          << "xBy";
        QTest::addRow("hex code") << "\\x41"
                                  << "A";
        QTest::addRow("hex code, upper X, lower digits") << "\\X6a!"
                                                         << "j!";
        // Codes are read as Windows-1252, so 0x80 gives € and 233 gives é.
        QTest::addRow("Windows-1252 code") << "\\x80 \\d233" << QStringLiteral("€ é");
        QTest::addRow("unknown escape dropped") << "a\\qb"
                                                << "ab";
        QTest::addRow("trailing backslash dropped") << "end\\"
                                                    << "end";
        // A code that is not a number still uses up its digits ("0x5" here, "ZZ" below) and leaves
        // a NUL character.
        QTest::addRow("decimal not a number") << "[\\d0x5]" << QStringLiteral("[") + QChar(0) + "]";
        QTest::addRow("hex not a number") << "[\\xZZ]" << QStringLiteral("[") + QChar(0) + "]";
        QTest::addRow("plain text") << "nothing to do"
                                    << "nothing to do";
        QTest::addRow("empty") << ""
                               << "";
    }
    void expandMessage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(::expandMessage(stored), shown);
    }

    void embeddedMessage()
    {
        // Only true gives a box; false and the file value 1 give none.
        QVERIFY(!::embeddedMessage({false, QStringLiteral("never shown")}));
        QVERIFY(!::embeddedMessage({Flag::fromFile(1), QStringLiteral("1 is not -1")}));
        const auto shown = ::embeddedMessage({true, QStringLiteral("Enjoy\\nthe year")});
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("Ombrel (message embedded in calendar file)"));
        // The embedded text goes through the same escape expansion.
        QCOMPARE(shown->text, QStringLiteral("Enjoy\r\nthe year"));
        QCOMPARE(shown->icon, MessageIcon::Information);
    }

    void userIdentityIsFourHexDigitsNeverZero()
    {
        // With the identity cleared, userIdentity() must still give four upper-case hex digits
        // other than "0000", and the same value on a second call.
        setUserIdentity(QString());
        const QString identity = userIdentity();
        QCOMPARE(identity.size(), 4);
        QVERIFY(identity != QLatin1String("0000"));
        QCOMPARE(identity, identity.toUpper());
        bool ok = false;
        identity.toUInt(&ok, 16);
        QVERIFY(ok);
        QCOMPARE(userIdentity(), identity); // stable within a run
    }
};

QTEST_GUILESS_MAIN(tst_Permissions)
#include "tst_Permissions.moc"
