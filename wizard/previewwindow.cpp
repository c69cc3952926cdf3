#include "wizard/previewwindow.h"

#include "engine/drawingtarget.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "store/calendarfile.h"
#include "widgets/windowlayout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr double PixelsPerMm = 96 / 25.4;
constexpr double ScrollBarMm = 5;

int pixels(double mm)
{
    return qRound(mm * PixelsPerMm);
}

int mmToTwips(int mm)
{
    return qRound(mm * 1440 / 25.4);
}

// Shows the page: drawn anew at the size and pixel ratio it is shown at when the page's drawing
// is known, otherwise the page picture others drew into, scaled.
class PagePicture : public QWidget
{
public:
    PagePicture(const QImage &image, QSizeF pageMm, QWidget *parent)
        : QWidget(parent)
        , image(image)
        , pageMm(pageMm)
    {
        resize(image.size());
    }

    void setDrawing(PageDrawing draw)
    {
        drawing = std::move(draw);
        shown = QImage();
        update();
    }
    const QImage &shownImage() const { return shown; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!drawing) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, size() != image.size());
            painter.drawImage(rect(), image);
            return;
        }
        const double ratio = devicePixelRatioF();
        const int across = qRound(width() * ratio);
        if (shown.isNull() || shown.width() != across || shown.devicePixelRatio() != ratio)
            shown = drawPageImage(pageMm, across, ratio, drawing);
        // The page's proportions may leave a pixel row of the view uncovered.
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QPointF(0, 0), shown);
    }

private:
    const QImage &image;
    QSizeF pageMm;
    PageDrawing drawing;
    QImage shown; // the drawing at the shown size, kept until the size or the page changes
};
} // namespace

