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
const QString CrLf = QStringLiteral("\r\n");

QString sizeCaption(const QString &name, QSizeF page)
{
    return name + QStringLiteral(" (") + QString::number(page.width()) + QStringLiteral("mm × ")
           + QString::number(page.height()) + QStringLiteral("mm)");
}
} // namespace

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

PaperStep::PaperStep(CalendarDocument &document, QWidget *parent)
    : WizardStep(parent)
    , frmSize(new QGroupBox(QStringLiteral("Size"), this))
    , optSize{new QRadioButton(QStringLiteral("A4 (210mm x 297mm)"), frmSize),
              new QRadioButton(QStringLiteral("A5 (145.5mm x 210mm)"), frmSize)}
    , frmOrient(new QGroupBox(QStringLiteral("Orientation"), this))
    , optOrie{new QRadioButton(QStringLiteral("Portrait ('upright')"), frmOrient),
              new QRadioButton(QStringLiteral("Landscape ('wide')"), frmOrient)}
    , frmExa(new QGroupBox(QStringLiteral("Example"), this))
    , picExa(new QLabel(frmExa))
    , lblExa(new QLabel(QStringLiteral("The example is based upon how the options that you "
                                       "choose will fit on a page as printed by your default "
                                       "printer. Once you click on Continue, you can't return "
                                       "here..."),
                        this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , btnContinue(new QPushButton(QStringLiteral("Continue"), this))
    , btnHelp(new QToolButton(this))
    , example(twips(2300), twips(2300), QImage::Format_RGB32)
    , m_document(document)
{
    setWindowTitle(QStringLiteral("Ombrel: Step two - Select a paper size"));
    setFixedSize(twips(6240), twips(4260));
    frmSize->setGeometry(twips(120), twips(120), twips(3240), twips(1020));
    frmOrient->setGeometry(twips(120), twips(1260), twips(3240), twips(1020));
    for (int i = 0; i < 2; ++i) {
        optSize[i]->setObjectName(QStringLiteral("optSize%1").arg(i));
        optOrie[i]->setObjectName(QStringLiteral("optOrie%1").arg(i));
        optSize[i]->setGeometry(twips(240), twips(300 + 300 * i), twips(2880), twips(285));
        optOrie[i]->setGeometry(twips(240), twips(300 + 300 * i), twips(2880), twips(285));
        connect(optSize[i], &QRadioButton::clicked, this, [this, i] { sizeClicked(i); });
        connect(optOrie[i], &QRadioButton::clicked, this, [this, i] { orientationClicked(i); });
    }
    frmExa->setGeometry(twips(3480), twips(120), twips(2640), twips(2760));
    picExa->setGeometry(twips(170), twips(340), twips(2300), twips(2300));
    lblExa->setGeometry(twips(120), twips(2400), twips(3240), twips(1200));
    lblExa->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblExa->setWordWrap(true);
    btnHelp->setGeometry(twips(120), twips(3720), twips(420), twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnCancel->setGeometry(twips(3480), twips(3720), twips(1260), twips(420));
    btnContinue->setGeometry(twips(4860), twips(3720), twips(1260), twips(420));
    QFont bold = btnContinue->font();
    bold.setBold(true);
    btnContinue->setFont(bold);
    btnContinue->setDefault(true);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    picExa->setObjectName(QStringLiteral("picExa"));
    connect(btnContinue, &QPushButton::clicked, this, &PaperStep::continueClicked);
    connect(btnCancel, &QPushButton::clicked, this, &PaperStep::cancelClicked);
    connectHelp(btnHelp, HelpTopic::PaperSize);
    fitTexts(this);
    centreOnScreen(this);
}

void PaperStep::load()
{
    show();
    m_page = m_document.page();
    const int size = m_page.paperSize == PaperSize::A4 ? 0 : 1;
    const int orientation = m_page.pageOrientation == Orientation::Portrait ? 0 : 1;
    optSize[size]->setChecked(true);
    sizeClicked(size);
    optOrie[orientation]->setChecked(true);
    orientationClicked(orientation);
    // The box comes over the window drawn, not in its place.
    QTimer::singleShot(0, this, &PaperStep::checkPrinterPaper);
}

void PaperStep::checkPrinterPaper()
{
    const PaperSize paper = currentPrinter().paperSize();
    if (paper != PaperSize::A4 && paper != PaperSize::A5)
        showInformation(otherPaperMessage(paper));
}

void PaperStep::sizeClicked(int index)
{
    m_page.paperSize = index == 0 ? PaperSize::A4 : PaperSize::A5;
    updatePrintRotation(m_page, currentPrinter());
    drawPaperExample();
}

void PaperStep::orientationClicked(int index)
{
    const Orientation orientation = index == 0 ? Orientation::Portrait : Orientation::Landscape;
    m_page.pageOrientation = orientation;
    optSize[0]->setText(sizeCaption(QStringLiteral("A4"), pageSizeFor(PaperSize::A4, orientation)));
    optSize[1]->setText(sizeCaption(QStringLiteral("A5"), pageSizeFor(PaperSize::A5, orientation)));
    updatePrintRotation(m_page, currentPrinter());
    drawPaperExample();
}

void PaperStep::drawPaperExample()
{
    m_exampleColour = ::drawPaperExample(example, m_page, currentPrinter());
    picExa->setPixmap(QPixmap::fromImage(example));
}

void PaperStep::continueClicked()
{
    if (m_exampleColour == ExampleTooBig) {
        showMessage({AppInfo::Title,
                     QStringLiteral("Sorry, the options you have chosen are too large ")
                         + QStringLiteral("for the paper currently in your printer.") + CrLf + CrLf
                         + QStringLiteral("Please select a compatible ")
                         + QStringLiteral("option."),
                     MessageIcon::Warning});
        return;
    }
    designNewCalendar(*m_document.edit(), m_page);
    closeStep();
    showOutcome(m_document.save());
    emit handOver(WindowRole::Designer);
}

void PaperStep::cancelClicked()
{
    closeStep();
    emit handOver(WindowRole::Naming);
}
