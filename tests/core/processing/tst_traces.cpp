/*
 * Plays sweeps with known levels and compares the traces kept from them, such as the maximum,
 * minimum, dynamic maximum and average, with values worked out by hand. Up to the TraceAccumulator
 * fixture, a scripted device feeds points to a sweep processor; from there on, the tests call a
 * ZTraceAccumulator directly. A sweep counts as finished when the next one begins or
 * finishRunningSweep() is called, so several tests send one extra point before they look at the
 * results. The current sweep and the held extremes take in points as they arrive, while the
 * frequency-domain average takes finished sweeps only.
 */
#include "core/processing/ztraceaccumulator_p.h"
#include "tests/core/processing/processorfixture.h"
#include "tests/support/logcapture.h"

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;

namespace {

using Traces = ProcessorTest;
using LowFrequencyTraces = LowFrequencyProcessorTest;

TEST(KnownSweeps, GiveTheTracesWorkedOutByHand)
{
    const struct
    {
        MarviloxDeviceType family;
        int unit;
        // Levels are given as steps above a base, so one table of expectations serves both units:
        // 30 steps are -70 dBm in the first case and 1.3e-6 T in the second.
        double base;
        double step;
    } cases[] = {
        {MarviloxDeviceType::HFV4, ZUnit::Dbm, -100.0, 1.0},
        {MarviloxDeviceType::NF, ZUnit::Tesla, 1e-6, 1e-8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        ProcessorRig rig(c.family);
        rig.processor.setEnableTraceAverage(true);
        const auto level = [&c](double steps) { return c.base + steps * c.step; };

        // The first point rises, the middle one has one peak and one dip, and the last one falls.
        for (int n = 1; n <= 30; ++n) {
            // The three special values land in different windows. The 50 of sweep 3 is too old for
            // the dynamic maximum but stays in the maximum, the 30 of sweep 15 is what the dynamic
            // maximum finds, and the 0 of sweep 20 is the minimum.
            const double middle = n == 3 ? 50 : n == 15 ? 30 : n == 20 ? 0 : 10;
            rig.device.play({level(n), level(0), level(middle), level(0), level(40 - n)});
        }

        const auto expectTrace = [&](ZTrace::Id id, double first, double middle, double last) {
            const ZSweep &trace = rig.processor.trace(id);
            ASSERT_EQ(trace.size(), 5) << id;
            // The tolerance is a billionth of a step, because a fixed one suited to dBm would let
            // any of the tesla levels pass.
            EXPECT_NEAR(trace[0].value, level(first), c.step * 1e-9) << id;
            EXPECT_NEAR(trace[2].value, level(middle), c.step * 1e-9) << id;
            EXPECT_NEAR(trace[4].value, level(last), c.step * 1e-9) << id;
            EXPECT_EQ(trace[4].unit, c.unit) << id;
        };
        expectTrace(ZTrace::Current, 30, 10, 10);
        expectTrace(ZTrace::Maximum, 30, 50, 39);
        expectTrace(ZTrace::Minimum, 1, 0, 10);
        expectTrace(ZTrace::LastSweep, 29, 10, 11);
        expectTrace(ZTrace::DynamicMaximum, 30, 30, 30); // Sweeps 10 to 30.
        expectTrace(ZTrace::Average, 19.5, 10.5, 20.5);  // Sweeps 10 to 29: the thirtieth has not ended.

        // Ending the thirtieth sweep moves the average on to sweeps 11 to 30. The first point then
        // averages 20.5, the last 40 - 20.5 = 19.5, and the middle stays at (18 * 10 + 30 + 0) /
        // 20 = 10.5.
        rig.processor.finishRunningSweep();
        expectTrace(ZTrace::Average, 20.5, 10.5, 19.5);
        EXPECT_EQ(rig.finished.size(), 30);
    }
}

/// A device that measures its points out of the order of their frequencies gives every sweep in that order, and the
/// traces with it, also once the order is learnt and each value finds its place.
TEST(KnownSweeps, ComeInTheOrderOfTheirFrequenciesWhateverOrderTheirValuesCameIn)
{
    ProcessorRig rig;
    rig.processor.setEnableTraceAverage(true);
    for (int n = 0; n < 3; ++n) {
        rig.device.deliver({ProcessorRig::dbm(-80 - n, 900), ProcessorRig::dbm(-70 - n, 975),
                            ProcessorRig::dbm(-60 - n, 950), ProcessorRig::dbm(-50 - n, 1000)});
    }
    // Back at the lowest frequency, this point begins a fourth sweep and so ends the third.
    // Without it only two sweeps would have finished.
    rig.device.deliver({ProcessorRig::dbm(-80, 900)});

    const auto megahertzOf = [](const ZSweep &sweep) {
        QVector<double> frequencies;
        for (const ZMeasurementValue &point : sweep)
            frequencies.append(point.frequency.floatValue(ZFrequency::MHz));
        return frequencies;
    };
    ASSERT_EQ(rig.finished.size(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_THAT(megahertzOf(rig.finished[n]), ElementsAre(900, 950, 975, 1000)) << n;
        EXPECT_THAT(levelsOf(rig.finished[n]), ElementsAre(-80 - n, -60 - n, -70 - n, -50 - n)) << n;
    }
    EXPECT_THAT(rig.levels(ZTrace::Maximum), ElementsAre(-80, -60, -70, -50));
    EXPECT_THAT(rig.levels(ZTrace::Average), ElementsAre(-81, -61, -71, -51));
    // Only the first point is from the fourth sweep; the others are still those of the third,
    // where n is 2.
    EXPECT_THAT(rig.levels(ZTrace::Current), ElementsAre(-80, -62, -72, -52));

    // The next group learns its order anew, after sweeps in order.
    rig.device.setRange(ProcessorRig::mhz(900), ProcessorRig::mhz(1100));
    rig.finished.clear();
    for (int n = 0; n < 2; ++n) {
        rig.device.deliver({ProcessorRig::dbm(-80, 900), ProcessorRig::dbm(-70, 1000), ProcessorRig::dbm(-60, 1100),
                            ProcessorRig::dbm(-50, 1050)});
    }
    rig.device.deliver({ProcessorRig::dbm(-80, 900)});
    // The loop below would pass without checking anything if no sweep had finished.
    ASSERT_FALSE(rig.finished.isEmpty());
    for (const ZSweep &sweep : std::as_const(rig.finished))
        EXPECT_THAT(megahertzOf(sweep), ElementsAre(900, 1000, 1050, 1100));
}

TEST_F(Traces, TheAverageRunsWhileAnyoneWantsItAndRestartsWithItsSize)
{
    QSignalSpy enabled(&processor, &ZSweepProcessor::traceAverageEnabledChanged);
    QSignalSpy status(&processor, &ZSweepProcessor::traceAverageBufferStatus);
    QSignalSpy resized(&processor, &ZSweepProcessor::traceAverageBufferSizeChanged);
    device.playFinished({-10, -10});
    device.playFinished({-90, -90});
    {
        // The capture has to exist before the average is read, since it is the reading that logs
        // the warning.
        const LogCapture log;
        EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-10, -10));
        EXPECT_TRUE(log.contains("WARNING: average requested but not enabled"));
    }

    QObject view;
    // Requests are kept per requester, and asking twice counts once. After the view withdraws, the
    // request made without an object keeps the average running, so just one change is signalled up
    // to here.
    processor.setEnableTraceAverage(true, &view);
    processor.setEnableTraceAverage(true, &view);
    processor.setEnableTraceAverage(true);
    processor.setEnableTraceAverage(false, &view);
    EXPECT_EQ(enabled.size(), 1);
    // Enabling restarted the average at the last finished sweep. The sweep at -10 is left out, or
    // the result would be -50.
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-90, -90));

    device.playFinished({-80, -60});
    device.playFinished({-70, -40});
    // Only the two sweeps since the restart count: (-80 - 70) / 2 = -75 and (-60 - 40) / 2 = -50.
    // The status gives the size, 20, and then the number of sweeps taken.
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-75, -50));
    EXPECT_EQ(status.last(), (QVariantList{20, 2}));

    // A new size restarts the average, which then covers no sweeps. Setting the same size again
    // signals nothing.
    processor.setTraceAverageBufferSize(1);
    processor.setTraceAverageBufferSize(1);
    EXPECT_EQ(resized, (QList<QVariantList>{{20, 1}}));
    EXPECT_EQ(processor.traceAverageBufferCurrentSize(), 0u);
    device.playFinished({-20, -30});
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-20, -30));

    // This withdraws the last request, so the average stops and the change is signalled.
    processor.setEnableTraceAverage(false);
    EXPECT_EQ(enabled.last(), QVariantList{false});
}

