#pragma once

#include <QVector>

class ZGenericRasterAxis;

struct ZTick
{
    double position;
    double value;
};

/// The ticks that the boundaries, the tick count and the scaling mode of \a axis call for.
QVector<ZTick> layOutTicks(const ZGenericRasterAxis &axis);
