#include "core/processing/ztraceset_p.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

namespace {

/// The sweeps are gone through in tiles of this many indices. All sweeps at each index would miss the cache for nearly
/// every point of long sweeps, and one whole sweep after the other would miss it for the results.
constexpr int TileSize = 256;

/// The gain goes with the level: after a change of the antenna the old gain would convert the new level wrongly.
void takeLevel(ZMeasurementValue &point, const ZMeasurementValue &source)
{
    point.value = source.value;
    point.antennaGain = source.antennaGain;
}

/// Lets \a held take the level of \a value if that is more extreme, or if \a held has no level.
template <typename Compare>
void holdLevel(ZMeasurementValue &held, const ZMeasurementValue &value, Compare isMoreExtreme)
{
    if (hasLevel(value) && (!hasLevel(held) || isMoreExtreme(value.value, held.value)))
        takeLevel(held, value);
}

/// Unlike ZSweep::minimum(), this finds levels beyond the base level, as strong low-frequency fields have them.
template <typename Compare>
void fillWithExtreme(ZSweep &trace, Compare isMoreExtreme)
{
    if (trace.isEmpty())
        return;
    ZMeasurementValue extreme = heldForm(trace.constFirst());
    for (const ZMeasurementValue &point : std::as_const(trace)) {
        if (hasLevel(point) && (!hasLevel(extreme) || isMoreExtreme(point.value, extreme.value)))
            extreme = point;
    }
    std::fill(trace.begin(), trace.end(), extreme);
}

const ZSweep &sweepOf(const ZSweep &sweep)
{
    return sweep;
}

const ZSweep &sweepOf(const ZSweep *sweep)
{
    return *sweep;
}

/// Makes \a highest as long as the longest of \a sweeps, with no level anywhere.
template <typename Sweeps>
void clearHighest(const Sweeps &sweeps, std::vector<ZMeasurementValue> &highest)
{
    int size = 0;
    for (const auto &sweep : sweeps)
        size = std::max(size, sweepOf(sweep).size());
    ZMeasurementValue none;
    none.value = std::numeric_limits<double>::quiet_NaN();
    highest.assign(size_t(size), none);
}

void raiseHighest(ZMeasurementValue &top, const ZMeasurementValue &point)
{
    if (hasLevel(point) && (!hasLevel(top) || point.value > top.value))
        top = point;
}

} // namespace

void findHighestPoints(ZSweepRange sweeps, std::vector<ZMeasurementValue> &highest)
{
    clearHighest(sweeps, highest);
    const int size = int(highest.size());
    for (int tile = 0; tile < size; tile += TileSize) {
        for (const ZSweep &sweep : sweeps) {
            const int end = std::min(tile + TileSize, sweep.size());
            for (int i = tile; i < end; ++i)
                raiseHighest(highest[size_t(i)], sweep.at(i));
        }
    }
}

ZMeasurementValue getDynamicMaximum(const ZMeasurementValue &highest, const ZMeasurementValue &value)
{
    const bool isHigher = hasLevel(highest) && (!hasLevel(value) || highest.value > value.value);
    return isHigher && highest.frequency == value.frequency ? highest : heldForm(value);
}

void ZTraceSet::restart(int groupId)
{
    for (ZSweep *trace : all())
        *trace = emptyTrace(groupId);
}

void ZTraceSet::setHeadValues(int index, const ZMeasurementValue &value, const ZMeasurementValue &companionValue,
                              const ZAxisValues *axisValues)
{
    putPoint(current, index, value);
    if (isPresent(companionValue) || companion.size() < current.size())
        putPoint(companion, index, companionValue);
    if (axisValues) {
        for (size_t axis = 0; axis < axes.size(); ++axis)
            putPoint(axes[axis], index, (*axisValues)[axis]);
    }
}

void ZTraceSet::setMinMaxValues(int index, const ZMeasurementValue &highest, const ZMeasurementValue &lowest,
                                const ZMeasurementValue &dynamicHighest)
{
    putPoint(maximum, index, heldForm(highest));
    putPoint(minimum, index, heldForm(isPresent(lowest) ? lowest : highest));
    putPoint(dynamicMaximum, index, heldForm(dynamicHighest));
}

