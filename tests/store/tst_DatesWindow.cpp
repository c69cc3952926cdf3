/*
 * Drives DatesWindow as a user would and checks both the table it shows and the book saved at
 * DatesBook::standardPath after each action. The dialogs are answered by scripts. The action
 * queued on ModalScript with then fills the dialog opened by the next click, and titles records
 * that dialog's title. ScriptedDialogs hands out queued file names and records what was asked, and
 * ScriptedMessages records message boxes instead of showing them. onDisk reloads the book each
 * time it is called, so checks see what was written rather than what the window holds, and
 * writeBook seeds the book before a window opens.
 */
#include "platform/support.h"
#include "store/ui/dateswindow.h"
#include "tests/store/modalscript.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {
using Kind = DateEntry::Kind;

// A one-day, non-yearly entry with no origin year; the tests set yearly and originYear afterwards
// where they need them.
DateEntry date(const QString &title, Kind kind, QDate first, const QStringList &groups)
{
    DateEntry entry;
    entry.title = title;
    entry.kind = kind;
    entry.first = entry.last = first;
    entry.groups = groups;
    return entry;
}

// The book as it is on the disk now.
QList<DateEntry> onDisk()
{
    // The load outcome is ignored; a missing book simply reads as no entries.
    Outcome outcome;
    return DatesBook::load(DatesBook::standardPath(), outcome).entries();
}

QStringList shownTitles(const DatesWindow &window)
{
    // Column 1 of the table model holds the title, so the list is read in the order the rows are
    // shown.
    const auto *table = control<QTableView>(window, "tblDates");
    QStringList titles;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        titles.append(table->model()->index(row, 1).data().toString());
    return titles;
}

// Fills the date dialog as a person would and presses OK.
ModalScript::Action fillDate(const QString &title, int kindIndex, QDate first, bool yearly,
                             int origin, const QString &groups)
{
    // Captures by value, so the text, dates and groups are still valid when the action runs
    // against the dialog.
    return [=](QWidget &dialog) {
        control<QLineEdit>(dialog, "txtTitle")->setText(title);
        control<QComboBox>(dialog, "cboKind")->setCurrentIndex(kindIndex);
        control<QDateEdit>(dialog, "dateFirst")->setDate(first);
        control<QCheckBox>(dialog, "chkYearly")->setChecked(yearly);
        control<QSpinBox>(dialog, "spnOrigin")->setValue(origin);
        control<QLineEdit>(dialog, "txtGroups")->setText(groups);
        // OK is pressed through the dialog's button box, as a click would, so the dialog's own
        // checks apply.
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    };
}

void writeBook(const QList<DateEntry> &entries)
{
    DatesBook book;
    for (const DateEntry &entry : entries)
        book.add(entry);
    // A QVERIFY failure here leaves only this helper; the calling test goes on against whatever
    // book is on disk.
    QVERIFY(book.save(DatesBook::standardPath()));
}
} // namespace

class tst_DatesWindow : public QObject
{
    Q_OBJECT

private slots:
    void addDeleteAndUndoKeepTheBookOnDisk();
    void dialogRefusesWhatTheBookCannotHold();
    void searchAndGroupFilterTheList();
    void importSaysWhatWasTakenAndLeftOut();
    void exportWritesTheGroupShown();
};

