#include "wizard/picturestep.h"

#include "engine/drawingtarget.h"
#include "engine/monthpicturequeue.h"
#include "engine/pictureobject.h"
#include "engine/sheetpainter.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "print/pictureresolution.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "widgets/busyprogress.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"
#include "wizard/cropdrag.h"
#include "wizard/picturechooser.h"
#include "wizard/previewwindow.h"
#include "wizard/sharedwindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr double TwipsPerPixel = 15;
constexpr double TwipsPerMm = 1440 / 25.4;
constexpr int StripHeight = 1390; // S, twips
constexpr int SlotWidth = StripHeight + 150;
constexpr int StripTop = 5460; // below Continue

constexpr int ExampleSide = 5000;   // picExample, twips
constexpr int ViewportWidth = 7215; // picSelectWrapper, twips
constexpr int FirstYear = 2000;
constexpr int LastYear = 2050;

const QColor BrightGreen(0, 255, 0);
const QColor DarkGreen(0, 128, 0);
const QColor Magenta(255, 0, 255);
// The fit mode of each of the selScale buttons.
constexpr std::array<FitMode, 3> ScaleModes{FitMode::Stretch, FitMode::BestFit, FitMode::Crop};

int pixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// The page, W x H twips, shrunk to fit a box of the given side with its proportions kept.
QSize fitPage(const PageSetup &page, int side)
{
    const double width = page.pageWidth * TwipsPerMm;
    const double height = page.pageHeight * TwipsPerMm;
    const double scale = std::max(height / side, width / side);
    if (scale <= 0)
        return {};
    return {int(std::lround(width / scale)), int(std::lround(height / scale))};
}

// A window image of that logical size at the screen's pixel ratio, in the button colour.
QImage screenImage(QSize size, double ratio)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(buttonFace());
    return image;
}

// The first local file of a drag from a file manager; empty when it carries none.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

struct PictureStep::OwnEdit {
    QScopedValueRollback<bool> mark;
    CalendarEdit edit;
    Calendar *operator->() const { return edit.operator->(); }
};

