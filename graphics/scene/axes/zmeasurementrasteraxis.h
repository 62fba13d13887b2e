#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"

class ZGraphicsWidget;

/// An axis of levels.
class ZGRAPHICS_EXPORT ZMeasurementRasterAxis : public ZGenericRasterAxis
{
    Q_OBJECT

public:
    explicit ZMeasurementRasterAxis(Qt::Alignment alignment, QObject *parent = nullptr);

    /// Takes the level window of \a widget and, unless the caption was set to an empty text, its unit as the caption.
    /// Nothing happens for null.
    void setupFromScene(ZGraphicsWidget *widget);
};
