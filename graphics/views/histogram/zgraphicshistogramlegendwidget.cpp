#include "graphics/views/histogram/zgraphicshistogramlegendwidget.h"

#include "graphics/scene/axes/zgenericrasteraxis.h"

ZGraphicsHistogramLegendWidget::ZGraphicsHistogramLegendWidget(QGraphicsItem *parent, Qt::WindowFlags flags,
                                                               Qt::Orientation orientation)
    : ZGraphicsColorTableWidget(parent, flags, orientation)
{
    updateAxisBoundaries();
}

// Counts have no fractions, so they step at whole round numbers from 0: an equal division of any buffer size would
// give steps such as 2.5 or 333.3, whose labels read wrong once rounded to whole numbers.
void ZGraphicsHistogramLegendWidget::updateAxisBoundaries()
{
    if (ZGenericRasterAxis *axis = rasterAxes().value(0)) {
        axis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
        axis->setSmallestStep(1.0);
        axis->setBoundaries(0.0, dynamic());
        axis->setDisplayPrecision(0);
    }
}

#include "moc_zgraphicshistogramlegendwidget.cpp"