PictureStep::PictureStep(CalendarDocument &document, SharedWindows &shared, QWidget *parent)
    : WizardStep(parent)
    , picExample(named(new QLabel(this), "picExample"))
    , lblWhen(named(new QLabel(this), "lblWhen"))
    , btnAssoc(named(new QPushButton(QStringLiteral("Associate a picture"), this), "btnAssoc"))
    , btnErase(named(new QPushButton(QStringLiteral("Erase picture"), this), "btnErase"))
    , selScale{named(new QRadioButton(QStringLiteral("Stretch to fill area"), this), "selScale0"),
               named(new QRadioButton(QStringLiteral("Scale to best fit area"), this), "selScale1"),
               named(new QRadioButton(QStringLiteral("Crop to fill area"), this), "selScale2")}
    , lblYear(named(new QLabel(QStringLiteral("When?"), this), "lblYear"))
    , selYear(named(new QComboBox(this), "selYear"))
    , lblInstr(named(new QLabel(QStringLiteral("Choose a month from the choice below, then "
                                               "associate a picture with each. You can also "
                                               "set the calendar year."),
                                this),
                     "lblInstr"))
    , btnReturn(named(new QPushButton(QStringLiteral("Back to design"), this), "btnReturn"))
    , btnPreview(named(new QPushButton(QStringLiteral("Display preview"), this), "btnPreview"))
    , btnHelp(named(new QToolButton(this), "btnHelp"))
    , btnContinue(named(new QPushButton(QStringLiteral("Continue"), this), "btnContinue"))
    , picSelectWrapper(named(new QWidget(this), "picSelectWrapper"))
    , picSelection(named(new QLabel(picSelectWrapper), "picSelection"))
    , scrollbar(named(new QScrollBar(Qt::Horizontal, this), "Scrollbar"))
    , cropDrag(new CropDrag(picExample))
    , example(screenImage(QSize(twips(ExampleSide), twips(ExampleSide)), devicePixelRatioF()))
    , m_sheets(calendarSheets(document.calendar()))
    , m_document(document)
    , m_shared(shared)
{
    setWindowTitle(QStringLiteral("Ombrel: Step four - Associate pictures with each month"));
    setFixedSize(twips(7575), twips(7260));
    picExample->setGeometry(twips(120), twips(120), twips(ExampleSide), twips(ExampleSide));
    showExample();

    const int column = 5280;
    const int columnWidth = 2175;
    lblWhen->setGeometry(twips(column), twips(120), twips(columnWidth), twips(300));
    lblWhen->setAlignment(Qt::AlignCenter);
    QFont bold = lblWhen->font();
    bold.setBold(true);
    lblWhen->setFont(bold);
    btnAssoc->setGeometry(twips(column), twips(540), twips(columnWidth), twips(420));
    btnErase->setGeometry(twips(column), twips(1020), twips(columnWidth), twips(420));
    for (int i = 0; i < int(selScale.size()); ++i)
        selScale[i]->setGeometry(twips(column), twips(1500 + 270 * i), twips(columnWidth),
                                 twips(270));
    lblYear->setGeometry(twips(column), twips(2400), twips(720), twips(315));
    lblYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    selYear->setGeometry(twips(column + 840), twips(2370), twips(columnWidth - 840), twips(375));
    for (int year = FirstYear; year <= LastYear; ++year)
        selYear->addItem(QString::number(year));
    lblInstr->setGeometry(twips(column), twips(2880), twips(columnWidth), twips(1080));
    lblInstr->setWordWrap(true);
    lblInstr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnReturn->setGeometry(twips(column), twips(4020), twips(columnWidth), twips(420));
    btnPreview->setGeometry(twips(column), twips(4500), twips(columnWidth), twips(420));
    btnHelp->setGeometry(twips(column), twips(4980), twips(420), twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnContinue->setGeometry(twips(column + 540), twips(4980), twips(columnWidth - 540),
                             twips(420));
    btnContinue->setFont(bold);
    btnContinue->setDefault(true);

    picSelectWrapper->setGeometry(twips(120), twips(StripTop), twips(ViewportWidth),
                                  twips(StripHeight));
    picSelection->setGeometry(0, 0, twips(SlotWidth * MonthsInYear), twips(StripHeight));
    picSelection->installEventFilter(this);
    // Photos dragged from a file manager onto a thumbnail become that month's picture.
    picSelection->setAcceptDrops(true);
    scrollbar->setGeometry(twips(120), twips(StripTop + StripHeight), twips(ViewportWidth),
                           twips(255));

    connect(&m_document, &CalendarDocument::changed, this, &PictureStep::documentChanged);
    connect(btnAssoc, &QPushButton::clicked, this, &PictureStep::associateClicked);
    connect(btnErase, &QPushButton::clicked, this, &PictureStep::eraseClicked);
    connect(btnReturn, &QPushButton::clicked, this, &PictureStep::returnClicked);
    connect(btnPreview, &QPushButton::clicked, this, &PictureStep::previewClicked);
    connect(btnContinue, &QPushButton::clicked, this, &PictureStep::continueClicked);
    connectHelp(btnHelp, HelpTopic::PictureAssociation);
    for (int i = 0; i < int(selScale.size()); ++i)
        connect(selScale[i], &QRadioButton::clicked, this, [this, i] { scaleClicked(i); });
    connect(selYear, &QComboBox::currentIndexChanged, this, &PictureStep::yearClicked);
    connect(cropDrag, &CropDrag::cropMoved, this, &PictureStep::cropMoved);
    connect(cropDrag, &CropDrag::cropChosen, this, &PictureStep::cropChosen);
    connect(scrollbar, &QScrollBar::valueChanged, this,
            [this](int value) { picSelection->move(-value, 0); });
    connect(&m_shared.pictureChooser(), &PictureChooser::fileChosen, this,
            &PictureStep::pictureChosen);
    fitTexts(this);
    centreOnScreen(this);
}

void PictureStep::prepare()
{
    preparing = true;
    const int year = m_document.calendar().grid.year;
    selYear->setCurrentIndex(year >= FirstYear && year <= LastYear ? year - FirstYear : -1);
    m_selected = 0;
    thumbnail = fitPage(m_document.page(), StripHeight);
    m_exampleSize = fitPage(m_document.page(), ExampleSide);
    buildThumbnails();
    const int stripWidth = picSelection->width();
    const int viewportWidth = picSelectWrapper->width();
    scrollbar->setMaximum(std::max(0, stripWidth - viewportWidth));
    scrollbar->setSingleStep(int(std::lround(stripWidth / double(m_sheets.size()))));
    scrollbar->setPageStep(viewportWidth);
    preparing = false;
}

void PictureStep::openStep()
{
    prepare();
    show();
}

void PictureStep::buildThumbnails()
{
    BusyProgress busy;
    busy.updateStatus(QString(), 0, 1);
    m_sheets = calendarSheets(m_document.calendar());
    const int count = int(m_sheets.size());
    lowResolution = QStringList(count);
    strip = screenImage(QSize(twips(SlotWidth * count), twips(StripHeight)), devicePixelRatioF());
    picSelection->resize(strip.deviceIndependentSize().toSize());
    showStrip();
    // Small pictures: several are decoded side by side while a page is drawn.
    constexpr int ThumbnailsAhead = 3;
    const ImageTarget &page = previewWindow().page();
    MonthPictureQueue pictures(m_document.calendar().picture, m_document.folderPath(), m_sheets,
                               QSizeF(page.dpiX(), page.dpiY()), page.isPrinter(), ThumbnailsAhead);
    for (int index = 0; index < count; ++index) {
        busy.updateStatus(
            QStringLiteral("Creating thumbnail %1 of %2...").arg(index + 1).arg(count), index + 1,
            count);
        drawThumbnail(index, false, &pictures);
        QCoreApplication::processEvents();
    }
}

void PictureStep::drawPage(const Sheet &sheet, MonthPictureQueue *pictures)
{
    const Calendar &calendar = m_document.calendar();
    PreviewWindow &preview = previewWindow();
    ImageTarget &page = preview.page();
    // Decoded once for the preview's page; the thumbnail and the example draw it again at
    // their own sizes.
    const SheetSources sources
        = pictures ? SheetSources::queue(*pictures) : SheetSources::folder(m_document.folderPath());
    const auto draw = [calendar, sheet,
                       decoded = SheetSources::decoded(sources.picture(calendar, sheet, page))](
                          DrawingTarget &target) {
        return paintSheet(calendar, sheet, decoded, target);
    };
    page.clear();
    const SheetDrawing drawing = draw(page);
    m_month = drawing.month;
    showOutcome(drawing.outcome);
    m_drawing = draw;
    preview.setPageDrawing(draw);
}

void PictureStep::drawThumbnail(int index, bool ownBusyWindow, MonthPictureQueue *pictures)
{
    std::optional<BusyProgress> busy;
    if (ownBusyWindow) {
        busy.emplace();
        busy->setOneOff(QStringLiteral("Creating thumbnail..."));
    }
    const Sheet sheet = m_sheets.at(index);
    drawPage(sheet, pictures);

    const double ratio = strip.devicePixelRatio();
    const int c = pixels(thumbnail.width());
    const int d = pixels(thumbnail.height());
    const int p = twips(StripHeight);
    const int x = index * (p + 10) + (p - c) / 2;
    const int y = (p - d) / 2;
    const QImage page
        = drawPageImage(pageSizeOf(m_document.page()), qRound(c * ratio), ratio, m_drawing);
    {
        QPainter painter(&strip);
        painter.fillRect(x - 4, y - 4, c + 8, d + 8, buttonFace());
        painter.drawImage(QPointF(x, y), page);
    }

    QPainter painter(&strip);
    QFont numberFont(QStringLiteral("Times New Roman"), 56);
    numberFont.setBold(true);
    painter.setFont(numberFont);
    const QFontMetricsF metrics(numberFont);
    const QString number = QString::number(sheet.month);
    const double textWidth = metrics.horizontalAdvance(number) * TwipsPerPixel;
    const double textHeight = metrics.height() * TwipsPerPixel;
    const double tx = index * SlotWidth + (StripHeight - textWidth) / 2;
    const double ty = (StripHeight - textHeight) / 2;
    const auto printAt = [&](double left, double top, const QColor &colour) {
        painter.setPen(colour);
        painter.drawText(QPointF(left / TwipsPerPixel, top / TwipsPerPixel + metrics.ascent()),
                         number);
    };
    printAt(tx + 30, ty, BrightGreen);
    printAt(tx - 10, ty - 40, DarkGreen);

    lowResolution[index] = lowResolutionNote(m_document.calendar(), m_document.folderPath(), sheet);
    if (!lowResolution[index].isEmpty()) {
        // A small warning sign in the thumbnail's top-right corner.
        const QPointF corner(x + c - 2, y + 2);
        const QPolygonF sign{corner + QPointF(-7, 0), corner + QPointF(0, 12),
                             corner + QPointF(-14, 12)};
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(0xFF, 0xC8, 0x00));
        painter.drawPolygon(sign);
        painter.drawLine(corner + QPointF(-7, 4), corner + QPointF(-7, 8));
        painter.drawPoint(corner + QPointF(-7, 10));
    }

    if (index == m_selected) {
        painter.setPen(QPen(Magenta, 2));
        painter.setBrush(Qt::NoBrush);
        const double right = x + (c - 2) + 40 / TwipsPerPixel;
        const double bottom = y + (d - 2) + 10 / TwipsPerPixel;
        painter.drawRect(QRectF(QPointF(x, y), QPointF(right, bottom)));
    }
    painter.end();
    showStrip();
    if (index == m_selected) {
        // The preview's page is this sheet's now.
        drawExampleQuick();
        showMonthState();
    }
}

