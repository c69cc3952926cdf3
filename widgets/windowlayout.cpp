#include "widgets/windowlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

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

namespace {
// A control's text: how much wider and taller the control must be to show it whole, in pixels
// (none for a control without text).
QSize textShortfall(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty())
            return {0, 0};
        if (label->wordWrap())
            return {0, label->heightForWidth(label->width()) - label->height()};
        return label->sizeHint() - label->size();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        if (button->text().isEmpty())
            return {0, 0};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QStyle::SubElement contents
            = qobject_cast<const QCheckBox *>(button)      ? QStyle::SE_CheckBoxContents
              : qobject_cast<const QRadioButton *>(button) ? QStyle::SE_RadioButtonContents
                                                           : QStyle::SE_PushButtonContents;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            needed.rwidth() += button->iconSize().width() + 4; // styles leave 4 after an icon
        return needed - room.size();
    }
    return {0, 0};
}

// A direct child of the container being fitted: where it was, how much it grows, how far it
// moves (pixels).
struct Placement {
    QWidget *child;
    QRect before;
    QSize growth;
    QPoint shift;
};

QSize fitInside(QWidget *container);

// The container's direct children, each with how much it grows to fit its texts.
std::vector<Placement> measuredChildren(QWidget *container)
{
    std::vector<Placement> children;
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        QSize growth(0, 0); // a hidden control, or a part Qt builds a control from, moves only
        if (!child->isHidden() && !child->objectName().startsWith(QLatin1String("qt_")))
            growth = growth.expandedTo(textShortfall(child)).expandedTo(fitInside(child));
        children.push_back({child, child->geometry(), growth, {}});
    }
    return children;
}

// Controls lined up stay lined up.
void lineUp(std::vector<Placement> &children)
{
    for (Placement &a : children) {
        for (const Placement &b : children) {
            if (a.before.left() == b.before.left() && a.before.right() == b.before.right())
                a.growth.rwidth() = qMax(a.growth.width(), b.growth.width());
            if (a.before.top() == b.before.top() && a.before.bottom() == b.before.bottom())
                a.growth.rheight() = qMax(a.growth.height(), b.growth.height());
        }
    }
}

// A child moves as far as the furthest moved and grown child before it on that side pushes
// it, so children that lay apart still do; sorted, every pusher comes before what it pushes.
// Returns how far the children reach past where they were, across (width) and down (height).
QSize push(std::vector<Placement> &children)
{
    QSize room(0, 0);
    std::sort(children.begin(), children.end(), [](const Placement &a, const Placement &b) {
        return a.before.left() < b.before.left();
    });
    for (Placement &moved : children) {
        for (const Placement &pusher : children) {
            if (pusher.before.right() < moved.before.left())
                moved.shift.rx() = qMax(moved.shift.x(), pusher.shift.x() + pusher.growth.width());
        }
        room.rwidth() = qMax(room.width(), moved.shift.x() + moved.growth.width());
    }
    std::sort(children.begin(), children.end(), [](const Placement &a, const Placement &b) {
        return a.before.top() < b.before.top();
    });
    for (Placement &moved : children) {
        for (const Placement &pusher : children) {
            if (pusher.before.bottom() < moved.before.top())
                moved.shift.ry() = qMax(moved.shift.y(), pusher.shift.y() + pusher.growth.height());
        }
        room.rheight() = qMax(room.height(), moved.shift.y() + moved.growth.height());
    }
    return room;
}

// Fits the texts inside the container: its children grow and move (see fitTexts). Returns how
// much the container itself must grow to hold them; resizing it is its parent's part.
QSize fitInside(QWidget *container)
{
    // A layout places its own controls.
    if (container->layout())
        return {0, 0};
    std::vector<Placement> children = measuredChildren(container);
    lineUp(children);
    const QSize room = push(children);
    for (const Placement &placed : children) {
        if (!placed.growth.isNull() || !placed.shift.isNull())
            placed.child->setGeometry(QRect(placed.before.topLeft() + placed.shift,
                                            placed.before.size() + placed.growth));
    }
    return room;
}
} // namespace

int buttonWidthForText(const QPushButton *button)
{
    return button->width() + qMax(0, textShortfall(button).width());
}

void fitTexts(QWidget *window)
{
    const QSize growth = fitInside(window);
    if (growth.isNull())
        return;
    const QSize size = window->size() + growth;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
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

namespace {
QMargins ownFrame(const QWidget *window)
{
    const QRect inside = window->geometry();
    const QRect frame = window->frameGeometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}
} // namespace

QMargins frameMarginsOf(const QWidget *window)
{
    const QMargins own = ownFrame(window);
    if (!own.isNull() || window->isVisible())
        return own;
    for (const QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown != window && shown->isVisible() && !ownFrame(shown).isNull())
            return ownFrame(shown);
    }
    return {};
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
