/*
 * Tests the lock dialog, which edits a calendar's permission ticks, messages and password, and
 * tests how the manage window leads into it. Each test builds a LockScene: it sets the user
 * identity, writes a calendar definition into a temporary home and loads the same definition into
 * a document. The test then drives the dialog and any modal password prompt through ModalScript,
 * while ScriptedMessages answers and records message boxes. Results are checked both in the
 * document and in the definition re-read from disk. That lets a test tell a refused accept, where
 * nothing changes anywhere, from a stored one.
 */
#include "platform/useridentity.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "store/password.h"
#include "store/ui/lockdialog.h"
#include "store/ui/managewindow.h"
#include "store/ui/passworddialog.h"
#include "tests/store/modalscript.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Fixture;

namespace {
// Box text for a prompted password that does not match; both the change and the enter paths expect
// exactly this text.
const QString Incorrect = QStringLiteral("Password incorrect.");
const QString PromptTitle = QStringLiteral("Please enter the password...");
// Asked only when a password is typed and no tick is set; with an empty password and no ticks the
// rows expect no question at all.
const QString NothingQuestion
    = QStringLiteral("You have specified that this calendar not be editable nor printable - so "
                     "what exactly is the end user supposed to do with this calendar?\r\n\r\n"
                     "Do you wish to continue with these options?");
// Shown in the old-password prompt when the new password is not empty; the remove text is chosen
// when it is empty.
const QString ChangeExplanation
    = QStringLiteral("In order to change the password assigned to this calendar file, you must "
                     "now enter the old password as confirmation...");
const QString RemoveExplanation
    = QStringLiteral("In order to remove the password assigned to this calendar file, you must "
                     "now enter the old password as confirmation...");
// Shown by the prompt that the manage window's lock button raises for a calendar that has a
// password.
const QString EnterExplanation
    = QStringLiteral("This calendar file has specific options set which are protected by a "
                     "password. Please enter this password...");

// A calendar of this installation on disk and the document's, with the password when given.
struct LockScene {
    // The identity equals creatorId, so the current user is the calendar's creator. Only mayPrint
    // is set, and the opening test expects the other three ticks clear. The load message is
    // padded: the dialog shows it trimmed and accept stores it trimmed.
    explicit LockScene(const QString &password = QString())
    {
        setUserIdentity(QStringLiteral("C0DE"));
        Calendar definition = makeDefinition(QStringLiteral("Views"), QStringLiteral("V1"));
        definition.header.creatorId = QStringLiteral("C0DE");
        definition.header.mayPrint = true;
        definition.texts.loadMessage = {true, QStringLiteral("  Hi there  ")};
        // With an empty password, the manage window opens the lock dialog with no prompt, as the
        // "no password" row shows.
        setPassword(definition.texts, password);
        // Disk and document start with the same definition, so a refused accept can be checked as
        // leaving both equal to the snapshot.
        writeFolder(home.resources(), definition);
        document.setCalendar(definition);
    }
    // Clears the process-wide identity so that the next test does not inherit it.
    ~LockScene() { setUserIdentity(QString()); }
    // Re-reads the definition from the calendar's folder. The decode result is not checked, so an
    // unreadable file gives a default Calendar and the comparisons fail.
    Calendar stored() const
    {
        Calendar stored;
        decodeDefinition(
            readBytes(QDir(calendarFolderPath(QStringLiteral("V1"))).filePath(DefinitionFileName)),
            stored);
        return stored;
    }
    // Declared first, so the temporary home exists before the constructor body writes into it and
    // is destroyed after the document.
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
};

// Reads chkOpt0 to chkOpt3 in order, matching the flag order modify, print, export, keep parts
// used when results are checked.
QList<bool> ticks(const LockDialog &dialog)
{
    QList<bool> ticks;
    for (int i = 0; i < 4; ++i)
        ticks.append(dialog.findChild<QCheckBox *>(QStringLiteral("chkOpt%1").arg(i))->isChecked());
    return ticks;
}
} // namespace

class tst_LockDialog : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsTheCalendarsSettings();
    void accept_data();
    void accept();
    void enteringAsksForThePassword_data();
    void enteringAsksForThePassword();
};

