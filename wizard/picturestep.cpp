#include "wizard/picturestep.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/busyprogress.h"
#include "widgets/windowlayout.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/pictureobject.h"
#include "store/caldef.h"
#include "wizard/picturechooser.h"
#include "wizard/previewwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr double TwipsPerPixel = 15;
constexpr double TwipsPerMm = 1440 / 25.4;
constexpr int StripHeight = 1390; // S, twips
constexpr int SlotWidth = StripHeight + 150;
constexpr int ExampleSide = 5000;   // picExample, twips
constexpr int ViewportWidth = 7215; // picSelectWrapper, twips
constexpr int FirstYear = 2000;
constexpr int LastYear = 2050;

const QColor BrightGreen(0, 255, 0);
const QColor DarkGreen(0, 128, 0);
const QColor Magenta(255, 0, 255);

int Pixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// The page, W x H twips, shrunk to fit a box of the given side with its proportions kept.
QSize FitPage(int side)
{
    const double width = CurrentPage().PageWidth * TwipsPerMm;
    const double height = CurrentPage().PageHeight * TwipsPerMm;
    const double scale = std::max(height / side, width / side);
    if (scale <= 0)
        return {};
    return {int(std::lround(width / scale)), int(std::lround(height / scale))};
}

// A stretching copy that keeps whole source pixels (colour on colour), no smoothing.
void StretchCopy(QImage &destination, const QRect &to, const QImage &source)
{
    QPainter painter(&destination);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(to, source, source.rect());
}

MonthPicture &Entry(int month)
{
    return CurrentCalendar().Picture.Months[month - 1];
}
} // namespace

PictureChooser &SharedPictureChooser()
{
    static QPointer<PictureChooser> chooser;
    if (!chooser) {
        chooser = new PictureChooser;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete chooser; });
    }
    return *chooser;
}