TEST_F(Traces, TheAverageKeepsMovingWhenTheBufferHoldsFewerSweepsThanItsSizeAndSaysHowManyItTakes)
{
    QSignalSpy status(&processor, &ZSweepProcessor::traceAverageBufferStatus);
    processor.setMaxSweepBufferSize(1); // Two of these sweeps, and a third at the moment it ends.
    for (const double level : {-90, -80, -70, -60})
        device.playFinished(Levels(10'001, level));
    EXPECT_EQ(processor.traceAverageBufferCurrentSize(), 3u) << "of the four since the start, as many as are held";

    // Enabling restarts the count, so the four sweeps above play no part in the average below,
    // which is (-70 - 60 - 20) / 3 = -50.
    processor.setEnableTraceAverage(true);
    for (const double level : {-90, -80, -70, -60, -20})
        device.playFinished(Levels(10'001, level));

    // Five sweeps have finished since it restarted, but it takes the three that the buffer held.
    EXPECT_THAT(levels(ZTrace::Average), Each(-50));
    EXPECT_EQ(status.last(), (QVariantList{20, 3}));
    EXPECT_EQ(processor.traceAverageBufferCurrentSize(), 3u);
    device.play({-30});
    EXPECT_THAT(levels(ZTrace::Average), Each(-50)) << "the buffer dropped the oldest, the average not yet";
    EXPECT_EQ(processor.traceAverageBufferCurrentSize(), 3u);

    processor.resetTraceAverage();
    EXPECT_EQ(processor.traceAverageBufferCurrentSize(), 0u);
}

TEST_F(Traces, SweepsOfAnEarlierGroupDoNotCount)
{
    processor.setEnableTraceAverage(true);
    device.playFinished({-10, -10});
    device.playFinished({-10, -10});
    // The signal starts a new group. Levels of -10 from the old one would win every comparison in
    // the dynamic maximum if they still counted.
    emit processor.reset();
    device.playFinished({-90, -80});
    device.play({-70, -85});

    // The running sweep is included: -70 beats the finished -90 at the first point, while the
    // finished -80 beats -85 at the second.
    EXPECT_THAT(levels(ZTrace::DynamicMaximum), ElementsAre(-70, -80));
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-90, -80));
    EXPECT_THAT(levels(ZTrace::LastSweep), ElementsAre(-70, -85)) << "the current sweep, until a second has finished";
    // The buffer still holds both sweeps of the earlier group; they are only left out of the
    // traces.
    EXPECT_EQ(processor.sweeps().size(), 3);
}

TEST_F(Traces, TheDynamicMaximumForgetsASweepAsSoonAsItLeavesTheWindow)
{
    processor.setTraceAverageBufferSize(3);
    device.playFinished({-10, -10});
    device.playFinished({-50, -50});
    device.deliver({dbm(-90, 900)});
    // The window shrinks in the middle of a sweep and loses the sweep at -10. The point already
    // written keeps its -10, and the next is compared with the sweep at -50 alone.
    processor.setTraceAverageBufferSize(1);
    device.deliver({dbm(-90, 1000)});
    EXPECT_THAT(levels(ZTrace::DynamicMaximum), ElementsAre(-10, -50));
}

TEST_F(Traces, TheDynamicMaximumForgetsASweepAsSoonAsItLeavesTheBuffer)
{
    constexpr int points = 10'001; // Two of these fit a buffer of 1 MiB.
    for (const double level : {-10, -50, -50})
        device.playFinished(Levels(points, level));
    const ZSweep next = device.sweepOf(Levels(points, -90));
    device.deliver(next.mid(0, 5000));
    // The smaller buffer drops the oldest sweep, the one at -10, after 5000 points have been
    // placed. Indices up to 4999 were compared with it, those from 5000 on were not.
    processor.setMaxSweepBufferSize(1);
    device.deliver(next.mid(5000));

    const ZSweep &dynamicMaximum = processor.trace(ZTrace::DynamicMaximum);
    ASSERT_EQ(dynamicMaximum.size(), points);
    EXPECT_EQ(dynamicMaximum.at(4999).value, -10);
    EXPECT_EQ(dynamicMaximum.at(5000).value, -50);
    EXPECT_EQ(processor.sweeps().size(), 2);
}

TEST_F(Traces, TheMinMaxDetectorFeedsTheCompanionAndTheMinimum)
{
    // With this detector the antenna gain field of a delivered value carries the distance from the
    // highest level down to the lowest.
    const auto play = [this](const Levels &levels, double distanceToMinimum) {
        ZSweep sweep = device.sweepOf(levels);
        for (ZMeasurementValue &value : sweep)
            value.antennaGain = distanceToMinimum;
        device.deliver(sweep);
    };
    device.setVariable(SV::DetectorMode, 1);
    processor.setManualCalibration(1);
    play({-50, -60, -70}, 5);
    play({-52, -50, -68}, 10);

    // The calibration adds 1 to each level, so the second sweep reads -52 + 1 = -51, and its
    // companion lies 10 lower at -61.
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-51, -49, -67));
    EXPECT_THAT(levels(ZTrace::Companion), ElementsAre(-61, -59, -77));
    // The minimum holds the lowest companion of both sweeps. At the second point that is the first
    // sweep's -60 + 1 - 5 = -64, which is below the second's -59.
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-61, -64, -77));
    EXPECT_EQ(processor.trace(ZTrace::Current).last().antennaGain, 0.0);
}

