#include "graphics/views/histogram/zgraphicshistogramlegendwidget.h"

#include "graphics/scene/axes/zgenericrasteraxis.h"

ZGraphicsHistogramLegendWidget::ZGraphicsHistogramLegendWidget(QGraphicsItem *parent, Qt::WindowFlags flags,
                                                               Qt::Orientation orientation)
    : ZGraphicsColorTableWidget(parent, flags, orientation)
{
    updateAxisBoundaries();
}

void ZGraphicsHistogramLegendWidget::updateAxisBoundaries()
{
    if (ZGenericRasterAxis *axis = rasterAxes().value(0)) {
        axis->setBoundaries(0.0, dynamic());
        axis->setDisplayPrecision(0);
    }
}

#include "moc_zgraphicshistogramlegendwidget.cpp"
