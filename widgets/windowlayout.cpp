#include "widgets/windowlayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWidget>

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
