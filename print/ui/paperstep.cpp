/*
 * Runs the wizard's paper step, where the user picks a page size and an orientation with radio
 * buttons. Each click updates a working PageSetup copy, turns it again for the current printer and
 * redraws the example of the page on that printer's paper. load copies the document's page into
 * that copy and ticks the matching buttons. Once the window is drawn, it warns when the printer
 * holds paper other than A4 or A5. Continue refuses while the last example came out too big;
 * otherwise it gives the calendar the chosen page, saves the document and hands over to the
 * designer, while Cancel hands back to the naming step.
 */
#include "print/ui/paperstep.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/newcalendar.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {
// Line breaks inside the message texts built below.
const QString CrLf = QStringLiteral("\r\n");
// The choices in the order of their buttons.
constexpr std::array<PaperSize, 2> Sizes{PaperSize::A4, PaperSize::A5};
// Indexed like m_orientationButtons, as Sizes is indexed like m_sizeButtons: the click handlers
// and load both rely on index 0 being A4 or Portrait and index 1 being A5 or Landscape.
constexpr std::array<Orientation, 2> Orientations{Orientation::Portrait, Orientation::Landscape};

// Builds a button caption from a page size in millimetres: A4 with a 210 by 297 page gives "A4
// (210mm × 297mm)".
QString sizeCaption(const QString &name, QSizeF page)
{
    return name + QStringLiteral(" (") + QString::number(page.width()) + QStringLiteral("mm × ")
           + QString::number(page.height()) + QStringLiteral("mm)");
}
} // namespace

// The text for checkPrinterPaper's information box; paperName names the printer's paper from its
// code.
QString otherPaperMessage(PaperSize printerPaper)
{
    return QStringLiteral("Your printer is configured to use ") + paperName(qint16(printerPaper))
           + QStringLiteral(" paper.") + CrLf + CrLf + AppInfo::Title + QStringLiteral(" is ")
           + QStringLiteral("designed to work with, and works best with, ")
           + QStringLiteral("A4 (297 × 210 mm) paper; or at a push A5 (210 ")
           + QStringLiteral("× 148.5 mm).") + CrLf + CrLf
           + QStringLiteral("You may continue, however ") + AppInfo::Title + QStringLiteral(" may ")
           + QStringLiteral("not produce the results we'd hope for when ")
           + QStringLiteral("printing to the wrong paper size.") + CrLf;
}

