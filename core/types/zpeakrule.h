#pragma once

/// \file
/// What counts as a peak. Every search for peaks follows this one rule, so that a marker, the result panel, the limit
/// view and a report find the same carrier: the Max markers and the report's markers through
/// ZSweep::extractPeaks2(), the limit view and the report's limit tables through ZExposure::findPeaks().

#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZPeakRule {

/// Whether the first and the last of the levels can be peaks themselves.
enum class Ends {
    /// They only tell whether their neighbours stand out, as the ends of a sweep do.
    AreNeighbours,
    /// Nothing lies beyond them: a level that rises to an end has its peak there, as at the ends of a limit's range.
    CanBePeaks,
};

/// A peak of a list of levels; a dip is a peak of the negated levels.
struct Peak
{
    double level;
    std::size_t index; ///< In the levels.

    /// The higher comes first, and of equal ones the later.
    bool ranksBefore(const Peak &other) const { return std::tie(level, index) > std::tie(other.level, other.index); }
};

/// Calls \a found(Peak) for each peak of the \a count levels that \a levelAt(index) gives, in their order. A run of
/// equal levels that is higher than the levels on both sides of it is one peak, at its first point, however long the
/// run: an analyser that clips on a strong carrier, or a carrier as wide as several points, gives such a flat top. NaN
/// stands for no level and is never a peak. Nothing is known beyond it, as nothing is beyond an end that can be a peak:
/// a run beside a NaN is a peak when it is higher than the neighbour it has, and a run with a NaN, or such an end, on
/// both sides is one. A damaged point beside a carrier must not hide the carrier.
///
/// \a found may return the level below which it wants no more peaks; those are then passed over on sight.
template <typename LevelAt, typename Found>
void forEachPeak(std::size_t count, LevelAt &&levelAt, Ends ends, Found &&found)
{
    double floor = -std::numeric_limits<double>::infinity();
    double before = 0.0; // The level of the point before, where there is one.
    for (std::size_t first = 0; first < count; ++first) {
        const double level = levelAt(first);
        const bool rises = first == 0 ? ends == Ends::CanBePeaks : !(before >= level);
        before = level;
        if (!(level >= floor && rises))
            continue;

        std::size_t last = first;
        double after = 0.0;
        while (last + 1 < count && (after = levelAt(last + 1)) == level)
            ++last;
        const bool lowerAfter = last + 1 == count ? ends == Ends::CanBePeaks : !(after >= level);
        if (lowerAfter) {
            if constexpr (std::is_void_v<std::invoke_result_t<Found, Peak>>)
                found(Peak{level, first});
            else
                floor = found(Peak{level, first});
        }
        first = last;
    }
}

/// The same for a vector of levels.
template <typename Found>
void forEachPeak(const std::vector<double> &levels, Ends ends, Found &&found)
{
    forEachPeak(
        levels.size(), [&levels](std::size_t index) { return levels[index]; }, ends, std::forward<Found>(found));
}

} // namespace ZPeakRule
