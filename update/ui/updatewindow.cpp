/*
 * Shows the update check's status dialog: an eight-frame spinner and a dotted "Please wait", both
 * driven by one 200 ms timer started in the constructor, a status line that each setOneOff call
 * replaces, and a Cancel button. Cancel and closing by hand both go through requestCancel, which
 * sets the cancelled flag and emits cancelRequested; the window itself stays open on that request.
 */
#include "update/ui/updatewindow.h"

#include "widgets/windowlayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Used both for the spinner's dots and frames and as the wrap of tick's counter for the dots after
// "Please wait".
constexpr int FrameCount = 8;

// Eight dots on a ring with one lit; each frame lights the next dot.
QList<QPixmap> animationFrames(int size)
{
    QList<QPixmap> frames;
    for (int lit = 0; lit < FrameCount; ++lit) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the origin at the centre, each dot is drawn at the top and the painter then turns
        // 45 degrees, so dot i lands i eighths of a turn clockwise. Its centre lies size/2 - dot
        // from the middle, so the dot just touches the edge: for a size of 480 the radius is 60
        // and the centre 180 out.
        painter.translate(size / 2.0, size / 2.0);
        const double dot = size / 8.0;
        for (int i = 0; i < FrameCount; ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(i == lit ? QColor(0, 0, 128) : QColor(192, 192, 192));
            painter.drawEllipse(QPointF(0, -size / 2.0 + dot), dot, dot);
            painter.rotate(360.0 / FrameCount);
        }
        frames.append(pixmap);
    }
    return frames;
}
} // namespace

UpdateWindow::UpdateWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_animationPicture(named(new QLabel(QString(), this), QStringLiteral("satpic")))
    , m_waitLabel(
          named(new QLabel(QStringLiteral("Please wait..."), this), QStringLiteral("lblWait")))
    , m_status(named(new QLabel(QString(), this), QStringLiteral("lblStatus")))
    , m_abortButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_dummyButton(new QPushButton(this))
    , m_frames(animationFrames(twips(480)))
{
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QStringLiteral("Automatic update"));
    setFixedSize(twips(5460), twips(1185));

    m_animationPicture->setGeometry(twips(120), twips(120), twips(480), twips(480));
    m_animationPicture->setPixmap(m_frames.first());
    m_waitLabel->setFont(arialFont(14.25, true));
    m_waitLabel->setGeometry(twips(720), twips(150), twips(3240), twips(420));
    m_status->setFont(arialFont(9.75, true));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setTextFormat(Qt::PlainText); // names the server's file
    m_status->setGeometry(twips(120), twips(720), twips(5220), twips(330));
    m_abortButton->setObjectName(QStringLiteral("btnAbort"));
    // Without auto-default, focusing Cancel does not make it the default button, so Enter does not
    // cancel the transfer.
    m_abortButton->setAutoDefault(false);
    m_abortButton->setGeometry(twips(4080), twips(150), twips(1260), twips(420));
    m_dummyButton->setObjectName(QStringLiteral("btnDummy"));
    // A 1-by-1 button that showWithoutFocus gives the focus to and then moves out of view.
    m_dummyButton->setGeometry(twips(120), twips(120), 1, 1);

    connect(m_abortButton, &QPushButton::clicked, this, &UpdateWindow::requestCancel);
    m_animation.setInterval(200);
    connect(&m_animation, &QTimer::timeout, this, &UpdateWindow::tick);
    m_animation.start();
    fitTexts(this);
    centreOnScreen(this);
}

void UpdateWindow::showWithoutFocus()
{
    show();
    m_dummyButton->setFocus();
    // Out of sight, so that no visible button holds the focus.
    m_dummyButton->move(width() * 2, m_dummyButton->y());
}

void UpdateWindow::setOneOff(const QString &text)
{
    m_status->setText(text);
    // repaint() paints at once instead of waiting for the event loop, so each step's text appears
    // even when the next follows before control returns to it.
    m_status->repaint();
}

QString UpdateWindow::statusText() const
{
    return m_status->text();
}

void UpdateWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window by hand stops the transfer as its Cancel button does; the update
    // check closes it when it ends.
    requestCancel();
    // Ignoring the event keeps the window open.
    event->ignore();
}

void UpdateWindow::requestCancel()
{
    // The flag is never cleared, so a second Cancel only emits the signal again.
    m_cancelled = true;
    emit cancelRequested();
}

void UpdateWindow::tick()
{
    // Both counters wrap at 8. The dot count is m_ticks / 2: ticks 0–1 show none, 2–3 one, 4–5 two
    // and 6–7 three, so each count lasts 400 ms. The first tick replaces the constructor's three
    // dots with none.
    m_frame = (m_frame + 1) % FrameCount;
    m_ticks = (m_ticks + 1) % FrameCount;
    m_animationPicture->setPixmap(m_frames[m_frame]);
    m_waitLabel->setText(QStringLiteral("Please wait") + QString(m_ticks / 2, QLatin1Char('.')));
}