void tst_DatesWindow::addDeleteAndUndoKeepTheBookOnDisk()
{
    TemporaryHome home;
    ScriptedMessages messages;
    DatesWindow window(DatesBook::standardPath());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ModalScript script;
    // Kind index 0 is expected to give a birthday, and "family, School" becomes two groups with
    // their spelling kept.
    script.then(fillDate("Anna", 0, {1987, 3, 15}, true, 1987, "family, School"));
    control<QPushButton>(window, "btnAdd")->click();
    QCOMPARE(script.titles, QStringList{"Add a date"});
    DateEntry anna = date("Anna", Kind::Birthday, {1987, 3, 15}, {"family", "School"});
    anna.yearly = true;
    anna.originYear = 1987;
    QCOMPARE(onDisk().size(), 1);
    // The window makes up the uid, so it is copied from disk before the whole entry is compared.
    anna.uid = onDisk()[0].uid;
    QCOMPARE(onDisk(), QList{anna});
    QCOMPARE(shownTitles(window), QStringList{"Anna"});

    auto *table = control<QTableView>(window, "tblDates");
    table->selectRow(0);
    window.activateWindow(); // as it is again once the date dialog has closed
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Delete removes the selected date and saves at once, with no confirmation asked.
    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(onDisk().isEmpty());
    QVERIFY(shownTitles(window).isEmpty());
    // The Undo tooltip names the removed title and the shortcut.
    QCOMPARE(control<QPushButton>(window, "btnUndo")->toolTip(),
             QStringLiteral("Bring back \"Anna\" (Ctrl+Z)"));
    // Ctrl+Z restores the entry with its old uid, since the comparison includes the uid.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(onDisk(), QList{anna});
    QCOMPARE(shownTitles(window), QStringList{"Anna"});
    // One undo uses up what was kept, so the button is disabled afterwards.
    QVERIFY(!control<QPushButton>(window, "btnUndo")->isEnabled());
    QVERIFY(messages.shown.isEmpty());
}

void tst_DatesWindow::dialogRefusesWhatTheBookCannotHold()
{
    TemporaryHome home;
    DatesWindow window(DatesBook::standardPath());
    ModalScript script;
    QStringList problems;
    QList<bool> okOffered;
    // A single dialog is opened, and after each change the problem label and the OK button's state
    // are recorded.
    script.then([&](QWidget &dialog) {
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        const auto look = [&] {
            problems.append(control<QLabel>(dialog, "lblProblem")->text());
            okOffered.append(ok->isEnabled());
        };
        control<QLineEdit>(dialog, "txtTitle")->clear();
        look();
        control<QLineEdit>(dialog, "txtTitle")->setText("Camp");
        control<QDateEdit>(dialog, "dateFirst")->setDate({2027, 8, 10});
        // Ticking several days makes the last-day field count; without it the date would last one
        // day.
        control<QCheckBox>(dialog, "chkSeveralDays")->setChecked(true);
        // 1 August comes before the first day, 10 August.
        control<QDateEdit>(dialog, "dateLast")->setDate({2027, 8, 1});
        look();
        // 10 August 2027 to 20 August 2028 is longer than a year.
        control<QDateEdit>(dialog, "dateLast")->setDate({2028, 8, 20});
        look();
        // A valid range clears the problem text and enables OK, so the fourth look expects an
        // empty string and true.
        control<QDateEdit>(dialog, "dateLast")->setDate({2027, 8, 20});
        look();
        ok->click();
    });
    control<QPushButton>(window, "btnAdd")->click();
    QCOMPARE(problems, (QStringList{"A date needs a title.", "The last day comes before the first.",
                                    "A date lasts a year at most.", QString()}));
    QCOMPARE(okOffered, (QList<bool>{false, false, false, true}));
    // Only the final, valid range was saved, as one date ending on 20 August.
    QCOMPARE(onDisk().size(), 1);
    QCOMPARE(onDisk()[0].last, QDate(2027, 8, 20));
}

