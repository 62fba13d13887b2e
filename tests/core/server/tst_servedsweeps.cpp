/*
 * Feeds made-up sweeps to the object that keeps the server's current traces and its record of the
 * highest level, and checks the record after every sweep. The same object takes all the steps in
 * order, so an expected value can come from an earlier step. A reset at the end starts the record
 * afresh.
 */
#include "core/processing/zsweepprocessor.h"
#include "core/server/zservedsweeps_p.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

struct Point
{
    double level;
    int megahertz;
};

// Builds a sweep from pairs of a level and a frequency in megahertz.
ZSweep sweepOf(std::initializer_list<Point> points)
{
    ZSweep::Points values;
    for (const Point &point : points)
        values.append(ZMeasurementValue(point.level, 0, ZFrequency(point.megahertz, ZFrequency::MHz)));
    return ZSweep(values);
}

struct Step
{
    const char *what;
    ZSweep sweep;
    double level;
    int megahertz;
};

TEST(ServedSweeps, RecordsTheHighestFinitePointAboveTheStartingLevelUntilAReset)
{
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    constexpr double NoLevel = ZTcpServer::MaximumRecord::NoLevel;
    const ZSweepProcessor processor;
    ZServedSweeps sweeps;

    // The fourth sweep peaks at -81, below the -80.5 already recorded, so level and frequency stay
    // those of the third. An infinite level is passed over point by point, and the finite -70
    // beside it still counts.
    const Step steps[] = {
        {"only the base level", sweepOf({{ZSweep::TraceBaseLevel, 900}, {ZSweep::TraceBaseLevel, 950}}), NoLevel, 0},
        {"below the starting level", sweepOf({{-180, 900}}), NoLevel, 0},
        {"a first peak", sweepOf({{-90, 900}, {-80.5, 950}, {-100, 1000}}), -80.5, 950},
        {"a lower peak", sweepOf({{-85, 900}, {-81, 1000}}), -80.5, 950},
        {"an infinite level beside a higher peak", sweepOf({{Infinite, 900}, {-70, 950}}), -70, 950},
        {"only infinite levels", sweepOf({{Infinite, 900}, {-Infinite, 950}}), -70, 950},
        {"a higher peak", sweepOf({{-90, 900}, {-60, 1000}}), -60, 1000},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        sweeps.take(step.sweep, processor);
        const ZTcpServer::MaximumRecord record = sweeps.maximumRecord();
        EXPECT_EQ(record.level, step.level);
        // A frequency of 0 in the table stands for a record that has not been set.
        EXPECT_EQ(record.frequency, step.megahertz ? ZFrequency(step.megahertz, ZFrequency::MHz) : ZFrequency());
        EXPECT_EQ(record.time.isValid(), step.level != NoLevel);
        EXPECT_FALSE(record.resetTime.isValid());
    }

    const QDateTime reset(QDate(2026, 3, 14), QTime(12, 0));
    sweeps.resetMaximum(reset);
    EXPECT_EQ(sweeps.maximumRecord().level, NoLevel);
    EXPECT_FALSE(sweeps.maximumRecord().time.isValid());
    EXPECT_EQ(sweeps.maximumRecord().resetTime, reset);

    // -95 is far below the -60 recorded before, and becomes the maximum only because the reset has
    // cleared that. The time of the reset stays.
    sweeps.take(sweepOf({{-95, 900}}), processor);
    EXPECT_EQ(sweeps.maximumRecord().level, -95);
    EXPECT_EQ(sweeps.maximumRecord().resetTime, reset);
    EXPECT_EQ(sweeps.trace(ZTrace::Current).at(0).value, -95);
    EXPECT_EQ(sweeps.trace(ZTrace::LastSweep).at(0).value, -95);
}

} // namespace
