#include "gui/panels/spectrum/zoccupiedbandwidth.h"

#include <cmath>
#include <iterator>

namespace {

constexpr double Whole = 100.0;

/// In proportion to the power: a field strength, a voltage or a flux density is squared. A point without a level, or
/// with an infinite one, as a damaged recording holds, carries none: it would make the whole sum no number.
double linearLevel(const ZMeasurementValue &point)
{
    const double linear = emconv_normalize(point.value, point.unit);
    const double power = !emu_find(point.unit) || emu_is_power(point.unit) ? linear : linear * linear;
    return std::isfinite(power) ? power : 0.0;
}

/// Where the running sum reaches \a threshold; the last point if it never does.
template <typename Iterator>
ZFrequency edge(Iterator point, Iterator end, double threshold)
{
    const Iterator last = std::prev(end);
    for (double sum = 0.0; point != last; ++point) {
        sum += linearLevel(*point);
        if (sum >= threshold)
            break;
    }
    return point->frequency;
}

} // namespace

ZOccupiedBandwidth ZOccupiedBandwidth::of(const ZSweep::Points &points, double percentage)
{
    double total = 0.0;
    for (const ZMeasurementValue &point : points)
        total += linearLevel(point);

    const double restOnEachSide = (Whole - percentage) / 2 / Whole * total;
    if (!(restOnEachSide > 0.0))
        return {};
    return {edge(points.cbegin(), points.cend(), restOnEachSide),
            edge(points.crbegin(), points.crend(), restOnEachSide)};
}
