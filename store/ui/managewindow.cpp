/*
 * Runs the manage window for the calendar open in the shared CalendarDocument: lock, rename, copy,
 * delete, and pack into a composite file. openCalendar loads a catalogue entry (or none) into the
 * document, sets the buttons and shows the window, so it comes before any operation. Rename, copy
 * and delete change the files through the store functions and then reopen a calendar, so the
 * document follows the change. After a successful reopen, prepareForCalendar relabels and
 * re-enables the buttons according to the calendar's permissions. Done, Escape and the close box
 * each end up emitting handOver(WindowRole::Activity). m_closingByProgram keeps closeEvent from
 * emitting it a second time, and from emitting it when the program closes the window itself.
 */
#include "store/ui/managewindow.h"

#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/calendarfolders.h"
#include "store/catalogue.h"
#include "store/compositejob.h"
#include "store/password.h"
#include "store/permissions.h"
#include "store/ui/calendarnamedialog.h"
#include "store/ui/dialogparts.h"
#include "store/ui/lockdialog.h"
#include "store/ui/passworddialog.h"
#include "widgets/jobrunner.h"
#include "widgets/windowlayout.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Shared by the constructor's placeholder text and prepareForCalendar, which adds the calendar's
// name on the next line.
const QString WhichPrefix = QStringLiteral("The currently selected calendar is:");
// The captions are kept as constants because prepareForCalendar replaces some of them with
// "disallowed" texts and must restore them for the next calendar.
const QString LockCaption = QStringLiteral("&LOCK this calendar");
const QString RenameCaption = QStringLiteral("&RENAME this calendar");
const QString CopyCaption = QStringLiteral("&COPY this calendar");
const QString DeleteCaption = QStringLiteral("&DELETE this calendar");
const QString CompositeCaption = QStringLiteral("Create \"composite &file\" from this calendar...");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Shown when a reopen after rename, copy or delete fails, which leaves the document out of step
// with the files.
void referenceLost()
{
    showWarning(QStringLiteral("Unable to update calendar reference; you should close and "
                               "re-open the management window."));
}

// Shows what a calendar would tell its user before exporting it; true when it may be exported.
bool mayExport(const Calendar &calendar)
{
    // The embedded export message and the creator notice are shown before the permission check, so
    // the user sees them even when export is refused.
    if (const auto message = embeddedMessage(calendar.texts.exportMessage))
        showMessage(*message);
    if (const auto notice = creatorNotice(calendar, Operation::Export))
        showMessage(*notice);
    return checkPermission(calendar, Operation::Export);
}

