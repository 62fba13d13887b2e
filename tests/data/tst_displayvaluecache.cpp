/*
 * Checks a cache that reduces a sweep to a fixed number of display points, each holding the
 * highest value of its share. Sweeps are built with a different frequency for each value, so a
 * test can tell which value was kept. Points that no update has reached read 0.
 */
#include "core/types/zsweep.h"
#include "data/zdisplayvaluecache.h"
#include "tests/support/testutil.h"

namespace {

using Levels = QVector<double>;

/// Value i lies at i + 1 kHz.
ZSweep sweepOf(const Levels &levels)
{
    ZSweep sweep;
    for (const double level : levels)
        sweep.append(ZMeasurementValue(level, ZUnit::Dbm, ZFrequency(sweep.size() + 1, ZFrequency::kHz)));
    return sweep;
}

Levels levelsOf(const ZDisplayValueCache &cache)
{
    Levels levels;
    for (const ZMeasurementValue &point : cache.data())
        levels << point.value;
    return levels;
}

} // namespace

TEST(DisplayValueCache, AOnePointSpikeSurvivesWithItsFrequency)
{
    ZSweep sweep = sweepOf(Levels(100'000, -90));
    ZDisplayValueCache cache(800);
    // Each of the 800 points covers 125 values. The indices lie on both sides of borders: 124
    // belongs to point 0 and 125 to point 1.
    for (const int index : {0, 124, 125, 54'321, 99'874, 99'875, 99'999}) {
        sweep[index].value = -10;
        cache.update(sweep, 0, sweep.size() - 1);
        EXPECT_EQ(cache.at(index / 125), sweep.at(index)) << index;
        EXPECT_GE(levelsOf(cache).count(-90), 798) << index;
        sweep[index].value = -90;
    }
}

TEST(DisplayValueCache, RenewsOnlyThePointsOfTheStretch)
{
    // Only values inside the stretch count: 1 to 2 gives point 1 the -9 of index 2, although index
    // 3 holds -8. NaN is skipped, limits beyond the sweep are clamped, and a reversed stretch
    // changes nothing. With three values for two points, the middle one counts for both. A sweep
    // with fewer values than points leaves the cache as it was.
    const struct
    {
        Levels values;
        int first;
        int last;
        Levels points;
    } cases[] = {
        {{-5, -3, -9, -8, -1, -2, -7, -6}, 0, 7, {-3, -8, -1, -6}},
        {{-5, -3, -9, -8, -1, -2, -7, -6}, 3, 5, {0, -8, -1, 0}},
        {{-5, -3, -9, -8, -1, -2, -7, -6}, 1, 2, {-3, -9, 0, 0}},
        {{-5, -3, -9, -8, -1, -2, -7, -6}, -4, 99, {-3, -8, -1, -6}},
        {{-5, -3, -9, -8, -1, -2, -7, -6}, 5, 4, {0, 0, 0, 0}},
        {{-5, qQNaN(), -9, -8, -1, -2, -7, -6}, 0, 1, {-5, 0, 0, 0}},
        {{qQNaN(), -5, -9, -8, -1, -2, -7, -6}, 0, 7, {-5, -8, -1, -6}},
        {{-9, -1, -8}, 0, 2, {-1, -1}},
        {{-1, -2, -3, -4}, 1, 2, {0, -2, -3, 0}},
        {{-1, -2, -3}, 0, 2, {0, 0, 0, 0}},
        {{-1, -2, -3}, 0, 2, {}},
        {{}, 0, 0, {0, 0}},
    };
    for (const auto &c : cases) {
        ZDisplayValueCache cache(c.points.size());
        cache.update(sweepOf(c.values), c.first, c.last);
        EXPECT_EQ(levelsOf(cache), c.points) << c.first << " to " << c.last << " of " << c.values.size();
    }
}

TEST(DisplayValueCache, KeepsItsFirstPointsWhenResized)
{
    ZDisplayValueCache cache(3);
    cache.update(sweepOf({-1, -1, -2, -2, -3, -3}), 0, 5);
    EXPECT_EQ(cache.at(1).frequency, ZFrequency(3, ZFrequency::kHz)) << "the first of equal values";

    // Shrinking drops the third point for good, so after growing again it reads 0 and not -3.
    cache.resize(2);
    cache.resize(4);
    cache[3].value = 7;
    // Index 4 is past the end of four points; the write must not show up in the data.
    cache[4].value = 8;
    EXPECT_EQ(levelsOf(cache), (Levels{-1, -2, 0, 7}));
    EXPECT_TRUE(cache.at(-1).isUnset());
}