void ZTraceSet::holdExtremes(int index, const ZMeasurementValue &value, const ZMeasurementValue &companionValue)
{
    holdLevel(maximum[index], value, std::greater());
    holdLevel(minimum[index], value, std::less());
    if (isPresent(companionValue))
        holdLevel(minimum[index], companionValue, std::less());
}

void ZTraceSet::levelExtremes()
{
    fillWithExtreme(maximum, std::greater());
    fillWithExtreme(minimum, std::less());
    fillWithExtreme(dynamicMaximum, std::greater());
}

void ZTraceSet::averageOver(ZSweepRange sweeps, std::vector<ZMeasurementValue> *highest)
{
    if (sweeps.begin() != sweeps.end())
        setAverage(pointersTo(sweeps), highest);
    else if (highest)
        highest->clear();
}

void ZTraceSet::levelAverageOver(ZSweepRange sweeps)
{
    SweepPointers pointers = pointersTo(sweeps);
    pointers.append(&current);
    setAverage(pointers);

    double sum = 0.0;
    int count = 0;
    for (const ZMeasurementValue &point : std::as_const(average)) {
        if (hasLevel(point)) {
            sum += point.value;
            ++count;
        }
    }
    const double level = count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
    for (ZMeasurementValue &point : average)
        point.value = level;
}

void ZTraceSet::sort()
{
    if (std::is_sorted(current.cbegin(), current.cend(), frequencyLessThan))
        return;

    std::vector<int> order(size_t(current.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return frequencyLessThan(current.at(a), current.at(b)); });

    for (ZSweep *trace : all()) {
        if (trace->size() != current.size())
            continue;
        const ZSweep unsorted = *trace;
        std::transform(order.begin(), order.end(), trace->begin(), [&](int index) { return unsorted.at(index); });
    }
}

std::array<ZSweep *, 9> ZTraceSet::all()
{
    return {&current, &companion, &maximum, &minimum, &dynamicMaximum, &average, &axes[0], &axes[1], &axes[2]};
}

ZTraceSet::SweepPointers ZTraceSet::pointersTo(ZSweepRange sweeps)
{
    SweepPointers pointers;
    for (const ZSweep &sweep : sweeps)
        pointers.append(&sweep);
    return pointers;
}

/// The newest sweep gives the points their frequencies, units and gains. Within a group no older one is longer.
/// Finding the highest points in the same pass reads each point of the sweeps once instead of twice.
void ZTraceSet::setAverage(const SweepPointers &sweeps, std::vector<ZMeasurementValue> *highest)
{
    const ZSweep &newest = *sweeps.last();
    int size = newest.size();
    if (highest) {
        clearHighest(sweeps, *highest);
        size = std::max(size, int(highest->size()));
    }
    for (int tile = 0; tile < size; tile += TileSize) {
        const int tileEnd = std::min(tile + TileSize, size);
        const int averagedEnd = std::min(tileEnd, newest.size());
        std::array<double, TileSize> sums = {};
        std::array<int, TileSize> counts = {};
        for (const ZSweep *sweep : sweeps) {
            const int end = std::min(tileEnd, sweep->size());
            for (int i = tile; i < end; ++i) {
                const ZMeasurementValue &point = sweep->at(i);
                if (highest)
                    raiseHighest((*highest)[size_t(i)], point);
                if (i >= averagedEnd)
                    continue;
                const quint8 unit = newest.at(i).unit;
                const double level = point.unit == unit ? point.value : point.convertTo(unit).value;
                if (std::isfinite(level)) {
                    sums[size_t(i - tile)] += level;
                    ++counts[size_t(i - tile)];
                }
            }
        }
        for (int i = tile; i < averagedEnd; ++i) {
            ZMeasurementValue mean = newest.at(i);
            const int count = counts[size_t(i - tile)];
            mean.value = count > 0 ? sums[size_t(i - tile)] / count : std::numeric_limits<double>::quiet_NaN();
            putPoint(average, i, mean);
        }
    }
}