PictureStep::PictureStep(QWidget *parent)
    : WizardStep(parent)
    , picExample(Named(new QLabel(this), "picExample"))
    , lblWhen(Named(new QLabel(this), "lblWhen"))
    , btnAssoc(Named(new QPushButton(QStringLiteral("Associate a picture"), this), "btnAssoc"))
    , btnErase(Named(new QPushButton(QStringLiteral("Erase picture"), this), "btnErase"))
    , selScale{Named(new QRadioButton(QStringLiteral("Stretch to fill area"), this), "selScale0"),
               Named(new QRadioButton(QStringLiteral("Scale to best fit area"), this), "selScale1")}
    , lblYear(Named(new QLabel(QStringLiteral("When?"), this), "lblYear"))
    , selYear(Named(new QComboBox(this), "selYear"))
    , lblInstr(Named(new QLabel(QStringLiteral("Choose a month from the choice below, then "
                                               "associate a picture with each. You can also "
                                               "set the calendar year."),
                                this),
                     "lblInstr"))
    , btnReturn(Named(new QPushButton(QStringLiteral("Back to design"), this), "btnReturn"))
    , btnPreview(Named(new QPushButton(QStringLiteral("Display preview"), this), "btnPreview"))
    , btnHelp(Named(new QToolButton(this), "btnHelp"))
    , btnContinue(Named(new QPushButton(QStringLiteral("Continue"), this), "btnContinue"))
    , picSelectWrapper(Named(new QWidget(this), "picSelectWrapper"))
    , picSelection(Named(new QLabel(picSelectWrapper), "picSelection"))
    , Scrollbar(Named(new QScrollBar(Qt::Horizontal, this), "Scrollbar"))
    , example(Twips(ExampleSide), Twips(ExampleSide), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Ombrel: Step four - Associate pictures with each month"));
    setFixedSize(Twips(7575), Twips(7260));
    picExample->setGeometry(Twips(120), Twips(120), Twips(ExampleSide), Twips(ExampleSide));
    example.fill(ButtonFace());
    ShowExample();

    const int column = 5280;
    const int columnWidth = 2175;
    lblWhen->setGeometry(Twips(column), Twips(120), Twips(columnWidth), Twips(300));
    lblWhen->setAlignment(Qt::AlignCenter);
    QFont bold = lblWhen->font();
    bold.setBold(true);
    lblWhen->setFont(bold);
    btnAssoc->setGeometry(Twips(column), Twips(540), Twips(columnWidth), Twips(420));
    btnErase->setGeometry(Twips(column), Twips(1020), Twips(columnWidth), Twips(420));
    selScale[0]->setGeometry(Twips(column), Twips(1560), Twips(columnWidth), Twips(285));
    selScale[1]->setGeometry(Twips(column), Twips(1860), Twips(columnWidth), Twips(285));
    lblYear->setGeometry(Twips(column), Twips(2340), Twips(720), Twips(315));
    lblYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    selYear->setGeometry(Twips(column + 840), Twips(2310), Twips(columnWidth - 840), Twips(375));
    for (int year = FirstYear; year <= LastYear; ++year)
        selYear->addItem(QString::number(year));
    lblInstr->setGeometry(Twips(column), Twips(2820), Twips(columnWidth), Twips(1140));
    lblInstr->setWordWrap(true);
    lblInstr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnReturn->setGeometry(Twips(column), Twips(4020), Twips(columnWidth), Twips(420));
    btnPreview->setGeometry(Twips(column), Twips(4500), Twips(columnWidth), Twips(420));
    btnHelp->setGeometry(Twips(column), Twips(4980), Twips(420), Twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnContinue->setGeometry(Twips(column + 540), Twips(4980), Twips(columnWidth - 540),
                             Twips(420));
    btnContinue->setFont(bold);
    btnContinue->setDefault(true);

    picSelectWrapper->setGeometry(Twips(120), Twips(5280), Twips(ViewportWidth),
                                  Twips(StripHeight));
    picSelection->setGeometry(0, 0, Twips(SlotWidth * 12), Twips(StripHeight));
    picSelection->installEventFilter(this);
    Scrollbar->setGeometry(Twips(120), Twips(5280 + StripHeight), Twips(ViewportWidth), Twips(255));

    connect(btnAssoc, &QPushButton::clicked, this, &PictureStep::btnAssoc_Click);
    connect(btnErase, &QPushButton::clicked, this, &PictureStep::btnErase_Click);
    connect(btnReturn, &QPushButton::clicked, this, &PictureStep::btnReturn_Click);
    connect(btnPreview, &QPushButton::clicked, this, &PictureStep::btnPreview_Click);
    connect(btnContinue, &QPushButton::clicked, this, &PictureStep::btnContinue_Click);
    connect(btnHelp, &QToolButton::clicked, this, [] { ShowHelp(HelpTopic::PictureAssociation); });
    for (int i = 0; i < int(selScale.size()); ++i)
        connect(selScale[i], &QRadioButton::clicked, this, [this, i] { selScale_Click(i); });
    connect(selYear, &QComboBox::currentIndexChanged, this, &PictureStep::selYear_Click);
    connect(Scrollbar, &QScrollBar::valueChanged, this,
            [this](int value) { picSelection->move(-value, 0); });
    connect(&SharedPictureChooser(), &PictureChooser::FileChosen, this, &PictureStep::btnAssoc_Callback);
    CentreOnScreen(this);
}

void PictureStep::Prepare()
{
    preparing = true;
    const int year = CurrentCalendar().Grid.Year;
    selYear->setCurrentIndex(year >= FirstYear && year <= LastYear ? year - FirstYear : -1);
    selectedMonth = 1;
    thumbnail = FitPage(StripHeight);
    exampleSize = FitPage(ExampleSide);
    BuildThumbnails();
    const int stripWidth = picSelection->width();
    const int viewportWidth = picSelectWrapper->width();
    Scrollbar->setMaximum(std::max(0, stripWidth - viewportWidth));
    Scrollbar->setSingleStep(int(std::lround(stripWidth / 12.0)));
    Scrollbar->setPageStep(viewportWidth);
    preparing = false;
}

void PictureStep::Open()
{
    Prepare();
    show();
}

void PictureStep::BuildThumbnails()
{
    BusyProgress busy;
    busy.UpdateStatus(QString(), 0, 1);
    strip = QImage(Twips(SlotWidth * 12), Twips(StripHeight), QImage::Format_RGB32);
    strip.fill(ButtonFace());
    picSelection->resize(strip.size());
    ShowStrip();
    for (int month = 1; month <= 12; ++month) {
        busy.UpdateStatus(QStringLiteral("Creating thumbnail %1 of 12...").arg(month), month, 12);
        DrawThumbnail(month, false);
        QCoreApplication::processEvents();
    }
}

void PictureStep::DrawPage(int month)
{
    LayOutMonth(QDate(CurrentCalendar().Grid.Year, month, 1));
    ImageTarget &page = Preview().Page();
    page.Clear();
    DrawMonthPicture(month, page);
    DrawGrid(page, False, 0);
    Preview().RefreshPage();
}

void PictureStep::DrawThumbnail(int month, bool ownBusyWindow)
{
    std::optional<BusyProgress> busy;
    if (ownBusyWindow) {
        busy.emplace();
        busy->SetOneOff(QStringLiteral("Creating thumbnail..."));
    }
    DrawPage(month);

    const QImage &page = Preview().PageImage();
    const int c = Pixels(thumbnail.width());
    const int d = Pixels(thumbnail.height());
    const int p = Twips(StripHeight);
    const int x = (month - 1) * (p + 10) + (p - c) / 2;
    const int y = (p - d) / 2;
    {
        QPainter painter(&strip);
        painter.fillRect(x - 4, y - 4, c + 8, d + 8, ButtonFace());
    }
    StretchCopy(strip, QRect(x, y, c, d), page);

    QPainter painter(&strip);
    QFont numberFont(QStringLiteral("Times New Roman"), 56);
    numberFont.setBold(true);
    painter.setFont(numberFont);
    const QFontMetricsF metrics(numberFont);
    const QString number = QString::number(month);
    const double textWidth = metrics.horizontalAdvance(number) * TwipsPerPixel;
    const double textHeight = metrics.height() * TwipsPerPixel;
    const double tx = (month - 1) * SlotWidth + (StripHeight - textWidth) / 2;
    const double ty = (StripHeight - textHeight) / 2;
    const auto printAt = [&](double left, double top, const QColor &colour) {
        painter.setPen(colour);
        painter.drawText(QPointF(left / TwipsPerPixel, top / TwipsPerPixel + metrics.ascent()),
                         number);
    };
    printAt(tx + 30, ty, BrightGreen);
    printAt(tx - 10, ty - 40, DarkGreen);

    if (month == selectedMonth) {
        painter.setPen(QPen(Magenta, 2));
        painter.setBrush(Qt::NoBrush);
        const double right = x + (c - 2) + 40 / TwipsPerPixel;
        const double bottom = y + (d - 2) + 10 / TwipsPerPixel;
        painter.drawRect(QRectF(QPointF(x, y), QPointF(right, bottom)));
    }
    painter.end();
    ShowStrip();
    if (month == selectedMonth) {
        // The preview's page is this month's now.
        DrawExampleQuick();
        ShowMonthState();
    }
}

void PictureStep::ShowMonthState()
{
    lblWhen->setText(GridTitle());
    const MonthPicture &entry = Entry(selectedMonth);
    btnErase->setEnabled(entry.Month != -1);
    selScale[entry.FitMode == True ? 1 : 0]->setChecked(true);
}

void PictureStep::DrawExampleQuick()
{
    const int e = Pixels(exampleSize.width());
    const int f = Pixels(exampleSize.height());
    const QRect to((example.width() - e) / 2, (example.height() - f) / 2, e, f);
    StretchCopy(example, to, Preview().PageImage());
    ShowExample();
}

void PictureStep::DrawExample()
{
    const BusyCursor hourglass;
    DrawPage(selectedMonth);
    DrawExampleQuick();
    SaveChange();
}

void PictureStep::SelectMonth(int month)
{
    BusyProgress busy;
    busy.SetOneOff(QStringLiteral("Updating display..."));
    const int old = selectedMonth;
    selectedMonth = -1;
    DrawThumbnail(old, false);
    selectedMonth = month;
    DrawThumbnail(month, false);
}

bool PictureStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picSelection) {
        if (event->type() == QEvent::MouseButtonPress) {
            lastPress = static_cast<QMouseEvent *>(event)->position().x() * TwipsPerPixel;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const double slot = picSelection->width() * TwipsPerPixel / 12;
            SelectMonth(std::clamp(int(lastPress / slot) + 1, 1, 12));
            return true;
        }
    }
    return WizardStep::eventFilter(watched, event);
}

