#pragma once

#include <QVector>

class ZGenericRasterAxis;

struct ZTick
{
    double position;
    double value;
};

/// The ticks that the boundaries, the tick count and the scaling mode of \a axis call for. A logarithmic layout
/// counts its decades from \a logarithmicStart; when that is 0, the layout is linear in any mode.
QVector<ZTick> layOutTicks(const ZGenericRasterAxis &axis, double logarithmicStart);
