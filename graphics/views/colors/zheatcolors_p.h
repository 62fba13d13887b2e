#pragma once

#include "data/zcolorlookuptable.h"

/// A new table from red, for the most, through green to blue, for the least.
inline ZColorLookupTable *createHeatColors(QObject *parent, int dynamic)
{
    return new ZColorLookupTable(parent, dynamic, QColor(Qt::red).toHsv(), QColor(Qt::blue).toHsv());
}