void PictureStep::showMonthState()
{
    lblWhen->setText(m_month.title);
    const int slot = pictureSlot(selectedSheet());
    const MonthPicture entry
        = slot >= 0 ? m_document.calendar().picture.months[slot] : MonthPicture{};
    btnErase->setEnabled(entry.month != -1);
    const auto mode = std::find(ScaleModes.begin(), ScaleModes.end(), entry.fitMode);
    selScale[mode == ScaleModes.end() ? 0 : mode - ScaleModes.begin()]->setChecked(true);
    cropDrag->showMonth(examplePage(), pageSizeOf(m_document.page()), m_document.calendar().picture,
                        m_document.folderPath(), selectedSheet());
}

QRect PictureStep::examplePage() const
{
    const int e = pixels(m_exampleSize.width());
    const int f = pixels(m_exampleSize.height());
    return {(twips(ExampleSide) - e) / 2, (twips(ExampleSide) - f) / 2, e, f};
}

void PictureStep::drawExampleQuick()
{
    const double ratio = devicePixelRatioF();
    if (example.devicePixelRatio() != ratio)
        example = screenImage(example.deviceIndependentSize().toSize(), ratio);
    const QRect page = examplePage();
    QPainter painter(&example);
    painter.fillRect(QRectF(QPointF(0, 0), example.deviceIndependentSize()), buttonFace());
    painter.drawImage(page.topLeft(),
                      drawPageImage(pageSizeOf(m_document.page()), qRound(page.width() * ratio),
                                    ratio, m_drawing));
    painter.end();
    showExample();
}

