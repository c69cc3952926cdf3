#include "update/ui/updatewindow.h"

#include "widgets/windowlayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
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
    , satpic(named(new QLabel(QString(), this), QStringLiteral("satpic")))
    , lblWait(named(new QLabel(QStringLiteral("Please wait..."), this), QStringLiteral("lblWait")))
    , lblStatus(named(new QLabel(QString(), this), QStringLiteral("lblStatus")))
    , btnAbort(new QPushButton(QStringLiteral("Cancel"), this))
    , btnDummy(new QPushButton(this))
    , frames(animationFrames(twips(480)))
{
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QStringLiteral("Automatic update"));
    setFixedSize(twips(5460), twips(1185));

    satpic->setGeometry(twips(120), twips(120), twips(480), twips(480));
    satpic->setPixmap(frames.first());
    lblWait->setFont(arialFont(14.25, true));
    lblWait->setGeometry(twips(720), twips(150), twips(3240), twips(420));
    lblStatus->setFont(arialFont(9.75, true));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setTextFormat(Qt::PlainText); // names the server's file
    lblStatus->setGeometry(twips(120), twips(720), twips(5220), twips(330));
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setAutoDefault(false);
    btnAbort->setGeometry(twips(4080), twips(150), twips(1260), twips(420));
    btnDummy->setObjectName(QStringLiteral("btnDummy"));
    btnDummy->setGeometry(twips(120), twips(120), 1, 1);

    connect(btnAbort, &QPushButton::clicked, this, &UpdateWindow::requestCancel);
    animation.setInterval(200);
    connect(&animation, &QTimer::timeout, this, &UpdateWindow::tick);
    animation.start();
    fitTexts(this);
    centreOnScreen(this);
}

void UpdateWindow::showWithoutFocus()
{
    show();
    btnDummy->setFocus();
    // Out of sight, so that no visible button holds the focus.
    btnDummy->move(width() * 2, btnDummy->y());
}

void UpdateWindow::setOneOff(const QString &text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

QString UpdateWindow::statusText() const
{
    return lblStatus->text();
}

void UpdateWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window by hand stops the transfer as its Cancel button does; the update
    // check closes it when it ends.
    requestCancel();
    event->ignore();
}

void UpdateWindow::requestCancel()
{
    m_cancelled = true;
    emit cancelRequested();
}

void UpdateWindow::tick()
{
    frame = (frame + 1) % FrameCount;
    ticks = (ticks + 1) % FrameCount;
    satpic->setPixmap(frames[frame]);
    lblWait->setText(QStringLiteral("Please wait") + QString(ticks / 2, QLatin1Char('.')));
}
