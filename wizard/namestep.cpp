/*
 * First wizard step, in which the user names the calendar. load shows the step with the stored
 * name, or a default with today's date, all selected. Continue checks a new calendar's name
 * against the catalogue. It then writes the name into the header, with a folder name and creation
 * date for a new calendar, saves, and hands over to the paper size step. Cancel asks before
 * handing back to the activity choice. A calendar counts as new throughout while its header has no
 * folder name.
 */
#include "wizard/namestep.h"

#include "platform/clock.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/calendarfolders.h"
#include "store/catalogue.h"
#include "store/newcalendar.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"
#include "widgets/wizardstep.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
// The name box accepts at most this many characters; longer typed or pasted text is cut off by the
// line edit.
constexpr int MaximumNameLength = 128;
} // namespace

NameStep::NameStep(CalendarDocument &document, QWidget *parent)
    : WizardStep(parent)
    , m_nameFrame(named(new QGroupBox(QStringLiteral("Name your calendar"), this), "frmName"))
    , m_nameLabel(named(
          new QLabel(QStringLiteral("What would you like to call your calendar?"), m_nameFrame),
          "lblName"))
    , m_nameEdit(named(new QLineEdit(m_nameFrame), "txtName"))
    , m_comment(named(
          new QLabel(QStringLiteral("Note: This is asking for a name, not a filename, so you may "
                                    "give your calendar any convenient name, such as \"2007 my "
                                    "kittens\". The name you give here is how your calendar "
                                    "will be selected when you come to \"Open\" it later on..."),
                     m_nameFrame),
          "lblComment"))
    , m_continueButton(named(new QPushButton(QStringLiteral("Continue"), this), "btnContinue"))
    , m_cancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel"))
    , m_helpButton(named(new QToolButton(this), "btnHelp"))
    , m_document(document)
{
    setWindowTitle(QStringLiteral("Ombrel: Step one - name your calendar"));
    // Sizes are twips converted to pixels, and the step cannot be resized.
    setFixedSize(twips(6600), twips(3660));
    m_nameFrame->setGeometry(twips(120), twips(120), twips(6360), twips(2820));
    m_nameLabel->setGeometry(twips(240), twips(360), twips(5880), twips(285));
    m_nameEdit->setGeometry(twips(240), twips(720), twips(5880), twips(420));
    m_nameEdit->setFont(arialFont(12, true));
    m_nameEdit->setMaxLength(MaximumNameLength);
    m_comment->setGeometry(twips(240), twips(1260), twips(5880), twips(1440));
    m_comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_comment->setWordWrap(true);
    m_helpButton->setGeometry(twips(120), twips(3120), twips(420), twips(420));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_cancelButton->setGeometry(twips(3840), twips(3120), twips(1260), twips(420));
    m_continueButton->setGeometry(twips(5220), twips(3120), twips(1260), twips(420));
    QFont bold = m_continueButton->font();
    bold.setBold(true);
    m_continueButton->setFont(bold);
    // As the default button, Continue is pressed by Enter in the name box.
    m_continueButton->setDefault(true);
    connect(m_continueButton, &QPushButton::clicked, this, &NameStep::continueClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &NameStep::cancelClicked);
    connectHelp(m_helpButton, HelpTopic::Naming);
    fitTexts(this);
    centreOnScreen(this);
}

void NameStep::load()
{
    show();
    const QString name = m_document.calendar().header.displayName;
    // An empty stored name gives "New calendar - " followed by today's date in the system locale's
    // short format.
    m_nameEdit->setText(name.isEmpty()
                            ? QStringLiteral("New calendar - ")
                                  + QLocale::system().toString(now().date(), QLocale::ShortFormat)
                            : name);
    m_nameEdit->setFocus();
    // Everything is selected so that typing replaces the offered name at once.
    m_nameEdit->selectAll();
}

void NameStep::continueClicked()
{
    // Trimmed before the check and before storing, so " Kittens " and "Kittens" count as the same
    // name.
    const QString name = m_nameEdit->text().trimmed();
    // A calendar that exists already may take any name, even another calendar's.
    if (m_document.calendar().header.folderName.isEmpty()
        && isNameCatalogued(Catalogue::scan().entries(), name)) {
        showWarning(QStringLiteral("Sorry, another calendar already exists with this name.\r\n"
                                   "Please call your new calendar something else."));
        return;
    }
    {
        const CalendarEdit edit = m_document.edit();
        CalendarHeader &header = edit->header;
        header.displayName = name;
        // Folder name and creation date are set only the first time; renaming an existing calendar
        // keeps both.
        if (header.folderName.isEmpty()) {
            header.folderName = newFolderName();
            // The creation date is today's midnight, stored as an OLE date.
            header.created = toOleDate(now().date().startOfDay());
        }
        nameNewCalendar(header);
    }
    // A failed save has been reported; the calendar goes on to step two all the same.
    showOutcome(m_document.save(m_document.calendar().header.folderName));
    // The step is closed before the hand-over, so only the next window remains open.
    closeStep();
    emit handOver(WindowRole::PaperSize);
}

void NameStep::cancelClicked()
{
    // A calendar not yet created gets a plain yes/no question; one already saved goes through
    // askAbandonCalendar.
    const bool leave
        = m_document.calendar().header.folderName.isEmpty()
              ? askYesNo(QStringLiteral("No calendar has been created yet. Do you wish to "
                                        "return to the initial activity choice?"))
              : askAbandonCalendar();
    // Declining keeps the step open with the typed name untouched.
    if (!leave)
        return;
    closeStep();
    emit handOver(WindowRole::Activity);
}
