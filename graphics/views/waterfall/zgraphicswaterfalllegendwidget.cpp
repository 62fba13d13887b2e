#include "graphics/views/waterfall/zgraphicswaterfalllegendwidget.h"

#include "graphics/scene/axes/zgenericrasteraxis.h"

ZGraphicsWaterfallLegendWidget::ZGraphicsWaterfallLegendWidget(QGraphicsItem *parent, Qt::WindowFlags flags,
                                                               Qt::Orientation orientation)
    : ZGraphicsColorTableWidget(parent, flags, orientation)
{
    updateAxisBoundaries();
}

void ZGraphicsWaterfallLegendWidget::updateAxisBoundaries()
{
    if (ZGenericRasterAxis *axis = rasterAxes().value(0)) {
        axis->setLabel(unitLabel());
        axis->setBoundaries(reference(), reference() + dynamic());
        axis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
    }
}

#include "moc_zgraphicswaterfalllegendwidget.cpp"
