#include "print/ui/paperstep.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "engine/dategrid.h"
#include "engine/pictureobject.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "store/caldef.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");

QString SizeCaption(const QString &name, QSizeF page)
{
    return name + QStringLiteral(" (") + QString::number(page.width()) + QStringLiteral("mm × ")
           + QString::number(page.height()) + QStringLiteral("mm)");
}
} // namespace

QString OtherPaperMessage(qint16 printerPaperCode)
{
    return QStringLiteral("Your printer is configured to use ") + PaperName(printerPaperCode)
           + QStringLiteral(" paper.") + CrLf + CrLf + AppInfo::Title + QStringLiteral(" is ")
           + QStringLiteral("designed to work with, and works best with, ")
           + QStringLiteral("A4 (297 × 210 mm) paper; or at a push A5 (210 ")
           + QStringLiteral("× 148.5 mm).") + CrLf + CrLf
           + QStringLiteral("You may continue, however ") + AppInfo::Title + QStringLiteral(" may ")
           + QStringLiteral("not produce the results we'd hope for when ")
           + QStringLiteral("printing to the wrong paper size.") + CrLf;
}

PaperStep::PaperStep(QWidget *parent)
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
    , example(Twips(2300), Twips(2300), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Ombrel: Step two - Select a paper size"));
    setFixedSize(Twips(6240), Twips(4260));
    frmSize->setGeometry(Twips(120), Twips(120), Twips(3240), Twips(1020));
    frmOrient->setGeometry(Twips(120), Twips(1260), Twips(3240), Twips(1020));
    for (int i = 0; i < 2; ++i) {
        optSize[i]->setObjectName(QStringLiteral("optSize%1").arg(i));
        optOrie[i]->setObjectName(QStringLiteral("optOrie%1").arg(i));
        optSize[i]->setGeometry(Twips(240), Twips(300 + 300 * i), Twips(2880), Twips(285));
        optOrie[i]->setGeometry(Twips(240), Twips(300 + 300 * i), Twips(2880), Twips(285));
        connect(optSize[i], &QRadioButton::clicked, this, [this, i] { optSize_Click(i); });
        connect(optOrie[i], &QRadioButton::clicked, this, [this, i] { optOrie_Click(i); });
    }
    frmExa->setGeometry(Twips(3480), Twips(120), Twips(2640), Twips(2760));
    picExa->setGeometry(Twips(170), Twips(340), Twips(2300), Twips(2300));
    lblExa->setGeometry(Twips(120), Twips(2400), Twips(3240), Twips(1200));
    lblExa->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblExa->setWordWrap(true);
    btnHelp->setGeometry(Twips(120), Twips(3720), Twips(420), Twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnCancel->setGeometry(Twips(3480), Twips(3720), Twips(1260), Twips(420));
    btnContinue->setGeometry(Twips(4860), Twips(3720), Twips(1260), Twips(420));
    QFont bold = btnContinue->font();
    bold.setBold(true);
    btnContinue->setFont(bold);
    btnContinue->setDefault(true);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    picExa->setObjectName(QStringLiteral("picExa"));
    connect(btnContinue, &QPushButton::clicked, this, &PaperStep::btnContinue_Click);
    connect(btnCancel, &QPushButton::clicked, this, &PaperStep::btnCancel_Click);
    connect(btnHelp, &QToolButton::clicked, this, [] { ShowHelp(HelpTopic::PaperSize); });
    CentreOnScreen(this);
}

void PaperStep::Load()
{
    show();
    const CalendarHeader &header = CurrentCalendar().Header;
    PageSetup &page = CurrentPage();
    page.PaperSizeCode = header.PaperSizeCode;
    page.PageOrientation = header.Orientation;
    const int size = page.PaperSizeCode == 9 ? 0 : 1;
    const int orientation = page.PageOrientation == 1 ? 0 : 1;
    optSize[size]->setChecked(true);
    optSize_Click(size);
    optOrie[orientation]->setChecked(true);
    optOrie_Click(orientation);
    repaint();
    QCoreApplication::processEvents();
    const qint16 paper = CurrentPrinter().PaperSizeCode();
    if (paper != 9 && paper != 11)
        ShowInformation(OtherPaperMessage(paper));
}

void PaperStep::optSize_Click(int index)
{
    CurrentPage().PaperSizeCode = index == 0 ? 9 : 11;
    UpdatePrintRotation();
    DrawPaperExample();
}

void PaperStep::optOrie_Click(int index)
{
    const qint16 orientation = index == 0 ? 1 : 2;
    CurrentPage().PageOrientation = orientation;
    optSize[0]->setText(SizeCaption(QStringLiteral("A4"), PageSizeFor(9, orientation)));
    optSize[1]->setText(SizeCaption(QStringLiteral("A5"), PageSizeFor(11, orientation)));
    UpdatePrintRotation();
    DrawPaperExample();
}

void PaperStep::DrawPaperExample()
{
    exampleColour = ::DrawPaperExample(example);
    picExa->setPixmap(QPixmap::fromImage(example));
}

void PaperStep::btnContinue_Click()
{
    if (exampleColour == ExampleTooBig) {
        ShowMessage({AppInfo::Title,
                     QStringLiteral("Sorry, the options you have chosen are too large ")
                         + QStringLiteral("for the paper currently in your printer.") + CrLf + CrLf
                         + QStringLiteral("Please select a compatible ")
                         + QStringLiteral("option."),
                     MessageIcon::Warning});
        return;
    }
    StorePageSetup();
    CloseStep();
    // A fresh default layout for the chosen page replaces any earlier design.
    SetDefaultGridArea();
    SetGridDefaults();
    SetDefaultPictureArea();
    ClearMonthPictures();
    SaveDefinition(QString());
    if (!OpenWindow(WindowRole::Designer))
        OpenWindow(WindowRole::Activity);
}

void PaperStep::btnCancel_Click()
{
    CloseStep();
    OpenWindow(WindowRole::Naming);
}
