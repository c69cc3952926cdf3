/*
 * Runs the wizard step where each calendar sheet gets a picture: a scrollable strip of sheet
 * thumbnails, a larger example of the selected sheet, and controls for the picture, fit mode, crop
 * and year. After prepare(), a ThumbnailJob fills the strip in the background. Later changes
 * redraw one thumbnail on the spot through drawPage(), which decodes the sheet's picture once and
 * keeps a drawing closure in m_drawing; the thumbnail, the example and the preview window each
 * replay that closure at their own size. m_drawing and m_month belong to whichever page was drawn
 * last, so the selected sheet must be drawn before it is shown. Edits go through ownEdit() and
 * saveChange(), which set m_ownEdit so that the document's changed signal does not rerun
 * prepare(), while m_preparing stops prepare's own control updates from being taken as user
 * choices.
 */
#include "wizard/picturestep.h"

#include "engine/drawingtarget.h"
#include "engine/pictureobject.h"
#include "engine/sheetpainter.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "print/pictureresolution.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "widgets/busyprogress.h"
#include "widgets/busywindow.h"
#include "widgets/helpwindow.h"
#include "widgets/jobrunner.h"
#include "widgets/windowlayout.h"
#include "wizard/cropdrag.h"
#include "wizard/picturechooser.h"
#include "wizard/previewwindow.h"
#include "wizard/sharedwindows.h"
#include "wizard/thumbnailjob.h"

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
// 1440 twips make an inch, so 15 twips per pixel is 96 pixels per inch.
constexpr double TwipsPerPixel = 15;
// 1440 twips per inch over 25.4 mm per inch, about 56.69 twips per millimetre.
constexpr double TwipsPerMm = 1440 / 25.4;
constexpr int StripHeight = 1390; // S, twips
// A thumbnail's square plus a 150-twip gap, which is 10 pixels at 15 twips each.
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

// Rounds to the nearest pixel: 1390 twips is 92.67 pixels, so 93.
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
    // The larger ratio decides, so both sides fit. For an A4 page of 210 x 297 mm (11906 x 16838
    // twips) in a 1390 box, the scale is 16838 / 1390 ≈ 12.11, which gives about 983 x 1390 twips.
    const double scale = std::max(height / side, width / side);
    // A page with a zero or negative side gives an empty size instead of a division result.
    if (scale <= 0)
        return {};
    return {int(std::lround(width / scale)), int(std::lround(height / scale))};
}

