/*
 * Gives a rectangle item a dashed yellow outline and a translucent grey fill, unless it is built
 * from a rectangle.
 */
#include "graphics/scene/mouse/zgraphicsrubberbanditem.h"

ZGraphicsRubberbandItem::ZGraphicsRubberbandItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setPen(defaultPen());
    setBrush(defaultBrush());
}

ZGraphicsRubberbandItem::ZGraphicsRubberbandItem(const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsRectItem(rect, parent)
{
}

QPen ZGraphicsRubberbandItem::defaultPen()
{
    QPen pen(Qt::DashLine);
    pen.setColor(Qt::yellow);
    return pen;
}

QBrush ZGraphicsRubberbandItem::defaultBrush()
{
    constexpr int Alpha = 100;

    QColor color(Qt::lightGray);
    color.setAlpha(Alpha);
    // Alpha 100 of 255 is about 39 percent opaque, and the pattern leaves gaps as well.
    return {color, Qt::Dense4Pattern};
}
