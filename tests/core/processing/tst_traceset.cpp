#include "core/processing/ztraceset_p.h"

#include <QDateTime>

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using testing::ElementsAre;
using testing::IsNan;

namespace {

constexpr double NoLevel = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinite = std::numeric_limits<double>::infinity();

ZFrequency mhz(double megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

ZMeasurementValue dbm(double level, double megahertz, quint32 timestamp = 0)
{
    return {level, ZUnit::Dbm, mhz(megahertz), timestamp};
}

/// A sweep with one point for each level, at 100, 200, 300 ... MHz, all stamped with \a timestamp.
ZSweep sweepOf(const std::vector<double> &levels, quint32 timestamp = 1)
{
    ZSweep sweep;
    for (size_t i = 0; i < levels.size(); ++i)
        sweep.append(dbm(levels[i], 100.0 * double(i + 1), timestamp));
    return sweep;
}

/// The \a field of each of \a points.
template <typename Points, typename Field>
std::vector<Field> fieldOf(const Points &points, Field ZMeasurementValue::*field)
{
    std::vector<Field> fields;
    for (const ZMeasurementValue &point : points)
        fields.push_back(point.*field);
    return fields;
}

template <typename Points>
std::vector<double> levelsOf(const Points &points)
{
    return fieldOf(points, &ZMeasurementValue::value);
}

template <typename Points>
std::vector<quint32> timestampsOf(const Points &points)
{
    return fieldOf(points, &ZMeasurementValue::timestamp);
}

ZSweepRange rangeOf(const QList<ZSweep> &sweeps)
{
    return {sweeps.cbegin(), sweeps.cend()};
}

/// The frequencies of \a points in MHz.
template <typename Points>
QVector<double> megahertzOf(const Points &points)
{
    QVector<double> frequencies;
    for (const ZMeasurementValue &point : points)
        frequencies.append(point.frequency.floatValue(ZFrequency::MHz));
    return frequencies;
}

} // namespace

TEST(TraceSet, WritesEachPointAtItsIndexAndHoldsTheExtremesUntilARestart)
{
    ZTraceSet traces;
    traces.restart(3);

    const ZAxisValues axes = {dbm(-11, 100), dbm(-12, 100), dbm(-13, 100)};
    traces.setHeadValues(0, dbm(-10, 100), dbm(-20, 100), &axes);
    traces.setMinMaxValues(0, dbm(-10, 100), {}, dbm(-7, 100));
    // An absent companion keeps the place of its point, and the axes stay as they are.
    traces.setHeadValues(1, dbm(-30, 200), {}, nullptr);
    traces.setMinMaxValues(1, dbm(Infinite, 200), dbm(-40, 200), dbm(-30, 200));

    EXPECT_THAT(levelsOf(traces.current), ElementsAre(-10, -30));
    ASSERT_THAT(levelsOf(traces.companion), ElementsAre(-20, 0));
    EXPECT_TRUE(traces.companion.at(1).isUnset());
    EXPECT_THAT(levelsOf(traces.axes[2]), ElementsAre(-13));
    // The highest stands in for an absent lowest, and an infinite level is held as none.
    EXPECT_THAT(levelsOf(traces.maximum), ElementsAre(-10, IsNan()));
    EXPECT_THAT(levelsOf(traces.minimum), ElementsAre(-10, -40));
    EXPECT_THAT(levelsOf(traces.dynamicMaximum), ElementsAre(-7, -30));

    // Written again in the next sweep, an absent companion overwrites nothing.
    traces.setHeadValues(0, dbm(-5, 100), {}, nullptr);
    EXPECT_THAT(levelsOf(traces.current), ElementsAre(-5, -30));
    EXPECT_THAT(levelsOf(traces.companion), ElementsAre(-20, 0));

    ZMeasurementValue withGain = dbm(-25, 200, 9);
    withGain.antennaGain = 12;
    traces.holdExtremes(1, withGain, dbm(-45, 200));
    traces.holdExtremes(1, dbm(NoLevel, 200), dbm(NoLevel, 200));
    traces.holdExtremes(0, dbm(-1, 100), {});
    EXPECT_THAT(levelsOf(traces.maximum), ElementsAre(-1, -25));
    EXPECT_THAT(levelsOf(traces.minimum), ElementsAre(-10, -45));
    // The gain goes with the level, but the point keeps its own time.
    EXPECT_EQ(traces.maximum.at(1).antennaGain, 12);
    EXPECT_EQ(traces.maximum.at(1).timestamp, 0u);

    traces.restart(4);
    for (const ZSweep *trace : std::initializer_list<const ZSweep *>{
             &traces.current, &traces.companion, &traces.maximum, &traces.minimum, &traces.dynamicMaximum.sweep(),
             &traces.average.sweep(), &traces.axes[0], &traces.axes[2]}) {
        EXPECT_TRUE(trace->isEmpty());
        EXPECT_EQ(trace->groupId(), 4);
    }
}

TEST(TraceSet, LevelsEachExtremeTraceToItsMostExtremePoint)
{
    ZTraceSet traces;
    traces.maximum = sweepOf({NoLevel, -30, -3, -8});
    traces.minimum = sweepOf({-50, -250, NoLevel, -60});
    traces.dynamicMaximum = sweepOf({NoLevel, NoLevel});
    traces.average = sweepOf({-1, -2});
    traces.levelExtremes();

    // Levels below the base level of a trace count, as strong low-frequency fields have them.
    EXPECT_THAT(levelsOf(traces.maximum), ElementsAre(-3, -3, -3, -3));
    EXPECT_THAT(megahertzOf(traces.maximum), ElementsAre(300, 300, 300, 300));
    EXPECT_THAT(levelsOf(traces.minimum), ElementsAre(-250, -250, -250, -250));
    EXPECT_THAT(levelsOf(traces.dynamicMaximum), ElementsAre(IsNan(), IsNan()));
    EXPECT_THAT(levelsOf(traces.average), ElementsAre(-1, -2));
}

TEST(TraceSet, SortsEveryTraceAsLongAsTheCurrentSweepAlongWithIt)
{
    ZTraceSet traces;
    for (const auto &[megahertz, level] : {std::pair{300.0, -3.0}, {100.0, -1.0}, {200.0, -2.0}, {100.0, -4.0}}) {
        traces.current.append(dbm(level, megahertz));
        traces.maximum.append(dbm(level * 10, megahertz));
        traces.axes[1].append(dbm(level * 100, megahertz));
    }
    traces.companion = sweepOf({-7, -8});
    traces.sort();

    // Points at one frequency keep their order.
    EXPECT_THAT(megahertzOf(traces.current), ElementsAre(100, 100, 200, 300));
    EXPECT_THAT(levelsOf(traces.current), ElementsAre(-1, -4, -2, -3));
    EXPECT_THAT(levelsOf(traces.maximum), ElementsAre(-10, -40, -20, -30));
    EXPECT_THAT(levelsOf(traces.axes[1]), ElementsAre(-100, -400, -200, -300));
    EXPECT_THAT(levelsOf(traces.companion), ElementsAre(-7, -8));
    EXPECT_TRUE(traces.minimum.isEmpty());
}

TEST(TraceSet, AveragesPointByPointAndFindsTheHighestPointsOfTheSameSweeps)
{
    // Each sweep is stamped with its number, which tells where a highest point came from.
    const QList<ZSweep> sweeps = {sweepOf({-10, -20, NoLevel}, 1), sweepOf({-30, -20, NoLevel}, 2),
                                  sweepOf({-20, -50, NoLevel}, 3)};
    ZSweepLevels first;
    ZSweepLevels newest;
    ZSweepLevels stale;
    first.assign(sweeps[0]);
    newest.assign(sweeps[2]);
    stale.assign(sweepOf({0, 0}));

    const struct
    {
        const char *levels;
        ZSweepLevelRows rows;
    } cases[] = {
        {"read from the points", {}},
        {"read from rows", {&first, &stale, &newest}},
        {"rows of some sweeps only", {nullptr, nullptr, &newest}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.levels);
        ZTraceSet traces;
        std::vector<ZMeasurementValue> highest;
        traces.averageOver(rangeOf(sweeps), c.rows, &highest);
        EXPECT_THAT(levelsOf(traces.average), ElementsAre(-20, -30, IsNan()));
        EXPECT_THAT(megahertzOf(traces.average), ElementsAre(100, 200, 300));
        // The earliest wins a tie.
        EXPECT_THAT(levelsOf(highest), ElementsAre(-10, -20, IsNan()));
        EXPECT_THAT(timestampsOf(highest), ElementsAre(1, 1, 0));

        std::vector<ZMeasurementValue> alone;
        findHighestPoints(rangeOf(sweeps), c.rows, alone);
        EXPECT_THAT(levelsOf(alone), ElementsAre(-10, -20, IsNan()));
        EXPECT_THAT(timestampsOf(alone), ElementsAre(1, 1, 0));

        // No sweeps leave the average as it was, and find no highest points.
        traces.averageOver({sweeps.cend(), sweeps.cend()}, {}, &highest);
        EXPECT_THAT(levelsOf(traces.average), ElementsAre(-20, -30, IsNan()));
        EXPECT_TRUE(highest.empty());
    }
}

/// Those of the newer sweeps come out as findHighestPoints() gives them for those alone, and those of all as it gives
/// them for all, wherever the newer begin: ties across the split, points without a level, a sweep through another
/// antenna gain and a tile and a bit of points.
TEST(TraceSet, FindsTheHighestPointsOfTheNewerSweepsInThePassThatFindsThoseOfAll)
{
    constexpr int Size = 300;
    constexpr int SweepCount = 4;
    QList<ZSweep> sweeps;
    for (int s = 1; s <= SweepCount; ++s) {
        std::vector<double> levels(Size);
        for (int i = 0; i < Size; ++i)
            levels[size_t(i)] = i % 7 == s ? NoLevel : -double((i + (s + 1) / 3) % 3);
        sweeps.append(sweepOf(levels, quint32(s)));
    }
    for (ZMeasurementValue &point : sweeps[0])
        point.antennaGain = 3;
    std::array<ZSweepLevels, SweepCount> rows;
    for (int s = 0; s < SweepCount; ++s)
        rows[size_t(s)].assign(sweeps[s]);

    for (const bool fromRows : {false, true}) {
        for (int from = 0; from < SweepCount; ++from) {
            SCOPED_TRACE(testing::Message() << (fromRows ? "rows" : "points") << ", newer from " << from);
            ZSweepLevelRows all;
            ZSweepLevelRows newerRows;
            for (int s = 0; fromRows && s < SweepCount; ++s) {
                all.append(&rows[size_t(s)]);
                if (s >= from)
                    newerRows.append(&rows[size_t(s)]);
            }
            ZTraceSet traces;
            ZHighestPoints highest;
            ZHighestPoints newer;
            traces.averageOver(rangeOf(sweeps), all, &highest, {&newer, from});

            std::vector<ZMeasurementValue> expected;
            findHighestPoints(rangeOf(sweeps), all, expected);
            EXPECT_THAT(levelsOf(highest.points),
                        testing::Pointwise(testing::NanSensitiveDoubleEq(), levelsOf(expected)));
            EXPECT_EQ(timestampsOf(highest.points), timestampsOf(expected));
            findHighestPoints({sweeps.cbegin() + from, sweeps.cend()}, newerRows, expected);
            EXPECT_THAT(levelsOf(newer.points),
                        testing::Pointwise(testing::NanSensitiveDoubleEq(), levelsOf(expected)));
            EXPECT_EQ(timestampsOf(newer.points), timestampsOf(expected));
        }
    }
}

/// Found again for each window as it slides along numbered sweeps, the highest points keep what they hold from the
/// same sweep and take the rest: each window's are those found afresh, also where a point loses its level, where the
/// winner leaves the window and where the sweeps grow longer.
TEST(TraceSet, HighestPointsFoundAgainAsTheWindowSlidesAreThoseFoundAfresh)
{
    QList<ZSweep> sweeps;
    for (int s = 1; s <= 12; ++s) {
        std::vector<double> levels(s < 8 ? 300 : 303);
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = (int(i) + s) % 5 == 0 ? NoLevel : -double((int(i) * 7 + s * 3) % 11);
        sweeps.append(sweepOf(levels, quint32(s)));
    }
    std::vector<ZSweepLevels> rows(size_t(sweeps.size()));
    for (int s = 0; s < sweeps.size(); ++s)
        rows[size_t(s)].assign(sweeps[s]);

    constexpr int Window = 4;
    ZHighestPoints kept;
    ZHighestPoints keptByAverage;
    for (int first = 0; first + Window <= sweeps.size(); ++first) {
        SCOPED_TRACE(testing::Message() << "window from " << first);
        const ZSweepRange window = {sweeps.cbegin() + first, sweeps.cbegin() + first + Window};
        ZSweepLevelRows levels;
        for (int s = first; s < first + Window; ++s)
            levels.append(&rows[size_t(s)]);
        const auto newestNumber = quint64(first + Window);

        std::vector<ZMeasurementValue> fresh;
        findHighestPoints(window, levels, fresh);
        findHighestPoints(window, levels, kept, newestNumber);
        ZTraceSet traces;
        traces.averageOver(window, levels, &keptByAverage, {}, newestNumber);
        for (const ZHighestPoints *highest : {&kept, &keptByAverage}) {
            EXPECT_THAT(levelsOf(highest->points),
                        testing::Pointwise(testing::NanSensitiveDoubleEq(), levelsOf(fresh)));
            EXPECT_EQ(timestampsOf(highest->points), timestampsOf(fresh));
        }
    }
}

TEST(TraceSet, AveragesSweepsLongerThanOnePassTakesInEveryPoint)
{
    constexpr int Size = 600;
    QList<ZSweep> sweeps;
    for (const double level : {-100.0, -50.0, -90.0})
        sweeps.append(sweepOf(std::vector<double>(Size, level), quint32(sweeps.size() + 1)));
    sweeps[1][Size - 1].value = NoLevel;

    ZTraceSet traces;
    std::vector<ZMeasurementValue> highest;
    traces.averageOver(rangeOf(sweeps), {}, &highest);

    ASSERT_EQ(traces.average.size(), Size);
    ASSERT_EQ(highest.size(), size_t(Size));
    for (int i = 0; i < Size; ++i) {
        const bool last = i == Size - 1;
        ASSERT_EQ(traces.average.at(i).value, last ? -95 : -80) << i;
        ASSERT_EQ(highest[size_t(i)].value, last ? -90 : -50) << i;
        ASSERT_EQ(highest[size_t(i)].timestamp, last ? 3u : 2u) << i;
    }
}

/// An older sweep cut short, ending within a tile and between the indices taken together, counts only where it reaches.
TEST(TraceSet, AveragesEachIndexOverTheSweepsThatReachIt)
{
    constexpr int Size = 600;
    constexpr int Short = 597;
    QList<ZSweep> sweeps;
    for (const double level : {-100.0, -50.0, -90.0, -60.0})
        sweeps.append(sweepOf(std::vector<double>(Size, level), quint32(sweeps.size() + 1)));
    sweeps[1] = sweepOf(std::vector<double>(Short, -50.0), 2);
    std::array<ZSweepLevels, 4> rows;
    for (size_t s = 0; s < rows.size(); ++s)
        rows[s].assign(sweeps[int(s)]);

    for (const ZSweepLevelRows &levels : {ZSweepLevelRows{}, ZSweepLevelRows{&rows[0], &rows[1], &rows[2], &rows[3]}}) {
        SCOPED_TRACE(levels.isEmpty() ? "points" : "rows");
        ZTraceSet traces;
        std::vector<ZMeasurementValue> highest;
        traces.averageOver(rangeOf(sweeps), levels, &highest);
        ASSERT_EQ(traces.average.size(), Size);
        ASSERT_EQ(highest.size(), size_t(Size));
        for (int i = 0; i < Size; ++i) {
            const bool reached = i < Short;
            ASSERT_EQ(traces.average.at(i).value, reached ? -75 : -250.0 / 3) << i;
            ASSERT_EQ(highest[size_t(i)].value, reached ? -50 : -60) << i;
            ASSERT_EQ(highest[size_t(i)].timestamp, reached ? 2u : 4u) << i;
        }
    }
}

TEST(TraceSet, ALevelAverageIsTheMeanOfThePointByPointMeanWithTheCurrentSweep)
{
    const QList<ZSweep> sweeps = {sweepOf({-10, -20, NoLevel})};
    ZTraceSet traces;
    traces.current = sweepOf({-30, -40, NoLevel});
    traces.levelAverageOver(rangeOf(sweeps), {});
    // The means are -20, -30 and none.
    EXPECT_THAT(levelsOf(traces.average), ElementsAre(-25, -25, -25));

    traces.current = sweepOf({NoLevel, NoLevel, NoLevel});
    traces.levelAverageOver({sweeps.cend(), sweeps.cend()}, {});
    EXPECT_THAT(levelsOf(traces.average), ElementsAre(IsNan(), IsNan(), IsNan()));
}

TEST(ContiguousTrace, HandsOutWhatWasWrittenAsASweepAndLeavesCopiesTakenBeforeAsTheyWere)
{
    ZSweep source = sweepOf({-1, -2, -3}, 5);
    source.setGroupId(7);
    ZContiguousTrace trace;
    trace = source;
    EXPECT_EQ(trace.sweep(), source);
    EXPECT_EQ(trace.sweep().groupId(), 7);

    // A view keeps what it was shown while the trace goes on.
    const ZSweep shown = trace.sweep();
    trace.put(1, dbm(-20, 200, 6));
    trace.put(3, dbm(-40, 400, 6));
    const QDateTime start(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    trace.setStartTime(start);
    EXPECT_THAT(levelsOf(trace.sweep()), ElementsAre(-1, -20, -3, -40));
    EXPECT_THAT(timestampsOf(trace.sweep()), ElementsAre(5, 6, 5, 6));
    EXPECT_EQ(trace.sweep().startTime(), start);
    EXPECT_THAT(levelsOf(shown), ElementsAre(-1, -2, -3));
    EXPECT_FALSE(shown.startTime().isValid());

    // Built again without a copy elsewhere, the sweep takes in changes in place, and drops points that are gone.
    trace.points().resize(2);
    trace.put(0, dbm(-10, 100));
    EXPECT_THAT(levelsOf(trace.sweep()), ElementsAre(-10, -20));
    EXPECT_THAT(megahertzOf(trace.sweep()), ElementsAre(100, 200));
    trace = emptyTrace(8);
    EXPECT_TRUE(trace.sweep().isEmpty());
    EXPECT_EQ(trace.sweep().groupId(), 8);
}

TEST(DynamicMaximum, IsTheHigherOfTheBufferedHighestAndTheNewValueAtOneFrequency)
{
    // Each case is made of the highest point stamped 1 and the new value stamped 2.
    const struct
    {
        double highest;
        double highestMegahertz;
        double value;
        quint32 taken;
    } cases[] = {
        {-10, 100, -20, 1},     {-30, 100, -20, 2},      {-20, 100, -20, 2}, // The new value wins a tie,
        {-20, 100, NoLevel, 1},                                              // any level wins over none,
        {NoLevel, 100, -50, 2}, {-10, 100, Infinite, 1}, {-10, 200, -20, 2}, // and another frequency does not count.
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.highest << " at " << c.highestMegahertz << " MHz, " << c.value);
        const ZMeasurementValue maximum =
            getDynamicMaximum(dbm(c.highest, c.highestMegahertz, 1), dbm(c.value, 100, 2));
        EXPECT_EQ(maximum.timestamp, c.taken);
        EXPECT_EQ(maximum.value, c.taken == 1 ? c.highest : c.value);
    }
    // The new value is held as none when neither has a level.
    EXPECT_THAT(getDynamicMaximum(dbm(NoLevel, 100, 1), dbm(Infinite, 100, 2)).value, IsNan());
}
