#include "platform/dialogs.h"
#include "shell/homewindow.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "store/ui/managewindow.h"
#include "platform/useridentity.h"
#include "tests/store/modalscript.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Fixture;

namespace {
const QString Mine = QStringLiteral("C0DE");
const QString ReferenceLost = QStringLiteral("Unable to update calendar reference; you should "
                                             "close and re-open the management window.");
const QString Deleted = QStringLiteral("Calendar deleted.");
const QString DeleteQuestion
    = QStringLiteral("You wish to delete the calendar:\r\n\tViews\r\n\r\nThis operation CANNOT be "
                     "undone; are you really sure that you want to delete this calendar?");
const QString ExportNote = QStringLiteral("Shared with friends");
const QString ExportNotice
    = QStringLiteral("Normally this export operation would not be permitted, however you can "
                     "perform this action as you are the creator of this calendar.");

QString Which(const QString &name)
{
    return QStringLiteral("The currently selected calendar is:\n        \"") + name
           + QStringLiteral("\".");
}

// Answers the save-file dialog with a fixed path (empty: Cancel) and records its request.
class AnsweredDialogs : public CancellingDialogs
{
public:
    explicit AnsweredDialogs(const QString &answer)
        : answer(answer)
    {
        InstallDialogs(this);
    }
    ~AnsweredDialogs() override { InstallDialogs(nullptr); }
    QString SaveFileName(const QString &title, const QString &, const QString &filter) override
    {
        asked.append(title + QLatin1Char('|') + filter);
        return answer;
    }
    QString answer;
    QStringList asked;
};

// The calendar "Views" (folder V1, two pictures, an export message) by creatorId, catalogued
// beside the others given, with recorded boxes and windows.
struct Scene {
    explicit Scene(const QString &creatorId = Mine, Flag mayModify = True, Flag mayExport = True,
                   const QStringList &others = {})
    {
        SetUserIdentity(Mine);
        CalendarDefinition views
            = Definition(QStringLiteral("Views"), QStringLiteral("V1"), {1, 2});
        views.Header.CreatorId = creatorId;
        views.Header.MayModify = mayModify;
        views.Header.MayExport = mayExport;
        views.Header.MayPrint = True;
        views.Texts.LoadMessage = {True, QStringLiteral("Opening message")};
        views.Texts.ExportMessage = {True, ExportNote};
        WriteFolder(home.Resources(), views);
        for (qsizetype i = 0; i < others.size(); ++i)
            WriteFolder(home.Resources(), Definition(others[i], QStringLiteral("W%1").arg(i)));
        ScanCatalogue();
    }
    ~Scene()
    {
        SetUserIdentity(QString());
        ManagingCalendar = False;
    }
    QString Folder(const QString &name = QStringLiteral("V1")) const
    {
        return QDir(home.Resources()).filePath(name);
    }
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
};

QStringList Buttons(const ManageWindow &window)
{
    QStringList states;
    for (const char *name : {"btnLock", "btnRename", "btnCopy", "btnDelete", "btnCreateComp"}) {
        const auto *button = Control<QPushButton>(window, name);
        states.append((button->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"))
                      + button->text());
    }
    return states;
}

const QStringList AllEnabled
    = {QStringLiteral("+&LOCK this calendar"), QStringLiteral("+&RENAME this calendar"),
       QStringLiteral("+&COPY this calendar"), QStringLiteral("+&DELETE this calendar"),
       QStringLiteral("+Create \"composite &file\" from this calendar...")};
} // namespace

class tst_ManageWindow : public QObject
{
    Q_OBJECT

private slots:
    void openPreparesForPermissions_data();
    void openPreparesForPermissions();
    void openWithoutCalendar();
    void openFailureLeavesNoWindow_data();
    void openFailureLeavesNoWindow();
    void activityHandsOverTheChosenCalendar();
    void refusalsAndNotices_data();
    void refusalsAndNotices();
    void rename_data();
    void rename();
    void copyBecomesCurrent();
    void deleteCalendar_data();
    void deleteCalendar();
    void deleteFailureIsReported();
    void createComposite_data();
    void createComposite();
    void doneAndCloseBoxGoHome_data();
    void doneAndCloseBoxGoHome();
};

void tst_ManageWindow::openPreparesForPermissions_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<Flag>("mayModify");
    QTest::addColumn<Flag>("mayExport");
    QTest::addColumn<QStringList>("buttons");
    QStringList noModify = AllEnabled;
    noModify[1] = QStringLiteral("-Modifying this calendar has been disallowed.");
    QStringList noExport = AllEnabled;
    noExport[2] = QStringLiteral("-Copying this calendar has been disallowed.");
    noExport[4] = QStringLiteral("-Exporting this calendar has been disallowed.");
    QTest::addRow("creator without flags") << Mine << False << False << AllEnabled;
    QTest::addRow("no creator") << QStringLiteral("0000") << False << False << AllEnabled;
    QTest::addRow("other user, all flags") << QStringLiteral("BEEF") << True << True << AllEnabled;
    QTest::addRow("other user, no modify") << QStringLiteral("BEEF") << False << True << noModify;
    QTest::addRow("other user, no export") << QStringLiteral("BEEF") << True << False << noExport;
}

