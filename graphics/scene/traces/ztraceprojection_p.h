#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/zfrequencymapping.h"

#include <QLineF>
#include <QList>
#include <QVector>

#include <vector>

class ZGraphicsRasterWidget;

/// Turns points into segments in line coordinates. It holds all it needs of a graph and its processor, so that nothing
/// is looked up for each point.
class ZTraceProjection
{
public:
    using Points = std::vector<const ZMeasurementValue *>;

    /// The processor of \a graph must be ready. \a live says that the points are those of the running sweep.
    ZTraceProjection(const ZGraphicsRasterWidget &graph, bool live);

    /// False when the graph has no area or no level range.
    bool isValid() const;
    bool isTimeDomain() const { return m_mapping.isTimeDomain(); }
    /// How many columns of pixels the whole frequency range covers at the present zoom.
    double columnCount() const { return m_columnCount; }
    /// Whether the frequency axis is logarithmic, where the columns of the points are not those of their places in the
    /// sweep: a column at the low end takes a few of them, one at the high end many.
    bool isLogarithmic() const { return !isTimeDomain() && m_mapping.isLogarithmic(); }
    /// Of the columnCount() columns, the one in which \a frequency lies.
    int columnOf(const ZFrequency &frequency) const { return int(m_columns.position(frequency)); }

    /// The points in the visible range, and the nearest one on either side of it.
    ZSweep::Points visiblePart(const ZSweep::Points &points) const;

    /// Appends a segment for each two neighbours that reach into the visible range, and one of no length for a single
    /// point in it. With \a leaveGaps, only for those that both have a level in the unit shown, which NaN, an infinite
    /// value and one in a unit that does not convert into it (a limit in T in a view in dBm) are not.
    /// Except in the time domain, \a points must be sorted by frequency.
    void appendLines(const Points &points, QVector<QLineF> &lines, bool leaveGaps = false) const;

private:
    bool isSpreadEvenly(const Points &points) const;
    double heightOf(const ZMeasurementValue &point) const;
    /// Whether \a point has a level in the unit shown: a number that is finite there.
    bool hasLevel(const ZMeasurementValue &point) const;
    QPointF placeInRange(const ZMeasurementValue &point, const ZMeasurementValue &neighbour) const;

    ZFrequencyMapping m_mapping;
    ZFrequencyMapping m_columns; ///< The whole range over columnCount(), whatever the zoom.
    ZFrequency m_span;
    ZFrequency m_visibleStart;
    ZFrequency m_visibleStop;
    const emu_entry *m_unit = nullptr;
    double m_height = 0.0;
    double m_columnCount = 0.0;
    double m_reference = 0.0;
    double m_dynamic = 0.0;
    double m_noise = 0.0;
    bool m_growing = false;
};
