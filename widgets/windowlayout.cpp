#include "widgets/windowlayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <array>

QFont arialFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

int buttonWidthForText(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents
        = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    return qMax(button->width(), button->width() - contents.width() + text);
}

void fitLabelHeight(QLabel *label)
{
    const int by = label->heightForWidth(label->width()) - label->height();
    if (by <= 0)
        return;
    QWidget *grown = label;
    grown->resize(grown->width(), grown->height() + by);
    for (;;) {
        QWidget *container = grown->parentWidget();
        if (!container)
            return;
        const int line = grown->geometry().bottom() + 1 - by; // its old bottom edge
        for (QWidget *sibling : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (sibling != grown && !sibling->isWindow() && sibling->y() >= line)
                sibling->move(sibling->x(), sibling->y() + by);
        }
        if (container->isWindow()) {
            container->setFixedSize(container->width(), container->height() + by);
            return;
        }
        container->resize(container->width(), container->height() + by);
        grown = container;
    }
}

QRect besideFrame(const QSize &frame, const QRect &work, const QRect &available)
{
    constexpr int Gap = 8;
    const auto kept = [&available](QRect frame) {
        frame.moveLeft(
            qMax(available.left(), qMin(frame.left(), available.right() + 1 - frame.width())));
        frame.moveTop(
            qMax(available.top(), qMin(frame.top(), available.bottom() + 1 - frame.height())));
        return frame;
    };
    const std::array<QRect, 4> sides{
        QRect(QPoint(work.right() + 1 + Gap, work.top()), frame),
        QRect(QPoint(work.left() - Gap - frame.width(), work.top()), frame),
        QRect(QPoint(work.left(), work.bottom() + 1 + Gap), frame),
        QRect(QPoint(work.left(), work.top() - Gap - frame.height()), frame)};
    const std::array<int, 4> room{available.right() - work.right(), work.left() - available.left(),
                                  available.bottom() - work.bottom(), work.top() - available.top()};
    for (const QRect &side : sides) {
        const QRect place = kept(side);
        if (available.contains(place) && !place.intersects(work))
            return place;
    }
    return kept(sides[std::max_element(room.begin(), room.end()) - room.begin()]);
}

void placeBeside(QWidget *window, const QWidget *work)
{
    const QScreen *screen = work->screen() ? work->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect workArea(work->mapToGlobal(QPoint(0, 0)), work->size());
    // A window not yet shown has no frame; it will get one like the work's window has.
    QSize frame = window->frameGeometry().size();
    if (!window->isVisible()) {
        const QWidget *shown = work->window();
        frame += shown->frameGeometry().size() - shown->geometry().size();
    }
    window->move(besideFrame(frame, workArea, screen->availableGeometry()).topLeft());
}
