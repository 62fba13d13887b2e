#include "core/types/zsweep.h"

#include "core/types/zpeakrule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using ZPeakRule::Peak;

enum Kind { Peaks = 1, Dips = -1 };

/// When too many of the ranked candidates lie close together, this many times as many are ranked.
constexpr size_t RankingGrowth = 8;

/// The level of a peak, or the negated level of a dip. A level that is NaN or infinite is none.
double strengthOf(double level, Kind kind)
{
    return std::isfinite(level) ? double(kind) * level : std::numeric_limits<double>::quiet_NaN();
}

/// The \a count strongest peaks or dips whose first point lies from \a first to \a last, strongest first. In noise
/// every third point is a peak, so the weak ones are dropped on sight and never ranked.
std::vector<Peak> strongest(const std::vector<double> &levels, Kind kind, size_t first, size_t last, size_t count)
{
    const auto stronger = [](const Peak &a, const Peak &b) { return a.ranksBefore(b); };
    std::vector<Peak> heap; // The weakest is on top.
    heap.reserve(std::min(count, levels.size()) + 1);
    double threshold = -std::numeric_limits<double>::infinity();
    const auto strengthAt = [&](size_t index) { return strengthOf(levels[index], kind); };
    ZPeakRule::forEachPeak(levels.size(), strengthAt, ZPeakRule::Ends::AreNeighbours, [&](const Peak &peak) {
        if (peak.index < first || peak.index > last)
            return threshold;
        heap.push_back(peak);
        std::push_heap(heap.begin(), heap.end(), stronger);
        if (heap.size() > count) {
            std::pop_heap(heap.begin(), heap.end(), stronger);
            heap.pop_back();
            threshold = heap.front().level;
        }
        return threshold;
    });
    std::sort_heap(heap.begin(), heap.end(), stronger);
    return heap;
}

/// Takes the strongest peaks or dips from \a first to \a last that keep their distance. The \a levels are those of
/// all \a points.
ZSweep::Points choose(const ZSweep::Points &points, const std::vector<double> &levels, Kind kind, size_t first,
                      size_t last, int wanted, const ZFrequency &spacing)
{
    ZSweep::Points chosen;
    if (wanted < 1)
        return chosen;

    const qint64 minimumHertz = spacing.absIntValue(ZFrequency::Hz);
    size_t tried = 0;
    for (size_t count = size_t(wanted) + 1;; count *= RankingGrowth) {
        const std::vector<Peak> candidates = strongest(levels, kind, first, last, count);
        for (; tried < candidates.size() && chosen.size() < wanted; ++tried) {
            const ZMeasurementValue &point = points.at(int(candidates[tried].index));
            const auto isTooClose = [&](const ZMeasurementValue &other) {
                const auto [low, high] = std::minmax(point.frequency, other.frequency);
                return (high - low).wholeHertz() < minimumHertz;
            };
            if (std::none_of(chosen.cbegin(), chosen.cend(), isTooClose))
                chosen.append(point);
        }
        if (chosen.size() == wanted || candidates.size() < count)
            return chosen;
    }
}

} // namespace

QPair<ZSweep::Points, ZSweep::Points> ZSweep::extractPeaks2(const Points &points, int first, int last, int maxPeaks,
                                                            int maxDips, int unit, const ZFrequency &spacing)
{
    first = std::max(first, 1);
    last = std::min(last, points.size() - 1);
    if (first > last)
        return {};

    // A flat top may run on beyond the range, so the whole list is compared.
    std::vector<double> levels;
    levels.reserve(size_t(points.size()));
    for (const ZMeasurementValue &point : points)
        levels.push_back(point.unit == unit ? point.value : point.convertTo(unit).value);
    return {choose(points, levels, Peaks, size_t(first), size_t(last), maxPeaks, spacing),
            choose(points, levels, Dips, size_t(first), size_t(last), maxDips, spacing)};
}

int ZSweep::extractPeaks(const Points &points, int first, int last, ZMeasurementValue *peaks, int maxPeaks,
                         ZMeasurementValue *dips, int maxDips, int unit, const ZFrequency &spacing)
{
    if (points.isEmpty())
        return 0;

    const ZFrequency span = points.last().frequency - points.first().frequency;
    const ZFrequency widestSpacing = span / (2.0 * std::max(maxPeaks, maxDips) + 2);
    const auto [foundPeaks, foundDips] =
        extractPeaks2(points, first, last, maxPeaks, maxDips, unit, std::min(spacing, widestSpacing));
    std::copy(foundPeaks.begin(), foundPeaks.end(), peaks);
    std::copy(foundDips.begin(), foundDips.end(), dips);
    return foundPeaks.size() + foundDips.size();
}

int ZSweep::extractPeaks(const Points &points, const ZFrequency &start, const ZFrequency &stop,
                         ZMeasurementValue *peaks, int maxPeaks, ZMeasurementValue *dips, int maxDips, int unit,
                         const ZFrequency &spacing)
{
    const auto end = std::find_if(points.begin(), points.end(), [&](const auto &p) { return p.frequency > stop; });
    const auto begin = std::find_if(points.begin(), end, [&](const auto &p) { return p.frequency >= start; });
    return extractPeaks(points, int(begin - points.begin()), int(end - points.begin()) - 1, peaks, maxPeaks, dips,
                        maxDips, unit, spacing);
}
