#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class ImageTarget;
class QLabel;
class QScrollBar;

// The full-size page picture: the designer and the association step draw a whole calendar page
// into it at screen resolution (96 dpi) and shrink it into their own views. Shown, it lets the
// user scroll over the page at full size. It also holds the picture file loaded last for drawing
// or choosing (picBuffer). Its close box only hides it, so the picture stays available.
// Positions and sizes in this window are millimetres.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // Takes the current page size (CurrentPage()) for its picture.
    explicit PreviewWindow(QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // The page picture to draw on; call RefreshPage afterwards to show what was drawn.
    ImageTarget &Page() { return *page; }
    const QImage &PageImage() const;
    void RefreshPage();

    // The picture file loaded last (picBuffer); null when none.
    const QImage &BufferPicture() const { return buffer; }
    void SetBufferPicture(const QImage &picture);

    // Empties both pictures: the page white, the buffer null.
    void ClearPictures();

    // Lays out the page's viewport and the scroll bars for the window's current inner size.
    void Form_DoRedraw();
    // Opens help: a Context below 0 the contents, otherwise that topic.
    void Show_Help(int Context);
    // Closes the window for good, without the close box's hiding.
    void CloseWindow();

    // Size of the page picture, whole millimetres and twips, as taken on loading.
    QSize PageSizeMm() const { return {pageWidth, pageHeight}; }
    QSize PageSizeTwips() const { return {pageWidthTwips, pageHeightTwips}; }

signals:
    // A key released on the page picture, for the designer (arrow keys move or size the
    // selected object). Auto-repeated releases are not passed on: one step per key press.
    void KeyPassOn(int keyCode, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyScroll();
    void LimitSize();

    std::unique_ptr<ImageTarget> page;
    QImage buffer;
    QWidget *picWrapper;
    QWidget *picPreview;
    QLabel *picBuffer;
    QScrollBar *HScroll;
    QScrollBar *VScroll;

    int pageWidth = 0; // whole millimetres
    int pageHeight = 0;
    int pageWidthTwips = 0;
    int pageHeightTwips = 0;
    bool resizing = false;
    bool closingByProgram = false;
};

// The preview window of the run, loaded hidden on first use.
PreviewWindow &Preview();
bool PreviewLoaded();
// Clears the preview's pictures and closes it (a fresh start at home); nothing when not loaded.
void UnloadPreview();