void PictureStep::selYear_Click(int index)
{
    if (preparing || index < 0)
        return;
    Scrollbar->setValue(0);
    selectedMonth = 1;
    CurrentCalendar().Grid.Year = qint16(FirstYear + index);
    SaveChange();
    BuildThumbnails();
}

void PictureStep::selScale_Click(int index)
{
    if (preparing)
        return;
    Entry(selectedMonth).FitMode = index == 1 ? True : False;
    SaveChange();
    DrawThumbnail(selectedMonth, true);
}

void PictureStep::btnErase_Click()
{
    if (!AskYesNo(QStringLiteral("Are you sure you wish to erase this picture from your "
                                 "calendar?")))
        return;
    ErasePicture(selectedMonth);
    SaveChange();
    DrawThumbnail(selectedMonth, true);
}

void PictureStep::btnAssoc_Click()
{
    PictureChooser &chooser = SharedPictureChooser();
    chooser.show();
    chooser.raise();
    chooser.activateWindow();
}

void PictureStep::btnAssoc_Callback(const QString &FileName, const QString &FileTitle)
{
    QString copyError;
    if (!AssociatePicture(FileName, FileTitle, selectedMonth, &copyError)) {
        if (!copyError.isEmpty())
            ShowWarning(copyError);
        return;
    }
    SaveChange();
    DrawThumbnail(selectedMonth, true);
}

void PictureStep::btnPreview_Click()
{
    if (lblWhen->text() != GridTitle())
        DrawExample();
    PreviewWindow &preview = Preview();
    preview.show();
    preview.raise();
    preview.activateWindow();
}

void PictureStep::btnReturn_Click()
{
    CloseStep();
    SaveWithStage(2);
    if (!OpenWindow(WindowRole::Designer))
        OpenWindow(WindowRole::Activity);
}

void PictureStep::btnContinue_Click()
{
    if (PreviewLoaded())
        Preview().hide();
    hide();
    CloseStep();
    SaveWithStage(4);
    if (!OpenWindow(WindowRole::PrintStep))
        OpenWindow(WindowRole::Activity);
}

void PictureStep::btnCancel_Click()
{
    close();
}

void PictureStep::closeEvent(QCloseEvent *event)
{
    WizardStep::closeEvent(event);
    // The chooser answers only the step that showed it.
    if (event->isAccepted())
        SharedPictureChooser().hide();
}

void PictureStep::SaveChange()
{
    SaveWithStage(3);
}

void PictureStep::ShowStrip()
{
    picSelection->setPixmap(QPixmap::fromImage(strip));
}

void PictureStep::ShowExample()
{
    picExample->setPixmap(QPixmap::fromImage(example));
}
