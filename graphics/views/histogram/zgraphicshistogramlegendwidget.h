#pragma once

#include "graphics/views/colors/zgraphicscolortablewidget.h"

/// Labels the colours of a histogram with the counts from 0 to dynamic().
class ZGRAPHICS_EXPORT ZGraphicsHistogramLegendWidget : public ZGraphicsColorTableWidget
{
    Q_OBJECT

public:
    explicit ZGraphicsHistogramLegendWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = {},
                                            Qt::Orientation orientation = Qt::Horizontal);

protected slots:
    void updateAxisBoundaries() final;
};
