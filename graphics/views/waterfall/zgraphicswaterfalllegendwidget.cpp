/*
 * Ties the axis of a colour table to the level window of the waterfall. updateAxisBoundaries()
 * sets the unit and the range, and each change of the ticks sets the number of decimals anew.
 */
#include "graphics/views/waterfall/zgraphicswaterfalllegendwidget.h"

#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/axes/zrasteritem.h"

#include <algorithm>

namespace {

/// Levels are shown with the decimals that the ticks need, so that they read "-110" rather than "-110.000".
int tickDecimals(const ZGenericRasterAxis &axis)
{
    // The tick that needs the most decimals decides for all of them; without ticks it stays at 0.
    int decimals = 0;
    const QList<ZRasterItem *> ticks = axis.items();
    for (const ZRasterItem *tick : ticks)
        decimals = std::max(decimals, ZGenericRasterAxis::neededDecimals(tick->value()));
    return decimals;
}

} // namespace

ZGraphicsWaterfallLegendWidget::ZGraphicsWaterfallLegendWidget(QGraphicsItem *parent, Qt::WindowFlags flags,
                                                               Qt::Orientation orientation)
    : ZGraphicsColorTableWidget(parent, flags, orientation)
{
    // The ticks change with the width too.
    if (ZGenericRasterAxis *axis = rasterAxes().value(0)) {
        connect(axis, &ZGenericRasterAxis::rasterChanged, this,
                [axis] { axis->setDisplayPrecision(tickDecimals(*axis)); });
    }
    // The base constructor cannot reach this override, so the first range is set here, after the
    // connection that adjusts the decimals.
    updateAxisBoundaries();
}

void ZGraphicsWaterfallLegendWidget::updateAxisBoundaries()
{
    if (ZGenericRasterAxis *axis = rasterAxes().value(0)) {
        axis->setLabel(unitLabel());
        // The reference is the lower end: -110 with a dynamic of 60 gives an axis from -110 to
        // -50.
        axis->setBoundaries(reference(), reference() + dynamic());
        axis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
    }
}

#include "moc_zgraphicswaterfalllegendwidget.cpp"
