/*
 * Tests step one of the new-calendar wizard, where the calendar is named. StepOne writes the given
 * calendars into the temporary resources, resets the document with startNew, records the windows
 * handed over to, and loads the step. Each test then types a name and leaves by Continue, Cancel,
 * Escape or the close box. Continue is expected to trim the name and to refuse one that another
 * calendar already has, ignoring letter case and outer spaces. It then saves the definition in the
 * calendar's folder and hands over to the paper size step. Leaving asks first and, on Yes, hands
 * back to the activity choice.
 */
#include "platform/clock.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "platform/useridentity.h"
#include "store/calendardocument.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "wizard/namestep.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// The fixed clock time; the proposed name and the folder names expected below are given for this
// time.
const QDateTime Noon(QDate(2026, 3, 14), QTime(12, 0));
// Asked on the close box, or when the header already names a folder.
const QString Abandon = QStringLiteral("Are you sure you wish to abandon making your calendar?\r\n"
                                       "(you can re-open it to pick up where you left off)");
// Asked on Cancel or Escape while the header names no folder yet.
const QString NotCreated = QStringLiteral("No calendar has been created yet. Do you wish to "
                                          "return to the initial activity choice?");

// Step one as the home window's "Create a new calendar" reaches it: the given calendars on
// disk, the home window prepared (catalogue scanned, the document's records reset), boxes and
// hand-overs recorded.
struct StepOne {
    // Calendar i of existing is written to its own folder "F<i>", so existing names only have to
    // appear in the catalogue.
    explicit StepOne(const QStringList &existing, const QDateTime &now = Noon)
        : clock(now)
    {
        // The identity set here is what Continue stores as creatorId; the destructor clears it
        // again.
        setUserIdentity(QStringLiteral("AB12"));
        for (qsizetype i = 0; i < existing.size(); ++i)
            Fixture::writeFolder(home.resources(), Fixture::makeDefinition(
                                                       existing[i], QStringLiteral("F%1").arg(i)));
        // The document's records are reset before load reads them, as the home window does.
        document.startNew();
        // Watching starts before load, so every window the step hands over to is recorded.
        windows.watch(window);
        window.load();
    }
    ~StepOne() { setUserIdentity(QString()); }

    // Returns nullptr when no child has the name; the tests dereference the result directly.
    template<typename control> control *find(const char *name)
    {
        return window.findChild<control *>(QLatin1String(name));
    }
    QLineEdit *name() { return find<QLineEdit>("txtName"); }
    // The definition step one saved in the folder of the document's calendar.
    Calendar saved() const
    {
        // Reads the definition back from the folder the document's header names, so the checks see
        // what was written to disk rather than the record in memory.
        Calendar saved;
        const QDir folder(calendarFolderPath(document.calendar().header.folderName));
        decodeDefinition(Fixture::readBytes(folder.filePath(DefinitionFileName)), saved);
        return saved;
    }

    // Built in declaration order, so the temporary home and clock exist before the document, and
    // the step, built last from the document, is destroyed first.
    TemporaryHome home;
    FixedClock clock;
    ScriptedMessages messages;
    RecordedWindows windows;
    CalendarDocument document;
    NameStep window{document};
};
} // namespace

class tst_NameStep : public QObject
{
    Q_OBJECT

private slots:
    void controlsCarryTheirTexts();
    void loadProposesOrShowsTheName();
    void continueCreatesTheCalendar_data();
    void continueCreatesTheCalendar();
    void takenNameIsRefused_data();
    void takenNameIsRefused();
    void returnFromStepTwoKeepsTheCalendar();
    void leavingAsksFirst_data();
    void leavingAsksFirst();
};

void tst_NameStep::controlsCarryTheirTexts()
{
    StepOne step({});
    QCOMPARE(step.window.windowTitle(), QStringLiteral("Ombrel: Step one - name your calendar"));
    QCOMPARE(step.find<QGroupBox>("frmName")->title(), QStringLiteral("Name your calendar"));
    QCOMPARE(step.find<QLabel>("lblName")->text(),
             QStringLiteral("What would you like to call your calendar?"));
    QCOMPARE(step.find<QLabel>("lblComment")->text(),
             QStringLiteral("Note: This is asking for a name, not a filename, so you may give "
                            "your calendar any convenient name, such as \"2007 my kittens\". "
                            "The name you give here is how your calendar will be selected when "
                            "you come to \"Open\" it later on..."));
    auto *continueButton = step.find<QPushButton>("btnContinue");
    QCOMPARE(continueButton->text(), QStringLiteral("Continue"));
    QVERIFY(continueButton->isDefault());
    QVERIFY(continueButton->font().bold());
    QCOMPARE(step.find<QPushButton>("btnCancel")->text(), QStringLiteral("Cancel"));
    // The name field uses bold Arial at 12 points.
    QCOMPARE(step.name()->font().family(), QStringLiteral("Arial"));
    QVERIFY(step.name()->font().bold());
    QCOMPARE(step.name()->font().pointSizeF(), 12.0);

    step.name()->clear();
    // Typing 130 characters keeps only 128, so the field's maximum length is 128.
    QTest::keyClicks(step.name(), QString(130, QLatin1Char('x')));
    QCOMPARE(step.name()->text().size(), 128);

    QList<int> topics;
    installHelpViewer([&topics](int topic) { topics.append(topic); });
    step.find<QToolButton>("btnHelp")->click();
    // The viewer is removed before topics goes out of scope.
    installHelpViewer({});
    QCOMPARE(topics, QList<int>{HelpTopic::Naming});
}

