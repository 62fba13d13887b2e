#pragma once

#include "core/types/zsweep.h"

#include <QVarLengthArray>

#include <array>
#include <vector>

/// The X, Y and Z value of one point of a three-axis sensor.
using ZAxisValues = std::array<ZMeasurementValue, 3>;

/// A value that is all zero stands for "no value".
inline bool isPresent(const ZMeasurementValue &value)
{
    return value.timestamp != 0 || !value.frequency.isNull() || value.value != 0.0;
}

/// Overwrites the point at \a index, which costs no allocation, or appends when there is no such point.
inline void putPoint(ZSweep::Points &points, int index, const ZMeasurementValue &value)
{
    if (index >= 0 && index < points.size())
        points[index] = value;
    else
        points.append(value);
}

inline ZSweep emptyTrace(int groupId = ZSweep::NoGroup)
{
    return {groupId, ZSweep::TraceBaseLevel};
}

/// Consecutive sweeps of a list, oldest first.
struct ZSweepRange
{
    QList<ZSweep>::const_iterator begin() const { return first; }
    QList<ZSweep>::const_iterator end() const { return pastLast; }

    QList<ZSweep>::const_iterator first;
    QList<ZSweep>::const_iterator pastLast;
};

/// Makes \a highest hold, for each index, the highest point that \a sweeps have there; the earliest wins a tie, and
/// points with a NaN level do not count. Where none counts, the level is NaN.
void findHighestPoints(ZSweepRange sweeps, std::vector<ZMeasurementValue> &highest);

/// The higher of \a value and \a highest, which findHighestPoints() gave for the index of \a value; \a value wins a
/// tie. The sweeps are of one group, so their points at an index share one frequency. They count only when it is
/// that of \a value.
ZMeasurementValue getDynamicMaximum(const ZMeasurementValue &highest, const ZMeasurementValue &value);

/// The sweep being measured and the traces derived from it. A point has the same index in all of them.
struct ZTraceSet
{
    /// Empties all traces and moves them to this group.
    void restart(int groupId);

    /// These two write at \a index, or append when there is no such point. An absent \a companionValue overwrites
    /// nothing, and \a axisValues may be null.
    void setHeadValues(int index, const ZMeasurementValue &value, const ZMeasurementValue &companionValue,
                       const ZAxisValues *axisValues);
    /// \a highest stands in for an absent \a lowest.
    void setMinMaxValues(int index, const ZMeasurementValue &highest, const ZMeasurementValue &lowest,
                         const ZMeasurementValue &dynamicHighest);
    /// Lets the existing points of the maximum and the minimum at \a index take in a new measurement.
    void holdExtremes(int index, const ZMeasurementValue &value, const ZMeasurementValue &companionValue);
    /// Gives all points of the two maxima and the minimum the extreme of their trace.
    void levelExtremes();

    /// Makes the average the point-by-point mean of \a sweeps, unless there are none.
    void averageOver(ZSweepRange sweeps);
    /// Makes the average one level: the mean of all points of \a sweeps and the current sweep.
    void levelAverageOver(ZSweepRange sweeps);

    /// Orders the current sweep by frequency, and the other traces with it.
    void sort();

    ZSweep current = emptyTrace();
    ZSweep companion = emptyTrace();
    ZSweep maximum = emptyTrace();
    ZSweep minimum = emptyTrace();
    ZSweep dynamicMaximum = emptyTrace();
    ZSweep average = emptyTrace();
    std::array<ZSweep, 3> axes = {emptyTrace(), emptyTrace(), emptyTrace()};

private:
    using SweepPointers = QVarLengthArray<const ZSweep *, 32>;

    std::array<ZSweep *, 9> all();
    static SweepPointers pointersTo(ZSweepRange sweeps);
    void setAverage(const SweepPointers &sweeps);
};
