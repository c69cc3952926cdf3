#pragma once

#include "store/pagesetup.h"
#include "wizard/pageimage.h"

#include <QImage>
#include <QMargins>
#include <QSizeF>
#include <QWidget>

#include <memory>

class ImageTarget;
class QCheckBox;
class QLabel;
class QScrollBar;

// The full-size page picture: the designer and the association step draw a whole calendar page
// into it at screen resolution (96 dpi). Shown, it lets the user scroll over the page at full
// size, or see it whole, shrunk to the window; either way it is drawn at the size shown. It also
// holds the picture file loaded last for drawing or choosing (picBuffer). Its close box only hides
// it, so the picture stays available. Positions and sizes in this window are millimetres.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // The setting that keeps whether the page is fitted to the window, for the next run.
    static const QString FitSetting;

    // pageMm: the size of the calendar page it shows, millimetres.
    explicit PreviewWindow(QSizeF pageMm, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // The page picture to draw on; call refreshPage afterwards to show what was drawn (scaled),
    // or setPageDrawing with the drawing just made, which the window repeats at the size and
    // pixel ratio it shows the page at, so that it stays sharp.
    ImageTarget &page() { return *m_page; }
    const QImage &pageImage() const;
    void refreshPage();
    void setPageDrawing(PageDrawing draw);
    // The page as last drawn on the screen by its drawing (null without one).
    const QImage &shownPage() const;

    // Shows the whole page shrunk into the window (the Fit switch below the page) instead of at
    // full size with scroll bars. The choice is kept for the next run.
    void setFitToWindow(bool fit);
    bool fitsToWindow() const;

    // The picture file loaded last (picBuffer); null when none.
    const QImage &bufferPicture() const { return m_buffer; }
    void setBufferPicture(const QImage &picture);

    // Empties both pictures: the page white, the buffer null.
    void clearPictures();

    // Scrolls the page so that its point topLeft (mm) shows at the view's top-left corner, as
    // near as the scroll bars reach.
    void scrollTo(QPointF topLeft);
    // Gives the page the keyboard focus: its key releases go to keyPassOn.
    void focusPage();

    // Lays out the page's viewport and the scroll bars for the window's current inner size.
    void redraw();
    // Opens help: a topic below 0 the contents, otherwise that topic.
    void showHelpTopic(int topic);
    // Closes the window for good, without the close box's hiding.
    void closeWindow();

    // Size of the page picture, whole millimetres, as taken on loading.
    QSize pageSizeMm() const { return m_pageMm; }

signals:
    // A key released on the page picture, for the designer (arrow keys move or size the
    // selected object). Auto-repeated releases are not passed on: one step per key press.
    void keyPassOn(int keyCode, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyScroll();
    void limitSize();
    // Centres the window, frame included, on the screen's available area.
    void centre();

    std::unique_ptr<ImageTarget> m_page;
    QImage m_buffer;
    QWidget *m_viewport;
    QWidget *m_pagePicture;
    QLabel *m_bufferLabel;
    QScrollBar *m_horizontalScroll;
    QScrollBar *m_verticalScroll;
    QCheckBox *m_fitButton;

    QSize m_pageMm;      // whole millimetres
    QSize m_largestSize; // the window's size that shows the whole page at full size

    bool m_resizing = false;
    bool m_framed = false; // the window manager's frame was known when the size was limited
    bool m_closingByProgram = false;
};

// The page size of the paper step's values, millimetres.
QSizeF pageSizeOf(const PageSetup &page);
