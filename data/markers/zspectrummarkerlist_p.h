#pragma once

#include "core/processing/ztrace.h"
#include "data/markers/zspectrummarkerlist.h"

#include <QMap>

#include <array>
#include <vector>

class ZSpectrumMarkerListPrivate
{
public:
    using Markers = QList<ZSpectrumMarker *>;
    using Buffer = std::vector<ZMeasurementValue>;

    static constexpr size_t BufferStep = 2;

    /// Files \a marker under its trace, behind the markers of its type with a lower index.
    void insert(ZSpectrumMarker *marker);
    /// Takes \a marker from the trace it is filed under, which need not be the one it names now.
    void take(ZSpectrumMarker *marker);
    /// Restores the order, the numbers and the buffer sizes after a change.
    void rebuildMarkerIndices();

    QMap<int, Markers> traces; ///< Holds no empty list.
    Markers all;               ///< In display order. Owns the markers.
    QString setupName;

    Buffer peaks = Buffer(BufferStep);
    Buffer dips = Buffer(BufferStep);
    std::array<ZSweep::Points, ZTrace::Count> lastValues;
    ZFrequency start;
    ZFrequency stop;
};