void tst_NameStep::loadProposesOrShowsTheName()
{
    StepOne step({});
    // The proposal uses the system locale's short date for the clock's date, so the expected text
    // follows the machine running the test.
    const QString proposal = QStringLiteral("New calendar - ")
                             + QLocale::system().toString(Noon.date(), QLocale::ShortFormat);
    QCOMPARE(step.name()->text(), proposal);
    // The whole proposal is selected, so the first key typed replaces it.
    QCOMPARE(step.name()->selectedText(), proposal);

    step.document.edit()->header.displayName = QStringLiteral("Alps");
    // A second step on the same document shows the stored display name instead of proposing one.
    NameStep again{step.document};
    again.load();
    auto *name = again.findChild<QLineEdit *>(QStringLiteral("txtName"));
    QCOMPARE(name->text(), QStringLiteral("Alps"));
    QCOMPARE(name->selectedText(), QStringLiteral("Alps"));
}

void tst_NameStep::continueCreatesTheCalendar_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("folder");
    // Each row gives the names on disk, the text typed, the clock time, the name expected in the
    // saved header, and the folder name expected.
    QTest::addRow("no calendars, spaces trimmed, case kept")
        << QStringList() << QStringLiteral("  2007 My Kittens  ") << Noon
        << QStringLiteral("2007 My Kittens") << QStringLiteral("B40F1D4C");
    // "Alps 2008" contains an existing name but is not equal to it, so it is accepted.
    QTest::addRow("a name that only contains another")
        << QStringList{QStringLiteral("Alps")} << QStringLiteral("Alps 2008") << Noon
        << QStringLiteral("Alps 2008") << QStringLiteral("B40F1D4C");
    // A name of only spaces is trimmed to empty and stored that way, with no message shown.
    QTest::addRow("spaces only") << QStringList{QStringLiteral("Alps")} << QStringLiteral("   ")
                                 << Noon << QString() << QStringLiteral("B40F1D4C");
    // The same day just before midnight gives a different folder name from noon, so the folder
    // name depends on the time of day as well as the date.
    QTest::addRow("just before midnight")
        << QStringList() << QStringLiteral("Late") << QDateTime(Noon.date(), QTime(23, 59, 59, 900))
        << QStringLiteral("Late") << QStringLiteral("B40F3A98");
}

void tst_NameStep::continueCreatesTheCalendar()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QDateTime, now);
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    StepOne step(existing, now);
    step.name()->setText(typed);
    QTest::mouseClick(step.find<QPushButton>("btnContinue"), Qt::LeftButton);

    // No message box at all is shown on a successful Continue.
    QCOMPARE(step.messages.texts(), QStringList());
    QCOMPARE(step.windows.opened, QList<WindowRole>{WindowRole::PaperSize});
    QVERIFY(!step.window.isVisible());
    QCOMPARE(step.document.calendar().header.folderName, folder);
    const CalendarHeader saved = step.saved().header;
    // The saved header must equal the document's header in every field, not only in the fields
    // checked below.
    QCOMPARE(saved, step.document.calendar().header);
    QCOMPARE(saved.displayName, stored);
    QCOMPARE(saved.folderName, folder);
    QCOMPARE(saved.created, double(0xB40F));
    QCOMPARE(saved.creatorId, QStringLiteral("AB12"));
    // All four permission flags are stored as true.
    for (Flag permission : {saved.mayPrint, saved.mayExport, saved.mayModify, saved.keepParts})
        QCOMPARE(permission, Flag(true));
    QCOMPARE(saved.printLandscape, Flag(false));
    // A new calendar is saved as an A4 portrait page of 210 by 297 mm, at stage Named.
    QCOMPARE(QSize(saved.pageWidthMm, saved.pageHeightMm), QSize(210, 297));
    QCOMPARE(saved.paperSize, PaperSize::A4);
    QCOMPARE(saved.orientation, Orientation::Portrait);
    QCOMPARE(saved.stageReached, Stage::Named);
}

void tst_NameStep::takenNameIsRefused_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addRow("same name") << QStringLiteral("Alps") << QStringLiteral("Alps");
    QTest::addRow("other letter case") << QStringLiteral("Alps") << QStringLiteral("aLPS");
    QTest::addRow("spaces around either") << QStringLiteral(" Alps ") << QStringLiteral("  alps");
}

