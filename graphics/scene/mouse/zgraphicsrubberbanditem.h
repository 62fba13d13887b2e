#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>

/// The rectangle that is drawn while an area is dragged out.
class ZGRAPHICS_EXPORT ZGraphicsRubberbandItem : public QGraphicsRectItem
{
public:
    /// With defaultPen() and defaultBrush().
    explicit ZGraphicsRubberbandItem(QGraphicsItem *parent = nullptr);
    /// With the pen and the brush of a plain rectangle item.
    explicit ZGraphicsRubberbandItem(const QRectF &rect, QGraphicsItem *parent = nullptr);

    static QPen defaultPen();
    static QBrush defaultBrush();
};
