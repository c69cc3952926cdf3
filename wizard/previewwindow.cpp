#include "wizard/previewwindow.h"

#include "engine/drawingtarget.h"
#include "platform/helptopics.h"
#include "platform/settings.h"
#include "platform/support.h"
#include "store/calendarfile.h"
#include "widgets/windowlayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr double PixelsPerMm = 96 / 25.4;
constexpr double ScrollBarMm = 5;
// The strip below the scroll bar that holds the Fit switch.
constexpr int FitBarTwips = 390;

int pixels(double mm)
{
    return qRound(mm * PixelsPerMm);
}

// The window's outer size that shows the whole page at full size with its frame, scroll bars
// and the Fit switch's strip, laid out in twips.
QSize largestSizeFor(QSize pageMm)
{
    return {twips(twipsOfMm(pageMm.width()) + 420),
            twips(twipsOfMm(pageMm.height()) + 740 + FitBarTwips)};
}

// Shows the page: drawn anew at the size and pixel ratio it is shown at when the page's drawing
// is known, otherwise the page picture others drew into, scaled.
class PagePicture : public QWidget
{
public:
    PagePicture(const QImage &image, QSizeF pageMm, QWidget *parent)
        : QWidget(parent)
        , m_pageImage(image)
        , m_pageSizeMm(pageMm)
    {
        resize(m_pageImage.size());
    }

    void setDrawing(PageDrawing draw)
    {
        m_drawing = std::move(draw);
        m_shownImage = QImage();
        update();
    }
    const QImage &shownImage() const { return m_shownImage; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_drawing) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, size() != m_pageImage.size());
            painter.drawImage(rect(), m_pageImage);
            return;
        }
        const double ratio = devicePixelRatioF();
        const int across = qRound(width() * ratio);
        if (m_shownImage.isNull() || m_shownImage.width() != across
            || m_shownImage.devicePixelRatio() != ratio)
            m_shownImage = drawPageImage(m_pageSizeMm, across, ratio, m_drawing);
        // The page's proportions may leave a pixel row of the view uncovered.
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QPointF(0, 0), m_shownImage);
    }

private:
    const QImage &m_pageImage;
    QSizeF m_pageSizeMm;
    PageDrawing m_drawing;
    QImage m_shownImage; // the drawing at the shown size, kept until the size or the page changes
};
} // namespace

const QString PreviewWindow::FitSetting = QStringLiteral("PreviewWindow/fit");

