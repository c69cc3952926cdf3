/*
 * Checks that CalendarDocument signals each change through changed, and that a PrintStep window
 * built on the document follows changes made outside it. The first test counts signals across a
 * scoped edit, a one-line edit, startNew and setCalendar. The second opens the print step, changes
 * the year and language through a separate edit, then checks the info label, the month names and a
 * month the user unticked.
 */
#include "engine/languages.h"
#include "print/printer.h"
#include "print/ui/printstep.h"
#include "store/calendardocument.h"
#include "store/newcalendar.h"
#include "tests/print/installedprinters.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QSignalSpy>
#include <QtTest>

// Every edit through the document tells the windows, and the windows show it.
class tst_DocumentEdits : public QObject
{
    Q_OBJECT

private slots:
    void everyEditEmitsChanged();
    void printStepShowsAnEditMadeElsewhere();
};

void tst_DocumentEdits::everyEditEmitsChanged()
{
    CalendarDocument document;
    QSignalSpy changed(&document, &CalendarDocument::changed);
    {
        // While the edit object lives, the two assignments raise no signal; the count goes from 0
        // to 1 only when the scope closes, so two field changes make one change.
        const CalendarEdit edit = document.edit();
        edit->grid.year = 2031;
        edit->header.displayName = QStringLiteral("Our cats");
        QCOMPARE(changed.count(), 0); // the windows redraw once the edit is whole
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(document.calendar().grid.year, 2031);
    // A temporary edit ends at the end of the full expression, so this single assignment already
    // raises the second signal.
    document.edit()->grid.language = 3;
    QCOMPARE(changed.count(), 2);
    // Starting a new calendar and replacing it whole each count as one more change, taking the
    // count to 3 and then 4.
    document.startNew({.displayName = QStringLiteral("New"), .stage = Stage::Named});
    QCOMPARE(changed.count(), 3);
    QCOMPARE(document.calendar().header.displayName, QStringLiteral("New"));
    document.setCalendar(Calendar{});
    QCOMPARE(changed.count(), 4);
}

void tst_DocumentEdits::printStepShowsAnEditMadeElsewhere()
{
    TemporaryHome home;
    ScriptedMessages messages;
    // Languages are set up before the step builds its month names through monthName.
    initLanguages();
    const InstalledPrinters printers(
        pdfPrinters(home.path() + QStringLiteral("/out.pdf"),
                    QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {})));
    CalendarDocument document;
    document.startNew({.displayName = QStringLiteral("Our cats"),
                       .page = pageSetupFor(PaperSize::A4, Orientation::Portrait),
                       .stage = Stage::PaperChosen});
    document.edit()->grid.year = 2026;
    // Opening the step fills the month list and the info label from the document as it stands.
    PrintStep window(document);
    window.openStep();
    auto *list = window.findChild<QListWidget *>(QStringLiteral("lstMonth"));
    auto *info = window.findChild<QLabel *>(QStringLiteral("lblInfo0"));
    QVERIFY(info->text().contains(QStringLiteral("months in 2026 ")));
    QCOMPARE(list->item(0)->text(), monthName(1, 1));
    // Unticking the second month is a user choice that the later edit must leave alone.
    list->item(1)->setCheckState(Qt::Unchecked);

    // As another window or `ombrel set ... year=2031` changes it.
    {
        const CalendarEdit edit = document.edit();
        edit->grid.year = 2031;
        edit->grid.language = 2;
    }

    // The label and the first month both change after the edit's scope ends, so the window rebuilt
    // its texts; language 2 must name the first month differently from language 1, which the next
    // check guards.
    QVERIFY2(info->text().contains(QStringLiteral("months in 2031 ")), qPrintable(info->text()));
    QCOMPARE(list->item(0)->text(), monthName(2, 1));
    QVERIFY(monthName(2, 1) != monthName(1, 1));
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked); // the user's ticks stay
}

QTEST_MAIN(tst_DocumentEdits)
#include "tst_DocumentEdits.moc"
