/*
 * Draws the message of the status bar itself. messageRect() finds the space that the size grip and
 * the visible items leave, and shownText() elides the message to it. Painting and the tool tip
 * both use that text, so the tip is renewed when the message changes or the bar is resized.
 */
#include "host/desktop/elidingstatusbar.h"

#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>

#include <algorithm>

ElidingStatusBar::ElidingStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    connect(this, &QStatusBar::messageChanged, this, &ElidingStatusBar::updateToolTip);
}

QList<QWidget *> ElidingStatusBar::visibleItems() const
{
    QList<QWidget *> items;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The grip is left out because messageRect() deals with it separately.
        if (child->isVisible() && !qobject_cast<QSizeGrip *>(child))
            items << child;
    }
    // findChildren() does not order by place, and messageRect() takes the first item as the
    // leftmost and the last as the rightmost.
    std::sort(items.begin(), items.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    return items;
}

QRect ElidingStatusBar::messageRect() const
{
    // The margins of QStatusBar's own message.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int left = 6;
    int right = width() - 12;
    if (const auto *grip = findChild<QSizeGrip *>(QString(), Qt::FindDirectChildrenOnly); grip && grip->isVisible()) {
        if (rightToLeft)
            left = grip->x() + grip->width();
        else
            right = grip->x();
    }
    const QList<QWidget *> items = visibleItems();
    if (!items.isEmpty()) {
        // From left to right, in a bar 800 wide with its grip at 785 and its leftmost item at 600,
        // the message runs from 6 to 598.
        if (rightToLeft)
            left = std::max(left, items.last()->x() + items.last()->width() + 2);
        else
            right = std::min(right, items.first()->x() - 2);
    }
    // In a narrow bar the items can leave less than nothing, which becomes a width of zero.
    return QRect(left, 0, std::max(0, right - left), height());
}

QString ElidingStatusBar::shownText() const
{
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, messageRect().width());
}

void ElidingStatusBar::paintEvent(QPaintEvent *event)
{
    const QString message = currentMessage();
    if (message.isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    // The base class would draw the whole message as well, so the panel and the frames of the
    // items are painted here instead.
    QPainter painter(this);
    QStyleOption panel;
    panel.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &panel, &painter, this);
    for (QWidget *item : visibleItems()) {
        QStyleOption frame;
        frame.rect = item->geometry().adjusted(-2, -1, 2, 1);
        frame.palette = palette();
        frame.state = QStyle::State_None;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, item);
    }
    painter.setPen(palette().windowText().color());
    // AlignLeading follows the layout direction, so the message starts at the right in a
    // right-to-left bar.
    painter.drawText(messageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

void ElidingStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    updateToolTip();
}

void ElidingStatusBar::updateToolTip()
{
    const QString message = currentMessage();
    // A message that fits needs no tool tip, and the empty text removes an earlier one.
    setToolTip(shownText() == message ? QString() : message);
}