QLabel *makeText(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

ManageWindow::ManageWindow(CalendarDocument &document, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_document(document)
    , m_jobs(new JobRunner(this))
{
    setObjectName(QStringLiteral("ManageWindow"));
    setWindowTitle(QStringLiteral("Ombrel: Manage calendar"));
    setFixedSize(twips(7440), twips(7200));

    // The placeholder "<undefined>" stays until openCalendar fills the label in.
    m_calendarName = makeText(QStringLiteral("lblWhich"),
                              WhichPrefix + QStringLiteral(" \n        <undefined>"), this);
    QFont bold = m_calendarName->font();
    bold.setBold(true);
    m_calendarName->setFont(bold);
    m_calendarName->setGeometry(twips(120), twips(120), twips(7200), twips(600));

    m_lockFrame
        = named(new QGroupBox(QStringLiteral("Lock calendar"), this), QStringLiteral("frmDoLock"));
    m_lockFrame->setGeometry(twips(120), twips(840), twips(7200), twips(1440));
    m_lockButton = makeButton(QStringLiteral("btnLock"), LockCaption, m_lockFrame);
    m_lockButton->setGeometry(twips(120), twips(300), twips(2280), twips(420));
    m_lockNote = makeText(
        QStringLiteral("lblLock"),
        QStringLiteral("Locking your calendar will prevent it from being modified. When you load "
                       "it, you will be taken directly to the Print options. This may be a useful "
                       "option once you have designed your calendar just the way you want it, or "
                       "if you would like to distribute your calendar on-line."),
        m_lockFrame);
    m_lockNote->setGeometry(twips(2520), twips(240), twips(4560), twips(1140));

    m_calendarFrame = named(new QGroupBox(QStringLiteral("Calendar file operations"), this),
                            QStringLiteral("frmCalOpt"));
    m_calendarFrame->setGeometry(twips(120), twips(2400), twips(7200), twips(1620));
    m_renameButton = makeButton(QStringLiteral("btnRename"), RenameCaption, m_calendarFrame);
    m_copyButton = makeButton(QStringLiteral("btnCopy"), CopyCaption, m_calendarFrame);
    m_deleteButton = makeButton(QStringLiteral("btnDelete"), DeleteCaption, m_calendarFrame);
    // The three file buttons stand at twips(300), 720 and 1140, each twips(400) high, with
    // twips(20) between them.
    int top = 300;
    for (QPushButton *button : {m_renameButton, m_copyButton, m_deleteButton}) {
        button->setGeometry(twips(120), twips(top), twips(6960), twips(400));
        top += 420;
    }

    m_compositeFrame = named(new QGroupBox(QStringLiteral("Composite files"), this),
                             QStringLiteral("frmComposite"));
    m_compositeFrame->setGeometry(twips(120), twips(4140), twips(7200), twips(2400));
    m_compositeNote = makeText(
        QStringLiteral("lblComp1"),
        QStringLiteral("Normally, Ombrel stores the images and calendar settings separately, in "
                       "order to make it more flexible for you, however this is not ideal for "
                       "on-line distribution. The \"composite file\" is one single '.cal' file "
                       "which contains all of the components necessary to recreate your calendar "
                       "design."),
        m_compositeFrame);
    m_compositeNote->setGeometry(twips(120), twips(240), twips(6960), twips(960));
    m_compositeButton
        = makeButton(QStringLiteral("btnCreateComp"), CompositeCaption, m_compositeFrame);
    m_compositeButton->setGeometry(twips(120), twips(1260), twips(6960), twips(420));
    // Shows the path that resourceFolder() returns, in a small font under the composite button.
    m_folderNote = makeText(QStringLiteral("lblUserDir"), resourceFolder(), m_compositeFrame);
    m_folderNote->setFont(arialFont(7, true));
    m_folderNote->setGeometry(twips(120), twips(1800), twips(6960), twips(480));

    auto *helpButton = makeHelpButton(HelpTopic::Management, this);
    helpButton->setGeometry(twips(120), twips(6660), twips(420), twips(420));
    m_cancelButton = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Done"), this);
    m_cancelButton->setGeometry(twips(6120), twips(6660), twips(1200), twips(420));
    // As the default button, Done answers Enter.
    m_cancelButton->setDefault(true);

    connect(m_lockButton, &QPushButton::clicked, this, &ManageWindow::lockClicked);
    connect(m_renameButton, &QPushButton::clicked, this, &ManageWindow::renameClicked);
    connect(m_copyButton, &QPushButton::clicked, this, &ManageWindow::copyClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &ManageWindow::deleteClicked);
    connect(m_compositeButton, &QPushButton::clicked, this, &ManageWindow::createCompositeClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ManageWindow::cancelClicked);
    fitTexts(this);
    centreOnScreen(this);
}

bool ManageWindow::openCalendar(const QString &name)
{
    // An empty name opens the window with no calendar and all operations greyed out.
    if (name.isEmpty())
        return openCalendar(nullptr);
    // The catalogue is scanned anew on each call. A name that is not in it closes the window,
    // without a hand-over, and returns false.
    const Catalogue catalogue = Catalogue::scan();
    if (const CatalogueEntry *entry = catalogue.find(name))
        return openCalendar(entry);
    closeWindow();
    return false;
}

bool ManageWindow::openCalendar(const CatalogueEntry *entry)
{
    // A failed open shows its outcome, closes the window and returns false. Otherwise the window
    // is shown with the focus on Done.
    if (!entry) {
        prepareWithoutCalendar();
    } else if (showOutcome(openCatalogued(m_document, *entry, true))) {
        prepareForCalendar();
    } else {
        closeWindow();
        return false;
    }
    show();
    m_cancelButton->setFocus();
    return true;
}

void ManageWindow::prepareForCalendar()
{
    // Every caption and enabled state is first reset, because the calendar shown before may have
    // had some of them disabled and relabelled.
    m_calendarName->setText(WhichPrefix + QStringLiteral("\n        ")
                            + quoted(m_document.calendar().header.displayName) + QLatin1Char('.'));
    m_lockButton->setText(LockCaption);
    m_renameButton->setText(RenameCaption);
    m_copyButton->setText(CopyCaption);
    m_deleteButton->setText(DeleteCaption);
    m_compositeButton->setText(CompositeCaption);
    for (QPushButton *button :
         {m_lockButton, m_renameButton, m_copyButton, m_deleteButton, m_compositeButton})
        button->setEnabled(true);
    // Rename needs modify permission, and copy and composite need export permission. Lock and
    // delete stay enabled whatever the permissions say.
    if (!checkPermission(m_document.calendar(), Operation::Modify)) {
        m_renameButton->setEnabled(false);
        m_renameButton->setText(QStringLiteral("Modifying this calendar has been disallowed."));
    }
    if (!checkPermission(m_document.calendar(), Operation::Export)) {
        m_copyButton->setEnabled(false);
        m_copyButton->setText(QStringLiteral("Copying this calendar has been disallowed."));
        m_compositeButton->setEnabled(false);
        m_compositeButton->setText(QStringLiteral("Exporting this calendar has been disallowed."));
    }
}

void ManageWindow::prepareWithoutCalendar()
{
    m_calendarName->setText(QStringLiteral("There is NO currently selected calendar."));
    for (QPushButton *button :
         {m_lockButton, m_renameButton, m_copyButton, m_deleteButton, m_compositeButton})
        button->setEnabled(false);
}

void ManageWindow::lockClicked()
{
    QString typed;
    // A password is asked for only when the calendar has one. A refused or cancelled prompt
    // returns before the window is hidden.
    if (hasPassword(m_document.calendar().texts)
        && !PasswordDialog::confirmPassword(
            m_document.calendar(),
            QStringLiteral("This calendar file has specific options set which are protected by "
                           "a password. Please enter this password..."),
            &typed, this))
        return;
    // The manage window is hidden while the modal lock dialog runs, and shown again afterwards.
    hide();
    {
        LockDialog lock(m_document, typed);
        // The local copy is cleared once the dialog holds the password. The dialog's own box is
        // cleared when the block ends and the dialog is destroyed.
        typed.clear();
        lock.setWindowTitle(QStringLiteral("Lock calendar ")
                            + quoted(m_document.calendar().header.displayName));
        lock.exec();
    }
    show();
}

QString ManageWindow::askNewName(const QString &title, const QString &verb, const QString &button,
                                 bool ownNameIsNoChange)
{
    // The current name is offered as the default, and the answer is trimmed before any test.
    const QString name
        = CalendarNameDialog::ask(title,
                                  verb + QLatin1Char(' ')
                                      + quoted(m_document.calendar().header.displayName)
                                      + QStringLiteral(" as:"),
                                  m_document.calendar().header.displayName, button, this)
              .trimmed();
    // An empty name would leave a calendar that nobody can pick from the list. Keeping its own
    // name renames nothing; a copy under it is refused below like any name in use.
    if (name == CalendarNameDialog::cancelMarker || name.isEmpty()
        || (ownNameIsNoChange && name == m_document.calendar().header.displayName))
        return {};
    // The catalogue is scanned again, so a name taken since the window opened is still caught. For
    // the verb "Copy" the warning ends "unable to perform copy.".
    if (isNameCatalogued(Catalogue::scan().entries(), name)) {
        showWarning(QStringLiteral("Sorry, another calendar already exists with this name, "
                                   "unable to perform ")
                    + verb.toLower() + QLatin1Char('.'));
        return {};
    }
    return name;
}

void ManageWindow::renameClicked()
{
    // The creator notice is shown before the permission check, as mayExport does for exports.
    if (const auto notice = creatorNotice(m_document.calendar(), Operation::Modify))
        showMessage(*notice);
    if (!checkPermission(m_document.calendar(), Operation::Modify)) {
        showInformation(QStringLiteral("This calendar cannot be modified."));
        return;
    }
    const QString name = askNewName(QStringLiteral("Rename calendar"), QStringLiteral("Rename"),
                                    QStringLiteral("Rename"), true);
    // An empty name means the user cancelled or was refused, so nothing is renamed.
    if (name.isEmpty() || !showOutcome(renameCalendar(m_document, name)))
        return;
    // The calendar is reopened by the folder name held in the document after renameCalendar, so
    // the header shown matches the renamed files.
    if (!showOutcome(reopenFolderCalendar(m_document, m_document.calendar().header.folderName))) {
        referenceLost();
        return;
    }
    prepareForCalendar();
    showInformation(QStringLiteral("Your calendar has been renamed."));
}

void ManageWindow::copyClicked()
{
    if (!mayExport(m_document.calendar())) {
        showInformation(QStringLiteral("This calendar cannot be exported; copying is considered "
                                       "to be an export operation."));
        return;
    }
    // Copying counts as an export, so mayExport decides it. An empty answer from askNewName means
    // there is nothing to copy to.
    const QString name = askNewName(QStringLiteral("Copy calendar"), QStringLiteral("Copy"),
                                    QStringLiteral("Copy"), false);
    if (name.isEmpty())
        return;
    if (!showOutcome(copyCalendar(m_document, name)))
        return;
    if (!showOutcome(reopenFolderCalendar(m_document, m_document.calendar().header.folderName))) {
        referenceLost();
        return;
    }
    prepareForCalendar();
    // The message quotes the display name read after the reopen, so it names whichever calendar
    // copyCalendar left in the document.
    showInformation(QStringLiteral("Your calendar has been copied, as ")
                    + quoted(m_document.calendar().header.displayName) + QLatin1Char('.'));
}

void ManageWindow::deleteClicked()
{
    if (!askYesNo(QStringLiteral("You wish to delete the calendar:") + CRLF + QLatin1Char('\t')
                  + m_document.calendar().header.displayName + CRLF + CRLF
                  + QStringLiteral("This operation CANNOT be undone; are you really sure that you "
                                   "want to delete this calendar?")))
        return;
    // A failed delete shows its outcome and stops before any reopen.
    if (!showOutcome(deleteCalendarFolder(m_document.calendar().header.folderName)))
        return;
    // Another calendar is reopened so the window has something to work on. Whether or not that
    // works, "Calendar deleted." follows.
    if (showOutcome(reopenLastFolderCalendar(m_document))) {
        prepareForCalendar();
    } else {
        // The deleted calendar must not stay open for the other operations.
        prepareWithoutCalendar();
        referenceLost();
    }
    showInformation(QStringLiteral("Calendar deleted."));
}

void ManageWindow::createCompositeClicked()
{
    if (!mayExport(m_document.calendar())) {
        showInformation(QStringLiteral("This calendar cannot be exported."));
        return;
    }
    const QString path = currentDialogs().saveFileName(
        QStringLiteral("Save composite file as"), documentsFolder(),
        QStringLiteral("Calendar files (*.cal)"), QStringLiteral("cal"));
    if (path.isEmpty())
        return;
    // The packing job gets the calendar, its folder and the chosen path. m_jobs runs it, and the
    // callback shows its outcome; this method returns once the job is handed over.
    m_jobs->start(std::make_unique<PackJob>(m_document.calendar(), m_document.folderPath(), path),
                  [](const Outcome &outcome) { showOutcome(outcome); });
}

// Done hands the activity role over before closing, so closeEvent must not emit it again.
void ManageWindow::cancelClicked()
{
    emit handOver(WindowRole::Activity);
    closeWindow();
}

void ManageWindow::closeWindow()
{
    // Set before close() so that closeEvent, which close() triggers, skips the hand-over.
    m_closingByProgram = true;
    close();
}

// Escape and the dialog's own reject path go through Done, so they hand over as well.
void ManageWindow::reject()
{
    cancelClicked();
}

void ManageWindow::closeEvent(QCloseEvent *event)
{
    // The close box goes home as "Done" does, so the program never runs on without a window.
    if (!m_closingByProgram)
        emit handOver(WindowRole::Activity);
    // The close is always accepted; the flag decides only whether handOver is emitted.
    event->accept();
}