TEST_F(Traces, OfARepeatedFrequencyTheHighestValueCountsWithinOneSweepOnly)
{
    device.deliver({dbm(-90, 900), dbm(-50, 950), dbm(-60, 950), dbm(-40, 1000), dbm(-30, 1000), dbm(-35, 1000)});
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-90, -50, -30));
    // Six values share three frequencies, so the head is at index 2: a repeat does not advance it.
    EXPECT_EQ(processor.currentHeadPos(), 2);

    device.deliver({dbm(-90, 900), dbm(-90, 950), dbm(-80, 1000), dbm(-70, 1000), dbm(-75, 1000)});
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-90, -90, -70));
    // At 1000 MHz the -80 came first and was held before -70 replaced it in the current sweep, so
    // the minimum keeps it.
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-90, -90, -80));
    EXPECT_THAT(levels(ZTrace::DynamicMaximum), ElementsAre(-90, -50, -30));
}

TEST_F(Traces, ALevelThatIsNoNumberIsNeverHeld)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    processor.setEnableTraceAverage(true);
    device.deliver({dbm(-90, 900), dbm(Nan, 950), dbm(-40, 1000), dbm(Nan, 1000)});
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-90, testing::IsNan(), -40));
    device.deliver({dbm(Infinite, 900), dbm(-50, 950), dbm(-45, 1000), dbm(Infinite, 1000)});
    device.deliver({dbm(-80, 900), dbm(-60, 950), dbm(-Infinite, 1000)});
    processor.finishRunningSweep();

    // The current sweep shows levels as they were measured, even infinite ones; the other traces
    // pass over them.
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-80, -60, -Infinite));
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-80, -50, -40));
    EXPECT_THAT(levels(ZTrace::DynamicMaximum), ElementsAre(-80, -50, -40));
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-90, -60, -45));
    // Each point is averaged over the sweeps that have a level there: the first over -90 and -80,
    // the second over -50 and -60, the third over -40 and -45.
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-85, -55, -42.5));
}

