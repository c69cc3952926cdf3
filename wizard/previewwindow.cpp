#include "wizard/previewwindow.h"

#include "platform/helptopics.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "engine/drawingtarget.h"
#include "store/caldef.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

namespace {
constexpr double PixelsPerMm = 96 / 25.4;
constexpr double ScrollBarMm = 5;

int Pixels(double mm)
{
    return qRound(mm * PixelsPerMm);
}

int MmToTwips(int mm)
{
    return qRound(mm * 1440 / 25.4);
}

// Shows an image that others draw into; it repaints when asked.
class PagePicture : public QWidget
{
public:
    PagePicture(const QImage &image, QWidget *parent)
        : QWidget(parent)
        , image(image)
    {
        resize(image.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    }

private:
    const QImage &image;
};

QPointer<PreviewWindow> &LoadedPreview()
{
    static QPointer<PreviewWindow> window;
    return window;
}
} // namespace

PreviewWindow::PreviewWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , page(std::make_unique<ImageTarget>(CurrentPage().PageWidth, CurrentPage().PageHeight))
    , picWrapper(new QWidget(this))
    , picPreview(new PagePicture(page->Image(), picWrapper))
    , picBuffer(new QLabel(picWrapper))
    , HScroll(new QScrollBar(Qt::Horizontal, this))
    , VScroll(new QScrollBar(Qt::Vertical, this))
    , pageWidth(qRound(CurrentPage().PageWidth))
    , pageHeight(qRound(CurrentPage().PageHeight))
    , pageWidthTwips(MmToTwips(pageWidth))
    , pageHeightTwips(MmToTwips(pageHeight))
{
    setWindowTitle(QStringLiteral("Ombrel: Design preview"));
    picWrapper->setObjectName(QStringLiteral("picWrapper"));
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picBuffer->setObjectName(QStringLiteral("picBuffer"));
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll->setObjectName(QStringLiteral("VScroll"));
    picPreview->setFocusPolicy(Qt::StrongFocus);
    picPreview->installEventFilter(this);
    picBuffer->hide();
    HScroll->setMaximum(0);
    VScroll->setMaximum(0);
    connect(HScroll, &QScrollBar::valueChanged, this, &PreviewWindow::ApplyScroll);
    connect(VScroll, &QScrollBar::valueChanged, this, &PreviewWindow::ApplyScroll);
    resize(Twips(pageWidthTwips + 420), Twips(pageHeightTwips + 740));
    LimitSize();
    CentreOnScreen(this);
    Form_DoRedraw();
}

PreviewWindow::~PreviewWindow() = default;

const QImage &PreviewWindow::PageImage() const
{
    return page->Image();
}

void PreviewWindow::RefreshPage()
{
    picPreview->update();
}

void PreviewWindow::SetBufferPicture(const QImage &picture)
{
    buffer = picture;
    picBuffer->setPixmap(QPixmap::fromImage(picture));
    picBuffer->adjustSize();
}

void PreviewWindow::ClearPictures()
{
    page->Clear();
    RefreshPage();
    SetBufferPicture(QImage());
}

void PreviewWindow::Form_DoRedraw()
{
    if (resizing)
        return;
    const double width = this->width() / PixelsPerMm;
    const double height = this->height() / PixelsPerMm;
    const double viewWidth = width - ScrollBarMm;
    const double viewHeight = height - ScrollBarMm;
    picWrapper->setGeometry(0, 0, Pixels(viewWidth), Pixels(viewHeight));
    HScroll->setGeometry(0, Pixels(viewHeight), Pixels(viewWidth), Pixels(ScrollBarMm));
    VScroll->setGeometry(Pixels(viewWidth), 0, Pixels(ScrollBarMm), Pixels(viewHeight));
    VScroll->setEnabled(pageHeight > viewHeight);
    HScroll->setEnabled(pageWidth > viewWidth);
    // A disabled bar keeps its values, so the position comes back when it is needed again.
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
    ApplyScroll();
}

void PreviewWindow::ApplyScroll()
{
    // A page that fits is not offset by a disabled bar's old value: it could not be scrolled
    // back into view.
    const int left = HScroll->isEnabled() ? HScroll->value() : 0;
    const int top = VScroll->isEnabled() ? VScroll->value() : 0;
    picPreview->move(-Pixels(left), -Pixels(top));
}

void PreviewWindow::Show_Help(int Context)
{
    ShowHelp(Context < 0 ? HelpTopic::Contents : Context);
}

void PreviewWindow::CloseWindow()
{
    closingByProgram = true;
    close();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picPreview && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            emit KeyPassOn(key->key(), key->modifiers());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ApplyScroll();
    picPreview->setFocus();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized() || resizing)
        return;
    LimitSize();
    Form_DoRedraw();
}

// Keeps the window between 4000 x 3000 twips and the page plus room for the frame, caption and
// scroll bars, so that maximising shows the whole page when it fits on the screen.
void PreviewWindow::LimitSize()
{
    resizing = true;
    const QSize frame = frameGeometry().size() - size();
    QSize outer = frameGeometry().size().expandedTo(QSize(Twips(4000), Twips(3000)));
    const int widest = Twips(pageWidthTwips + 420);
    const int highest = Twips(pageHeightTwips + 740);
    // A maximised window too large for the page goes back to normal; a side that was small
    // enough keeps its size.
    if ((outer.width() > widest || outer.height() > highest) && isMaximized())
        showNormal();
    outer = outer.boundedTo(QSize(widest, highest));
    if (outer != frameGeometry().size())
        resize(outer - frame);
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        if (frameGeometry().bottom() > available.bottom())
            move(x(), available.top());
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

PreviewWindow &Preview()
{
    QPointer<PreviewWindow> &window = LoadedPreview();
    if (!window) {
        window = new PreviewWindow;
        InstallPreviewCloser(UnloadPreview);
    }
    return *window;
}

bool PreviewLoaded()
{
    return !LoadedPreview().isNull();
}

void UnloadPreview()
{
    PreviewWindow *window = LoadedPreview();
    if (!window)
        return;
    LoadedPreview() = nullptr;
    window->ClearPictures();
    window->CloseWindow();
    window->deleteLater();
}
