#include "store/ui/managewindow.h"

#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/busyprogress.h"
#include "widgets/windowlayout.h"
#include "store/caldef.h"
#include "store/calendarfolders.h"
#include "store/catalogue.h"
#include "store/compositefile.h"
#include "store/password.h"
#include "store/permissions.h"
#include "store/ui/dialogparts.h"
#include "store/ui/calendarnamedialog.h"
#include "store/ui/passworddialog.h"
#include "store/ui/lockdialog.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString WhichPrefix = QStringLiteral("The currently selected calendar is:");
const QString LockCaption = QStringLiteral("&LOCK this calendar");
const QString RenameCaption = QStringLiteral("&RENAME this calendar");
const QString CopyCaption = QStringLiteral("&COPY this calendar");
const QString DeleteCaption = QStringLiteral("&DELETE this calendar");
const QString CompositeCaption = QStringLiteral("Create \"composite &file\" from this calendar...");

const QString &DisplayName()
{
    return CurrentCalendar().Header.DisplayName;
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void ReferenceLost()
{
    ShowWarning(QStringLiteral("Unable to update calendar reference; you should close and "
                               "re-open the management window."));
}

QString FailureText(const QString &doing, const QString &error, const QString &done)
{
    return QStringLiteral("Unexpected error while ") + doing + QStringLiteral(" the calendar file:")
           + CRLF + QLatin1Char('\t') + error + CRLF + CRLF
           + QStringLiteral("The calendar may not have been successfully ") + done
           + QLatin1Char('.');
}

QLabel *MakeText(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

ManageWindow::ManageWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ManageWindow"));
    setWindowTitle(QStringLiteral("Ombrel: Manage calendar"));
    setFixedSize(Twips(7440), Twips(7200));

    lblWhich = MakeText(QStringLiteral("lblWhich"),
                        WhichPrefix + QStringLiteral(" \n        <undefined>"), this);
    QFont bold = lblWhich->font();
    bold.setBold(true);
    lblWhich->setFont(bold);
    lblWhich->setGeometry(Twips(120), Twips(120), Twips(7200), Twips(600));

    frmDoLock
        = Named(new QGroupBox(QStringLiteral("Lock calendar"), this), QStringLiteral("frmDoLock"));
    frmDoLock->setGeometry(Twips(120), Twips(840), Twips(7200), Twips(1440));
    btnLock = MakeButton(QStringLiteral("btnLock"), LockCaption, frmDoLock);
    btnLock->setGeometry(Twips(120), Twips(300), Twips(2280), Twips(420));
    lblLock = MakeText(
        QStringLiteral("lblLock"),
        QStringLiteral("Locking your calendar will prevent it from being modified. When you load "
                       "it, you will be taken directly to the Print options. This may be a useful "
                       "option once you have designed your calendar just the way you want it, or "
                       "if you would like to distribute your calendar on-line."),
        frmDoLock);
    lblLock->setGeometry(Twips(2520), Twips(240), Twips(4560), Twips(1140));

    frmCalOpt = Named(new QGroupBox(QStringLiteral("Calendar file operations"), this),
                      QStringLiteral("frmCalOpt"));
    frmCalOpt->setGeometry(Twips(120), Twips(2400), Twips(7200), Twips(1620));
    btnRename = MakeButton(QStringLiteral("btnRename"), RenameCaption, frmCalOpt);
    btnCopy = MakeButton(QStringLiteral("btnCopy"), CopyCaption, frmCalOpt);
    btnDelete = MakeButton(QStringLiteral("btnDelete"), DeleteCaption, frmCalOpt);
    int top = 300;
    for (QPushButton *button : {btnRename, btnCopy, btnDelete}) {
        button->setGeometry(Twips(120), Twips(top), Twips(6960), Twips(400));
        top += 420;
    }

    frmComposite = Named(new QGroupBox(QStringLiteral("Composite files"), this),
                         QStringLiteral("frmComposite"));
    frmComposite->setGeometry(Twips(120), Twips(4140), Twips(7200), Twips(2400));
    lblComp1 = MakeText(
        QStringLiteral("lblComp1"),
        QStringLiteral("Normally, Ombrel stores the images and calendar settings separately, in "
                       "order to make it more flexible for you, however this is not ideal for "
                       "on-line distribution. The \"composite file\" is one single '.cal' file "
                       "which contains all of the components necessary to recreate your calendar "
                       "design."),
        frmComposite);
    lblComp1->setGeometry(Twips(120), Twips(240), Twips(6960), Twips(960));
    btnCreateComp = MakeButton(QStringLiteral("btnCreateComp"), CompositeCaption, frmComposite);
    btnCreateComp->setGeometry(Twips(120), Twips(1260), Twips(6960), Twips(420));
    lblUserDir = MakeText(QStringLiteral("lblUserDir"), ResourceFolder(), frmComposite);
    lblUserDir->setFont(ArialFont(7, true));
    lblUserDir->setGeometry(Twips(120), Twips(1800), Twips(6960), Twips(480));

    auto *btnHelp = MakeHelpButton(HelpTopic::Management, this);
    btnHelp->setGeometry(Twips(120), Twips(6660), Twips(420), Twips(420));
    btnCancel = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("Done"), this);
    btnCancel->setGeometry(Twips(6120), Twips(6660), Twips(1200), Twips(420));
    btnCancel->setDefault(true);

    connect(btnLock, &QPushButton::clicked, this, &ManageWindow::btnLock_Click);
    connect(btnRename, &QPushButton::clicked, this, &ManageWindow::btnRename_Click);
    connect(btnCopy, &QPushButton::clicked, this, &ManageWindow::btnCopy_Click);
    connect(btnDelete, &QPushButton::clicked, this, &ManageWindow::btnDelete_Click);
    connect(btnCreateComp, &QPushButton::clicked, this, &ManageWindow::btnCreateComp_Click);
    connect(btnCancel, &QPushButton::clicked, this, &ManageWindow::btnCancel_Click);
    CentreOnScreen(this);
}