TEST_F(LowFrequencyTraces, InTheTimeDomainALevelThatIsNoNumberIsNeverHeld)
{
    device.setVariable(SV::Sensor, ZSensor::ElectricField);
    // A span of zero selects the time domain, where the maximum, minimum and average each show one
    // level across all 51 points.
    device.setVariable(SV::SpanFrequency, 0);
    Levels fieldStrengths(51, 300.0);
    fieldStrengths[0] = std::numeric_limits<double>::infinity();
    fieldStrengths[10] = 402;
    fieldStrengths[20] = std::numeric_limits<double>::quiet_NaN();
    fieldStrengths[30] = 249;
    device.play(fieldStrengths);

    EXPECT_EQ(levels(ZTrace::Maximum), Levels(51, 402));
    EXPECT_EQ(levels(ZTrace::Minimum), Levels(51, 249));
    // Two of the 51 values are no levels, so the sum is divided by 49.
    EXPECT_THAT(levels(ZTrace::Average), Each(DoubleNear((47 * 300.0 + 402 + 249) / 49, 1e-9)));
}

TEST_F(Traces, AFirstSweepOutOfOrderIsSortedInAllTraces)
{
    device.deliver({dbm(-90, 900), dbm(-30, 975), dbm(-60, 925), dbm(-80, 1000)});
    device.deliver({dbm(-90, 900), dbm(-50, 925), dbm(-70, 975), dbm(-80, 1000)});

    EXPECT_THAT(levelsOf(finished.value(0)), ElementsAre(-90, -60, -30, -80));
    // At 925 MHz the levels are -60 and -50, at 975 MHz -30 and -70. Unsorted traces would compare
    // the second sweep with levels of other frequencies.
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-90, -50, -30, -80));
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-90, -60, -70, -80));
}