void tst_ManageWindow::openPreparesForPermissions()
{
    QFETCH(QString, creator);
    QFETCH(Flag, mayModify);
    QFETCH(Flag, mayExport);
    QFETCH(QStringList, buttons);
    Scene scene(creator, mayModify, mayExport);
    ManageWindow window;
    QCOMPARE(Control<QLabel>(window, "lblWhich")->text(),
             QStringLiteral("The currently selected calendar is: \n        <undefined>"));
    QVERIFY(window.Open(QStringLiteral(" Views ")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Manage calendar"));
    QVERIFY(window.isVisible());
    QCOMPARE(ManagingCalendar, True);
    QCOMPARE(window.focusWidget(), Control<QPushButton>(window, "btnCancel"));
    QCOMPARE(Control<QPushButton>(window, "btnCancel")->text(), QStringLiteral("Done"));
    QCOMPARE(Control<QLabel>(window, "lblWhich")->text(), Which(QStringLiteral("Views")));
    QCOMPARE(Control<QLabel>(window, "lblUserDir")->text(), scene.home.Resources());
    QCOMPARE(Buttons(window), buttons);
    QVERIFY2(scene.messages.shown.isEmpty(), "no opening message, no permission notice");
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("Views"));
}

void tst_ManageWindow::openWithoutCalendar()
{
    Scene scene;
    ManageWindow window;
    QVERIFY(window.Open(QString()));
    QCOMPARE(ManagingCalendar, True);
    QCOMPARE(Control<QLabel>(window, "lblWhich")->text(),
             QStringLiteral("There is NO currently selected calendar."));
    QStringList disabled = AllEnabled;
    for (QString &state : disabled)
        state[0] = QLatin1Char('-');
    QCOMPARE(Buttons(window), disabled);
    QVERIFY(Control<QPushButton>(window, "btnCancel")->isEnabled());
}

void tst_ManageWindow::openFailureLeavesNoWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    QTest::addRow("composite file")
        << QStringLiteral("Packed")
        << QStringList{QStringLiteral(
               "You cannot access the management options for composite files, you should open "
               "the calendar file first.\r\n\r\nThe act of opening the composite calendar file "
               "will cause it to be 'split' into the normal calendar files, which you may then "
               "access as usual.\r\n")};
    QTest::addRow("unknown name") << QStringLiteral("Nowhere") << QStringList{};
}

void tst_ManageWindow::openFailureLeavesNoWindow()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    Scene scene;
    const QString composite = QDir(scene.home.Documents()).filePath(QStringLiteral("p.cal"));
    QVERIFY(WriteBytes(composite,
                       CompositeBytes(Definition(QStringLiteral("Packed"), QStringLiteral("P")))));
    ScanCatalogue();
    ManageWindow window;
    QVERIFY(!window.Open(name));
    QCOMPARE(ManagingCalendar, False);
    QVERIFY(!window.isVisible());
    QCOMPARE(scene.messages.Texts(), texts);
    QVERIFY(QFileInfo::exists(composite));
    QVERIFY(scene.windows.opened.isEmpty());
}

void tst_ManageWindow::activityHandsOverTheChosenCalendar()
{
    Scene scene(Mine, True, True, {QStringLiteral("Alpha")});
    QVERIFY(WriteBytes(QDir(scene.home.Documents()).filePath(QStringLiteral("p.cal")),
                       CompositeBytes(Definition(QStringLiteral("Packed"), QStringLiteral("P")))));
    QPointer<ManageWindow> manage;
    scene.windows.actions[WindowRole::Management] = [&manage] {
        manage = new ManageWindow;
        manage->setAttribute(Qt::WA_DeleteOnClose);
        manage->Open(ChosenCalendarName);
    };
    HomeWindow activity;
    activity.Prepare();
    activity.show();
    auto *list = Control<QComboBox>(activity, "selExCal");
    list->setCurrentText(QStringLiteral("Packed"));
    QTest::mouseClick(Control<QPushButton>(activity, "btnManage"), Qt::LeftButton);
    QVERIFY2(activity.isVisible(), "a composite file cannot be managed");
    QTRY_VERIFY(!manage); // closed again, deleted later
    QCOMPARE(scene.messages.shown.size(), 1);

    list->setCurrentText(QStringLiteral("Views"));
    QTest::mouseClick(Control<QPushButton>(activity, "btnManage"), Qt::LeftButton);
    QVERIFY(!activity.isVisible());
    QVERIFY(manage && manage->isVisible());
    QCOMPARE(Control<QLabel>(*manage, "lblWhich")->text(), Which(QStringLiteral("Views")));
    delete manage;
}

