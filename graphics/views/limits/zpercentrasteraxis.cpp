/*
 * Fits the decimals of the tick labels to their values after the base class has updated its ticks
 * or its precision. Both overrides let the base class work first and then adjust the ticks, within
 * one relabelQuietly() call.
 */
#include "graphics/views/limits/zpercentrasteraxis_p.h"

#include "graphics/scene/axes/zquietrelabel_p.h"

#include <algorithm>

ZPercentRasterAxis::ZPercentRasterAxis(Qt::Alignment alignment, QObject *parent)
    : ZGenericRasterAxis(alignment, parent)
{
}

void ZPercentRasterAxis::setDisplayPrecision(int decimals)
{
    relabelQuietly(this, [&] {
        ZGenericRasterAxis::setDisplayPrecision(decimals);
        fitTickDecimals();
    });
}

void ZPercentRasterAxis::updateItems()
{
    relabelQuietly(this, [&] {
        ZGenericRasterAxis::updateItems();
        fitTickDecimals();
    });
}

void ZPercentRasterAxis::fitTickDecimals()
{
    const QList<ZRasterItem *> ticks = items();
    const auto isEnd = [this](const ZRasterItem *tick) {
        return tick->value() == lowerBoundary() || tick->value() == upperBoundary();
    };

    // The ends are left out, as they need not be multiples of the step: with a precision of 0 and
    // ticks at 0, 2.5, 5, 7.5 and 9.25, the inner ones share one decimal and only the upper end
    // shows two.
    int stepDecimals = displayPrecision();
    for (const ZRasterItem *tick : ticks) {
        if (!isEnd(tick))
            stepDecimals = std::max(stepDecimals, neededDecimals(tick->value()));
    }
    const bool logarithmic = scalingMode() == LogEqualScaling || scalingMode() == LogDecadeScaling;
    for (ZRasterItem *tick : ticks) {
        const int own = std::max(displayPrecision(), neededDecimals(tick->value()));
        tick->setDisplayPrecision(logarithmic ? own : isEnd(tick) ? std::max(own, stepDecimals) : stepDecimals);
    }
}

#include "moc_zpercentrasteraxis_p.cpp"
