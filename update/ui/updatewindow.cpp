#include "update/ui/updatewindow.h"

#include "widgets/windowlayout.h"
#include "update/internet.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int FrameCount = 8;

// Eight dots on a ring with one lit; each frame lights the next dot.
QList<QPixmap> AnimationFrames(int size)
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
    , satpic(Named(new QLabel(QString(), this), QStringLiteral("satpic")))
    , lblWait(Named(new QLabel(QStringLiteral("Please wait..."), this), QStringLiteral("lblWait")))
    , lblStatus(Named(new QLabel(QString(), this), QStringLiteral("lblStatus")))
    , btnAbort(new QPushButton(QStringLiteral("Cancel"), this))
    , btnDummy(new QPushButton(this))
    , ImgList(AnimationFrames(Twips(480)))
{
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QStringLiteral("Automatic update"));
    setFixedSize(Twips(5460), Twips(1185));

    satpic->setGeometry(Twips(120), Twips(120), Twips(480), Twips(480));
    satpic->setPixmap(ImgList.first());
    lblWait->setFont(ArialFont(14.25, true));
    lblWait->setGeometry(Twips(720), Twips(150), Twips(3240), Twips(420));
    lblStatus->setFont(ArialFont(9.75, true));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setGeometry(Twips(120), Twips(720), Twips(5220), Twips(330));
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setAutoDefault(false);
    btnAbort->setGeometry(Twips(4080), Twips(150), Twips(1260), Twips(420));
    btnDummy->setObjectName(QStringLiteral("btnDummy"));
    btnDummy->setGeometry(Twips(120), Twips(120), 1, 1);

    connect(btnAbort, &QPushButton::clicked, this, [] { UpdateCancelled = true; });
    TickyTock.setInterval(200);
    connect(&TickyTock, &QTimer::timeout, this, &UpdateWindow::Tick);
    TickyTock.start();
    CentreOnScreen(this);
}

void UpdateWindow::ShowWithoutFocus()
{
    show();
    btnDummy->setFocus();
    // Out of sight, so that no visible button holds the focus.
    btnDummy->move(width() * 2, btnDummy->y());
    QCoreApplication::processEvents();
}

void UpdateWindow::UpdateStatus(const QString &text, int, int)
{
    SetOneOff(text);
}

void UpdateWindow::SetOneOff(const QString &text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

QString UpdateWindow::StatusText() const
{
    return lblStatus->text();
}

void UpdateWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window by hand stops the transfer as its Cancel button does; the update
    // check closes it when it ends.
    UpdateCancelled = true;
    event->ignore();
}

void UpdateWindow::Tick()
{
    frame = (frame + 1) % FrameCount;
    ticks = (ticks + 1) % FrameCount;
    satpic->setPixmap(ImgList[frame]);
    lblWait->setText(QStringLiteral("Please wait") + QString(ticks / 2, QLatin1Char('.')));
}