void tst_ManageWindow::refusalsAndNotices_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("asksName");
    const QString modifyNotice = QStringLiteral(
        "Normally this modify operation would not be permitted, however you can perform this "
        "action as you are the creator of this calendar.");
    QTest::addRow("rename by another user")
        << "btnRename" << QStringLiteral("BEEF")
        << QStringList{QStringLiteral("This calendar cannot be modified.")} << false;
    QTest::addRow("rename by the creator")
        << "btnRename" << Mine << QStringList{modifyNotice} << true;
    QTest::addRow("copy by another user")
        << "btnCopy" << QStringLiteral("BEEF")
        << QStringList{ExportNote, QStringLiteral("This calendar cannot be exported; copying is "
                                                  "considered to be an export operation.")}
        << false;
    QTest::addRow("copy by the creator")
        << "btnCopy" << Mine << QStringList{ExportNote, ExportNotice} << true;
    QTest::addRow("composite by another user")
        << "btnCreateComp" << QStringLiteral("BEEF")
        << QStringList{ExportNote, QStringLiteral("This calendar cannot be exported.")} << false;
    QTest::addRow("composite by the creator")
        << "btnCreateComp" << Mine << QStringList{ExportNote, ExportNotice} << false;
}

void tst_ManageWindow::refusalsAndNotices()
{
    QFETCH(QString, button);
    QFETCH(QString, creator);
    QFETCH(QStringList, texts);
    QFETCH(bool, asksName);
    Scene scene(creator, False, False);
    AnsweredDialogs dialogs{QString()};
    ManageWindow window;
    QVERIFY(window.Open(QStringLiteral("Views")));
    ModalScript script;
    if (asksName)
        script.Then(ModalScript::Click("btnCancel"));
    if (button == QLatin1String("btnRename"))
        window.btnRename_Click();
    else if (button == QLatin1String("btnCopy"))
        window.btnCopy_Click();
    else
        window.btnCreateComp_Click();
    QCOMPARE(scene.messages.Texts(), texts);
    QCOMPARE(script.titles.size(), asksName ? 1 : 0);
    const bool composite = button == QLatin1String("btnCreateComp");
    QCOMPARE(dialogs.asked.size(), composite && creator == Mine ? 1 : 0);
    QCOMPARE(Fixture::Tree(scene.home.Resources()).size(),
             Fixture::Tree(scene.Folder()).size() + 1);
    QCOMPARE(CurrentCalendar().Header.DisplayName, QStringLiteral("Views"));
}

void tst_ManageWindow::rename_data()
{
    QTest::addColumn<QString>("typed"); // empty: Cancel
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("nameAfter");
    const QString taken = QStringLiteral(
        "Sorry, another calendar already exists with this name, unable to perform rename.");
    QTest::addRow("cancelled") << QString() << QStringList{} << QStringLiteral("Views");
    QTest::addRow("same name") << QStringLiteral(" Views ") << QStringList{}
                               << QStringLiteral("Views");
    QTest::addRow("only spaces") << QStringLiteral("   ") << QStringList{}
                                 << QStringLiteral("Views");
    QTest::addRow("new name trimmed")
        << QStringLiteral("  Summer  ")
        << QStringList{QStringLiteral("Your calendar has been renamed.")}
        << QStringLiteral("Summer");
    QTest::addRow("another's name in other case")
        << QStringLiteral("ALPHA") << QStringList{taken} << QStringLiteral("Views");
    QTest::addRow("own name in other case")
        << QStringLiteral("views") << QStringList{taken} << QStringLiteral("Views");
}

