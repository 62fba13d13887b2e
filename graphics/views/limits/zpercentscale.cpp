/*
 * Computes round upper values, positions and label decimals for a percent scale.
 */
#include "graphics/views/limits/zpercentscale.h"

#include <algorithm>
#include <cmath>

double ZPercentScale::roundedAbove(double percent)
{
    constexpr double Step = 10.0;
    constexpr double LargestPercent = 1e9;

    const double whole = std::trunc(std::clamp(percent, 0.0, LargestPercent));
    // 9.5 gives 10, 10 gives 20, and 19 gives 30 because its next whole number, 20, must be
    // exceeded too.
    return whole < Step ? whole + 1 : std::trunc((whole + 1) / Step) * Step + Step;
}

double ZPercentScale::fraction(double percent) const
{
    // NaN needs its own test, since it fails both comparisons and would reach the division.
    if (std::isnan(percent) || percent <= lowerBoundary())
        return 0.0;
    if (percent >= fullScale)
        return 1.0;
    return logarithmic ? std::log10(percent) / std::log10(fullScale) : percent / fullScale;
}

int ZPercentScale::decimals() const
{
    return std::max(0, int(2 - std::log10(fullScale)));
}