void tst_LockDialog::openingShowsTheCalendarsSettings()
{
    LockScene scene;
    // The second argument is the text already in the password field.
    LockDialog dialog(scene.document, QStringLiteral("typed"));
    QCOMPARE(ticks(dialog), (QList<bool>{false, true, false, false}));
    QCOMPARE(control<QLineEdit>(dialog, "txtWhen0")->text(), QStringLiteral("Hi there"));
    QCOMPARE(control<QLineEdit>(dialog, "txtWhen1")->text(), QString());
    auto *password = control<QLineEdit>(dialog, "txtPass");
    QCOMPARE(password->text(), QStringLiteral("typed"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // Nine characters are typed after five, but the field ends as "typed123", so it holds at most
    // 8 characters.
    QTest::keyClicks(password, QStringLiteral("123456789"));
    QCOMPARE(password->text(), QStringLiteral("typed123"));
    QCOMPARE(control<QCheckBox>(dialog, "chkOpt2")->text(),
             QStringLiteral("This calendar may be EXPORTED (as a composite file) or COPIED."));
    QCOMPARE(control<QLabel>(dialog, "picNote")->text(),
             QStringLiteral("<b>NOTE</b> that Ombrel maintains a 'creator' identity in the "
                            "calendar files, and the creator is<br><b><i>always</i></b> granted "
                            "full permissions. This explains how it's possible to fully lock "
                            "calendars<br>(only allow printing) and yet be able to save them as "
                            "composite files for distribution..."));
}

void tst_LockDialog::accept_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<MessageReply>>("replies");
    QTest::addColumn<QString>("prompted"); // typed into the prompt; empty: no prompt expected
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("passwordAfter");

    const QList<bool> none{false, false, false, false};
    const QList<bool> printOnly{false, true, false, false};
    // With no password every flag is stored as set, whatever the ticks: this row ticks none and
    // expects all four true.
    QTest::addRow("empty password permits everything")
        << QString() << none << QString() << QList<MessageReply>{} << QString() << QStringList{}
        << true << QString();
    QTest::addRow("new password") << QString() << printOnly << QStringLiteral("abc")
                                  << QList<MessageReply>{} << QString() << QStringList{} << true
                                  << QStringLiteral("abc");
    // A password with nothing ticked asks the question. No leaves the dialog open and stores
    // nothing; Yes stores the password.
    QTest::addRow("nothing permitted, No stays")
        << QString() << none << QStringLiteral("abc") << QList<MessageReply>{MessageReply::No}
        << QString() << QStringList{NothingQuestion} << false << QString();
    QTest::addRow("nothing permitted, Yes stores")
        << QString() << none << QStringLiteral("abc") << QList<MessageReply>{MessageReply::Yes}
        << QString() << QStringList{NothingQuestion} << true << QStringLiteral("abc");
    // Re-typing the existing password is no change, so no old-password prompt appears.
    QTest::addRow("same password asks nothing")
        << QStringLiteral("old") << printOnly << QStringLiteral("old") << QList<MessageReply>{}
        << QString() << QStringList{} << true << QStringLiteral("old");
    QTest::addRow("change with the old password")
        << QStringLiteral("old") << printOnly << QStringLiteral("new") << QList<MessageReply>{}
        << QStringLiteral("old") << QStringList{} << true << QStringLiteral("new");
    // A wrong confirmation shows the incorrect box, stores nothing and keeps "old".
    QTest::addRow("change with a wrong password")
        << QStringLiteral("old") << printOnly << QStringLiteral("new") << QList<MessageReply>{}
        << QStringLiteral("bad") << QStringList{Incorrect} << false << QStringLiteral("old");
    // Removing a password also needs the old one; the prompt then shows the remove explanation.
    QTest::addRow("remove with the old password")
        << QStringLiteral("old") << printOnly << QString() << QList<MessageReply>{}
        << QStringLiteral("old") << QStringList{} << true << QString();
}

void tst_LockDialog::accept()
{
    QFETCH(QString, oldPassword);
    QFETCH(QList<bool>, ticks);
    QFETCH(QString, typed);
    QFETCH(QList<MessageReply>, replies);
    QFETCH(QString, prompted);
    QFETCH(QStringList, texts);
    QFETCH(bool, stored);
    QFETCH(QString, passwordAfter);
    LockScene scene(oldPassword);
    // Queued before the dialog exists; each box takes the next reply in order.
    scene.messages.replies.append(replies);
    const Calendar before = scene.document.calendar();

    // Starts with an empty field, which is then overwritten with the row's typed password.
    LockDialog dialog{scene.document, QString()};
    for (int i = 0; i < 4; ++i)
        dialog.findChild<QCheckBox *>(QStringLiteral("chkOpt%1").arg(i))->setChecked(ticks[i]);
    // The export message keeps these spaces when stored, unlike the load message, which is stored
    // trimmed.
    control<QLineEdit>(dialog, "txtWhen2")->setText(QStringLiteral(" Bye "));
    control<QLineEdit>(dialog, "txtPass")->setText(typed);
    // Shown so that whether accepting closed the dialog can be read from isVisible.
    dialog.show();
    QString explanation;
    ModalScript script;
    // A step is queued only when a prompt is expected. It reads the explanation before typing and
    // accepting.
    if (!prompted.isEmpty())
        script.then([&](QWidget &prompt) {
            explanation = control<QLabel>(prompt, "lblPass")->text();
            ModalScript::type("txtPass", prompted, "btnAccept")(prompt);
        });
    // Modal prompts and boxes run inside this click, answered by the script and the queued
    // replies.
    control<QPushButton>(dialog, "btnAccept")->click();

    QCOMPARE(scene.messages.texts(), texts);
    QCOMPARE(script.titles, prompted.isEmpty() ? QStringList{} : QStringList{PromptTitle});
    if (!prompted.isEmpty())
        QCOMPARE(explanation, typed.isEmpty() ? RemoveExplanation : ChangeExplanation);
    // A stored accept closes the dialog with Accepted; a refused one leaves it open, and its
    // result stays Rejected.
    QCOMPARE(dialog.isVisible(), !stored);
    QCOMPARE(dialog.result(), stored ? int(QDialog::Accepted) : int(QDialog::Rejected));
    const Calendar after = scene.stored();
    if (!stored) {
        QCOMPARE(scene.document.calendar(), before);
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(after, scene.document.calendar());
    const CalendarHeader &header = after.header;
    const QList<Flag> flags{header.mayModify, header.mayPrint, header.mayExport, header.keepParts};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(flags[i], Flag(passwordAfter.isEmpty() || ticks[i]));
    QCOMPARE(after.texts.exportMessage, (TextOpt{true, QStringLiteral(" Bye ")}));
    QCOMPARE(after.texts.loadMessage, (TextOpt{true, QStringLiteral("Hi there")}));
    // The field for this message was left empty, so the message stays default.
    QCOMPARE(after.texts.printMessage, TextOpt{});
    QCOMPARE(hasPassword(after.texts), !passwordAfter.isEmpty());
    if (!passwordAfter.isEmpty())
        QVERIFY(isCalendarPassword(after.texts, passwordAfter));
}

void tst_LockDialog::enteringAsksForThePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed"); // into the prompt; empty: Cancel
    QTest::addColumn<bool>("opens");
    QTest::addRow("no password") << QString() << QString() << true;
    QTest::addRow("right password") << QStringLiteral("secret") << QStringLiteral("secret") << true;
    // Differs only in case, so the password check distinguishes case.
    QTest::addRow("wrong password")
        << QStringLiteral("secret") << QStringLiteral("Secret") << false;
    QTest::addRow("cancelled") << QStringLiteral("secret") << QString() << false;
}

void tst_LockDialog::enteringAsksForThePassword()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    LockScene scene(password);
    RecordedWindows windows;
    ManageWindow manage{scene.document};
    windows.watch(manage);
    // The calendar must be open in the window before its lock button has a calendar to act on.
    QVERIFY(manage.openCalendar(QStringLiteral("Views")));

    ModalScript script;
    QString explanation;
    // An empty typed value clicks Cancel; otherwise the value is typed and accepted.
    if (!password.isEmpty())
        script.then([&](QWidget &prompt) {
            explanation = control<QLabel>(prompt, "lblPass")->text();
            if (typed.isEmpty())
                ModalScript::click("btnCancel")(prompt);
            else
                ModalScript::type("txtPass", typed, "btnAccept")(prompt);
        });
    QString shownPassword;
    bool manageHidden = false;
    // The lock dialog step records its password field and whether the manage window was hidden
    // meanwhile, then cancels.
    if (opens)
        script.then([&](QWidget &lock) {
            shownPassword = control<QLineEdit>(lock, "txtPass")->text();
            manageHidden = !manage.isVisible();
            ModalScript::click("btnCancel")(lock);
        });
    const Calendar before = scene.document.calendar();
    control<QPushButton>(manage, "btnLock")->click();

    // Expected modal order: the password prompt, if any, then the lock dialog.
    QStringList titles;
    if (!password.isEmpty())
        titles.append(PromptTitle);
    if (opens)
        titles.append(QStringLiteral("Lock calendar \"Views\""));
    QCOMPARE(script.titles, titles);
    if (!password.isEmpty())
        QCOMPARE(explanation, EnterExplanation);
    QCOMPARE(scene.messages.texts(), opens ? QStringList{} : QStringList{Incorrect});
    // The lock dialog receives the password just entered, or an empty one when the calendar has
    // none.
    QCOMPARE(shownPassword, opens ? typed : QString());
    // The manage window is hidden while the lock dialog is up and is visible again after Cancel.
    QCOMPARE(manageHidden, opens);
    QVERIFY(manage.isVisible());
    QCOMPARE(scene.document.calendar(), before);
    // Cancelling the lock dialog leaves no other window recorded as opened.
    QVERIFY(windows.opened.isEmpty());
}

QTEST_MAIN(tst_LockDialog)
#include "tst_LockDialog.moc"