TEST_F(LowFrequencyTraces, InTheTimeDomainASweepHas51ValuesAndTheOtherTracesAreLevels)
{
    device.setVariable(SV::Sensor, ZSensor::ElectricField);
    device.setVariable(SV::SpanFrequency, 0);
    ASSERT_TRUE(processor.isTimeDomainMode());

    Levels fieldStrengths(51, 300.0);
    fieldStrengths[10] = 402;
    fieldStrengths[20] = 249;
    device.play(fieldStrengths);
    EXPECT_TRUE(finished.isEmpty());
    // The mean is (49 * 300 + 402 + 249) / 51 = 301.
    EXPECT_THAT(levels(ZTrace::Average), Each(DoubleNear(301, 1e-9)));

    device.deliver({{351, ZUnit::VoltPerMetre, mhz(7)}});
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(levelsOf(finished[0]), fieldStrengths);
    // The value was delivered at 7 MHz, but in the time domain it is handed on with another
    // frequency.
    EXPECT_EQ(values.last().frequency, ZFrequency(950, ZFrequency::kHz));
    EXPECT_EQ(levels(ZTrace::Maximum), Levels(51, 402));
    EXPECT_EQ(levels(ZTrace::Minimum), Levels(51, 249));
    // The first point now averages (300 + 351) / 2 = 325.5 over the two sweeps. Its extra 25.5,
    // spread over 51 points, raises the mean by 0.5.
    EXPECT_THAT(levels(ZTrace::Average), Each(DoubleNear(301.5, 1e-9)));
}

/// An accumulator on its own, fed sweeps of two points at 100 and 200 MHz.
TEST_F(Traces, ASavedClearWriteIsTheLastFinishedSweepAndAHeldTraceSpansTheSweepsItHolds)
{
    processor.setEnableTraceAverage(true);
    device.playFinished({-80, -40, -80});
    device.play({-99}); // The next sweep has overwritten the first point.
    EXPECT_EQ(levelsOf(processor.savedTrace(ZTrace::LastSweep)), Levels({-80, -40, -80}));
    device.playFinished({-70, -50, -90});
    device.play({-99});
    ASSERT_EQ(finished.size(), 2);
    // The trace on show mixes two sweeps, with the running one up to the head and the finished one
    // beyond it.
    ASSERT_EQ(levels(ZTrace::Current), Levels({-99, -50, -90}));

    const ZSweep clearWrite = processor.savedTrace(ZTrace::Current);
    EXPECT_EQ(levelsOf(clearWrite), Levels({-70, -50, -90}));
    EXPECT_EQ(clearWrite.startTime(), finished[1].startTime());
    EXPECT_EQ(clearWrite.stopTime(), finished[1].stopTime());

    // The running sweep is held too, so the held traces stop no earlier than the last finished sweep.
    for (const int held : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::DynamicMaximum}) {
        const ZSweep saved = processor.savedTrace(held);
        EXPECT_EQ(saved.startTime(), finished[0].startTime()) << held;
        EXPECT_GE(saved.stopTime(), finished[1].stopTime()) << held;
    }
    EXPECT_EQ(levelsOf(processor.savedTrace(ZTrace::Maximum)), Levels({-70, -40, -80}));
    const ZSweep average = processor.savedTrace(ZTrace::Average);
    EXPECT_EQ(average.startTime(), finished[0].startTime());
    // The running sweep is not part of the average, so its stop time is exactly that of the last
    // finished sweep.
    EXPECT_EQ(average.stopTime(), finished[1].stopTime());

    // Beyond the head, a restarted trace holds the last finished sweep.
    processor.resetMaximum();
    processor.resetTraceAverage();
    for (const int restarted : {ZTrace::Maximum, ZTrace::Average}) {
        const ZSweep saved = processor.savedTrace(restarted);
        EXPECT_EQ(saved.startTime(), finished[1].startTime()) << restarted;
        EXPECT_GE(saved.stopTime(), finished[1].stopTime()) << restarted;
    }
}