void PictureStep::drawExample()
{
    const BusyCursor hourglass;
    drawPage(selectedSheet());
    drawExampleQuick();
    saveChange();
}

void PictureStep::selectSheet(int index)
{
    BusyProgress busy;
    busy.setOneOff(QStringLiteral("Updating display..."));
    const int old = m_selected;
    m_selected = -1;
    drawThumbnail(old, false);
    m_selected = index;
    drawThumbnail(index, false);
}

int PictureStep::sheetAt(QPointF position) const
{
    const int count = int(m_sheets.size());
    const double slot = picSelection->width() * TwipsPerPixel / count;
    return std::clamp(int(position.x() * TwipsPerPixel / slot), 0, count - 1);
}

bool PictureStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picSelection)
        return WizardStep::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), lowResolution.value(sheetAt(help->pos())),
                           picSelection);
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && sheetAt(press->position()) != m_selected)
            selectSheet(sheetAt(press->position()));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true; // its press selected the sheet
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (!droppedFile(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString file = droppedFile(drop->mimeData());
        if (file.isEmpty())
            return true;
        drop->acceptProposedAction();
        const int index = sheetAt(drop->position());
        if (index != m_selected)
            selectSheet(index);
        // Exactly as if the file had been picked in the chooser for that sheet.
        pictureChosen(file, QFileInfo(file).fileName());
        return true;
    }
    default:
        return WizardStep::eventFilter(watched, event);
    }
}