void ManageWindow::OpenChosenCalendar()
{
    Open(ChosenCalendarName);
}

bool ManageWindow::Open(const QString &name)
{
    ManagingCalendar = True;
    if (name.isEmpty()) {
        PrepareWithoutCalendar();
    } else if (OpenCatalogued(name, true)) {
        PrepareForCalendar();
    } else {
        CloseWindow();
        return false;
    }
    show();
    btnCancel->setFocus();
    return true;
}

void ManageWindow::PrepareForCalendar()
{
    lblWhich->setText(WhichPrefix + QStringLiteral("\n        ") + Quoted(DisplayName())
                      + QLatin1Char('.'));
    btnLock->setText(LockCaption);
    btnRename->setText(RenameCaption);
    btnCopy->setText(CopyCaption);
    btnDelete->setText(DeleteCaption);
    btnCreateComp->setText(CompositeCaption);
    for (QPushButton *button : {btnLock, btnRename, btnCopy, btnDelete, btnCreateComp})
        button->setEnabled(true);
    if (!CheckPermission(Operation::Modify, false)) {
        btnRename->setEnabled(false);
        btnRename->setText(QStringLiteral("Modifying this calendar has been disallowed."));
    }
    if (!CheckPermission(Operation::Export, false)) {
        btnCopy->setEnabled(false);
        btnCopy->setText(QStringLiteral("Copying this calendar has been disallowed."));
        btnCreateComp->setEnabled(false);
        btnCreateComp->setText(QStringLiteral("Exporting this calendar has been disallowed."));
    }
}

void ManageWindow::PrepareWithoutCalendar()
{
    lblWhich->setText(QStringLiteral("There is NO currently selected calendar."));
    for (QPushButton *button : {btnLock, btnRename, btnCopy, btnDelete, btnCreateComp})
        button->setEnabled(false);
}

void ManageWindow::btnLock_Click()
{
    QString typed;
    if (HasPassword(CurrentCalendar().Texts)
        && !PasswordDialog::ConfirmPassword(
            QStringLiteral("This calendar file has specific options set which are protected by "
                           "a password. Please enter this password..."),
            &typed, this))
        return;
    hide();
    {
        LockDialog lock(typed);
        typed.clear();
        lock.setWindowTitle(QStringLiteral("Lock calendar ") + Quoted(DisplayName()));
        lock.exec();
    }
    show();
}