void tst_ManageWindow::rename()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    QFETCH(QString, nameAfter);
    Scene scene(Mine, True, True, {QStringLiteral("Alpha")});
    ManageWindow window;
    QVERIFY(window.Open(QStringLiteral("Views")));
    ModalScript script;
    QStringList shown;
    script.Then([&](QWidget &dialog) {
        shown = QStringList{Control<QLabel>(dialog, "lblCopy")->text(),
                            Control<QLineEdit>(dialog, "txtNewName")->text(),
                            Control<QLineEdit>(dialog, "txtNewName")->selectedText(),
                            Control<QPushButton>(dialog, "btnUpdate")->text()};
        if (typed.isEmpty())
            ModalScript::Click("btnCancel")(dialog);
        else
            ModalScript::Type("txtNewName", typed, "btnUpdate")(dialog);
    });
    window.btnRename_Click();

    QCOMPARE(script.titles, QStringList{QStringLiteral("Rename calendar")});
    QCOMPARE(shown, (QStringList{QStringLiteral("Rename \"Views\" as:"), QStringLiteral("Views"),
                                 QStringLiteral("Views"), QStringLiteral("Rename")}));
    QCOMPARE(scene.messages.Texts(), texts);
    QCOMPARE(CurrentCalendar().Header.DisplayName, nameAfter);
    QCOMPARE(CurrentCalendar().Header.FolderName, QStringLiteral("V1"));
    QCOMPARE(Control<QLabel>(window, "lblWhich")->text(), Which(nameAfter));
    CalendarDefinition stored;
    QCOMPARE(DecodeDefinition(ReadBytes(QDir(scene.Folder()).filePath(DefinitionFileName)), stored),
             DecodeResult::Ok);
    QCOMPARE(stored.Header.DisplayName, nameAfter);
    QCOMPARE(FindCatalogued(nameAfter)->EntryName, QStringLiteral("V1"));
}

void tst_ManageWindow::copyBecomesCurrent()
{
    Scene scene(Mine, True, False, {QStringLiteral("Alpha")});
    QVERIFY(WriteBytes(QDir(scene.Folder()).filePath(CompositeCopyName), "kept"));
    ManageWindow window;
    QVERIFY(window.Open(QStringLiteral("Views")));
    ModalScript script;
    script.Then(ModalScript::Type("txtNewName", QStringLiteral("alpha"), "btnUpdate"))
        .Then(ModalScript::Type("txtNewName", QStringLiteral("Views copy"), "btnUpdate"));
    window.btnCopy_Click();
    window.btnCopy_Click();

    QCOMPARE(script.titles,
             (QStringList{QStringLiteral("Copy calendar"), QStringLiteral("Copy calendar")}));
    QCOMPARE(scene.messages.Texts(),
             (QStringList{ExportNote, ExportNotice,
                          QStringLiteral("Sorry, another calendar already exists with this "
                                         "name, unable to perform copy."),
                          ExportNote, ExportNotice,
                          QStringLiteral("Your calendar has been copied, as \"Views copy\".")}));
    const CalendarHeader &header = CurrentCalendar().Header;
    QCOMPARE(header.DisplayName, QStringLiteral("Views copy"));
    QVERIFY(header.FolderName != QLatin1String("V1"));
    QCOMPARE(header.CreatorId, Mine);
    QCOMPARE(header.MayExport, False);
    QCOMPARE(Control<QLabel>(window, "lblWhich")->text(), Which(QStringLiteral("Views copy")));
    QCOMPARE(Tree(CalendarFolderPath(header.FolderName)), Tree(scene.Folder()));
    QCOMPARE(FindCatalogued(QStringLiteral("Views copy"))->EntryName, header.FolderName);
    QCOMPARE(FindCatalogued(QStringLiteral("Views"))->EntryName, QStringLiteral("V1"));
}

void tst_ManageWindow::deleteCalendar_data()
{
    QTest::addColumn<MessageReply>("reply");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("which");
    QTest::addRow("No keeps it") << MessageReply::No << QStringList{QStringLiteral("Alpha")}
                                 << QStringList{DeleteQuestion} << Which(QStringLiteral("Views"));
    QTest::addRow("another calendar becomes current")
        << MessageReply::Yes << QStringList{QStringLiteral("Alpha")}
        << QStringList{DeleteQuestion, Deleted} << Which(QStringLiteral("Alpha"));
    QTest::addRow("the only calendar")
        << MessageReply::Yes << QStringList{} << QStringList{DeleteQuestion, ReferenceLost, Deleted}
        << QStringLiteral("There is NO currently selected calendar.");
}

