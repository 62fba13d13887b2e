#pragma once

#include "graphics/views/colors/zgraphicscolortablewidget.h"

/// Labels the colours of a waterfall with its level window, in the display unit.
class ZGRAPHICS_EXPORT ZGraphicsWaterfallLegendWidget : public ZGraphicsColorTableWidget
{
    Q_OBJECT

public:
    explicit ZGraphicsWaterfallLegendWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = {},
                                            Qt::Orientation orientation = Qt::Horizontal);

protected slots:
    void updateAxisBoundaries() final;
};
