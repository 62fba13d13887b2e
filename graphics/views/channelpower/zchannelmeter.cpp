#include "graphics/views/channelpower/zchannelmeter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

/// How much less a point at the edge of a channel weighs than one at its centre.
constexpr double EdgeWeightLoss = 0.99;

} // namespace

ZChannelMeter::ZChannelMeter(const ZSweep::Points &trace, int unit)
    : m_unit(unit)
{
    m_points.reserve(size_t(trace.size()));
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(m_points),
                 [](const ZMeasurementValue &point) { return !point.isUnset(); });
}

template <typename Visitor>
void ZChannelMeter::forEachPoint(const ZFrequency &begin, const ZFrequency &end, Visitor visit) const
{
    auto point = std::partition_point(m_points.begin(), m_points.end(),
                                      [&](const ZMeasurementValue &p) { return p.frequency < begin; });
    for (; point != m_points.end() && point->frequency <= end; ++point)
        visit(*point);
}

template <typename Visitor>
void ZChannelMeter::forEachLevel(const ZFrequency &begin, const ZFrequency &end, Visitor visit) const
{
    forEachPoint(begin, end, [&](const ZMeasurementValue &point) {
        if (const ZMeasurementValue level = point.convertTo(m_unit); std::isfinite(level.value))
            visit(level);
    });
}

template <typename Comparison>
ZChannelMeter::Result ZChannelMeter::extreme(const ZFrequency &begin, const ZFrequency &end, Comparison exceeds) const
{
    Result result;
    forEachLevel(begin, end, [&](const ZMeasurementValue &level) {
        if (!result || exceeds(level.value, result->value))
            result = level;
    });
    return result;
}

template <typename Weight>
ZChannelMeter::Result ZChannelMeter::mean(const ZFrequency &begin, const ZFrequency &end, Weight weightAt) const
{
    Result result;
    double sum = 0.0;
    double weights = 0.0;
    forEachLevel(begin, end, [&](const ZMeasurementValue &level) {
        if (!result)
            result = level;
        const double weight = weightAt(level.frequency);
        sum += weight * level.value;
        weights += weight;
    });
    if (result)
        result->value = sum / weights;
    return result;
}

ZChannelMeter::Result ZChannelMeter::highest(const ZFrequency &begin, const ZFrequency &end) const
{
    return extreme(begin, end, std::greater());
}

ZChannelMeter::Result ZChannelMeter::lowest(const ZFrequency &begin, const ZFrequency &end) const
{
    return extreme(begin, end, std::less());
}

ZChannelMeter::Result ZChannelMeter::average(const ZFrequency &begin, const ZFrequency &end) const
{
    return mean(begin, end, [](const ZFrequency &) { return 1.0; });
}

ZChannelMeter::Result ZChannelMeter::weightedAverage(const ZFrequency &begin, const ZFrequency &end) const
{
    const double halfWidth = (end - begin).floatValue() / 2;
    if (halfWidth == 0.0)
        return average(begin, end);

    const double centre = begin.floatValue() + halfWidth;
    return mean(begin, end, [&](const ZFrequency &frequency) {
        return 1.0 - EdgeWeightLoss * std::abs(centre - frequency.floatValue()) / halfWidth;
    });
}

ZChannelMeter::Result ZChannelMeter::meanPower(const ZFrequency &begin, const ZFrequency &end) const
{
    ZMeasurementValue last;
    double milliwatts = 0.0;
    int count = 0;
    forEachPoint(begin, end, [&](const ZMeasurementValue &point) {
        // A level of 0 in a linear unit has no finite dBm, but it is a power of 0 and counts.
        const double power = std::pow(10.0, point.convertTo(ZUnit::Dbm).value / 10);
        if (!std::isfinite(power))
            return;
        milliwatts += power;
        ++count;
        last = point;
    });
    if (milliwatts == 0.0)
        return std::nullopt;

    const double dbm = 10 * std::log10(milliwatts / count);
    const ZMeasurementValue level =
        ZMeasurementValue(dbm, ZUnit::Dbm, last.frequency, last.timestamp, last.antennaGain).convertTo(m_unit);
    return std::isfinite(level.value) ? Result(level) : std::nullopt;
}