void tst_ManageWindow::deleteCalendar()
{
    QFETCH(MessageReply, reply);
    QFETCH(QStringList, others);
    QFETCH(QStringList, texts);
    QFETCH(QString, which);
    Scene scene(Mine, True, True, others);
    // A composite file is never unpacked on the user's behalf.
    const QString composite = QDir(scene.home.Documents()).filePath(QStringLiteral("p.cal"));
    QVERIFY(WriteBytes(composite,
                       CompositeBytes(Definition(QStringLiteral("Packed"), QStringLiteral("P")))));
    ScanCatalogue();
    ManageWindow window;
    QVERIFY(window.Open(QStringLiteral("Views")));
    scene.messages.replies.enqueue(reply);
    window.btnDelete_Click();

    QCOMPARE(scene.messages.Texts(), texts);
    QCOMPARE(scene.messages.shown.first().defaultReply, MessageReply::No);
    QCOMPARE(QFileInfo::exists(scene.Folder()), reply == MessageReply::No);
    QCOMPARE(Control<QLabel>(window, "lblWhich")->text(), which);
    QCOMPARE(Control<QPushButton>(window, "btnDelete")->isEnabled(),
             reply == MessageReply::No || !others.isEmpty());
    QVERIFY(QFileInfo::exists(composite));
    QCOMPARE(CatalogueCount(), (reply == MessageReply::No ? 2 : 1) + int(others.size()));
}

void tst_ManageWindow::deleteFailureIsReported()
{
    Scene scene;
    QVERIFY(QDir(scene.Folder()).mkdir(QStringLiteral("inner")));
    ManageWindow window;
    QVERIFY(window.Open(QStringLiteral("Views")));
    scene.messages.replies.enqueue(MessageReply::Yes);
    window.btnDelete_Click();
    QCOMPARE(scene.messages.Texts(),
             (QStringList{DeleteQuestion,
                          QStringLiteral("Unexpected error while deleting the calendar file:\r\n"
                                         "\tDirectory not empty\r\n\r\nThe calendar may not "
                                         "have been successfully deleted.")}));
    QCOMPARE(Tree(scene.Folder()), QStringList{QStringLiteral("inner")});
}

void tst_ManageWindow::createComposite_data()
{
    QTest::addColumn<QString>("answer"); // relative to the documents folder; empty: Cancel
    QTest::addColumn<QString>("written");
    QTest::addRow("cancelled") << QString() << QString();
    QTest::addRow("extension added") << QStringLiteral("mine") << QStringLiteral("mine.cal");
    QTest::addRow("extension kept") << QStringLiteral("mine.bin") << QStringLiteral("mine.bin");
}

void tst_ManageWindow::createComposite()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    Scene scene;
    const QDir documents(scene.home.Documents());
    AnsweredDialogs dialogs(answer.isEmpty() ? QString() : documents.filePath(answer));
    ManageWindow window;
    QVERIFY(window.Open(QStringLiteral("Views")));
    window.btnCreateComp_Click();

    QCOMPARE(dialogs.asked,
             QStringList{QStringLiteral("Save composite file as|Calendar files (*.cal)")});
    QStringList texts{ExportNote};
    if (!written.isEmpty())
        texts.append(QStringLiteral("Composite file created, as:\r\n   \"")
                     + documents.filePath(written) + QStringLiteral("\"\r\n"));
    QCOMPARE(scene.messages.Texts(), texts);
    QCOMPARE(documents.entryList(QDir::Files),
             written.isEmpty() ? QStringList{} : QStringList{written});
    if (!written.isEmpty())
        QVERIFY(ReadBytes(documents.filePath(written)).startsWith(CompositeMagic));
}

void tst_ManageWindow::doneAndCloseBoxGoHome_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addRow("Done") << false;
    QTest::addRow("close box") << true;
}

void tst_ManageWindow::doneAndCloseBoxGoHome()
{
    QFETCH(bool, closeBox);
    Scene scene;
    QPointer<ManageWindow> window = new ManageWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(window->Open(QStringLiteral("Views")));
    if (closeBox) {
        QCloseEvent close;
        QApplication::sendEvent(window, &close);
        QVERIFY(close.isAccepted());
        window->hide();
    } else {
        QTest::mouseClick(Control<QPushButton>(*window, "btnCancel"), Qt::LeftButton);
        QTRY_VERIFY(!window);
    }
    QCOMPARE(ManagingCalendar, False);
    QCOMPARE(scene.windows.opened, QList<WindowRole>{WindowRole::Activity});
    QVERIFY(scene.messages.shown.isEmpty());
    delete window;
}

QTEST_MAIN(tst_ManageWindow)
#include "tst_ManageWindow.moc"