void PictureStep::yearClicked(int index)
{
    if (preparing || index < 0)
        return;
    scrollbar->setValue(0);
    m_selected = 0;
    ownEdit()->grid.year = qint16(FirstYear + index);
    saveChange();
    buildThumbnails();
}

void PictureStep::scaleClicked(int index)
{
    const int slot = pictureSlot(selectedSheet());
    if (preparing || slot < 0)
        return;
    ownEdit()->picture.months[slot].fitMode = ScaleModes.at(index);
    saveChange();
    drawThumbnail(m_selected, true);
}

void PictureStep::cropMoved(const MonthCrop &crop)
{
    const int slot = pictureSlot(selectedSheet());
    if (slot < 0)
        return;
    ownEdit()->picture.monthExtras[slot].crop = crop;
    drawPage(selectedSheet());
    drawExampleQuick();
}

void PictureStep::cropChosen(const MonthCrop &crop)
{
    const int slot = pictureSlot(selectedSheet());
    if (slot < 0)
        return;
    ownEdit()->picture.monthExtras[slot].crop = crop;
    saveChange();
    drawThumbnail(m_selected, false);
}

void PictureStep::eraseClicked()
{
    if (!askYesNo(QStringLiteral("Are you sure you wish to erase this picture from your "
                                 "calendar?")))
        return;
    showOutcome(
        erasePicture(ownEdit()->picture, m_document.folderPath(), selectedSheet()));
    saveChange();
    drawThumbnail(m_selected, true);
}

void PictureStep::associateClicked()
{
    PictureChooser &chooser = m_shared.pictureChooser();
    chooser.show();
    chooser.raise();
    chooser.activateWindow();
}

void PictureStep::pictureChosen(const QString &fileName, const QString &FileTitle)
{
    if (!showOutcome(associatePicture(ownEdit()->picture, m_document.folderPath(),
                                      fileName, FileTitle, selectedSheet(), askUser)))
        return;
    saveChange();
    drawThumbnail(m_selected, true);
}

void PictureStep::previewClicked()
{
    if (lblWhen->text() != m_month.title)
        drawExample();
    PreviewWindow &preview = previewWindow();
    preview.show();
    preview.raise();
    preview.activateWindow();
}

void PictureStep::returnClicked()
{
    closeStep();
    showOutcome(m_document.saveWithStage(Stage::PaperChosen));
    emit handOver(WindowRole::Designer);
}

void PictureStep::continueClicked()
{
    if (m_shared.previewLoaded())
        previewWindow().hide();
    hide();
    closeStep();
    showOutcome(m_document.saveWithStage(Stage::PicturesChosen));
    emit handOver(WindowRole::PrintStep);
}

void PictureStep::cancelClicked()
{
    close();
}

void PictureStep::closeEvent(QCloseEvent *event)
{
    WizardStep::closeEvent(event);
    // The chooser answers only the step that showed it.
    if (event->isAccepted())
        m_shared.pictureChooser().hide();
}

void PictureStep::saveChange()
{
    const QScopedValueRollback<bool> own(m_ownEdit, true);
    showOutcome(m_document.saveWithStage(Stage::Designed));
}

PictureStep::OwnEdit PictureStep::ownEdit()
{
    return {QScopedValueRollback<bool>(m_ownEdit, true), m_document.edit()};
}

// A change made elsewhere (the designer, the command line's options) shows here at once.
void PictureStep::documentChanged()
{
    if (isVisible() && !m_ownEdit)
        prepare();
}

void PictureStep::showStrip()
{
    picSelection->setPixmap(QPixmap::fromImage(strip));
}

void PictureStep::showExample()
{
    picExample->setPixmap(QPixmap::fromImage(example));
}

PreviewWindow &PictureStep::previewWindow()
{
    return m_shared.preview(pageSizeOf(m_document.page()));
}