// Every widget is parented to the step or to one of its group boxes, so Qt deletes them with the
// step. The buttons can take a group as parent because the header declares each group before its
// buttons, and members are initialised in declaration order. The example image has the picture
// label's size, so the drawn example fills it.
PaperStep::PaperStep(CalendarDocument &document, QWidget *parent)
    : WizardStep(parent)
    , m_sizeGroup(new QGroupBox(QStringLiteral("Size"), this))
    , m_sizeButtons{new QRadioButton(QStringLiteral("A4 (210mm x 297mm)"), m_sizeGroup),
                    new QRadioButton(QStringLiteral("A5 (145.5mm x 210mm)"), m_sizeGroup)}
    , m_orientationGroup(new QGroupBox(QStringLiteral("Orientation"), this))
    , m_orientationButtons{new QRadioButton(QStringLiteral("Portrait ('upright')"),
                                            m_orientationGroup),
                           new QRadioButton(QStringLiteral("Landscape ('wide')"),
                                            m_orientationGroup)}
    , m_exampleGroup(new QGroupBox(QStringLiteral("Example"), this))
    , m_examplePicture(new QLabel(m_exampleGroup))
    , m_exampleNote(
          new QLabel(QStringLiteral("The example is based upon how the options that you "
                                    "choose will fit on a page as printed by your default "
                                    "printer. Once you click on Continue, you can't return "
                                    "here..."),
                     this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_continueButton(new QPushButton(QStringLiteral("Continue"), this))
    , m_helpButton(new QToolButton(this))
    , m_example(twips(2300), twips(2300), QImage::Format_RGB32)
    , m_document(document)
{
    setWindowTitle(QStringLiteral("Ombrel: Step two - Select a paper size"));
    setFixedSize(twips(6240), twips(4260));
    m_sizeGroup->setGeometry(twips(120), twips(120), twips(3240), twips(1020));
    m_orientationGroup->setGeometry(twips(120), twips(1260), twips(3240), twips(1020));
    // Both groups hold two buttons placed alike, each within its own group.
    for (int i = 0; i < 2; ++i) {
        m_sizeButtons[i]->setObjectName(QStringLiteral("optSize%1").arg(i));
        m_orientationButtons[i]->setObjectName(QStringLiteral("optOrie%1").arg(i));
        m_sizeButtons[i]->setGeometry(twips(240), twips(300 + 300 * i), twips(2880), twips(285));
        m_orientationButtons[i]->setGeometry(twips(240), twips(300 + 300 * i), twips(2880),
                                             twips(285));
        // The lambda captures i by value, so each button reports its own choice. The clicked
        // signal fires only on user clicks, not on setChecked.
        connect(m_sizeButtons[i], &QRadioButton::clicked, this,
                [this, i] { sizeChosen(Sizes[i]); });
        connect(m_orientationButtons[i], &QRadioButton::clicked, this,
                [this, i] { orientationChosen(Orientations[i]); });
    }
    m_exampleGroup->setGeometry(twips(3480), twips(120), twips(2640), twips(2760));
    m_examplePicture->setGeometry(twips(170), twips(340), twips(2300), twips(2300));
    m_exampleNote->setGeometry(twips(120), twips(2400), twips(3240), twips(1200));
    m_exampleNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_exampleNote->setWordWrap(true);
    m_helpButton->setGeometry(twips(120), twips(3720), twips(420), twips(420));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_cancelButton->setGeometry(twips(3480), twips(3720), twips(1260), twips(420));
    m_continueButton->setGeometry(twips(4860), twips(3720), twips(1260), twips(420));
    QFont bold = m_continueButton->font();
    bold.setBold(true);
    m_continueButton->setFont(bold);
    m_continueButton->setDefault(true);
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_examplePicture->setObjectName(QStringLiteral("picExa"));
    connect(m_continueButton, &QPushButton::clicked, this, &PaperStep::continueClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PaperStep::cancelClicked);
    connectHelp(m_helpButton, HelpTopic::PaperSize);
    fitTexts(this);
    centreOnScreen(this);
}

// The chosen values live only in m_page until Continue; the document's page is not touched here.
void PaperStep::load()
{
    show();
    m_page = m_document.page();
    // Any stored size other than A4 shows as A5, and any orientation other than Portrait shows as
    // Landscape, so exactly one button in each group is ticked.
    const PaperSize size = m_page.paperSize == PaperSize::A4 ? PaperSize::A4 : PaperSize::A5;
    const Orientation orientation = m_page.pageOrientation == Orientation::Portrait
                                        ? Orientation::Portrait
                                        : Orientation::Landscape;
    // setChecked emits no clicked signal, so each handler is called directly to bring m_page, the
    // captions and the example up to date. Orientation runs last, so its drawing is the one left
    // showing.
    m_sizeButtons[size == PaperSize::A4 ? 0 : 1]->setChecked(true);
    sizeChosen(size);
    m_orientationButtons[orientation == Orientation::Portrait ? 0 : 1]->setChecked(true);
    orientationChosen(orientation);
    // The box comes over the window drawn, not in its place.
    QTimer::singleShot(0, this, &PaperStep::checkPrinterPaper);
}

// Only A4 and A5 pass silently; any other paper the printer reports gets the otherPaperMessage
// box.
void PaperStep::checkPrinterPaper()
{
    const PaperSize paper = currentPrinter()->paperSize();
    if (paper != PaperSize::A4 && paper != PaperSize::A5)
        showInformation(otherPaperMessage(paper));
}

// The print rotation depends on both the page and the printer's paper, so it is worked out again
// before the example is redrawn.
void PaperStep::sizeChosen(PaperSize size)
{
    m_page.paperSize = size;
    updatePrintRotation(m_page, *currentPrinter());
    drawPaperExample();
}

// Both size captions are relabelled with each size's dimensions as pageSizeFor gives them for the
// new orientation.
void PaperStep::orientationChosen(Orientation orientation)
{
    m_page.pageOrientation = orientation;
    m_sizeButtons[0]->setText(
        sizeCaption(QStringLiteral("A4"), pageSizeFor(PaperSize::A4, orientation)));
    m_sizeButtons[1]->setText(
        sizeCaption(QStringLiteral("A5"), pageSizeFor(PaperSize::A5, orientation)));
    updatePrintRotation(m_page, *currentPrinter());
    drawPaperExample();
}

// The colour drawPaperExample returns is kept, because continueClicked reads it as the verdict on
// whether the page fits.
void PaperStep::drawPaperExample()
{
    m_exampleColour = ::drawPaperExample(m_example, m_page, *currentPrinter());
    m_examplePicture->setPixmap(QPixmap::fromImage(m_example));
}

void PaperStep::continueClicked()
{
    // An example drawn in ExampleTooBig means the page does not fit the paper; the step stays open
    // until another choice fits.
    if (m_exampleColour == ExampleTooBig) {
        showMessage({AppInfo::Title,
                     QStringLiteral("Sorry, the options you have chosen are too large ")
                         + QStringLiteral("for the paper currently in your printer.") + CrLf + CrLf
                         + QStringLiteral("Please select a compatible ")
                         + QStringLiteral("option."),
                     MessageIcon::Warning});
        return;
    }
    // The calendar takes the page and its default layout through edit(). The step closes, the
    // save's outcome is shown, and the designer is handed the calendar whatever that outcome was.
    designNewCalendar(*m_document.edit(), m_page);
    closeStep();
    showOutcome(m_document.save());
    emit handOver(WindowRole::Designer);
}

// The working page is dropped and the document keeps the page it had.
void PaperStep::cancelClicked()
{
    closeStep();
    emit handOver(WindowRole::Naming);
}