void tst_NameStep::takenNameIsRefused()
{
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    // "Sea" goes into F0 and the clashing name into F1, so the clash is found in a later catalogue
    // entry and not only the first.
    StepOne step({QStringLiteral("Sea"), existing});
    step.name()->setText(typed);
    step.find<QPushButton>("btnContinue")->click();

    QCOMPARE(step.messages.texts(),
             QStringList{QStringLiteral("Sorry, another calendar already exists with this name.\r\n"
                                        "Please call your new calendar something else.")});
    QCOMPARE(step.messages.shown.first().icon, MessageIcon::Warning);
    QVERIFY(step.window.isVisible());
    QVERIFY(step.windows.opened.isEmpty());
    // A refused name leaves the header's display and folder names empty.
    QVERIFY(step.document.calendar().header.displayName.isEmpty());
    QVERIFY(step.document.calendar().header.folderName.isEmpty());
    // Only the two fixture folders remain, so a refused name writes nothing to disk.
    QCOMPARE(Fixture::tree(step.home.resources()),
             QStringList({"F0", "F0/caldef.dat", "F1", "F1/caldef.dat"}));
}

void tst_NameStep::returnFromStepTwoKeepsTheCalendar()
{
    StepOne step({QStringLiteral("Alps")});
    step.name()->setText(QStringLiteral("Sea"));
    step.find<QPushButton>("btnContinue")->click();
    // Step two chose A5 landscape, then its Cancel came back here a day later.
    {
        // The braces end the edit before the step is loaded again.
        const CalendarEdit edit = step.document.edit();
        edit->header.paperSize = PaperSize::A5;
        edit->header.orientation = Orientation::Landscape;
        // A raw stage value past Named, standing for having reached step two.
        edit->header.stageReached = Stage(2);
    }
    FixedClock later(Noon.addDays(1));
    // A new step on the same document stands for the return from step two's Cancel.
    NameStep back{step.document};
    step.windows.watch(back);
    back.load();
    auto *name = back.findChild<QLineEdit *>(QStringLiteral("txtName"));
    // The name saved by the first Continue is shown again.
    QCOMPARE(name->text(), QStringLiteral("Sea"));
    name->setText(QStringLiteral("alps"));
    back.findChild<QPushButton *>(QStringLiteral("btnContinue"))->click();

    QCOMPARE(step.messages.texts(), QStringList());
    QCOMPARE(step.windows.opened,
             QList<WindowRole>({WindowRole::PaperSize, WindowRole::PaperSize}));
    const CalendarHeader saved = step.saved().header;
    QCOMPARE(saved.displayName, QStringLiteral("alps"));
    // The folder and created value stay those of the first Continue, even though the clock now
    // reads a day later.
    QCOMPARE(saved.folderName, QStringLiteral("B40F1D4C"));
    QCOMPARE(saved.created, double(0xB40F));
    // Continue puts the paper back to A4 portrait and the stage back to Named, undoing step two's
    // choices.
    QCOMPARE(saved.paperSize, PaperSize::A4);
    QCOMPARE(saved.orientation, Orientation::Portrait);
    QCOMPARE(saved.stageReached, Stage::Named);
    // Only the first folder and F0 exist, so the second Continue reused the folder instead of
    // making a new one.
    QCOMPARE(QDir(step.home.resources()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"B40F1D4C", "F0"}));
}

// Each row gives whether the header already names a folder, how the step is left, the reply given,
// and the question expected.
void tst_NameStep::leavingAsksFirst_data()
{
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addRow("fresh, Cancel, Yes") << false << "Cancel" << true << NotCreated;
    QTest::addRow("fresh, Escape, No") << false << "Escape" << false << NotCreated;
    QTest::addRow("fresh, close box, No") << false << "close box" << false << Abandon;
    QTest::addRow("fresh, close box, Yes") << false << "close box" << true << Abandon;
    QTest::addRow("created, Cancel, No") << true << "Cancel" << false << Abandon;
    QTest::addRow("created, Escape, Yes") << true << "Escape" << true << Abandon;
}

void tst_NameStep::leavingAsksFirst()
{
    QFETCH(bool, created);
    QFETCH(QString, how);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    StepOne step({});
    if (created)
        step.document.edit()->header.folderName = QStringLiteral("B40F1D4C");
    // One reply is queued for the single question expected.
    step.messages.replies.enqueue(yes ? MessageReply::Yes : MessageReply::No);
    if (how == QLatin1String("Cancel"))
        step.find<QPushButton>("btnCancel")->click();
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(&step.window, Qt::Key_Escape);
    else
        step.window.close();

    // Exactly one question is asked, whichever way the step is left.
    QCOMPARE(step.messages.texts(), QStringList{question});
    const MessageRequest &box = step.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Question);
    QCOMPARE(box.buttons, MessageButtons::YesNo);
    // The question defaults to No, so a bare Enter would keep the step open.
    QCOMPARE(box.defaultReply, MessageReply::No);
    // Yes closes the step and hands over to the activity choice; No leaves it open and hands over
    // to nothing.
    QCOMPARE(step.window.isVisible(), !yes);
    QCOMPARE(step.windows.opened,
             yes ? QList<WindowRole>{WindowRole::Activity} : QList<WindowRole>());
    // Leaving never writes a folder, not even in the rows where the header names one.
    QCOMPARE(Fixture::tree(step.home.resources()), QStringList());
}

QTEST_MAIN(tst_NameStep)
#include "tst_NameStep.moc"
