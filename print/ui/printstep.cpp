#include "print/ui/printstep.h"

#include "platform/clock.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/busyprogress.h"
#include "widgets/windowlayout.h"
#include "engine/languages.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "print/printpipeline.h"
#include "store/caldef.h"
#include "store/permissions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// The quality options in window order, with the codes the print job takes.
struct QualityOption {
    const char *caption;
    qint16 code;
};
constexpr std::array<QualityOption, 5> QualityOptions{{
    {"Draft quality", QualityDraft},
    {"Low quality", QualityLow},
    {"Medium quality", QualityMedium},
    {"High/best quality", QualityHigh},
    {"Use printer default", QualityDefault},
}};

// The window's background: a soft wash from white to pale blue.
QPixmap BackgroundPicture(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient wash(0, 0, size.width(), size.height());
    wash.setColorAt(0, Qt::white);
    wash.setColorAt(1, QColor(0xD8, 0xE4, 0xF4));
    painter.fillRect(picture.rect(), wash);
    return picture;
}
} // namespace

PrintStep::PrintStep(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , lblPrintPic(new QLabel(this))
    , lblInfo{new QLabel(this),
              new QLabel(
                  QStringLiteral("HINT: When printing A5 pages into A4 paper, you can turn the "
                                 "paper around (NOT the other way up) to print on the other "
                                 "half. Then simply cut it into two A5-sized halves."),
                  this)}
    , frmExa(new QGroupBox(QStringLiteral("Example"), this))
    , picExa(new QLabel(frmExa))
    , frmPrintWhich(new QGroupBox(QStringLiteral("Print which months?"), this))
    , lstMonth(new QListWidget(frmPrintWhich))
    , frmQual(new QGroupBox(QStringLiteral("Print quality"), this))
    , optQual{}
    , lblQual(new QLabel(QStringLiteral("The interpretation of the quality options depends upon "
                                        "your printer driver. You may need to experiment in "
                                        "order to find what works best for you."),
                         frmQual))
    , chkUseGDI(new QCheckBox(QStringLiteral("Print using GDI"), this))
    , btnReturn(new QPushButton(QStringLiteral("Back to designing"), this))
    , btnContinue(new QPushButton(QStringLiteral("Print calendar"), this))
    , btnHelp(new QToolButton(this))
    , example(Twips(2300), Twips(2300), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Ombrel: Step five - Print your calendar pages"));
    setFixedSize(Twips(6015), Twips(5295));
    setFont(ArialFont(8));
    lblPrintPic->setObjectName(QStringLiteral("lblPrintPic"));
    lblPrintPic->setGeometry(rect());
    lblPrintPic->setPixmap(BackgroundPicture(size()));
    lblPrintPic->lower();

    for (int i = 0; i < 2; ++i) {
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo%1").arg(i));
        lblInfo[i]->setWordWrap(true);
        lblInfo[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblInfo[0]->setGeometry(Twips(120), Twips(120), Twips(3480), Twips(1320));
    lblInfo[1]->setGeometry(Twips(3630), Twips(2760), Twips(2325), Twips(1260));
    lblInfo[1]->setFont(ArialFont(7));

    frmExa->setGeometry(Twips(3630), Twips(60), Twips(2325), Twips(2640));
    picExa->setObjectName(QStringLiteral("picExa"));
    picExa->setGeometry(Twips(12), Twips(270), Twips(2300), Twips(2300));

    frmPrintWhich->setGeometry(Twips(120), Twips(1260), Twips(1500), Twips(3900));
    lstMonth->setObjectName(QStringLiteral("lstMonth"));
    lstMonth->setGeometry(Twips(90), Twips(270), Twips(1320), Twips(3300));

    frmQual->setGeometry(Twips(1680), Twips(1260), Twips(1920), Twips(3900));
    for (int i = 0; i < int(optQual.size()); ++i) {
        optQual[i] = new QRadioButton(QString::fromLatin1(QualityOptions[i].caption), frmQual);
        optQual[i]->setObjectName(QStringLiteral("optQual%1").arg(i));
        optQual[i]->setGeometry(Twips(90), Twips(270 + 285 * i), Twips(1800), Twips(285));
    }
    lblQual->setGeometry(Twips(90), Twips(1770), Twips(1770), Twips(1800));
    lblQual->setWordWrap(true);
    lblQual->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Kept below the window's visible area: the pipeline's device-pixel text is not offered.
    chkUseGDI->setObjectName(QStringLiteral("chkUseGDI"));
    chkUseGDI->setGeometry(Twips(120), Twips(5400), Twips(1800), Twips(285));
    chkUseGDI->setAutoFillBackground(true);
    QPalette white = chkUseGDI->palette();
    white.setColor(QPalette::Window, Qt::white);
    chkUseGDI->setPalette(white);

    btnHelp->setGeometry(Twips(3630), Twips(4560), Twips(480), Twips(480));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnReturn->setObjectName(QStringLiteral("btnReturn"));
    btnReturn->setGeometry(Twips(4200), Twips(4080), Twips(1755), Twips(420));
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setGeometry(Twips(4200), Twips(4560), Twips(1755), Twips(600));
    QFont bold = btnContinue->font();
    bold.setBold(true);
    btnContinue->setFont(bold);

    connect(btnContinue, &QPushButton::clicked, this, &PrintStep::btnContinue_Click);
    connect(btnReturn, &QPushButton::clicked, this, &PrintStep::btnReturn_Click);
    connect(btnHelp, &QToolButton::clicked, this, [] { ShowHelp(HelpTopic::PrintStep); });
    CentreOnScreen(this);
}

void PrintStep::Prepare()
{
    btnContinue->setText(QStringLiteral("Print") + QLatin1Char('\n') + QStringLiteral("calendar"));
    optQual[4]->setChecked(true);
    chkUseGDI->setChecked(false);

    const DateGridObject &grid = CurrentCalendar().Grid;
    lstMonth->clear();
    for (qint16 month = 1; month <= 12; ++month) {
        auto *line = new QListWidgetItem(MonthName(grid.Language, month), lstMonth);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Checked);
    }
    lstMonth->setCurrentRow(-1);

    const bool mayModify = CheckPermission(Operation::Modify, false);
    btnReturn->setEnabled(mayModify);
    btnReturn->setVisible(mayModify);

    DrawPaperExample();
    lblInfo[0]->setText(
        QStringLiteral("Your calendar will be printed onto ")
        + QStringLiteral("the paper in your printer as shown in the example on the ")
        + QStringLiteral("right. Choose which months in ") + QString::number(grid.Year)
        + QStringLiteral(" you would like to print, and the print quality, and let ")
        + AppInfo::Title + QStringLiteral(" make you a calendar..."));
}

void PrintStep::Open()
{
    Prepare();
    show();
    btnContinue->setFocus();
}

void PrintStep::DrawPaperExample()
{
    exampleColour = ::DrawPaperExample(example);
    picExa->setPixmap(QPixmap::fromImage(example));
}

QList<int> PrintStep::TickedMonths() const
{
    QList<int> months;
    for (int line = 0; line < lstMonth->count(); ++line)
        if (lstMonth->item(line)->checkState() == Qt::Checked)
            months.append(line + 1);
    return months;
}

qint16 PrintStep::QualityCode() const
{
    for (int i = 0; i < int(optQual.size()); ++i)
        if (optQual[i]->isChecked())
            return QualityOptions[i].code;
    return QualityDefault;
}

std::optional<int> PrintStep::ConfirmYear(int year)
{
    const QDate today = Now().date();
    if (year >= today.year())
        return year;
    if (AskYesNo(QStringLiteral("You are printing a calendar for months in the ")
                 + QStringLiteral("past - in the year ") + QString::number(year)
                 + QStringLiteral(" - are you sure you wish to continue?")))
        return year;
    // From October on the calendar most wanted is next year's.
    const int suggested = today.year() + (today.month() >= 10 ? 1 : 0);
    if (AskYesNo(QStringLiteral("Would you like to print a calendar for ")
                     + QStringLiteral("months in the year ") + QString::number(suggested)
                     + QStringLiteral("?"),
                 MessageReply::Yes))
        return suggested;
    ShowInformation(QStringLiteral("You can change the year in which to print ")
                    + QStringLiteral("from the picture association stage, just go ")
                    + QStringLiteral("back from the print dialogue."));
    return std::nullopt;
}

void PrintStep::btnContinue_Click()
{
    const QList<int> months = TickedMonths();
    if (months.isEmpty()) {
        ShowWarning(QStringLiteral("No months are selected to be printed!"));
        return;
    }
    DateGridObject &grid = CurrentCalendar().Grid;
    const std::optional<int> year = ConfirmYear(grid.Year);
    if (!year)
        return;
    grid.Year = qint16(*year);
    ShowEmbeddedMessage(CurrentCalendar().Texts.PrintMessage);

    // The busy window goes when the job ends, however it ends; this window stays for another.
    BusyProgress busy;
    busy.UpdateStatus(QStringLiteral("Beginning printout"), 0, 1);
    PrintMonths(months, QualityCode(), chkUseGDI->isChecked() ? 1 : 0, &busy);
}

void PrintStep::btnReturn_Click()
{
    if (!CheckPermission(Operation::Modify, true)) {
        ShowMessage({AppInfo::Title, QStringLiteral("This calendar cannot be modified."),
                     MessageIcon::None});
        return;
    }
    closingByProgram = true;
    close();
    if (!OpenWindow(WindowRole::Association))
        OpenWindow(WindowRole::Activity);
}

void PrintStep::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closingByProgram)
        return;
    ShowInformation(QStringLiteral("You may return here by re-opening the calendar."));
    OpenWindow(WindowRole::Activity);
}
