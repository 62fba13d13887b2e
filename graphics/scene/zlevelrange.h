#pragma once

#include <algorithm>

/// The lowest and the highest of some levels, as ZGraphicsLayoutScene::adjustLevelUsingMinMax() takes them.
struct ZLevelRange
{
    /// The minimum of no levels at all.
    static constexpr double NoData = 2147483647.0;

    double min = NoData;
    double max = -NoData;

    void include(double level)
    {
        min = std::min(min, level);
        max = std::max(max, level);
    }
};
