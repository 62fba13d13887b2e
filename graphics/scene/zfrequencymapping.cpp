/*
 * Converts between frequencies and offsets in two stages: the sweep's range is first laid over the
 * full width, then the zoom shifts and stretches the result. position() runs them in that order
 * and frequencyAt() in reverse. A logarithmic mapping keeps its start and span as powers of ten,
 * so both directions share one linear formula.
 */
#include "graphics/scene/zfrequencymapping.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"

#include <algorithm>
#include <cmath>

namespace {

double logarithmOf(const ZFrequency &frequency)
{
    // Without the floor, a range starting at 0 Hz would begin at minus infinity; with it, it
    // begins at 0.
    return std::log10(std::max(frequency.floatValue(), ZFrequencyMapping::LogarithmicFloorHz));
}

} // namespace

ZFrequencyMapping::ZFrequencyMapping(const ZFrequency &start, const ZFrequency &stop, double width, bool logarithmic)
    : m_start(start)
    , m_stop(stop)
    , m_width(std::max(width, 0.0))
    , m_scaleStart(logarithmic ? logarithmOf(start) : start.floatValue())
    , m_scaleSpan(logarithmic ? logarithmOf(stop) - m_scaleStart : (stop - start).floatValue())
    , m_logarithmic(logarithmic)
{
}

ZFrequencyMapping ZFrequencyMapping::fromProcessor(const ZSweepProcessor *processor, double width, bool logarithmic)
{
    const ZMarviloxVariablesCache *cache = processor ? processor->cache() : nullptr;
    if (!cache)
        return {{}, {}, width, logarithmic};

    ZFrequencyMapping mapping(cache->frequency(SV::StartFrequency), cache->frequency(SV::StopFrequency), width,
                              logarithmic);
    mapping.m_timeDomain = processor->isTimeDomainMode();
    return mapping;
}

ZFrequencyMapping ZFrequencyMapping::zoomed(double from, double to) const
{
    ZFrequencyMapping mapping = *this;
    if (to > from) {
        // The fractions refer to the full width, so a second zoom replaces the first. With a width
        // of 800, zooming from 0.25 to 0.5 stores 200 and 0.25, and the unzoomed offset 300 moves
        // to (300 - 200) / 0.25 = 400.
        mapping.m_zoomOffset = from * m_width;
        mapping.m_zoomFraction = to - from;
    }
    return mapping;
}

double ZFrequencyMapping::position(const ZFrequency &frequency) const
{
    return std::clamp((unzoomedPosition(frequency) - m_zoomOffset) / m_zoomFraction, 0.0, m_width);
}

double ZFrequencyMapping::unzoomedPosition(const ZFrequency &frequency) const
{
    if (m_timeDomain)
        return m_width / 2;
    if (frequency <= m_start || m_stop <= m_start)
        return 0.0;
    if (frequency >= m_stop)
        return m_width;
    // A logarithmic range that lies wholly below the floor.
    if (m_scaleSpan <= 0.0)
        return 0.0;
    const double value = m_logarithmic ? logarithmOf(frequency) : frequency.floatValue();
    // From 10 Hz to 1000 Hz over a width of 200, 100 Hz lies at (2 - 1) * 200 / 2 = 100 on a
    // logarithmic scale.
    return (value - m_scaleStart) * m_width / m_scaleSpan;
}

ZFrequency ZFrequencyMapping::frequencyAt(double position) const
{
    const double unzoomed = m_zoomOffset + position * m_zoomFraction;
    if (unzoomed <= 0.0)
        return m_start;
    if (unzoomed >= m_width)
        return m_stop;

    // The two returns above also catch a width of 0, so this never divides by zero.
    const double offset = m_scaleSpan * unzoomed / m_width;
    // Rounding, or a range below the floor, could otherwise give more than the stop frequency.
    if (m_logarithmic)
        return std::min(ZFrequency(std::pow(10.0, m_scaleStart + offset), ZFrequency::Hz), m_stop);
    return m_start + ZFrequency(offset, ZFrequency::Hz);
}