PreviewWindow::PreviewWindow(QSizeF pageMm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_page(std::make_unique<ImageTarget>(pageMm.width(), pageMm.height()))
    , picWrapper(new QWidget(this))
    , picPreview(new PagePicture(m_page->image(), pageMm, picWrapper))
    , picBuffer(new QLabel(picWrapper))
    , HScroll(new QScrollBar(Qt::Horizontal, this))
    , VScroll(new QScrollBar(Qt::Vertical, this))
    , btnFit(new QToolButton(this))
    , pageWidth(qRound(pageMm.width()))
    , pageHeight(qRound(pageMm.height()))
    , pageWidthTwips(mmToTwips(pageWidth))
    , pageHeightTwips(mmToTwips(pageHeight))
{
    setWindowTitle(QStringLiteral("Ombrel: Design preview"));
    picWrapper->setObjectName(QStringLiteral("picWrapper"));
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picBuffer->setObjectName(QStringLiteral("picBuffer"));
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll->setObjectName(QStringLiteral("VScroll"));
    btnFit->setObjectName(QStringLiteral("btnFit"));
    btnFit->setCheckable(true);
    btnFit->setAutoRaise(true);
    btnFit->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    btnFit->setToolTip(QStringLiteral("Fit the whole page in the window"));
    connect(btnFit, &QToolButton::toggled, this, &PreviewWindow::redraw);
    picPreview->setFocusPolicy(Qt::StrongFocus);
    picPreview->installEventFilter(this);
    picBuffer->hide();
    HScroll->setMaximum(0);
    VScroll->setMaximum(0);
    connect(HScroll, &QScrollBar::valueChanged, this, &PreviewWindow::applyScroll);
    connect(VScroll, &QScrollBar::valueChanged, this, &PreviewWindow::applyScroll);
    resize(twips(pageWidthTwips + 420), twips(pageHeightTwips + 740));
    limitSize();
    centreOnScreen(this);
    redraw();
}

PreviewWindow::~PreviewWindow() = default;

const QImage &PreviewWindow::pageImage() const
{
    return m_page->image();
}

void PreviewWindow::refreshPage()
{
    static_cast<PagePicture *>(picPreview)->setDrawing({});
}

void PreviewWindow::setPageDrawing(PageDrawing draw)
{
    static_cast<PagePicture *>(picPreview)->setDrawing(std::move(draw));
}

const QImage &PreviewWindow::shownPage() const
{
    return static_cast<const PagePicture *>(picPreview)->shownImage();
}

void PreviewWindow::setFitToWindow(bool fit)
{
    btnFit->setChecked(fit);
}

bool PreviewWindow::fitsToWindow() const
{
    return btnFit->isChecked();
}

void PreviewWindow::setBufferPicture(const QImage &picture)
{
    buffer = picture;
    picBuffer->setPixmap(QPixmap::fromImage(picture));
    picBuffer->adjustSize();
}

void PreviewWindow::clearPictures()
{
    m_page->clear();
    refreshPage();
    setBufferPicture(QImage());
}

void PreviewWindow::redraw()
{
    if (resizing)
        return;
    const double width = this->width() / PixelsPerMm;
    const double height = this->height() / PixelsPerMm;
    const double viewWidth = width - ScrollBarMm;
    const double viewHeight = height - ScrollBarMm;
    picWrapper->setGeometry(0, 0, pixels(viewWidth), pixels(viewHeight));
    HScroll->setGeometry(0, pixels(viewHeight), pixels(viewWidth), pixels(ScrollBarMm));
    VScroll->setGeometry(pixels(viewWidth), 0, pixels(ScrollBarMm), pixels(viewHeight));
    btnFit->setGeometry(pixels(viewWidth), pixels(viewHeight), this->width() - pixels(viewWidth),
                        this->height() - pixels(viewHeight));
    const QSize fullSize = m_page->image().size();
    // Fitted, the page is shrunk (never enlarged) to the viewport and nothing scrolls.
    const QSize fitted = fullSize.scaled(picWrapper->size(), Qt::KeepAspectRatio)
                             .boundedTo(fullSize)
                             .expandedTo(QSize(1, 1));
    picPreview->resize(fitsToWindow() ? fitted : fullSize);
    VScroll->setEnabled(!fitsToWindow() && pageHeight > viewHeight);
    HScroll->setEnabled(!fitsToWindow() && pageWidth > viewWidth);
    if (VScroll->isEnabled()) {
        VScroll->setMaximum(qRound(pageHeight - viewHeight));
        VScroll->setSingleStep(qRound(height / 4));
        VScroll->setPageStep(qRound(height));
    }
    if (HScroll->isEnabled()) {
        HScroll->setMaximum(qRound(pageWidth - viewWidth));
        HScroll->setSingleStep(qRound(width / 4));
        HScroll->setPageStep(qRound(width));
    }
    applyScroll();
}

void PreviewWindow::applyScroll()
{
    // A page that fits is not offset by a disabled bar's old value: it could not be scrolled
    // back into view.
    if (fitsToWindow()) {
        picPreview->move((picWrapper->width() - picPreview->width()) / 2,
                         (picWrapper->height() - picPreview->height()) / 2);
        return;
    }
    const int left = HScroll->isEnabled() ? HScroll->value() : 0;
    const int top = VScroll->isEnabled() ? VScroll->value() : 0;
    picPreview->move(-pixels(left), -pixels(top));
}

void PreviewWindow::showHelpTopic(int Context)
{
    showHelp(Context < 0 ? HelpTopic::Contents : Context);
}

void PreviewWindow::closeWindow()
{
    closingByProgram = true;
    close();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picPreview && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            emit keyPassOn(key->key(), key->modifiers());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyScroll();
    picPreview->setFocus();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized() || resizing)
        return;
    limitSize();
    redraw();
}

// Keeps the window between 4000 x 3000 twips and the page plus room for the frame, caption and
// scroll bars, so that maximising shows the whole page when it fits on the screen; and within
// the screen's available area, so that its title bar and scroll bars can be reached (the page
// scrolls, or is fitted, within it).
void PreviewWindow::limitSize()
{
    resizing = true;
    const QSize frame = frameGeometry().size() - size();
    QSize outer = frameGeometry().size().expandedTo(QSize(twips(4000), twips(3000)));
    const int widest = twips(pageWidthTwips + 420);
    const int highest = twips(pageHeightTwips + 740);
    // A maximised window too large for the page goes back to normal; a side that was small
    // enough keeps its size.
    if ((outer.width() > widest || outer.height() > highest) && isMaximized())
        showNormal();
    outer = outer.boundedTo(QSize(widest, highest));
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (screen)
        outer = outer.boundedTo(available.size());
    if (outer != frameGeometry().size())
        resize(outer - frame);
    if (screen && !available.contains(frameGeometry())) {
        const QRect placed = frameGeometry();
        const int left
            = std::clamp(placed.left(), available.left(),
                         std::max(available.left(), available.right() - placed.width() + 1));
        const int top
            = std::clamp(placed.top(), available.top(),
                         std::max(available.top(), available.bottom() - placed.height() + 1));
        move(left, top);
    }
    resizing = false;
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    if (closingByProgram) {
        event->accept();
        return;
    }
    hide();
    event->ignore();
}

QSizeF pageSizeOf(const PageSetup &page)
{
    return {page.pageWidth, page.pageHeight};
}