void tst_DatesWindow::searchAndGroupFilterTheList()
{
    TemporaryHome home;
    writeBook({date("Anna", Kind::Birthday, {1987, 3, 15}, {"family"}),
               date("Trade fair", Kind::Event, {2027, 9, 1}, {"work"}),
               date("Hannah", Kind::Birthday, {1990, 1, 2}, {"family", "work"})});
    DatesWindow window(DatesBook::standardPath());
    // The expected order follows the first dates: 1987, 1990, 2027.
    QCOMPARE(shownTitles(window), (QStringList{"Anna", "Hannah", "Trade fair"}));
    auto *group = control<QComboBox>(window, "cboGroup");
    // Index 0 shows every date, as setting it again below restores the full list; the other two
    // items are the groups.
    QCOMPARE(group->count(), 3);
    group->setCurrentIndex(group->findText("work"));
    QCOMPARE(shownTitles(window), (QStringList{"Hannah", "Trade fair"}));
    // The search ignores case and matches inside words: "ANN" finds Hannah, and Anna is already
    // hidden by the work group.
    control<QLineEdit>(window, "txtSearch")->setText("ANN");
    QCOMPARE(shownTitles(window), QStringList{"Hannah"});
    group->setCurrentIndex(0);
    QCOMPARE(shownTitles(window), (QStringList{"Anna", "Hannah"}));
    // "march" matches none of the titles, only Anna's date as shown, so the search also covers the
    // date text.
    control<QLineEdit>(window, "txtSearch")->setText("march");
    QCOMPARE(shownTitles(window), QStringList{"Anna"});
}

void tst_DatesWindow::importSaysWhatWasTakenAndLeftOut()
{
    TemporaryHome home;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    const QString file = QDir(home.path()).filePath("school.ics");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Three events: a break with an exclusive end, a one-day event, and a weekly event that import
    // must leave out.
    out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
              "BEGIN:VEVENT\r\nUID:s1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Autumn break\r\n"
              "DTSTART;VALUE=DATE:20271025\r\nDTEND;VALUE=DATE:20271106\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:s2\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Sports day\r\n"
              "DTSTART;VALUE=DATE:20270611\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:s3\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Choir\r\n"
              "DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
    out.close();
    // The queued name is the answer the file dialog gives when the import asks for a file.
    dialogs.fileNames.enqueue(file);
    DatesWindow window(DatesBook::standardPath());
    control<QPushButton>(window, "btnImport")->click();
    QCOMPARE(dialogs.filesAsked.size(), 1);
    // Element 1 of the recorded request is the folder the file dialog starts in.
    QCOMPARE(dialogs.filesAsked[0][1], documentsFolder());
    // One message sums up the import, with CRLF line breaks and a "- " line for each date left
    // out.
    QCOMPARE(messages.texts(), QStringList{"2 dates were imported.\r\n\r\n1 was left out:\r\n"
                                           "- \"Choir\": It repeats other than once a year."});
    QCOMPARE(onDisk().size(), 2);
    // Sports day (June) is listed before Autumn break (October), following the first dates, not
    // the titles.
    QCOMPARE(shownTitles(window), (QStringList{"Sports day", "Autumn break"}));
}

void tst_DatesWindow::exportWritesTheGroupShown()
{
    TemporaryHome home;
    ScriptedDialogs dialogs;
    writeBook({date("Anna", Kind::Birthday, {1987, 3, 15}, {"family"}),
               date("Trade fair", Kind::Event, {2027, 9, 1}, {"work"})});
    DatesWindow window(DatesBook::standardPath());
    auto *group = control<QComboBox>(window, "cboGroup");
    // With a group shown, export takes only that group's dates.
    group->setCurrentIndex(group->findText("family"));
    const QString target = QDir(home.path()).filePath("family-dates.ics");
    dialogs.fileNames.enqueue(target);
    control<QPushButton>(window, "btnExport")->click();
    // The suggested file name is the shown group's name with .ics, placed in the documents folder.
    QCOMPARE(dialogs.filesAsked[0][1], QDir(documentsFolder()).filePath("family.ics"));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    DatesBook exported;
    // Importing the written file back proves that only Anna, the one date in the group, was
    // exported.
    QCOMPARE(exported.import(written.readAll()).taken, 1);
    QCOMPARE(exported.entries()[0].title, QStringLiteral("Anna"));
}

QTEST_MAIN(tst_DatesWindow)
#include "tst_DatesWindow.moc"