QString ManageWindow::AskNewName(const QString &title, const QString &verb, const QString &button)
{
    const QString name
        = CalendarNameDialog::Ask(title,
                       verb + QLatin1Char(' ') + Quoted(DisplayName()) + QStringLiteral(" as:"),
                       DisplayName(), button, this)
              .trimmed();
    // An empty name would leave a calendar that nobody can pick from the list.
    if (name == CalendarNameDialog::CancelMarker || name == DisplayName() || name.isEmpty())
        return {};
    if (IsNameCatalogued(name)) {
        ShowWarning(QStringLiteral("Sorry, another calendar already exists with this name, "
                                   "unable to perform ")
                    + verb.toLower() + QLatin1Char('.'));
        return {};
    }
    return name;
}

void ManageWindow::btnRename_Click()
{
    if (!CheckPermission(Operation::Modify, true)) {
        ShowInformation(QStringLiteral("This calendar cannot be modified."));
        return;
    }
    const QString name = AskNewName(QStringLiteral("Rename calendar"), QStringLiteral("Rename"),
                                    QStringLiteral("Rename"));
    if (name.isEmpty() || !RenameCurrentCalendar(name))
        return;
    if (!ReopenFolderCalendar(CurrentCalendar().Header.FolderName)) {
        ReferenceLost();
        return;
    }
    PrepareForCalendar();
    ShowInformation(QStringLiteral("Your calendar has been renamed."));
}

void ManageWindow::btnCopy_Click()
{
    ShowEmbeddedMessage(CurrentCalendar().Texts.ExportMessage);
    if (!CheckPermission(Operation::Export, true)) {
        ShowInformation(QStringLiteral("This calendar cannot be exported; copying is considered "
                                       "to be an export operation."));
        return;
    }
    const QString name = AskNewName(QStringLiteral("Copy calendar"), QStringLiteral("Copy"),
                                    QStringLiteral("Copy"));
    if (name.isEmpty())
        return;
    QString error;
    if (!CopyCurrentCalendar(name, error)) {
        if (!error.isEmpty())
            ShowWarning(FailureText(QStringLiteral("copying"), error, QStringLiteral("copied")));
        return;
    }
    if (!ReopenFolderCalendar(CurrentCalendar().Header.FolderName)) {
        ReferenceLost();
        return;
    }
    PrepareForCalendar();
    ShowInformation(QStringLiteral("Your calendar has been copied, as ") + Quoted(DisplayName())
                    + QLatin1Char('.'));
}

void ManageWindow::btnDelete_Click()
{
    if (!AskYesNo(QStringLiteral("You wish to delete the calendar:") + CRLF + QLatin1Char('\t')
                  + DisplayName() + CRLF + CRLF
                  + QStringLiteral("This operation CANNOT be undone; are you really sure that you "
                                   "want to delete this calendar?")))
        return;
    QString error;
    if (!DeleteCalendarFolder(CurrentCalendar().Header.FolderName, error)) {
        ShowWarning(FailureText(QStringLiteral("deleting"), error, QStringLiteral("deleted")));
        return;
    }
    if (ReopenLastFolderCalendar()) {
        PrepareForCalendar();
    } else {
        // The deleted calendar must not stay open for the other operations.
        PrepareWithoutCalendar();
        ReferenceLost();
    }
    ShowInformation(QStringLiteral("Calendar deleted."));
}

void ManageWindow::btnCreateComp_Click()
{
    ShowEmbeddedMessage(CurrentCalendar().Texts.ExportMessage);
    if (!CheckPermission(Operation::Export, true)) {
        ShowInformation(QStringLiteral("This calendar cannot be exported."));
        return;
    }
    QString path
        = CurrentDialogs().SaveFileName(QStringLiteral("Save composite file as"), DocumentsFolder(),
                                        QStringLiteral("Calendar files (*.cal)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cal");
    BusyProgress progress;
    WriteComposite(path, progress);
}

void ManageWindow::btnCancel_Click()
{
    ManagingCalendar = False;
    OpenWindow(WindowRole::Activity);
    CloseWindow();
}

void ManageWindow::CloseWindow()
{
    closingByProgram = true;
    ManagingCalendar = False;
    close();
}

void ManageWindow::reject()
{
    btnCancel_Click();
}

void ManageWindow::closeEvent(QCloseEvent *event)
{
    ManagingCalendar = False;
    // The close box goes home as "Done" does, so the program never runs on without a window.
    if (!closingByProgram)
        OpenWindow(WindowRole::Activity);
    event->accept();
}
