#include "core/processing/ztraceset_p.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
/// Wider registers where the processor has them, chosen while running: the libraries are built for every x86-64.
#define TRQ_WIDE_SUMS 1
#endif

namespace {

/// The sweeps are gone through in tiles of this many indices. All sweeps at each index would miss the cache for nearly
/// every point of long sweeps, and one whole sweep after the other would miss it for the results.
constexpr int TileSize = 256;

/// The unit and the gain go with the level: after a change of the unit or of the antenna the old ones would convert
/// the new level wrongly.
void takeLevel(ZMeasurementValue &point, const ZMeasurementValue &source)
{
    point.value = source.value;
    point.unit = source.unit;
    point.antennaGain = source.antennaGain;
}

/// Lets \a held take the level of \a value if that is more extreme, or if \a held has no level. In another unit or
/// through another antenna gain the field strengths compare.
template <typename Compare>
void holdLevel(ZMeasurementValue &held, const ZMeasurementValue &value, Compare isMoreExtreme)
{
    if (hasLevel(value) && (!hasLevel(held) || isMoreExtreme(comparableLevel(value, held), held.value)))
        takeLevel(held, value);
}

/// Unlike ZSweep::minimum(), this finds levels beyond the base level, as strong low-frequency fields have them.
template <typename Points, typename Compare>
void fillWithExtreme(Points &trace, Compare isMoreExtreme)
{
    if (trace.empty())
        return;
    ZMeasurementValue extreme = heldForm(std::as_const(trace).front());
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

/// Makes \a highest as long as the longest of \a sweeps from \a first on. The points that it keeps keep their
/// sources; those that it adds have none known.
template <typename Sweeps>
void sizeHighest(const Sweeps &sweeps, ZHighestPoints &highest, int first = 0)
{
    int size = 0;
    for (auto sweep = sweeps.begin() + first; sweep != sweeps.end(); ++sweep)
        size = std::max(size, sweepOf(*sweep).size());
    highest.points.resize(size_t(size));
    highest.sources.resize(size_t(size), 0);
}

using SweepPointers = QVarLengthArray<const ZSweep *, 32>;
using NewestLike = QVarLengthArray<bool, 32>;

/// For each of \a sweepCount sweeps, oldest first, whether its row of \a levels holds the units and the gains of the
/// newest sweep's row, as the rows after it tell. With the newest's row unknown, none is known to.
NewestLike newestLikeOf(const ZSweepLevelRows &levels, int sweepCount)
{
    NewestLike same(sweepCount);
    std::fill(same.begin(), same.end(), false);
    if (levels.size() != sweepCount)
        return same;
    bool unbroken = true;
    for (int s = sweepCount - 1; s >= 0 && unbroken; --s) {
        const ZSweepLevels *row = levels[s];
        unbroken = row != nullptr;
        same[s] = unbroken;
        unbroken = unbroken && row->unitsAndGainsAsBefore;
    }
    return same;
}

SweepPointers pointersTo(ZSweepRange sweeps)
{
    SweepPointers pointers;
    for (const ZSweep &sweep : sweeps)
        pointers.append(&sweep);
    return pointers;
}

/// At most so many rows are taken in together. Taken all at once, rows that lie alike in memory, as large blocks do,
/// would evict each other from the cache.
constexpr int MaximumRun = 8;

/// For each index of a tile, the highest level of the sweeps gone through and the sweep that has it.
struct TileHighest
{
    TileHighest()
    {
        sweep.fill(-1.0);
        level.fill(-std::numeric_limits<double>::infinity());
    }

    /// Of the sweep with the highest level so far at each index, -1 while none has one; whole numbers, as doubles.
    std::array<double, TileSize> sweep;
    std::array<double, TileSize> level;
};

/// The sums for the average over one tile of indices, and the highest levels, as the sweeps are gone through. The
/// average takes the units and the antenna gains of \a newest, and covers the indices before \a averagedEnd. Where an
/// older sweep has another gain, its level counts as it would read through the newest's gain, and so it is compared
/// for the highest too. The highest levels of the sweeps before \a newerFrom are held apart from those of the rest.
struct TileSums
{
    /// \a newestRow holds the levels of \a newest, or is null.
    TileSums(const ZSweep &newest, const ZSweepLevels *newestRow, int tile, int averagedEnd, int newerFrom = 0)
        : first(tile)
        , averagedEnd(averagedEnd)
        , gainedEnd(std::max(tile, std::min(tile + TileSize, newest.size())))
        , newerFrom(newerFrom)
    {
        // The row lies in one block; the points of the sweep lie scattered.
        if (newestRow && newestRow->fits(newest)) {
            std::copy(newestRow->units.begin() + tile, newestRow->units.begin() + gainedEnd, units.begin());
            std::copy(newestRow->gains.begin() + tile, newestRow->gains.begin() + gainedEnd, gains.begin());
        } else {
            for (int i = tile; i < gainedEnd; ++i) {
                units[size_t(i - tile)] = newest.at(i).unit;
                gains[size_t(i - tile)] = newest.at(i).antennaGain;
            }
        }
    }

    /// Takes in the points of all \a sweeps before \a tileEnd, from their \a levels where these are known.
    /// \a newestLike tells of each sweep whether its row has the units and the gains of the newest.
    void addAll(const SweepPointers &sweeps, const ZSweepLevelRows &levels, const NewestLike &newestLike, int tileEnd,
                bool findHighest)
    {
        for (int s = 0; s < sweeps.size();) {
            const ZSweep &sweep = *sweeps[s];
            const int end = std::min(tileEnd, sweep.size());
            int runEnd = s;
            while (runEnd < sweeps.size() && runEnd - s < MaximumRun && &highestOf(runEnd) == &highestOf(s)
                   && isPlain(*sweeps[runEnd], runEnd < levels.size() ? levels[runEnd] : nullptr, newestLike[runEnd],
                              tileEnd, end))
                ++runEnd;
            if (runEnd > s) {
                addRun(levels, s, runEnd, end, findHighest);
                s = runEnd;
                continue;
            }
            if (const ZSweepLevels *row = s < levels.size() ? levels[s] : nullptr; row && row->fits(sweep)) {
                const double *values = row->values.data();
                const quint8 *pointUnits = row->units.data();
                const double *pointGains = row->gains.data();
                add(
                    s, sweep, end, findHighest, [values](int i) { return values[i]; },
                    [pointUnits](int i) { return pointUnits[i]; }, [pointGains](int i) { return pointGains[i]; });
            } else {
                add(
                    s, sweep, end, findHighest, [&sweep](int i) { return sweep.at(i).value; },
                    [&sweep](int i) { return sweep.at(i).unit; }, [&sweep](int i) { return sweep.at(i).antennaGain; });
            }
            ++s;
        }
    }

    /// Whether the \a row of levels of \a sweep holds the units and the gains of the average throughout the tile, so
    /// that its levels are summed as they are, and whether the sweep ends in the tile at \a end.
    bool isPlain(const ZSweep &sweep, const ZSweepLevels *row, bool likeNewest, int tileEnd, int end) const
    {
        if (!row || !row->fits(sweep) || std::min(tileEnd, sweep.size()) != end)
            return false;
        const int comparedEnd = std::min(end, gainedEnd);
        if (likeNewest || comparedEnd <= first)
            return true;
        return std::equal(row->units.begin() + first, row->units.begin() + comparedEnd, units.begin())
            && std::equal(row->gains.begin() + first, row->gains.begin() + comparedEnd, gains.begin(), sameGain);
    }

    /// Takes in the plain rows of the sweeps from \a from to before \a to, which all end at \a end: a few indices at a
    /// time through all the rows, the sums and the highest levels held in registers meanwhile. Each index takes in
    /// the sweeps in their order, as one row after the other would, so the sums stay the same to the bit. A level that
    /// is not finite adds 0, which leaves a sum as it was to the bit, as no sum that starts at +0 becomes -0.
    void addRun(const ZSweepLevelRows &levels, int from, int to, int end, bool findHighest)
    {
        QVarLengthArray<const double *, 32> rows;
        for (int s = from; s < to; ++s)
            rows.append(levels[s]->values.data());
        const int summedEnd = std::min(end, averagedEnd);
        TileHighest &highest = highestOf(from);
        if (findHighest) {
            addRun<true, true>(rows, from, first, std::max(first, summedEnd), highest);
            addRun<false, true>(rows, from, std::max(first, summedEnd), end, highest);
        } else {
            addRun<true, false>(rows, from, first, summedEnd, highest);
        }
    }

    /// Where no sweep has a level yet, the highest level is -infinity, which any finite level exceeds. The highest
    /// are chosen without a branch: that spares the mispredictions that noisy levels cause.
    template <bool Sum, bool Highest>
    void addRun(const QVarLengthArray<const double *, 32> &rows, int firstSweep, int begin, int end,
                TileHighest &highest)
    {
        constexpr double None = -std::numeric_limits<double>::infinity();
        int i = begin;
#if defined(TRQ_WIDE_SUMS)
        static const bool wide = __builtin_cpu_supports("avx");
        if (wide)
            i = addWideRun<Sum, Highest>(rows, firstSweep, i, end, highest);
#endif
#if defined(__SSE2__)
        const __m128d zero = _mm_setzero_pd();
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d none = _mm_set1_pd(None);
        // Takes one row's levels at two indices into what is held for them.
        const auto step = [&](__m128d value, __m128d index, __m128d &sum, __m128d &count, __m128d &held,
                              __m128d &sweep) {
            const __m128d finite = finiteLanes(value, zero);
            if constexpr (Sum) {
                sum = _mm_add_pd(sum, _mm_and_pd(value, finite));
                count = _mm_add_pd(count, _mm_and_pd(one, finite));
            }
            if constexpr (Highest) {
                const __m128d level = _mm_or_pd(_mm_and_pd(finite, value), _mm_andnot_pd(finite, none));
                const __m128d higher = _mm_cmpgt_pd(level, held);
                held = _mm_max_pd(level, held);
                sweep = _mm_or_pd(_mm_and_pd(higher, index), _mm_andnot_pd(higher, sweep));
            }
        };
        for (; i + 4 <= end; i += 4) {
            const size_t slot = size_t(i - first);
            __m128d sumLow = _mm_loadu_pd(&sums[slot]);
            __m128d sumHigh = _mm_loadu_pd(&sums[slot + 2]);
            __m128d countLow = _mm_loadu_pd(&counts[slot]);
            __m128d countHigh = _mm_loadu_pd(&counts[slot + 2]);
            __m128d heldLow = _mm_loadu_pd(&highest.level[slot]);
            __m128d heldHigh = _mm_loadu_pd(&highest.level[slot + 2]);
            __m128d sweepLow = _mm_loadu_pd(&highest.sweep[slot]);
            __m128d sweepHigh = _mm_loadu_pd(&highest.sweep[slot + 2]);
            for (int r = 0; r < rows.size(); ++r) {
                const __m128d index = _mm_set1_pd(double(firstSweep + r));
                step(_mm_loadu_pd(rows[r] + i), index, sumLow, countLow, heldLow, sweepLow);
                step(_mm_loadu_pd(rows[r] + i + 2), index, sumHigh, countHigh, heldHigh, sweepHigh);
            }
            _mm_storeu_pd(&sums[slot], sumLow);
            _mm_storeu_pd(&sums[slot + 2], sumHigh);
            _mm_storeu_pd(&counts[slot], countLow);
            _mm_storeu_pd(&counts[slot + 2], countHigh);
            _mm_storeu_pd(&highest.level[slot], heldLow);
            _mm_storeu_pd(&highest.level[slot + 2], heldHigh);
            _mm_storeu_pd(&highest.sweep[slot], sweepLow);
            _mm_storeu_pd(&highest.sweep[slot + 2], sweepHigh);
        }
#endif
        for (; i < end; ++i) {
            const size_t slot = size_t(i - first);
            for (int r = 0; r < rows.size(); ++r) {
                const double value = rows[r][i];
                const bool finite = std::isfinite(value);
                if constexpr (Sum) {
                    sums[slot] += finite ? value : 0.0;
                    counts[slot] += finite ? 1.0 : 0.0;
                }
                if constexpr (Highest) {
                    const double level = finite ? value : None;
                    if (level > highest.level[slot])
                        highest.sweep[slot] = firstSweep + r;
                    highest.level[slot] = std::max(highest.level[slot], level);
                }
            }
        }
    }

#if defined(__SSE2__)
    /// All bits set in the lanes of \a value that are finite: only there is the value less itself 0.
    static __m128d finiteLanes(__m128d value, __m128d zero)
    {
        return _mm_cmpeq_pd(_mm_sub_pd(value, value), zero);
    }
#endif

#if defined(TRQ_WIDE_SUMS)
    /// addRun() eight indices at a time in registers of four, with the same operations in the same order, so the
    /// sums and the highest levels are the same to the bit. Returns the first index that it left.
    template <bool Sum, bool Highest>
    __attribute__((target("avx"))) int addWideRun(const QVarLengthArray<const double *, 32> &rows, int firstSweep,
                                                  int begin, int end, TileHighest &highest)
    {
        int i = begin;
        for (; i + 8 <= end; i += 8) {
            const size_t slot = size_t(i - first);
            WideLanes low = loadWide(slot, highest);
            WideLanes high = loadWide(slot + 4, highest);
            for (int r = 0; r < rows.size(); ++r) {
                const __m256d index = _mm256_set1_pd(double(firstSweep + r));
                wideStep<Sum, Highest>(_mm256_loadu_pd(rows[r] + i), index, low);
                wideStep<Sum, Highest>(_mm256_loadu_pd(rows[r] + i + 4), index, high);
            }
            storeWide(low, slot, highest);
            storeWide(high, slot + 4, highest);
        }
        return i;
    }

    /// What is held for four indices while the rows are taken in.
    struct WideLanes
    {
        __m256d sum;
        __m256d count;
        __m256d held;
        __m256d sweep;
    };

    __attribute__((target("avx"))) WideLanes loadWide(size_t slot, const TileHighest &highest) const
    {
        return {_mm256_loadu_pd(&sums[slot]), _mm256_loadu_pd(&counts[slot]), _mm256_loadu_pd(&highest.level[slot]),
                _mm256_loadu_pd(&highest.sweep[slot])};
    }

    __attribute__((target("avx"))) void storeWide(const WideLanes &lanes, size_t slot, TileHighest &highest)
    {
        _mm256_storeu_pd(&sums[slot], lanes.sum);
        _mm256_storeu_pd(&counts[slot], lanes.count);
        _mm256_storeu_pd(&highest.level[slot], lanes.held);
        _mm256_storeu_pd(&highest.sweep[slot], lanes.sweep);
    }

    /// Takes one row's levels at four indices into what is held for them, as the narrow step does.
    template <bool Sum, bool Highest>
    __attribute__((target("avx"))) static void wideStep(__m256d value, __m256d index, WideLanes &lanes)
    {
        const __m256d finite = _mm256_cmp_pd(_mm256_sub_pd(value, value), _mm256_setzero_pd(), _CMP_EQ_OQ);
        if constexpr (Sum) {
            lanes.sum = _mm256_add_pd(lanes.sum, _mm256_and_pd(value, finite));
            lanes.count = _mm256_add_pd(lanes.count, _mm256_and_pd(_mm256_set1_pd(1.0), finite));
        }
        if constexpr (Highest) {
            const __m256d none = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
            const __m256d level = _mm256_or_pd(_mm256_and_pd(finite, value), _mm256_andnot_pd(finite, none));
            const __m256d higher = _mm256_cmp_pd(level, lanes.held, _CMP_GT_OS);
            lanes.held = _mm256_max_pd(level, lanes.held);
            lanes.sweep = _mm256_or_pd(_mm256_and_pd(higher, index), _mm256_andnot_pd(higher, lanes.sweep));
        }
    }
#endif

    /// Makes \a highest hold the highest point of each index before \a tileEnd, or one without a level where no sweep
    /// had a level: of all sweeps gone through, or with \a newerOnly of those from newerFrom on. With the sweeps
    /// numbered from \a newestNumber, a point that \a highest holds already from the same sweep is not copied again.
    void takeHighest(const SweepPointers &sweeps, int tileEnd, ZHighestPoints &highest, quint64 newestNumber,
                     bool newerOnly = false) const
    {
        for (int i = first; i < tileEnd; ++i) {
            const size_t slot = size_t(i - first);
            int s = int(newer.sweep[slot]);
            // The older sweep is the earlier, which wins a tie.
            if (!newerOnly && older.sweep[slot] >= 0 && (s < 0 || older.level[slot] >= newer.level[slot]))
                s = int(older.sweep[slot]);
            quint64 &source = highest.sources[size_t(i)];
            if (s < 0) {
                if (source != ZHighestPoints::NoLevel) {
                    ZMeasurementValue none;
                    none.value = std::numeric_limits<double>::quiet_NaN();
                    highest.points[size_t(i)] = none;
                    source = ZHighestPoints::NoLevel;
                }
                continue;
            }
            const quint64 number = newestNumber > 0 ? newestNumber - quint64(sweeps.size() - 1 - s) : 0;
            if (number == 0 || source != number) {
                highest.points[size_t(i)] = sweeps[s]->at(i);
                source = number;
            }
        }
    }

    TileHighest &highestOf(int sweepIndex)
    {
        return sweepIndex < newerFrom ? older : newer;
    }

    /// Takes in the points of \a sweep, the one at \a sweepIndex, up to \a end. \a levelAt, \a unitAt and \a gainAt
    /// read them from wherever they are kept.
    template <typename LevelAt, typename UnitAt, typename GainAt>
    void add(int sweepIndex, const ZSweep &sweep, int end, bool findHighest, LevelAt levelAt, UnitAt unitAt,
             GainAt gainAt)
    {
        std::array<double, TileSize> &highestSweep = highestOf(sweepIndex).sweep;
        std::array<double, TileSize> &highestLevel = highestOf(sweepIndex).level;
        for (int i = first; i < end; ++i) {
            const size_t slot = size_t(i - first);
            const bool otherGain = i < gainedEnd && gainsDiffer(gainAt(i), gains[slot]);
            const bool otherUnit = i < gainedEnd && unitAt(i) != units[slot];
            // In the newest sweep's unit and through its gain, for the highest and the sum alike.
            const double value = otherGain || otherUnit ? levelAs(sweep.at(i), units[slot], gains[slot]) : levelAt(i);
            if (findHighest && std::isfinite(value) && (highestSweep[slot] < 0 || value > highestLevel[slot])) {
                highestSweep[slot] = sweepIndex;
                highestLevel[slot] = value;
            }
            if (i >= averagedEnd)
                continue;
            const double level = value;
            if (std::isfinite(level)) {
                sums[slot] += level;
                counts[slot] += 1.0;
            }
        }
    }

    const int first;
    const int averagedEnd;
    const int gainedEnd; ///< Where the newest sweep ends in the tile.
    const int newerFrom;
    std::array<double, TileSize> sums = {};
    std::array<double, TileSize> counts = {}; ///< Whole numbers, kept as doubles to be added beside the sums.
    std::array<quint8, TileSize> units = {};
    std::array<double, TileSize> gains = {};
    TileHighest older; ///< Of the sweeps before newerFrom.
    TileHighest newer;
};

/// Puts the points of \a points in the \a order of their indices.
template <typename Points>
void reorder(Points &points, const std::vector<int> &order)
{
    const Points unsorted = points;
    std::transform(order.begin(), order.end(), points.begin(),
                   [&unsorted](int index) { return *(unsorted.begin() + index); });
}

} // namespace

double levelThroughGain(const ZMeasurementValue &point, double gain)
{
    if (!gainsDiffer(point.antennaGain, gain) || point.isProbeValue() || gain > ZMeasurementValue::ProbeGainOffset
        || !std::isfinite(gain) || !std::isfinite(point.antennaGain) || !std::isfinite(point.value))
        return point.value;
    const ZMeasurementValue field = point.convertTo(ZUnit::DbVoltPerMetre);
    const double level = ZMeasurementValue(field.value, ZUnit::DbVoltPerMetre, point.frequency, point.timestamp, gain)
                             .convertTo(point.unit)
                             .value;
    return std::isfinite(level) ? level : point.value;
}

double levelAs(const ZMeasurementValue &point, quint8 unit, double gain)
{
    if (!gainsDiffer(point.antennaGain, gain))
        return point.unit == unit ? point.value : point.convertTo(unit).value;
    const double throughGain = levelThroughGain(point, gain);
    if (point.unit == unit)
        return throughGain;
    return ZMeasurementValue(throughGain, point.unit, point.frequency, point.timestamp, gain).convertTo(unit).value;
}

ZContiguousTrace::ZContiguousTrace()
    : m_sweep(emptyTrace())
{
}

ZContiguousTrace &ZContiguousTrace::operator=(const ZSweep &sweep)
{
    m_points.assign(sweep.cbegin(), sweep.cend());
    m_sweep = sweep;
    m_changed = false;
    return *this;
}

const ZSweep &ZContiguousTrace::sweep() const
{
    if (!std::exchange(m_changed, false))
        return m_sweep;
    ZSweep::Points &built = m_sweep;
    const int size = this->size();
    if (!built.isDetached()) {
        // Another holder keeps the points built before. Made whole and then copied into, as appending one point after
        // the other costs a call each.
        ZSweep::Points fresh(size);
        std::copy(m_points.cbegin(), m_points.cend(), fresh.begin());
        built = std::move(fresh);
        return m_sweep;
    }
    built.resize(size);
    std::copy(m_points.cbegin(), m_points.cend(), built.begin());
    return m_sweep;
}

void findHighestPoints(ZSweepRange sweeps, const ZSweepLevelRows &levels, ZHighestPoints &highest, quint64 newestNumber)
{
    sizeHighest(sweeps, highest);
    const SweepPointers pointers = pointersTo(sweeps);
    const ZSweepLevels *newestRow = !levels.isEmpty() && levels.size() == pointers.size() ? levels.last() : nullptr;
    const NewestLike newestLike = newestLikeOf(levels, pointers.size());
    const int size = int(highest.points.size());
    for (int tile = 0; tile < size; tile += TileSize) {
        const int tileEnd = std::min(tile + TileSize, size);
        TileSums tileSums(*pointers.last(), newestRow, tile, tile);
        tileSums.addAll(pointers, levels, newestLike, tileEnd, true);
        tileSums.takeHighest(pointers, tileEnd, highest, newestNumber);
    }
}

void findHighestPoints(ZSweepRange sweeps, const ZSweepLevelRows &levels, std::vector<ZMeasurementValue> &highest)
{
    ZHighestPoints found;
    findHighestPoints(sweeps, levels, found, 0);
    highest = std::move(found.points);
}

void ZTraceSet::restart(int groupId)
{
    for (ZSweep *trace : sweeps())
        *trace = emptyTrace(groupId);
    dynamicMaximum = emptyTrace(groupId);
    average = emptyTrace(groupId);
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
    dynamicMaximum.put(index, heldForm(dynamicHighest));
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
    fillWithExtreme(dynamicMaximum.points(), std::greater());
}

void ZSweepLevels::assign(const ZSweep &sweep)
{
    values.resize(size_t(sweep.size()));
    units.resize(size_t(sweep.size()));
    gains.resize(size_t(sweep.size()));
    for (int i = 0; i < sweep.size(); ++i) {
        const ZMeasurementValue &point = sweep.at(i);
        values[size_t(i)] = point.value;
        units[size_t(i)] = point.unit;
        gains[size_t(i)] = point.antennaGain;
    }
}

void ZTraceSet::averageOver(ZSweepRange sweeps, const ZSweepLevelRows &levels, ZHighestPoints *highest,
                            ZNewerHighest newerHighest, quint64 newestNumber)
{
    if (sweeps.begin() != sweeps.end()) {
        setAverage(pointersTo(sweeps), levels, highest, newerHighest, newestNumber);
        return;
    }
    for (ZHighestPoints *cleared : {highest, newerHighest.highest}) {
        if (cleared)
            *cleared = {};
    }
}

void ZTraceSet::averageOver(ZSweepRange sweeps, const ZSweepLevelRows &levels, std::vector<ZMeasurementValue> *highest)
{
    ZHighestPoints found;
    averageOver(sweeps, levels, highest ? &found : nullptr);
    if (highest)
        *highest = std::move(found.points);
}

void ZTraceSet::levelAverageOver(ZSweepRange sweeps, const ZSweepLevelRows &levels)
{
    SweepPointers pointers = pointersTo(sweeps);
    pointers.append(&current);
    setAverage(pointers, levels);

    double sum = 0.0;
    int count = 0;
    for (const ZMeasurementValue &point : average) {
        if (hasLevel(point)) {
            sum += point.value;
            ++count;
        }
    }
    const double level = count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
    for (ZMeasurementValue &point : average.points())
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

    for (ZSweep *trace : sweeps()) {
        if (trace->size() == current.size())
            reorder(*trace, order);
    }
    for (ZContiguousTrace *trace : {&dynamicMaximum, &average}) {
        if (trace->size() == current.size())
            reorder(trace->points(), order);
    }
}

std::array<ZSweep *, 7> ZTraceSet::sweeps()
{
    return {&current, &companion, &maximum, &minimum, &axes[0], &axes[1], &axes[2]};
}

/// The newest sweep gives the points their frequencies, units and gains. Within a group no older one is longer.
/// Finding the highest points in the same pass reads each point of the sweeps once instead of twice; only the
/// highest point of each index is copied.
void ZTraceSet::setAverage(const SweepPointers &sweeps, const ZSweepLevelRows &levels, ZHighestPoints *highest,
                           ZNewerHighest newerHighest, quint64 newestNumber)
{
    const ZSweep &newest = *sweeps.last();
    const ZSweepLevels *newestRow = levels.size() == sweeps.size() ? levels.last() : nullptr;
    int size = newest.size();
    if (!highest)
        newerHighest = {};
    const int newerFrom = newerHighest.highest ? std::clamp(newerHighest.from, 0, int(sweeps.size()) - 1) : 0;
    if (highest) {
        sizeHighest(sweeps, *highest);
        size = std::max(size, int(highest->points.size()));
    }
    if (newerHighest.highest)
        sizeHighest(sweeps, *newerHighest.highest, newerFrom);
    const NewestLike newestLike = newestLikeOf(levels, sweeps.size());
    for (int tile = 0; tile < size; tile += TileSize) {
        const int tileEnd = std::min(tile + TileSize, size);
        TileSums tileSums(newest, newestRow, tile, std::min(tileEnd, newest.size()), newerFrom);
        tileSums.addAll(sweeps, levels, newestLike, tileEnd, highest != nullptr);
        if (highest)
            tileSums.takeHighest(sweeps, tileEnd, *highest, newestNumber);
        if (newerHighest.highest)
            tileSums.takeHighest(sweeps, std::min(tileEnd, int(newerHighest.highest->points.size())),
                                 *newerHighest.highest, newestNumber, true);
        if (tile >= tileSums.averagedEnd)
            continue;
        // Each mean is written where it stays: one made aside and copied whole would be read back before its level
        // had been written, which waits at every point.
        ZContiguousTrace::Points &means = average.points();
        for (int i = tile; i < tileSums.averagedEnd; ++i) {
            const double count = tileSums.counts[size_t(i - tile)];
            const double level =
                count > 0 ? tileSums.sums[size_t(i - tile)] / count : std::numeric_limits<double>::quiet_NaN();
            // As put() has it, a mean beyond the end is appended.
            ZMeasurementValue &mean = size_t(i) < means.size() ? means[size_t(i)] : means.emplace_back();
            mean = newest.at(i);
            mean.value = level;
        }
    }
}
