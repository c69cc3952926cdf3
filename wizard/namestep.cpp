#include "wizard/namestep.h"

#include "platform/clock.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "widgets/wizardstep.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "platform/useridentity.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int MaximumNameLength = 128;

// What step one stores every time it continues, also on a return from step two.
void StoreNewCalendarValues(CalendarHeader &header)
{
    const QString identity = UserIdentity().left(4);
    header.CreatorId = identity.isEmpty() ? QStringLiteral("0000") : identity;
    header.MayPrint = True;
    header.MayExport = True;
    header.MayModify = True;
    header.KeepParts = True;
    header.PrintLandscape = False;
    header.PageWidthMm = 210;
    header.PageHeightMm = 297;
    header.PaperSizeCode = 9;
    header.Orientation = 1;
    header.StageReached = 1;
}

// True when a calendar of the catalogue as last scanned has the name, ignoring letter case and
// leading and trailing spaces.
bool NameTaken(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : Catalogue()) {
        if (entry.DisplayName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
} // namespace

NameStep::NameStep(QWidget *parent)
    : WizardStep(parent)
    , frmName(Named(new QGroupBox(QStringLiteral("Name your calendar"), this), "frmName"))
    , lblName(
          Named(new QLabel(QStringLiteral("What would you like to call your calendar?"), frmName),
                "lblName"))
    , txtName(Named(new QLineEdit(frmName), "txtName"))
    , lblComment(Named(
          new QLabel(QStringLiteral("Note: This is asking for a name, not a filename, so you may "
                                    "give your calendar any convenient name, such as \"2007 my "
                                    "kittens\". The name you give here is how your calendar "
                                    "will be selected when you come to \"Open\" it later on..."),
                     frmName),
          "lblComment"))
    , btnContinue(Named(new QPushButton(QStringLiteral("Continue"), this), "btnContinue"))
    , btnCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel"))
    , btnHelp(Named(new QToolButton(this), "btnHelp"))
{
    setWindowTitle(QStringLiteral("Ombrel: Step one - name your calendar"));
    setFixedSize(Twips(6600), Twips(3660));
    frmName->setGeometry(Twips(120), Twips(120), Twips(6360), Twips(2820));
    lblName->setGeometry(Twips(240), Twips(360), Twips(5880), Twips(285));
    txtName->setGeometry(Twips(240), Twips(720), Twips(5880), Twips(420));
    txtName->setFont(ArialFont(12, true));
    txtName->setMaxLength(MaximumNameLength);
    lblComment->setGeometry(Twips(240), Twips(1260), Twips(5880), Twips(1440));
    lblComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblComment->setWordWrap(true);
    btnHelp->setGeometry(Twips(120), Twips(3120), Twips(420), Twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnCancel->setGeometry(Twips(3840), Twips(3120), Twips(1260), Twips(420));
    btnContinue->setGeometry(Twips(5220), Twips(3120), Twips(1260), Twips(420));
    QFont bold = btnContinue->font();
    bold.setBold(true);
    btnContinue->setFont(bold);
    btnContinue->setDefault(true);
    connect(btnContinue, &QPushButton::clicked, this, &NameStep::btnContinue_Click);
    connect(btnCancel, &QPushButton::clicked, this, &NameStep::btnCancel_Click);
    connect(btnHelp, &QToolButton::clicked, this, [] { ShowHelp(HelpTopic::Naming); });
    CentreOnScreen(this);
}

void NameStep::Load()
{
    show();
    const QString name = CurrentCalendar().Header.DisplayName;
    txtName->setText(name.isEmpty()
                         ? QStringLiteral("New calendar - ")
                               + QLocale::system().toString(Now().date(), QLocale::ShortFormat)
                         : name);
    txtName->setFocus();
    txtName->selectAll();
}

void NameStep::btnContinue_Click()
{
    const QString name = txtName->text().trimmed();
    CalendarHeader &header = CurrentCalendar().Header;
    // A calendar that exists already may take any name, even another calendar's.
    if (header.FolderName.isEmpty() && NameTaken(name)) {
        ShowWarning(QStringLiteral("Sorry, another calendar already exists with this name.\r\n"
                                   "Please call your new calendar something else."));
        return;
    }
    header.DisplayName = name;
    if (header.FolderName.isEmpty()) {
        header.FolderName = NewFolderName();
        header.Created = ToOleDate(Now().date().startOfDay());
    }
    StoreNewCalendarValues(header);
    // A failed save has been reported; the calendar goes on to step two all the same.
    SaveDefinition(header.FolderName);
    CloseStep();
    if (!OpenWindow(WindowRole::PaperSize))
        OpenWindow(WindowRole::Activity);
}

void NameStep::btnCancel_Click()
{
    const bool leave
        = CurrentCalendar().Header.FolderName.isEmpty()
              ? AskYesNo(QStringLiteral("No calendar has been created yet. Do you wish to "
                                        "return to the initial activity choice?"))
              : AskAbandonCalendar();
    if (!leave)
        return;
    CloseStep();
    OpenWindow(WindowRole::Activity);
}
