#include "graphics/scene/axes/zmanualrasteraxis.h"

ZManualRasterAxis::ZManualRasterAxis(Qt::Alignment alignment, QObject *parent)
    : ZGenericRasterAxis(alignment, parent)
{
    ZGenericRasterAxis::setAutoScalingEnabled(false);
}

void ZManualRasterAxis::setItem(double position, double value, const QString &label)
{
    ZRasterItem *item = createRasterItem(position, value);
    item->setLabel(label);
    appendItem(item);
}

void ZManualRasterAxis::clearItems()
{
    replaceItems({});
}

void ZManualRasterAxis::updateItems()
{
    // The ticks are the user's: neither the boundaries nor the tick count move them.
}

#include "moc_zmanualrasteraxis.cpp"
