/*
 * Measures the level of channels, each a frequency range, within one trace. take() drops the unset
 * points and converts each level once; the queries then find a channel's points by binary search,
 * so the trace has to be sorted by frequency. The places found are remembered by the order of the
 * queries since take(), so that callers who ask for the same channels in the same order after each
 * sweep are spared the search. Even const queries advance that order, so two threads must not
 * share a meter.
 */
#include "graphics/views/channelpower/zchannelmeter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

/// How much less a point at the edge of a channel weighs than one at its centre.
constexpr double EdgeWeightLoss = 0.99;

} // namespace

ZChannelMeter::ZChannelMeter(const ZSweep::Points &trace, int unit)
{
    take(trace, unit);
}

void ZChannelMeter::take(const ZSweep::Points &trace, int unit)
{
    m_unit = unit;
    const auto isUnset = [](const ZMeasurementValue &point) { return point.isUnset(); };
    // A trace that holds no unset point is shared as it is.
    if (std::none_of(trace.begin(), trace.end(), isUnset)) {
        m_points = trace;
    } else {
        m_points.clear();
        m_points.reserve(trace.size());
        std::remove_copy_if(trace.begin(), trace.end(), std::back_inserter(m_points), isUnset);
    }
    // A view's traces keep their frequencies from sweep to sweep.
    const auto sameFrequency = [](const ZMeasurementValue &point, const ZFrequency &frequency) {
        return point.frequency == frequency;
    };
    // The sizes are compared first, because std::equal() reads as many frequencies as there are
    // points.
    if (size_t(m_points.size()) != m_frequencies.size()
        || !std::equal(m_points.cbegin(), m_points.cend(), m_frequencies.cbegin(), sameFrequency)) {
        m_frequencies.resize(size_t(m_points.size()));
        std::transform(m_points.cbegin(), m_points.cend(), m_frequencies.begin(),
                       [](const ZMeasurementValue &point) { return point.frequency; });
        // Spans marked with an older number have to be checked again before use.
        ++m_frequenciesNumber;
    }
    // m_levels keeps the indices of m_points, on which forEachLevel() and its callers rely.
    m_levels.clear();
    m_levels.reserve(size_t(m_points.size()));
    for (const ZMeasurementValue &point : std::as_const(m_points))
        m_levels.push_back(point.convertTo(m_unit).value);
    m_asked = 0;
}

bool ZChannelMeter::stillHolds(Span &span, const ZFrequency &begin, const ZFrequency &end) const
{
    const auto count = size_t(m_points.size());
    // A shorter trace may leave the span beyond its end, where the border checks below would read.
    if (!(span.begin == begin) || !(span.end == end) || span.first > span.last || span.last > count)
        return false;
    if (span.found == m_frequenciesNumber)
        return true;
    // The points are sorted, so the borders of the span alone tell whether it is the channel's.
    const bool firstHolds = (span.first == 0 || m_points[span.first - 1].frequency < begin)
                         && (span.first == count || !(m_points[span.first].frequency < begin));
    // With points at 100, 101, 102 and 103 MHz, the channel from 101 to 102 has first 1 and last
    // 3: last is one past the end, and both borders belong to the channel.
    const bool lastHolds = (span.last == span.first || m_points[span.last - 1].frequency <= end)
                        && (span.last == count || !(m_points[span.last].frequency <= end));
    if (firstHolds && lastHolds)
        span.found = m_frequenciesNumber;
    return firstHolds && lastHolds;
}

std::pair<size_t, size_t> ZChannelMeter::indicesOf(const ZFrequency &begin, const ZFrequency &end) const
{
    const size_t asked = m_asked++;
    if (asked < m_spans.size() && stillHolds(m_spans[asked], begin, end))
        return {m_spans[asked].first, m_spans[asked].last};

    const auto first = std::partition_point(m_points.cbegin(), m_points.cend(),
                                            [&](const ZMeasurementValue &p) { return p.frequency < begin; });
    // Starting at first keeps last from falling below it, so a channel between two points gives an
    // empty span.
    const auto last =
        std::partition_point(first, m_points.cend(), [&](const ZMeasurementValue &p) { return p.frequency <= end; });
    const Span span{begin, end, size_t(first - m_points.cbegin()), size_t(last - m_points.cbegin()),
                    m_frequenciesNumber};
    if (asked < m_spans.size())
        m_spans[asked] = span;
    else if (asked == m_spans.size())
        m_spans.push_back(span);
    return {span.first, span.last};
}

