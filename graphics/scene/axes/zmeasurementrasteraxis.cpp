#include "graphics/scene/axes/zmeasurementrasteraxis.h"

#include "graphics/scene/zgraphicswidget.h"

ZMeasurementRasterAxis::ZMeasurementRasterAxis(Qt::Alignment alignment, QObject *parent)
    : ZGenericRasterAxis(alignment, parent)
{
}

void ZMeasurementRasterAxis::setupFromScene(ZGraphicsWidget *widget)
{
    if (!widget)
        return;

    setBoundaries(widget->reference(), widget->reference() + widget->dynamic());

    const bool wantsCaption = label().isNull() || !label().isEmpty();
    if (wantsCaption) {
        // Without a unit the caption is null rather than empty, so that it returns with the next unit.
        const QString unit = widget->unitLabel();
        setLabel(unit.isEmpty() ? QString() : unit);
    }
}

#include "moc_zmeasurementrasteraxis.cpp"