// A window image of that logical size at the screen's pixel ratio, in the button colour.
QImage screenImage(QSize size, double ratio)
{
    // The image is allocated in device pixels and drawn on in logical ones. At ratio 2, a 100 x
    // 100 size becomes a 200 x 200 image.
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
    // Remote URLs and directories are skipped, and the first regular local file found wins.
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

// mark is declared before edit, so it is destroyed after it, and m_ownEdit is still true while the
// edit ends. Any change signal sent then finds documentChanged() ignoring it.
struct PictureStep::OwnEdit {
    QScopedValueRollback<bool> mark;
    CalendarEdit edit;
    // Lets callers write ownEdit()->field on the edited calendar.
    Calendar *operator->() const { return edit.operator->(); }
};

PictureStep::PictureStep(CalendarDocument &document, SharedWindows &shared, QWidget *parent)
    : WizardStep(parent)
    , m_exampleView(named(new QLabel(this), "picExample"))
    , m_monthTitle(named(new QLabel(this), "lblWhen"))
    , m_associateButton(
          named(new QPushButton(QStringLiteral("Associate a picture"), this), "btnAssoc"))
    , m_eraseButton(named(new QPushButton(QStringLiteral("Erase picture"), this), "btnErase"))
    , m_fitOptions{named(new QRadioButton(QStringLiteral("Stretch to fill area"), this),
                         "selScale0"),
                   named(new QRadioButton(QStringLiteral("Scale to best fit area"), this),
                         "selScale1"),
                   named(new QRadioButton(QStringLiteral("Crop to fill area"), this), "selScale2")}
    , m_yearLabel(named(new QLabel(QStringLiteral("When?"), this), "lblYear"))
    , m_yearList(named(new QComboBox(this), "selYear"))
    , m_instructions(named(new QLabel(QStringLiteral("Choose a month from the choice below, then "
                                                     "associate a picture with each. You can also "
                                                     "set the calendar year."),
                                      this),
                           "lblInstr"))
    , m_returnButton(named(new QPushButton(QStringLiteral("Back to design"), this), "btnReturn"))
    , m_previewButton(named(new QPushButton(QStringLiteral("Display preview"), this), "btnPreview"))
    , m_helpButton(named(new QToolButton(this), "btnHelp"))
    , m_continueButton(named(new QPushButton(QStringLiteral("Continue"), this), "btnContinue"))
    , m_stripViewport(named(new QWidget(this), "picSelectWrapper"))
    , m_stripView(named(new QLabel(m_stripViewport), "picSelection"))
    , m_stripScroll(named(new QScrollBar(Qt::Horizontal, this), "Scrollbar"))
    , m_cropDrag(new CropDrag(m_exampleView))
    , m_jobs(new JobRunner(this))
    , m_example(screenImage(QSize(twips(ExampleSide), twips(ExampleSide)), devicePixelRatioF()))
    , m_sheets(calendarSheets(document.calendar()))
    , m_document(document)
    , m_shared(shared)
{
    setWindowTitle(QStringLiteral("Ombrel: Step four - Associate pictures with each month"));
    setFixedSize(twips(7575), twips(7260));
    m_exampleView->setGeometry(twips(120), twips(120), twips(ExampleSide), twips(ExampleSide));
    // Until a sheet is drawn, the example shows the blank, button-coloured image made in the
    // initialiser list.
    showExample();

    const int column = 5280;
    const int columnWidth = 2175;
    m_monthTitle->setGeometry(twips(column), twips(120), twips(columnWidth), twips(300));
    m_monthTitle->setAlignment(Qt::AlignCenter);
    QFont bold = m_monthTitle->font();
    bold.setBold(true);
    m_monthTitle->setFont(bold);
    m_associateButton->setGeometry(twips(column), twips(540), twips(columnWidth), twips(420));
    m_eraseButton->setGeometry(twips(column), twips(1020), twips(columnWidth), twips(420));
    for (int i = 0; i < int(m_fitOptions.size()); ++i)
        m_fitOptions[i]->setGeometry(twips(column), twips(1500 + 270 * i), twips(columnWidth),
                                     twips(270));
    m_yearLabel->setGeometry(twips(column), twips(2400), twips(720), twips(315));
    m_yearLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_yearList->setGeometry(twips(column + 840), twips(2370), twips(columnWidth - 840), twips(375));
    // The list holds one entry per year, so an index is its year minus FirstYear (2000 is index 0,
    // 2050 is index 50).
    for (int year = FirstYear; year <= LastYear; ++year)
        m_yearList->addItem(QString::number(year));
    m_instructions->setGeometry(twips(column), twips(2880), twips(columnWidth), twips(1080));
    m_instructions->setWordWrap(true);
    m_instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_returnButton->setGeometry(twips(column), twips(4020), twips(columnWidth), twips(420));
    m_previewButton->setGeometry(twips(column), twips(4500), twips(columnWidth), twips(420));
    m_helpButton->setGeometry(twips(column), twips(4980), twips(420), twips(420));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_continueButton->setGeometry(twips(column + 540), twips(4980), twips(columnWidth - 540),
                                  twips(420));
    m_continueButton->setFont(bold);
    m_continueButton->setDefault(true);

    m_stripViewport->setGeometry(twips(120), twips(StripTop), twips(ViewportWidth),
                                 twips(StripHeight));
    // Sized for MonthsInYear slots here; buildThumbnails() resizes it to the real number of
    // sheets.
    m_stripView->setGeometry(0, 0, twips(SlotWidth * MonthsInYear), twips(StripHeight));
    // Tooltips, clicks and drops on the strip are handled in eventFilter().
    m_stripView->installEventFilter(this);
    // Photos dragged from a file manager onto a thumbnail become that month's picture.
    m_stripView->setAcceptDrops(true);
    m_stripScroll->setGeometry(twips(120), twips(StripTop + StripHeight), twips(ViewportWidth),
                               twips(255));

    connect(&m_document, &CalendarDocument::changed, this, &PictureStep::documentChanged);
    connect(m_associateButton, &QPushButton::clicked, this, &PictureStep::associateClicked);
    connect(m_eraseButton, &QPushButton::clicked, this, &PictureStep::eraseClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &PictureStep::returnClicked);
    connect(m_previewButton, &QPushButton::clicked, this, &PictureStep::previewClicked);
    connect(m_continueButton, &QPushButton::clicked, this, &PictureStep::continueClicked);
    connectHelp(m_helpButton, HelpTopic::PictureAssociation);
    for (int i = 0; i < int(m_fitOptions.size()); ++i)
        connect(m_fitOptions[i], &QRadioButton::clicked, this, [this, i] { scaleClicked(i); });
    // This also fires on prepare()'s programmatic setCurrentIndex, which yearClicked() ignores
    // through m_preparing.
    connect(m_yearList, &QComboBox::currentIndexChanged, this, &PictureStep::yearClicked);
    connect(m_cropDrag, &CropDrag::cropMoved, this, &PictureStep::cropMoved);
    connect(m_cropDrag, &CropDrag::cropChosen, this, &PictureStep::cropChosen);
    // Scrolling moves the strip label left inside its clipping viewport; the scroll range is in
    // pixels, set in prepare().
    connect(m_stripScroll, &QScrollBar::valueChanged, this,
            [this](int value) { m_stripView->move(-value, 0); });
    connect(&m_shared.pictureChooser(), &PictureChooser::fileChosen, this,
            &PictureStep::pictureChosen);
    fitTexts(this);
    centreOnScreen(this);
}

void PictureStep::prepare()
{
    // Blocks yearClicked() and scaleClicked() from treating the control updates below as user
    // edits.
    m_preparing = true;
    const int year = m_document.calendar().grid.year;
    // A year of 2031 selects index 31. A year outside 2000 to 2050 leaves the list blank with
    // index -1, which yearClicked() ignores.
    m_yearList->setCurrentIndex(year >= FirstYear && year <= LastYear ? year - FirstYear : -1);
    m_selected = 0;
    m_thumbnailSize = fitPage(m_document.page(), StripHeight);
    m_exampleSize = fitPage(m_document.page(), ExampleSide);
    buildThumbnails();
    const int stripWidth = m_stripView->width();
    const int viewportWidth = m_stripViewport->width();
    // The strip can scroll only by the part wider than the viewport; a strip that fits gives a
    // range of 0.
    m_stripScroll->setMaximum(std::max(0, stripWidth - viewportWidth));
    // One arrow click moves by one slot: the strip width divided by the number of sheets.
    m_stripScroll->setSingleStep(int(std::lround(stripWidth / double(m_sheets.size()))));
    m_stripScroll->setPageStep(viewportWidth);
    m_preparing = false;
}

void PictureStep::openStep()
{
    prepare();
    show();
}

void PictureStep::buildThumbnails()
{
    m_sheets = calendarSheets(m_document.calendar());
    const int count = int(m_sheets.size());
    // One empty warning per sheet, filled in as thumbnails arrive; showThumbnail() reads it by
    // index.
    m_lowResolution = QStringList(count);
    // A fresh, blank strip, so that thumbnails of a previous year or page size do not linger.
    m_strip = screenImage(QSize(twips(SlotWidth * count), twips(StripHeight)), devicePixelRatioF());
    m_stripView->resize(m_strip.deviceIndependentSize().toSize());
    showStrip();
    const ImageTarget &page = previewWindow().page();
    auto job = std::make_unique<ThumbnailJob>(
        m_document.calendar(), m_document.folderPath(), m_sheets, pageSizeOf(m_document.page()),
        page.dpiX(), pixels(m_thumbnailSize.width()), m_strip.devicePixelRatio());
    connect(job.get(), &ThumbnailJob::thumbnailReady, this, &PictureStep::thumbnailReady);
    // A year chosen while thumbnails are drawn cannot come: the busy window is modal.
    m_jobs->start(std::move(job), [this](const Outcome &outcome) {
        // The preview's page is the one drawn last, as when each page was drawn there.
        ImageTarget &preview = previewWindow().page();
        // Thumbnails arrive in turn, each replacing m_drawing, so when the job ends the preview's
        // page is redrawn from the last one and given its closure.
        preview.clear();
        if (m_drawing)
            m_drawing(preview);
        previewWindow().setPageDrawing(m_drawing);
        showOutcome(outcome);
    });
    m_jobs->busyWindow()->updateStatus(QString(), 0, 1);
}

void PictureStep::thumbnailReady(int index, const Thumbnail &ready)
{
    // Each thumbnail received becomes the page drawn last, so the example and month state shown
    // for the selected sheet come from its own drawing.
    m_month = ready.month;
    m_drawing = ready.drawing;
    // Stored before showThumbnail(), which decides from it whether to paint the warning sign.
    m_lowResolution[index] = ready.lowResolution;
    showThumbnail(index, ready.image);
}

void PictureStep::drawPage(const Sheet &sheet)
{
    const Calendar &calendar = m_document.calendar();
    PreviewWindow &preview = previewWindow();
    ImageTarget &page = preview.page();
    // Decoded once for the preview's page; the thumbnail and the example draw it again at
    // their own sizes.
    const SheetSources sources = SheetSources::folder(m_document.folderPath());
    // calendar and sheet are captured as copies, so replaying the closure later draws the calendar
    // as it stood now, even after further edits.
    const auto draw = [calendar, sheet,
                       decoded = SheetSources::decoded(sources.picture(calendar, sheet, page))](
                          DrawingTarget &target) {
        return paintSheet(calendar, sheet, decoded, target);
    };
    // The preview's page is cleared first so nothing of the previous sheet shows through.
    page.clear();
    const SheetDrawing drawing = draw(page);
    m_month = drawing.month;
    showOutcome(drawing.outcome);
    // The same closure goes to the preview window, which redraws it at whatever size it shows the
    // page.
    m_drawing = draw;
    preview.setPageDrawing(draw);
}

void PictureStep::drawThumbnail(int index, bool ownBusyWindow)
{
    // selectSheet() and cropChosen() pass false: the first already shows its own busy window, and
    // the second shows none.
    std::optional<BusyProgress> busy;
    if (ownBusyWindow) {
        busy.emplace();
        busy->setOneOff(QStringLiteral("Creating thumbnail..."));
    }
    const Sheet sheet = m_sheets.at(index);
    drawPage(sheet);
    const double ratio = m_strip.devicePixelRatio();
    // Recomputed because the picture or its fit may have changed; it must be set before
    // showThumbnail() reads it.
    m_lowResolution[index]
        = lowResolutionNote(m_document.calendar(), m_document.folderPath(), sheet);
    // The width is given in device pixels (logical width times ratio), so the thumbnail stays
    // sharp on high-density screens.
    showThumbnail(index,
                  drawPageImage(pageSizeOf(m_document.page()),
                                qRound(pixels(m_thumbnailSize.width()) * ratio), ratio, m_drawing));
}

void PictureStep::showThumbnail(int index, const QImage &page)
{
    const Sheet sheet = m_sheets.at(index);
    // c and d are the page's size in pixels; for A4 they are 66 and 93.
    const int c = pixels(m_thumbnailSize.width());
    const int d = pixels(m_thumbnailSize.height());
    const int p = twips(StripHeight);
    // Centres the page horizontally in its slot; y centres it vertically in the strip's height.
    const int x = index * (p + 10) + (p - c) / 2;
    const int y = (p - d) / 2;
    {
        // The 4-pixel margin around the page also erases a previous magenta selection frame, which
        // reaches less than 2 pixels past the page.
        QPainter painter(&m_strip);
        painter.fillRect(x - 4, y - 4, c + 8, d + 8, buttonFace());
        painter.drawImage(QPointF(x, y), page);
    }

    QPainter painter(&m_strip);
    QFont numberFont(QStringLiteral("Times New Roman"), 56);
    numberFont.setBold(true);
    painter.setFont(numberFont);
    const QFontMetricsF metrics(numberFont);
    const QString number = QString::number(sheet.month);
    const double textWidth = metrics.horizontalAdvance(number) * TwipsPerPixel;
    const double textHeight = metrics.height() * TwipsPerPixel;
    // The month number is centred in its slot, computed in twips and converted back to pixels in
    // printAt; the ascent moves drawText's baseline below the top.
    const double tx = index * SlotWidth + (StripHeight - textWidth) / 2;
    const double ty = (StripHeight - textHeight) / 2;
    const auto printAt = [&](double left, double top, const QColor &colour) {
        painter.setPen(colour);
        painter.drawText(QPointF(left / TwipsPerPixel, top / TwipsPerPixel + metrics.ascent()),
                         number);
    };
    // The number is drawn twice, light green and then dark green 40 twips up and 10 left of the
    // first, so the two overlap with an offset.
    printAt(tx + 30, ty, BrightGreen);
    printAt(tx - 10, ty - 40, DarkGreen);

    // The sign appears only when the sheet has a resolution warning.
    if (!m_lowResolution[index].isEmpty()) {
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

    // Only the selected sheet gets the magenta frame; selectSheet() sets m_selected to -1 so that
    // the old sheet loses it.
    if (index == m_selected) {
        painter.setPen(QPen(Magenta, 2));
        painter.setBrush(Qt::NoBrush);
        const double right = x + (c - 2) + 40 / TwipsPerPixel;
        const double bottom = y + (d - 2) + 10 / TwipsPerPixel;
        painter.drawRect(QRectF(QPointF(x, y), QPointF(right, bottom)));
    }
    painter.end();
    showStrip();
    // Only the selected sheet updates the example and controls, from m_drawing and m_month, which
    // the caller has just set to this sheet.
    if (index == m_selected) {
        // The preview's page is this sheet's now.
        drawExampleQuick();
        showMonthState();
    }
}

void PictureStep::showMonthState()
{
    m_monthTitle->setText(m_month.title);
    const int slot = pictureSlot(selectedSheet());
    // A sheet with no picture slot shows a default-constructed entry.
    const MonthPicture entry
        = slot >= 0 ? m_document.calendar().picture.months[slot] : MonthPicture{};
    m_eraseButton->setEnabled(entry.month != -1);
    const auto mode = std::find(ScaleModes.begin(), ScaleModes.end(), entry.fitMode);
    // A fit mode that is not among the three buttons checks the first button (Stretch).
    m_fitOptions[mode == ScaleModes.end() ? 0 : mode - ScaleModes.begin()]->setChecked(true);
    m_cropDrag->showMonth(examplePage(), pageSizeOf(m_document.page()),
                          m_document.calendar().picture, m_document.folderPath(), selectedSheet());
}

QRect PictureStep::examplePage() const
{
    const int e = pixels(m_exampleSize.width());
    const int f = pixels(m_exampleSize.height());
    // Centres the page in the example square. For A4, the page is about 236 x 333 pixels, so it is
    // offset only horizontally.
    return {(twips(ExampleSide) - e) / 2, (twips(ExampleSide) - f) / 2, e, f};
}

void PictureStep::drawExampleQuick()
{
    const double ratio = devicePixelRatioF();
    // After the window moves to a screen with another pixel ratio, the example image is rebuilt at
    // the new ratio.
    if (m_example.devicePixelRatio() != ratio)
        m_example = screenImage(m_example.deviceIndependentSize().toSize(), ratio);
    const QRect page = examplePage();
    QPainter painter(&m_example);
    painter.fillRect(QRectF(QPointF(0, 0), m_example.deviceIndependentSize()), buttonFace());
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
    // Saves, as drawExample() is also used to store stage 3.
    saveChange();
}

void PictureStep::selectSheet(int index)
{
    BusyProgress busy;
    busy.setOneOff(QStringLiteral("Updating display..."));
    const int old = m_selected;
    // Marks no sheet as selected while the old thumbnail is redrawn, so it loses its frame and
    // does not redraw the example.
    m_selected = -1;
    drawThumbnail(old, false);
    m_selected = index;
    drawThumbnail(index, false);
}

int PictureStep::sheetAt(QPointF position) const
{
    const int count = int(m_sheets.size());
    // Each slot's width in twips. For a strip of 1236 pixels and 12 sheets, x = 250 gives 250 x 15
    // / 1545 ≈ 2.4, so sheet 2.
    const double slot = m_stripView->width() * TwipsPerPixel / count;
    // Points past the last slot, or left of the first, fall on the nearest end sheet.
    return std::clamp(int(position.x() * TwipsPerPixel / slot), 0, count - 1);
}

bool PictureStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_stripView)
        return WizardStep::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        // Outside any warning, the text is empty, and QToolTip hides the tooltip instead of
        // showing an empty one.
        QToolTip::showText(help->globalPos(), m_lowResolution.value(sheetAt(help->pos())),
                           m_stripView);
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // Only a left press on another sheet redraws anything; a press on the selected sheet does
        // nothing.
        if (press->button() == Qt::LeftButton && sheetAt(press->position()) != m_selected)
            selectSheet(sheetAt(press->position()));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true; // its press selected the sheet
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // A drag is accepted only while it carries a local file, so the cursor shows when a drop
        // would be refused.
        if (!droppedFile(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString file = droppedFile(drop->mimeData());
        // The drop is still consumed, so the strip label does nothing more with it.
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
    // Ignores prepare()'s own setCurrentIndex and the blank entry (-1).
    if (m_preparing || index < 0)
        return;
    m_stripScroll->setValue(0);
    m_selected = 0;
    // The temporary OwnEdit lives only to the end of this statement, so the edit ends before
    // saveChange() runs. Index 5 stores 2005.
    ownEdit()->grid.year = qint16(FirstYear + index);
    saveChange();
    // A new year can change every sheet, so the whole strip is rebuilt and the view returns to the
    // first sheet.
    buildThumbnails();
}

void PictureStep::scaleClicked(int index)
{
    const int slot = pictureSlot(selectedSheet());
    // A sheet without a picture slot has no fit mode to set.
    if (m_preparing || slot < 0)
        return;
    // Button 0 is Stretch, 1 BestFit and 2 Crop, as in ScaleModes.
    ownEdit()->picture.months[slot].fitMode = ScaleModes.at(index);
    saveChange();
    drawThumbnail(m_selected, true);
}

void PictureStep::cropMoved(const MonthCrop &crop)
{
    const int slot = pictureSlot(selectedSheet());
    if (slot < 0)
        return;
    // Applied while dragging but not saved; cropChosen() saves once the drag ends.
    ownEdit()->picture.monthExtras[slot].crop = crop;
    // The picture is decoded again for each move, and only the example is redrawn, not the
    // thumbnail.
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
    // Declining leaves the calendar untouched.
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
    // The OwnEdit temporary lives through the whole statement, so the edit lasts while
    // showOutcome() reports. A failed association returns early without saving or redrawing.
    if (!showOutcome(associatePicture(ownEdit()->picture, m_document.folderPath(),
                                      fileName, FileTitle, selectedSheet(), askUser)))
        return;
    saveChange();
    drawThumbnail(m_selected, true);
}

void PictureStep::previewClicked()
{
    // The title is set from m_month only when the selected sheet is shown. A different title means
    // m_month comes from another drawing, so the selected sheet is drawn again before the preview
    // is shown.
    if (m_monthTitle->text() != m_month.title)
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
    // The preview is hidden only if already loaded, so continuing does not create it just to hide
    // it.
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
    // WizardStep's handler decides whether the close goes on, and the chooser is hidden only when
    // it does.
    WizardStep::closeEvent(event);
    // The chooser answers only the step that showed it.
    if (event->isAccepted())
        m_shared.pictureChooser().hide();
}

void PictureStep::saveChange()
{
    // m_ownEdit is set only during the save and then put back to its earlier value, which may
    // already be true inside an ownEdit().
    const QScopedValueRollback<bool> own(m_ownEdit, true);
    showOutcome(m_document.saveWithStage(Stage::Designed));
}

PictureStep::OwnEdit PictureStep::ownEdit()
{
    // Sets m_ownEdit before the edit begins; OwnEdit's member order then keeps it set until the
    // edit has ended.
    return {QScopedValueRollback<bool>(m_ownEdit, true), m_document.edit()};
}

// A change made elsewhere (the designer, the command line's options) shows here at once.
void PictureStep::documentChanged()
{
    // A hidden step is prepared again by openStep() when it is shown, so only a visible one reacts
    // here.
    if (isVisible() && !m_ownEdit)
        prepare();
}

void PictureStep::showStrip()
{
    // The label shows a copy of the strip image, so every change to m_strip must be followed by
    // this call.
    m_stripView->setPixmap(QPixmap::fromImage(m_strip));
}

void PictureStep::showExample()
{
    m_exampleView->setPixmap(QPixmap::fromImage(m_example));
}

PreviewWindow &PictureStep::previewWindow()
{
    // The shared preview is obtained for this calendar's page size each time, so a changed page
    // size reaches it.
    return m_shared.preview(pageSizeOf(m_document.page()));
}