PreviewWindow::PreviewWindow(QSizeF pageMm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_page(std::make_unique<ImageTarget>(pageMm.width(), pageMm.height()))
    , m_viewport(new QWidget(this))
    , m_pagePicture(new PagePicture(m_page->image(), pageMm, m_viewport))
    , m_bufferLabel(new QLabel(m_viewport))
    , m_horizontalScroll(new QScrollBar(Qt::Horizontal, this))
    , m_verticalScroll(new QScrollBar(Qt::Vertical, this))
    , m_fitButton(new QCheckBox(QStringLiteral("Fit the whole page in the window"), this))
    , m_pageMm(qRound(pageMm.width()), qRound(pageMm.height()))
    , m_largestSize(largestSizeFor(m_pageMm))
{
    setWindowTitle(QStringLiteral("Ombrel: Design preview"));
    m_viewport->setObjectName(QStringLiteral("picWrapper"));
    m_pagePicture->setObjectName(QStringLiteral("picPreview"));
    m_bufferLabel->setObjectName(QStringLiteral("picBuffer"));
    m_horizontalScroll->setObjectName(QStringLiteral("HScroll"));
    m_verticalScroll->setObjectName(QStringLiteral("VScroll"));
    m_fitButton->setObjectName(QStringLiteral("btnFit"));
    m_fitButton->setChecked(loadSetting(FitSetting, false).toBool());
    connect(m_fitButton, &QCheckBox::toggled, this, [this](bool fit) {
        saveSetting(FitSetting, fit);
        redraw();
    });
    m_pagePicture->setFocusPolicy(Qt::StrongFocus);
    m_pagePicture->installEventFilter(this);
    m_bufferLabel->hide();
    m_horizontalScroll->setMaximum(0);
    m_verticalScroll->setMaximum(0);
    connect(m_horizontalScroll, &QScrollBar::valueChanged, this, &PreviewWindow::applyScroll);
    connect(m_verticalScroll, &QScrollBar::valueChanged, this, &PreviewWindow::applyScroll);
    resize(m_largestSize);
    limitSize();
    centre();
    redraw();
}

PreviewWindow::~PreviewWindow() = default;

const QImage &PreviewWindow::pageImage() const
{
    return m_page->image();
}

void PreviewWindow::refreshPage()
{
    static_cast<PagePicture *>(m_pagePicture)->setDrawing({});
}

void PreviewWindow::setPageDrawing(PageDrawing draw)
{
    static_cast<PagePicture *>(m_pagePicture)->setDrawing(std::move(draw));
}

const QImage &PreviewWindow::shownPage() const
{
    return static_cast<const PagePicture *>(m_pagePicture)->shownImage();
}

void PreviewWindow::setFitToWindow(bool fit)
{
    m_fitButton->setChecked(fit);
}

bool PreviewWindow::fitsToWindow() const
{
    return m_fitButton->isChecked();
}

void PreviewWindow::setBufferPicture(const QImage &picture)
{
    m_buffer = picture;
    m_bufferLabel->setPixmap(QPixmap::fromImage(picture));
    m_bufferLabel->adjustSize();
}

void PreviewWindow::clearPictures()
{
    m_page->clear();
    refreshPage();
    setBufferPicture(QImage());
}

void PreviewWindow::redraw()
{
    if (m_resizing)
        return;
    const int fitBar = twips(FitBarTwips);
    const double width = this->width() / PixelsPerMm;
    const double height = (this->height() - fitBar) / PixelsPerMm;
    const double viewWidth = width - ScrollBarMm;
    const double viewHeight = height - ScrollBarMm;
    m_viewport->setGeometry(0, 0, pixels(viewWidth), pixels(viewHeight));
    m_horizontalScroll->setGeometry(0, pixels(viewHeight), pixels(viewWidth), pixels(ScrollBarMm));
    m_verticalScroll->setGeometry(pixels(viewWidth), 0, pixels(ScrollBarMm), pixels(viewHeight));
    m_fitButton->setGeometry(twips(120), this->height() - fitBar, this->width() - twips(240),
                             fitBar);
    const QSize fullSize = m_page->image().size();
    // Fitted, the page is shrunk (never enlarged) to the viewport and nothing scrolls.
    const QSize fitted = fullSize.scaled(m_viewport->size(), Qt::KeepAspectRatio)
                             .boundedTo(fullSize)
                             .expandedTo(QSize(1, 1));
    m_pagePicture->resize(fitsToWindow() ? fitted : fullSize);
    m_verticalScroll->setEnabled(!fitsToWindow() && m_pageMm.height() > viewHeight);
    m_horizontalScroll->setEnabled(!fitsToWindow() && m_pageMm.width() > viewWidth);
    if (m_verticalScroll->isEnabled()) {
        m_verticalScroll->setMaximum(qRound(m_pageMm.height() - viewHeight));
        m_verticalScroll->setSingleStep(qRound(height / 4));
        m_verticalScroll->setPageStep(qRound(height));
    }
    if (m_horizontalScroll->isEnabled()) {
        m_horizontalScroll->setMaximum(qRound(m_pageMm.width() - viewWidth));
        m_horizontalScroll->setSingleStep(qRound(width / 4));
        m_horizontalScroll->setPageStep(qRound(width));
    }
    applyScroll();
}

void PreviewWindow::applyScroll()
{
    // A page that fits is not offset by a disabled bar's old value: it could not be scrolled
    // back into view.
    if (fitsToWindow()) {
        m_pagePicture->move((m_viewport->width() - m_pagePicture->width()) / 2,
                            (m_viewport->height() - m_pagePicture->height()) / 2);
        return;
    }
    const int left = m_horizontalScroll->isEnabled() ? m_horizontalScroll->value() : 0;
    const int top = m_verticalScroll->isEnabled() ? m_verticalScroll->value() : 0;
    m_pagePicture->move(-pixels(left), -pixels(top));
}

void PreviewWindow::scrollTo(QPointF topLeft)
{
    // A scroll bar keeps a value within its range by itself.
    m_horizontalScroll->setValue(qRound(topLeft.x()));
    m_verticalScroll->setValue(qRound(topLeft.y()));
}

void PreviewWindow::focusPage()
{
    m_pagePicture->setFocus();
}

void PreviewWindow::showHelpTopic(int topic)
{
    showHelp(topic < 0 ? HelpTopic::Contents : topic);
}

void PreviewWindow::closeWindow()
{
    m_closingByProgram = true;
    close();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pagePicture && event->type() == QEvent::KeyRelease) {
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
    m_pagePicture->setFocus();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized() || m_resizing)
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
    m_resizing = true;
    // Before the window manager has framed the window, its frame is taken as it will be, so the
    // title bar does not push the bottom off the screen.
    const QMargins margins = frameMarginsOf(this);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    m_framed = frameGeometry() != geometry();
    QSize outer = (size() + frame).expandedTo(QSize(twips(4000), twips(3000)));
    const int widest = m_largestSize.width();
    const int highest = m_largestSize.height();
    // A maximised window too large for the page goes back to normal; a side that was small
    // enough keeps its size.
    if ((outer.width() > widest || outer.height() > highest) && isMaximized())
        showNormal();
    outer = outer.boundedTo(QSize(widest, highest));
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (screen)
        outer = outer.boundedTo(available.size());
    if (outer != size() + frame)
        resize(outer - frame);
    // A window's position is its frame's, framed or not yet.
    const QRect placed(pos(), size() + frame);
    if (screen && !available.contains(placed)) {
        const int left
            = std::clamp(placed.left(), available.left(),
                         std::max(available.left(), available.right() - placed.width() + 1));
        const int top
            = std::clamp(placed.top(), available.top(),
                         std::max(available.top(), available.bottom() - placed.height() + 1));
        move(left, top);
    }
    m_resizing = false;
}

void PreviewWindow::centre()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QMargins margins = frameMarginsOf(this);
    QRect outer(QPoint(), size().grownBy(margins));
    outer.moveCenter(screen->availableGeometry().center());
    move(outer.topLeft());
}

// The window manager frames the window once it shows, and places it: the first move that comes
// with a frame sizes the window again against the screen with the frame as it really is.
void PreviewWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!m_framed && !isMinimized() && frameGeometry() != geometry()) {
        limitSize();
        redraw();
    }
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    if (m_closingByProgram) {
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
