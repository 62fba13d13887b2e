#pragma once

#include "core/types/zsweep.h"
#include "gui/zguiglobal.h"

#include <QList>

/// The band that holds a given share of a spectrum, with equal rests below and above it.
struct ZGUI_EXPORT ZOccupiedBandwidth
{
    /// The edges lie on \a points, whose powers are summed. Both are 0 Hz when there is no rest to leave outside:
    /// without points, or for a \a percentage of 100.
    static ZOccupiedBandwidth of(const ZSweep::Points &points, double percentage);

    ZFrequency lowerEdge;
    ZFrequency upperEdge;
};
