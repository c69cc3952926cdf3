/*
 * Checks that walking a calendar document through the name step and then the paper step gives the
 * same records that newCalendar makes from the same choices. It also checks that the definition
 * file on disk holds exactly the encoding of those records. Each data row picks a paper size and
 * an orientation. Some rows first load a calendar whose records are all set away from their
 * defaults, so anything a new calendar kept from it shows up as a difference. The clock is fixed
 * and the user identity is set while both sides are made, so the dates and the creator can be
 * compared. No message box may appear.
 */
#include "platform/clock.h"
#include "platform/useridentity.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "print/ui/paperstep.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/definitioncodec.h"
#include "store/newcalendar.h"
#include "tests/print/installedprinters.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "wizard/namestep.h"

#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// The fixed moment the test clock reports: the created date is compared with the start of its day,
// and the last-saved stamp with the whole moment.
const QDateTime Noon(QDate(2026, 3, 14), QTime(12, 0));

// A calendar someone had open before: every record holds something a new one must not take.
Calendar openedBefore()
{
    // As with the other calendar fixtures, the list names the months that are given pictures, here
    // February and May.
    Calendar calendar = Fixture::makeDefinition(QStringLiteral("Older"), QStringLiteral("Old1"),
                                                {2, 5});
    calendar.header.mayModify = false;
    calendar.texts.password = {true, QStringLiteral("secret")};
    calendar.grid.choices.largeMoon = true;
    calendar.grid.borderLine.width = 7;
    calendar.grid.moonPhases.font.name = QStringLiteral("Courier");
    calendar.picture.monthExtras[4].crop = {100, 200, 300};
    // Even a reserved byte is set, so a new calendar that took over raw picture bytes from this
    // one would not compare equal.
    calendar.picture.reserved7[0] = 'x';
    return calendar;
}

// Looks a control up by its object name. The result is null when the window has no child of that
// type and name.
template<typename Control> Control *child(QWidget &window, const char *name)
{
    return window.findChild<Control *>(QLatin1String(name));
}
} // namespace

class tst_NewCalendar : public QObject
{
    Q_OBJECT

private slots:
    void stepsMakeWhatNewCalendarMakes_data();
    void stepsMakeWhatNewCalendarMakes();
};

void tst_NewCalendar::stepsMakeWhatNewCalendarMakes_data()
{
    QTest::addColumn<int>("size");        // step two's radio: 0 A4, 1 A5
    QTest::addColumn<int>("orientation"); // 0 portrait, 1 landscape
    QTest::addColumn<bool>("afterAnother");
    QTest::addRow("A4 portrait") << 0 << 0 << false;
    QTest::addRow("A4 landscape") << 0 << 1 << false;
    QTest::addRow("A5 portrait") << 1 << 0 << false;
    QTest::addRow("A5 landscape") << 1 << 1 << false;
    // The last two rows start from a calendar that was already open, so that startNew must clear
    // every record rather than only fill in empty ones.
    QTest::addRow("A5 portrait after another calendar") << 1 << 0 << true;
    QTest::addRow("A4 landscape after another calendar") << 0 << 1 << true;
}

// The home window starts the document afresh, step one names it, step two chooses the page:
// the records, in memory and on disk, are what newCalendar makes of those choices.
void tst_NewCalendar::stepsMakeWhatNewCalendarMakes()
{
    QFETCH(int, size);
    QFETCH(int, orientation);
    QFETCH(bool, afterAnother);
    TemporaryHome home;
    ScriptedMessages messages;
    FixedClock clock(Noon);
    // The identity is set before the steps run and stays set until newCalendar has made the
    // expected records, so both sides take the same creator id.
    setUserIdentity(QStringLiteral("AB12"));
    const QString pdf = home.path() + QStringLiteral("/out.pdf");
    // The only installed printer prints into a PDF file on an A4 portrait sheet, so the turn the
    // paper step works out does not depend on the machine's own printers.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    const InstalledPrinters printers(pdfPrinters(pdf, a4));
    CalendarDocument document;
    if (afterAnother)
        document.setCalendar(openedBefore());

    // startNew must come before the steps; in the rows that start from another calendar, the steps
    // would otherwise edit that calendar's records.
    document.startNew();
    NameStep naming(document);
    naming.load();
    child<QLineEdit>(naming, "txtName")->setText(QStringLiteral("Our cats"));
    child<QPushButton>(naming, "btnContinue")->click();
    PaperStep paper(document);
    paper.load();
    child<QRadioButton>(paper, size ? "optSize1" : "optSize0")->click();
    child<QRadioButton>(paper, orientation ? "optOrie1" : "optOrie0")->click();
    child<QPushButton>(paper, "btnContinue")->click();

    NewCalendar choices;
    choices.displayName = QStringLiteral("Our cats");
    // Step one makes the folder name, so the expected side copies it from the document rather than
    // predicting it; the check below makes sure it is not empty.
    choices.folderName = document.calendar().header.folderName;
    // Created holds only the day: midnight of the fixed date as an OLE date.
    choices.created = toOleDate(Noon.date().startOfDay());
    choices.page = pageSetupFor(size ? PaperSize::A5 : PaperSize::A4,
                                orientation ? Orientation::Landscape : Orientation::Portrait);
    // Uses the same A4 PDF printer the steps saw. For example, an A5 portrait page printed on the
    // A4 sheet comes out with printLandscape set.
    updatePrintRotation(choices.page, PdfFilePrinter(pdf, a4));
    choices.stage = Stage::PaperChosen;
    Calendar expected = newCalendar(choices);
    setUserIdentity(QString());
    // newCalendar does not stamp a save; the stamp comes from the fixed clock when the steps write
    // the file, so it is the full noon moment.
    expected.header.lastSaved = toOleDate(Noon);

    QVERIFY2(!choices.folderName.isEmpty(), "step one gives the calendar a folder");
    const Calendar &made = document.calendar();
    // The members most likely to differ are compared one by one first, so that a failure prints
    // their values before the whole-header check.
    QCOMPARE(made.header.created, expected.header.created);
    QCOMPARE(made.header.lastSaved, expected.header.lastSaved);
    QCOMPARE(made.header.creatorId, expected.header.creatorId);
    QCOMPARE(made.header.pageWidthMm, expected.header.pageWidthMm);
    QCOMPARE(made.header.printLandscape, expected.header.printLandscape);
    QVERIFY2(made.header == expected.header, "header");
    QVERIFY2(made.texts == expected.texts, "texts");
    QVERIFY2(made.grid == expected.grid, "date grid");
    QVERIFY2(made.picture == expected.picture, "picture object");
    const QDir folder(calendarFolderPath(choices.folderName));
    // The file on disk must hold byte for byte what the codec makes of the expected records.
    QCOMPARE(Fixture::readBytes(folder.filePath(DefinitionFileName)),
             encodeDefinition(expected));
    QCOMPARE(messages.shown.size(), 0);
}

QTEST_MAIN(tst_NewCalendar)
#include "tst_NewCalendar.moc"
