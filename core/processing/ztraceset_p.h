#pragma once

#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

/// The X, Y and Z value of one point of a three-axis sensor.
using ZAxisValues = std::array<ZMeasurementValue, 3>;

/// A value that is all zero stands for "no value".
inline bool isPresent(const ZMeasurementValue &value)
{
    return value.timestamp != 0 || !value.frequency.isNull() || value.value != 0.0;
}

/// A level that is NaN or infinite, as a damaged recording can hold, is no level at all.
inline bool hasLevel(const ZMeasurementValue &value)
{
    return std::isfinite(value.value);
}

/// \a value as the maximum, minimum and average traces hold it: without a level, a point's level is NaN, so that it
/// takes the first real level that comes.
inline ZMeasurementValue heldForm(ZMeasurementValue value)
{
    if (!hasLevel(value))
        value.value = std::numeric_limits<double>::quiet_NaN();
    return value;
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

/// The levels, the units and the antenna gains of a finished sweep, each in a row of their own. A pass through many
/// sweeps reads them in order, where the points themselves lie scattered in memory.
struct ZMARVILOX_EXPORT ZSweepLevels
{
    /// Takes those of \a sweep, reusing the rows' memory.
    void assign(const ZSweep &sweep);
    bool fits(const ZSweep &sweep) const { return values.size() == size_t(sweep.size()); }

    std::vector<double> values;
    std::vector<quint8> units;
    std::vector<double> gains;
    bool unitsAndGainsAsBefore = false; ///< Whether all are those of the sweep before, which the keeper tells.
};

/// For each sweep of a ZSweepRange, oldest first, its levels or null. Sweeps past the end have none.
using ZSweepLevelRows = QVarLengthArray<const ZSweepLevels *, 32>;

/// Makes \a highest hold, for each index, the highest point that \a sweeps have there; the earliest wins a tie, and
/// points without a level do not count. Where none counts, the level is NaN. \a levels are those of the sweeps,
/// where known.
ZMARVILOX_EXPORT void findHighestPoints(ZSweepRange sweeps, const ZSweepLevelRows &levels,
                                        std::vector<ZMeasurementValue> &highest);

/// Highest points as findHighestPoints() gives them, each with the sweep it was taken from. Found again for a window
/// of sweeps that the last one overlaps, most come from the same sweeps as before, and only the others are copied.
struct ZHighestPoints
{
    /// The source of a point without a level.
    static constexpr quint64 NoLevel = std::numeric_limits<quint64>::max();

    std::vector<ZMeasurementValue> points;
    /// For each point, the number of the sweep that it was taken from, 0 where that is not known.
    std::vector<quint64> sources;
};

/// As above. The sweeps are numbered, the newest \a newestNumber and each older one less; with 0 they are not.
ZMARVILOX_EXPORT void findHighestPoints(ZSweepRange sweeps, const ZSweepLevelRows &levels, ZHighestPoints &highest,
                                        quint64 newestNumber);

/// Whether two antenna gains are one, NaN as NaN.
inline bool sameGain(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

inline bool gainsDiffer(double a, double b)
{
    return !sameGain(a, b);
}

/// The level in its own unit that \a point would read through an antenna of \a gain: the same field strength.
/// After a change of the antenna levels compare and add up only so, as the gain of each converts it. A probe's value,
/// a level that cannot be converted and a field measured as such stay as they are.
ZMARVILOX_EXPORT double levelThroughGain(const ZMeasurementValue &point, double gain);
/// The level of \a point as it would read in \a unit through an antenna of \a gain, NaN where it cannot be converted;
/// where both are its own, its level.
ZMARVILOX_EXPORT double levelAs(const ZMeasurementValue &point, quint8 unit, double gain);

/// The level of \a value to compare with that of \a held: in the unit of \a held and through its gain, or as it is
/// where it cannot be converted so.
inline double comparableLevel(const ZMeasurementValue &value, const ZMeasurementValue &held)
{
    if (value.unit == held.unit && !gainsDiffer(value.antennaGain, held.antennaGain))
        return value.value;
    const double level = levelAs(value, held.unit, held.antennaGain);
    return std::isfinite(level) ? level : value.value;
}

/// The higher of \a value and \a highest, which findHighestPoints() gave for the index of \a value; \a value wins a
/// tie, and any level wins over none. The result is in heldForm(). The sweeps are of one group, so their points at an
/// index share one frequency. They count only when it is that of \a value.
/// In another unit or through another antenna gain the field strengths compare.
inline ZMeasurementValue getDynamicMaximum(const ZMeasurementValue &highest, const ZMeasurementValue &value)
{
    const bool isHigher = hasLevel(highest) && (!hasLevel(value) || highest.value > comparableLevel(value, highest));
    return isHigher && highest.frequency == value.frequency ? highest : heldForm(value);
}

/// A trace whose points lie in one block of memory, for traces that are rewritten at many points in each sweep.
///
/// It is handed out as a ZSweep by sweep(), which is built again only when it is asked for after a change of the
/// points. That writes into the points of the sweep built before, unless a copy of it is still held elsewhere; so the
/// trace needs no allocation for each sweep. The start, the stop, the group and the rest of a sweep's header are kept
/// in that sweep at once.
class ZMARVILOX_EXPORT ZContiguousTrace
{
public:
    using Points = std::vector<ZMeasurementValue>;

    /// An emptyTrace().
    ZContiguousTrace();
    /// Takes the points and the header of \a sweep.
    ZContiguousTrace &operator=(const ZSweep &sweep);

    int size() const { return int(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    /// \a index must lie within size().
    const ZMeasurementValue &at(int index) const { return m_points[size_t(index)]; }
    Points::const_iterator begin() const { return m_points.cbegin(); }
    Points::const_iterator end() const { return m_points.cend(); }
    /// For writing; the next sweep() takes in what was written.
    Points &points()
    {
        m_changed = true;
        return m_points;
    }
    /// Overwrites the point at \a index, or appends when there is no such point.
    void put(int index, const ZMeasurementValue &value)
    {
        m_changed = true;
        if (index >= 0 && size_t(index) < m_points.size())
            m_points[size_t(index)] = value;
        else
            m_points.push_back(value);
    }

    int groupId() const { return m_sweep.groupId(); }
    QDateTime startTime() const { return m_sweep.startTime(); }
    void setStartTime(const QDateTime &time) { m_sweep.setStartTime(time); }
    void setStopTime(const QDateTime &time) { m_sweep.setStopTime(time); }

    /// The trace as a sweep. The reference is good as long as the trace; what it holds is good until the next change.
    const ZSweep &sweep() const;

private:
    Points m_points;
    /// The header is always that of the trace; the points are those of the last call of sweep().
    mutable ZSweep m_sweep;
    mutable bool m_changed = false;
};

/// Read access by index to the points of a trace, wherever they are kept. It is good while the trace is unchanged.
class ZTracePoints
{
public:
    ZTracePoints(const ZSweep &sweep)
        : m_sweep(&sweep)
    {
    }
    ZTracePoints(const ZContiguousTrace &trace)
        : m_contiguous(&trace)
    {
    }

    int size() const { return m_sweep ? m_sweep->size() : m_contiguous->size(); }
    /// \a index must lie within size().
    const ZMeasurementValue &at(int index) const { return m_sweep ? m_sweep->at(index) : m_contiguous->at(index); }

private:
    const ZSweep *m_sweep = nullptr;
    const ZContiguousTrace *m_contiguous = nullptr;
};

/// Where ZTraceSet::averageOver() puts the highest points of the newer sweeps of its range, from the one at \a from on.
struct ZNewerHighest
{
    ZHighestPoints *highest = nullptr;
    int from = 0;
};

/// The sweep being measured and the traces derived from it. A point has the same index in all of them.
struct ZMARVILOX_EXPORT ZTraceSet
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
    /// Lets the existing points of the maximum and the minimum at \a index take in a new measurement. One without a
    /// level changes nothing.
    void holdExtremes(int index, const ZMeasurementValue &value, const ZMeasurementValue &companionValue);
    /// Gives all points of the two maxima and the minimum the extreme of their trace.
    void levelExtremes();

    /// Makes the average the point-by-point mean of \a sweeps, unless there are none. Points without a level do not
    /// count; where none has one, the mean is NaN. \a highest, if not null, becomes what findHighestPoints() gives
    /// for the same sweeps, numbered from \a newestNumber, and then \a newerHighest what it gives for the newer
    /// sweeps. \a levels are those of the sweeps, where known.
    void averageOver(ZSweepRange sweeps, const ZSweepLevelRows &levels, ZHighestPoints *highest = nullptr,
                     ZNewerHighest newerHighest = {}, quint64 newestNumber = 0);
    /// As above, with the highest points alone.
    void averageOver(ZSweepRange sweeps, const ZSweepLevelRows &levels, std::vector<ZMeasurementValue> *highest);
    /// Makes the average one level: the mean of all points of \a sweeps and the current sweep.
    void levelAverageOver(ZSweepRange sweeps, const ZSweepLevelRows &levels);

    /// Orders the current sweep by frequency, and the other traces with it.
    void sort();

    ZSweep current = emptyTrace();
    ZSweep companion = emptyTrace();
    ZSweep maximum = emptyTrace();
    ZSweep minimum = emptyTrace();
    /// These two are rewritten at every point in each sweep.
    ZContiguousTrace dynamicMaximum;
    ZContiguousTrace average;
    std::array<ZSweep, 3> axes = {emptyTrace(), emptyTrace(), emptyTrace()};

private:
    using SweepPointers = QVarLengthArray<const ZSweep *, 32>;

    /// All but the contiguous traces.
    std::array<ZSweep *, 7> sweeps();
    void setAverage(const SweepPointers &sweeps, const ZSweepLevelRows &levels, ZHighestPoints *highest = nullptr,
                    ZNewerHighest newerHighest = {}, quint64 newestNumber = 0);
};