// Drives an accumulator without a device or processor, so each test starts its groups and sweeps
// itself.
class TraceAccumulator : public testing::Test
{
protected:
    using Status = ZTraceAccumulator::AverageStatus;

    // Plays one whole sweep with points at 100, 200 ... MHz: it is started, filled and then
    // archived, in that order. Returns the status of the average, or nothing if archiving left
    // none. \a repeatLast places index 1 at 200 MHz again, 5 dB higher, so it suits sweeps of two
    // points only.
    std::optional<Status> play(const ScriptedDevice::Levels &levels, bool repeatLast = false)
    {
        accumulator.startSweep();
        for (int i = 0; i < levels.size(); ++i)
            accumulator.place(i, ProcessorRig::dbm(levels[i], 100.0 * (i + 1)), {}, nullptr, false);
        if (repeatLast)
            accumulator.place(1, ProcessorRig::dbm(levels.last() + 5, 200), {}, nullptr, false);
        std::optional<Status> average;
        accumulator.archiveSweep(false, average);
        return average;
    }

    ScriptedDevice::Levels levels(ZTrace::Id id) const { return levelsOf(accumulator.trace(id)); }

    ZTraceAccumulator accumulator;
};

TEST_F(TraceAccumulator, HoldsTheExtremesAndAveragesTheFinishedSweepsOfItsGroupOnly)
{
    accumulator.restartGroup(0);
    EXPECT_FALSE(play({-10, -20}));
    EXPECT_TRUE(accumulator.setAverageWanted(true, nullptr));
    const QObject view;
    // The call returns whether the average was switched on or off, and a second requester changes
    // neither.
    EXPECT_FALSE(accumulator.setAverageWanted(true, &view));

    const std::optional<Status> average = play({-30, -5});
    ASSERT_TRUE(average);
    EXPECT_EQ(average->size, 20);
    EXPECT_EQ(average->covered, 2);
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-30, -5));
    EXPECT_THAT(levels(ZTrace::LastSweep), ElementsAre(-30, -5));
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-10, -5));
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-30, -20));
    EXPECT_THAT(levels(ZTrace::DynamicMaximum), ElementsAre(-10, -5));
    // The sweep that finished before anyone wanted the average counts too: (-10 - 30) / 2 = -20
    // and (-20 - 5) / 2 = -12.5.
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-20, -12.5));

    accumulator.restartGroup(1);
    EXPECT_TRUE(accumulator.isLearning());
    // The request for the average outlives the restart, so there is a status to dereference here.
    EXPECT_EQ(play({-40, -60})->covered, 1);
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-40, -60));
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-40, -60));
    EXPECT_EQ(accumulator.sweeps().size(), 3);
}

TEST_F(TraceAccumulator, TheAverageCoversTheSweepsThatFinishedWhileNobodyWantedIt)
{
    accumulator.restartGroup(0);
    accumulator.setAverageWanted(true, nullptr);
    play({-10, -20});
    play({-20, -40});
    accumulator.setAverageWanted(false, nullptr);
    EXPECT_FALSE(play({-60, -80}));
    accumulator.setAverageWanted(true, nullptr);

    // All four sweeps count, including the one at -60 and -80 that was archived while the average
    // was off: (-10 - 20 - 60 - 30) / 4 = -30 and (-20 - 40 - 80 - 20) / 4 = -40.
    EXPECT_EQ(play({-30, -20})->covered, 4);
    EXPECT_THAT(levels(ZTrace::Average), ElementsAre(-30, -40));
}

TEST_F(TraceAccumulator, ARepeatedLastFrequencyKeepsItsHighestValue)
{
    accumulator.restartGroup(0);
    play({-10, -20}, true);
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-10, -15));
    play({-30, -40});
    accumulator.startSweep();
    accumulator.place(0, ProcessorRig::dbm(-30, 100), {}, nullptr, false);
    for (const double level : {-50.0, qQNaN(), -45.0, -60.0})
        accumulator.place(1, ProcessorRig::dbm(level, 200), {}, nullptr, false);
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-30, -45));
    // The first value, -50, was held before -45 replaced it. The later -60 is below the highest
    // value of its frequency and is dropped, so it does not reach the minimum.
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-30, -50));
}

} // namespace