template <typename Visitor>
void ZChannelMeter::forEachPoint(const ZFrequency &begin, const ZFrequency &end, Visitor visit) const
{
    const auto [first, last] = indicesOf(begin, end);
    for (size_t i = first; i < last; ++i)
        visit(m_points[i]);
}

template <typename Visitor>
void ZChannelMeter::forEachLevel(const ZFrequency &begin, const ZFrequency &end, Visitor visit) const
{
    const auto [first, last] = indicesOf(begin, end);
    for (size_t i = first; i < last; ++i) {
        // A level of 0 in a linear unit, for instance, has no finite value in dBm and would spoil
        // a mean.
        if (std::isfinite(m_levels[i]))
            visit(i, m_levels[i]);
    }
}

template <typename Comparison>
ZChannelMeter::Result ZChannelMeter::extreme(const ZFrequency &begin, const ZFrequency &end, Comparison exceeds) const
{
    std::optional<size_t> found;
    double extremeLevel = 0.0;
    forEachLevel(begin, end, [&](size_t index, double level) {
        // Both callers pass a strict comparison, so the first of several equal levels wins.
        if (!found || exceeds(level, extremeLevel)) {
            found = index;
            extremeLevel = level;
        }
    });
    return found ? Result(m_points[*found].convertTo(m_unit)) : std::nullopt;
}

template <typename Weight>
ZChannelMeter::Result ZChannelMeter::mean(const ZFrequency &begin, const ZFrequency &end, Weight weightAt) const
{
    std::optional<size_t> first;
    double sum = 0.0;
    double weights = 0.0;
    forEachLevel(begin, end, [&](size_t index, double level) {
        if (!first)
            first = index;
        const double weight = weightAt(m_points[index].frequency);
        sum += weight * level;
        weights += weight;
    });
    if (!first)
        return std::nullopt;
    // The result carries the frequency of the first point that counts, not that of the centre.
    ZMeasurementValue result = m_points[*first].convertTo(m_unit);
    // The numbers are averaged as they stand in the unit: with equal weights, -90 and -70 dBm give
    // -80, where meanPower() gives about -73.
    result.value = sum / weights;
    return result;
}

bool ZChannelMeter::holdsPoints(const ZFrequency &begin, const ZFrequency &end) const
{
    // Does its own search, as indicesOf() would advance the order of the queries and put the
    // remembered spans out of step.
    const auto first = std::partition_point(m_points.cbegin(), m_points.cend(),
                                            [&](const ZMeasurementValue &p) { return p.frequency < begin; });
    return first != m_points.cend() && first->frequency <= end;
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
    // A channel of no width would divide by zero in the weight below.
    if (halfWidth == 0.0)
        return average(begin, end);

    const double centre = begin.floatValue() + halfWidth;
    return mean(begin, end, [&](const ZFrequency &frequency) {
        // In a channel from 100 to 102 MHz, a point at 101 weighs 1, one at 101.5 weighs 0.505 and
        // one at the edge 0.01, so the sum of the weights stays above zero.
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
    // Also true when no point counted, so count is above zero below.
    if (milliwatts == 0.0)
        return std::nullopt;

    const double dbm = 10 * std::log10(milliwatts / count);
    // The last point that counted lends its frequency, timestamp and antenna gain to the
    // conversion.
    const ZMeasurementValue level =
        ZMeasurementValue(dbm, ZUnit::Dbm, last.frequency, last.timestamp, last.antennaGain).convertTo(m_unit);
    return std::isfinite(level.value) ? Result(level) : std::nullopt;
}
