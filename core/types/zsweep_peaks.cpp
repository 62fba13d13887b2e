#include "core/types/zsweep.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

struct Candidate
{
    double strength; ///< The level of a peak, or the negated level of a dip.
    int index;

    bool operator<(const Candidate &other) const
    {
        return std::tie(strength, index) < std::tie(other.strength, other.index);
    }
};

/// Takes the strongest candidates that keep their distance; of equal ones the later point comes first.
ZSweep::Points choose(const ZSweep::Points &points, std::vector<Candidate> candidates, int wanted,
                      const ZFrequency &spacing)
{
    ZSweep::Points chosen;
    const qint64 minimumHertz = spacing.absIntValue(ZFrequency::Hz);
    std::make_heap(candidates.begin(), candidates.end());
    while (chosen.size() < wanted && !candidates.empty()) {
        std::pop_heap(candidates.begin(), candidates.end());
        const ZMeasurementValue &point = points.at(candidates.back().index);
        candidates.pop_back();

        const auto isTooClose = [&](const ZMeasurementValue &other) {
            const auto [low, high] = std::minmax(point.frequency, other.frequency);
            return (high - low).wholeHertz() < minimumHertz;
        };
        if (std::none_of(chosen.cbegin(), chosen.cend(), isTooClose))
            chosen.append(point);
    }
    return chosen;
}

} // namespace

QPair<ZSweep::Points, ZSweep::Points> ZSweep::extractPeaks2(const Points &points, int first, int last, int maxPeaks,
                                                            int maxDips, int unit, const ZFrequency &spacing)
{
    first = std::max(first, 1);
    last = std::min(last, points.size() - 1);

    std::vector<double> levels;
    for (int i = first; i <= last; ++i)
        levels.push_back(points.at(i).convertTo(unit).value);

    std::vector<Candidate> peaks;
    std::vector<Candidate> dips;
    for (size_t i = 1; i + 1 < levels.size(); ++i) {
        const double level = levels[i];
        if (level > levels[i - 1] && level > levels[i + 1])
            peaks.push_back({level, first + int(i)});
        else if (level < levels[i - 1] && level < levels[i + 1])
            dips.push_back({-level, first + int(i)});
    }
    return {choose(points, std::move(peaks), maxPeaks, spacing), choose(points, std::move(dips), maxDips, spacing)};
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
