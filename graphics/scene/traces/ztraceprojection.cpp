#include "graphics/scene/traces/ztraceprojection_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// The point at \a frequency on the way from \a a to \a b. It stays in the unit of \a a, because a line that is
/// straight there need not be straight in the display unit.
ZMeasurementValue interpolated(const ZMeasurementValue &a, const ZMeasurementValue &b, const ZFrequency &frequency)
{
    const double share = (frequency - a.frequency) / (b.frequency - a.frequency);
    ZMeasurementValue point = a;
    point.frequency = frequency;
    point.value += (b.convertTo(a.unit).value - a.value) * share;
    if (a.isProbeValue() == b.isProbeValue())
        point.antennaGain += (b.antennaGain - a.antennaGain) * share;
    return point;
}

} // namespace

ZTraceProjection::ZTraceProjection(const ZGraphicsRasterWidget &graph, bool live)
    : m_mapping(graph.graphMapping(true))
    , m_visibleStart(m_mapping.start())
    , m_visibleStop(m_mapping.stop())
    , m_unit(graph.measureUnit())
    , m_height(graph.graphRect().height())
    , m_columnCount(m_mapping.width())
    , m_reference(graph.reference())
    , m_dynamic(graph.dynamic())
    , m_noise(graph.noise())
    , m_growing(live && graph.processor()->isLearning())
{
    if (!isTimeDomain())
        m_span = graph.processor()->cache()->frequency(SV::SpanFrequency);

    if (const emsi_unit *scaling = graph.unitScaling()) {
        m_reference = double(m_reference * scaling->scale);
        m_dynamic = double(m_dynamic * scaling->scale);
    }

    // Static fields are measured at 0 Hz, and have a sign.
    if (m_mapping.start().isNull() && m_span.isNull())
        m_noise = -std::numeric_limits<double>::infinity();

    if (graph.isZoomed()) {
        const QRectF zoom = graph.zoomedGraphRect().translated(-graph.graphRect().topLeft());
        m_visibleStart = m_mapping.frequencyAt(zoom.left());
        m_visibleStop = m_mapping.frequencyAt(zoom.right());
        m_columnCount *= std::max(std::trunc(m_mapping.width() / zoom.width()), 1.0);
    }
    m_columns = ZFrequencyMapping(m_mapping.start(), m_mapping.stop(), m_columnCount, m_mapping.isLogarithmic());
}

bool ZTraceProjection::isValid() const
{
    return m_dynamic > 0 && m_height > 0 && m_mapping.width() >= 1;
}

ZSweep::Points ZTraceProjection::visiblePart(const ZSweep::Points &points) const
{
    ZSweep::Points part;
    bool previousBelow = false;
    bool previousAbove = false;
    for (int i = 0; i < points.size(); ++i) {
        const ZMeasurementValue &point = points.at(i);
        const bool below = point.frequency < m_visibleStart;
        const bool above = point.frequency > m_visibleStop;
        if (previousBelow && !below)
            part.prepend(points.at(i - 1));
        if (above ? !previousAbove : !below)
            part.append(point);
        previousBelow = below;
        previousAbove = above;
    }
    return part;
}

void ZTraceProjection::appendLines(const Points &points, QVector<QLineF> &lines, bool leaveGaps) const
{
    const int pairCount = int(points.size()) - 1;
    // A sweep of one point, as a replay of such sweeps gives them, is a dot where it lies: no line joins it.
    if (pairCount == 0 && !isTimeDomain() && points.front()->frequency >= m_visibleStart
        && points.front()->frequency <= m_visibleStop && (!leaveGaps || hasLevel(*points.front()))) {
        const QPointF dot = placeInRange(*points.front(), *points.front());
        lines.append(QLineF(dot, dot));
        return;
    }
    if (pairCount < 1)
        return;

    const bool evenly = isSpreadEvenly(points);
    // The length of the first sweep of a group is not known while it grows.
    const int intervals = m_growing ? ZSweepProcessor::TimeDomainSweepLength : pairCount;
    const auto place = [&](int index, int neighbour) {
        if (evenly)
            return QPointF(index * m_mapping.width() / intervals, heightOf(*points[index]));
        return placeInRange(*points[index], *points[neighbour]);
    };

    lines.reserve(lines.size() + pairCount);
    QPointF end;
    int endIndex = -1;
    for (int i = 0; i < pairCount; ++i) {
        if (!isTimeDomain() && (points[i]->frequency > m_visibleStop || points[i + 1]->frequency < m_visibleStart))
            continue;
        if (leaveGaps && (!hasLevel(*points[i]) || !hasLevel(*points[i + 1])))
            continue;

        const QPointF begin = endIndex == i ? end : place(i, i + 1);
        end = place(i + 1, i);
        endIndex = i + 1;

        const QLineF line(begin, end);
        lines.append(i == 0 && begin.x() == end.x() ? QLineF(line.center(), line.center()) : line);
    }
}

/// With more points than hertz, the frequencies of a sweep no longer tell its points apart. That does not hold for a
/// curve that merely passes through a narrow span.
bool ZTraceProjection::isSpreadEvenly(const Points &points) const
{
    if (isTimeDomain())
        return true;
    const ZFrequency extent = points.back()->frequency - points.front()->frequency;
    return qint64(points.size()) > m_span.intValue() && extent <= m_span * 2;
}

double ZTraceProjection::heightOf(const ZMeasurementValue &point) const
{
    const bool inUnit = m_unit && point.unit == m_unit->id;
    const double level = std::max(inUnit ? point.value : point.convertTo(m_unit).value, m_noise);
    // Also false for a level that does not convert, and for an infinite one, which is no reading either.
    const bool aboveBottom = level > m_reference && std::isfinite(level);
    return aboveBottom ? std::max(m_height - (level - m_reference) * m_height / m_dynamic, 0.0) : m_height;
}

bool ZTraceProjection::hasLevel(const ZMeasurementValue &point) const
{
    const bool inUnit = m_unit && point.unit == m_unit->id;
    return std::isfinite(point.value) && std::isfinite(inUnit ? point.value : point.convertTo(m_unit).value);
}

/// Where \a point lies or, if that is outside the device's range, where the line to \a neighbour crosses the edge.
QPointF ZTraceProjection::placeInRange(const ZMeasurementValue &point, const ZMeasurementValue &neighbour) const
{
    if (point.frequency < m_mapping.start())
        return {0.0, heightOf(interpolated(neighbour, point, m_mapping.start()))};
    if (point.frequency > m_mapping.stop())
        return {m_mapping.width(), heightOf(interpolated(neighbour, point, m_mapping.stop()))};
    return {m_mapping.position(point.frequency), heightOf(point)};
}
