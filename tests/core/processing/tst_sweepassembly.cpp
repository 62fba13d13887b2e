/*
 * Feeds measured values into a sweep processor and checks how they are cut into sweeps, placed on
 * frequency points, signalled and archived. Most tests go through a processor with a scripted
 * device and look at the finished sweeps, raw sweeps and values that the fixture collects. Others
 * drive ZSweepBuffer or ZSweepAssembly directly, passing samples through the steps one at a time.
 * A sweep ends when a value at the start of the range begins the next one, so many deliveries
 * carry one value more than the sweep they test. Several receivers change settings, connect,
 * disconnect or delete the device in the middle of a signal, which fixes the order in which the
 * processor sends signals and reads its state.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/processing/zsweepassembly_p.h"
#include "core/processing/zsweepbuffer.h"
#include "core/recording/replay/zreplaydevice.h"
#include "tests/core/processing/processorfixture.h"

#include <QSignalSpy>

#include <algorithm>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using SweepAssembly = ProcessorTest;

// With Dimension set to 2, the x, y and z values of a point are combined into one magnitude. The
// base class has built the device by the time this constructor runs, so the setting is in place
// before a test body starts.
class ThreeAxes : public LowFrequencyProcessorTest
{
protected:
    ThreeAxes() { device.setVariable(SV::Dimension, 2); }
};

TEST_F(SweepAssembly, WaitsForTheStartAndEndsASweepWhenTheNextBegins)
{
    QStringList events;
    const auto note = [&](auto signal, const char *name) {
        // The name is captured by value because it is a parameter that ends when note returns,
        // whereas the list of events lives as long as the test.
        QObject::connect(&processor, signal, &processor, [&events, name] { events << name; });
    };
    note(&ZSweepProcessor::rawSweepStarted, "rawStart");
    note(&ZSweepProcessor::sweepStarted, "start");
    note(&ZSweepProcessor::rawSweepFinished, "rawEnd");
    note(&ZSweepProcessor::sweepFinished, "end");
    note(&ZSweepProcessor::rawMeasurementData, "raw");
    note(&ZSweepProcessor::synchronizing, "sync");
    note(qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), "value");

    // The range runs from 900 to 1000 MHz, so -1 arrives too late in a sweep and only causes a
    // synchronisation. The value at 900 synchronises again and opens the first sweep, which
    // therefore holds -2 and -3.
    device.deliver({dbm(-1, 1000), dbm(-2, 900), dbm(-3, 1000)});
    EXPECT_TRUE(processor.isLearning());
    device.deliver({dbm(-4, 900)});

    // The last value closes one sweep and opens the next: its raw signal comes first, then both
    // ends, then both starts, and only then the value itself.
    EXPECT_EQ(events.join(' '), "raw sync raw sync rawStart start value raw value raw rawEnd end rawStart start value");
    EXPECT_EQ(processor.currentSweepGroupCount(), 1);
    // The running sweep overwrites the previous one point by point, so the current trace shows the
    // new -4 beside the old -3.
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-4, -3));
    for (const ZSweep &sweep : {finished.value(0), raw.value(0), processor.sweep(0)}) {
        EXPECT_THAT(levelsOf(sweep), ElementsAre(-2, -3));
        EXPECT_EQ(sweep.groupId(), 0);
        EXPECT_TRUE(sweep.startTime().isValid());
        EXPECT_GE(sweep.stopTime(), sweep.startTime());
    }
}

// The signals of each value are sent only while something is connected to them, however it connects and goes.
TEST_F(SweepAssembly, SendsTheSignalsOfEachValueToWhateverIsConnectedAtTheTime)
{
    // The first sweep is completed before anything is connected, so the counts below do not
    // include the values used for synchronising.
    device.deliver({dbm(-1, 900), dbm(-2, 1000), dbm(-3, 900)});
    int raw = 0;
    int values = 0;
    const auto connectBoth = [&](QObject &receiver) {
        QObject::connect(&processor, &ZSweepProcessor::rawMeasurementData, &receiver, [&raw] { ++raw; });
        QObject::connect(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), &receiver,
                         [&values] { ++values; });
    };
    {
        QObject receiver;
        connectBoth(receiver);
        device.deliver({dbm(-4, 1000), dbm(-5, 900)});
        EXPECT_EQ(raw, 2);
        EXPECT_EQ(values, 2);
    }
    device.deliver({dbm(-6, 1000)});
    EXPECT_EQ(raw, 2) << "its receiver is gone";

    // The spy stays connected while the other receiver is connected and removed again. The value
    // signal must still be sent for the spy, without reaching the removed receiver.
    const QSignalSpy spy(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData));
    QObject other;
    connectBoth(other);
    QObject::disconnect(&processor, nullptr, &other, nullptr);
    device.deliver({dbm(-7, 900)});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(values, 2);

    // One that a receiver of the raw value connects hears the value itself.
    QObject late;
    // The new receivers are connected while the raw value of -8 is being signalled. Qt does not
    // call a connection made during an emission in that same emission, so raw stays at 2, but the
    // value signal that follows already reaches them and values becomes 3.
    const QMetaObject::Connection first =
        QObject::connect(&processor, &ZSweepProcessor::rawMeasurementData, &late, [&] { connectBoth(late); });
    device.deliver({dbm(-8, 1000)});
    EXPECT_EQ(values, 3);
    // Without this, each further raw value would connect both receivers once more and the counts
    // would grow by more than one.
    QObject::disconnect(first);
    device.deliver({dbm(-9, 900)});
    EXPECT_EQ(raw, 3);
    EXPECT_EQ(values, 4);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-9, -8));
}

// The start of a sweep is told to whatever is connected when it starts, and its receivers may change the sweep.
TEST_F(SweepAssembly, TellsTheStartOfASweepToWhateverIsConnectedAtTheTimeAndSortsWhatItChanged)
{
    device.deliver({dbm(-1, 900), dbm(-2, 1000), dbm(-3, 900)});
    int starts = 0;
    {
        QObject receiver;
        QObject::connect(&processor, &ZSweepProcessor::sweepStarted, &receiver, [&starts](ZSweep &sweep) {
            ++starts;
            // The sweep as the last one left it, which the values of this one overwrite point by point.
            sweep.swapItemsAt(0, 1);
        });
        // The value -4 completes the second sweep's points, and -5 at 900 ends that sweep and
        // starts the third, so the receiver is called once.
        device.deliver({dbm(-4, 1000), dbm(-5, 900)});
        EXPECT_EQ(starts, 1);
    }
    device.deliver({dbm(-6, 1000), dbm(-7, 900)});
    EXPECT_EQ(starts, 1) << "its receiver is gone";
    const QSignalSpy spy(&processor, &ZSweepProcessor::sweepStarted);
    device.deliver({dbm(-8, 1000), dbm(-9, 900)});
    EXPECT_EQ(spy.count(), 1);

    // Whatever a receiver did to the sweep, it is archived in the order of its frequencies.
    ASSERT_EQ(finished.size(), 4);
    // This sweep was finished before the start of the next was signalled, so the swap made by the
    // receiver must not show in it.
    EXPECT_THAT(levelsOf(finished[1]), ElementsAre(-3, -4));
    for (const ZSweep &sweep : finished)
        EXPECT_TRUE(std::is_sorted(sweep.cbegin(), sweep.cend(), frequencyLessThan)) << levelsOf(sweep).size();
}

TEST_F(SweepAssembly, ADeviceThatMissesTheStartFrequencySynchronisesOnTheSecondWrap)
{
    // The device measures from 901 to 999 in a range that starts at 900, so no value ever falls on
    // the start. The first return to 901, with -2, shows where its sweeps begin, the second, with
    // -3, opens a sweep, and the third, with -4, ends it.
    for (const double level : {-1, -2, -3, -4})
        device.deliver({dbm(level, 901), dbm(level, 950), dbm(level, 999)});

    ASSERT_EQ(finished.size(), 1);
    EXPECT_THAT(levelsOf(finished[0]), ElementsAre(-3, -3, -3));
}

TEST_F(SweepAssembly, ToleratesTheRoundingOfTheRange)
{
    // Each delivery consists of start, stop and start again, which finishes one sweep if both
    // edges are accepted. Here the edges are 0.005 MHz outside the range.
    device.deliver({dbm(-1, 899.995), dbm(-2, 1000.005), dbm(-3, 899.995)});
    ASSERT_EQ(finished.size(), 1);
    // The tolerance decides only whether the value belongs to the sweep. The point keeps the
    // frequency as delivered and is not moved to 900.
    EXPECT_EQ(finished[0].first().frequency, mhz(899.995));

    device.setRange(mhz(5000), mhz(6000));
    // At 6000 MHz a value 0.9 MHz past the end is still accepted, although 1001 MHz is refused for
    // a range that ends at 1000.
    device.deliver({dbm(-1, 5000), dbm(-2, 6000.9), dbm(-3, 5000)});
    EXPECT_EQ(finished.size(), 2);

    device.setRange(mhz(5000.5), mhz(6000));
    device.deliver({dbm(-1, 5000.499), dbm(-2, 6000), dbm(-3, 5000.499)});
    EXPECT_EQ(finished.size(), 3);
}

TEST_F(SweepAssembly, AValueOutsideTheRangeRefreshesTheSettingsUnlessItComesThroughASwitch)
{
    device.playFinished({-1, -2});
    // For a switch, the value at 1200 MHz is no sign of changed settings, so the sweep group stays
    // the first one.
    device.pretendToBe(MarviloxDeviceType::Switch);
    device.deliver({dbm(-3, 1200)});
    EXPECT_EQ(processor.currentSweepGroup(), 0);

    // Created only after the switch has been tried, so that a change of the boundaries recorded
    // here comes from the second attempt.
    QSignalSpy boundary(&processor, &ZSweepProcessor::boundaryChanged);
    device.pretendToBe(MarviloxDeviceType::Any);
    device.deliver({dbm(-3, 1200)});
    EXPECT_TRUE(device.reads().contains(SV::StopFrequency));
    EXPECT_THAT(levels(ZTrace::Maximum), IsEmpty());
    // The signal may come later through the event loop, so the test waits for it.
    EXPECT_TRUE(eventually([&] { return !boundary.isEmpty(); }));
}

TEST_F(SweepAssembly, SkipsLostValuesButRestartsOnAnotherGrid)
{
    // Five levels over 900 to 1000 MHz lie 25 MHz apart, which makes 900, 925, 950, 975 and 1000
    // the grid of this group.
    device.play({-10, -20, -30, -40, -50});
    // The values for 925 and 950 are lost. The finished sweep keeps -20 and -30 from the sweep
    // before at these points, while the raw sweep holds just the three values that came.
    device.deliver({dbm(-11, 900), dbm(-41, 975), dbm(-51, 1000), dbm(-12, 900)});
    EXPECT_THAT(levelsOf(finished.value(1)), ElementsAre(-11, -20, -30, -41, -51));
    EXPECT_THAT(levelsOf(raw.value(0)), ElementsAre(-10, -20, -30, -40, -50));
    EXPECT_THAT(levelsOf(raw.value(1)), ElementsAre(-11, -41, -51));
    EXPECT_THAT(levels(ZTrace::DynamicMaximum), ElementsAre(-10, -20, -30, -40, -50));

    values.clear();
    // 910 MHz lies on none of the learnt points, so it cannot be a lost value further on. The
    // group is given up for a new one, and the value is not signalled.
    device.deliver({dbm(-1, 910)});
    EXPECT_EQ(processor.currentSweepGroup(), 1);
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(SweepAssembly, ResettingTheHeadNeverDoublesPoints)
{
    // The reset comes while the points are still being learnt. The two values are forgotten:
    // otherwise the maximum would have more than three points or show -1 in place of -10.
    device.deliver({dbm(-1, 900), dbm(-2, 950)});
    processor.resetHeadData();
    device.playFinished({-10, -20, -30});
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-10, -20, -30));

    // Now the points are known. The value -5 has already reached the maximum and stays there, but
    // the sweep it belonged to is cut off and never counted as finished.
    device.deliver({dbm(-5, 950)});
    processor.resetHeadData();
    device.playFinished({-40, -50, -60});
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-10, -5, -30));
    EXPECT_EQ(finished.size(), 2);
}

TEST_F(SweepAssembly, ReceiversMayRestartTheGroupOrUnbindTheDevice)
{
    // A changed sweep time starts a new group from inside the signal that ends a sweep. The sweep
    // being ended must still be handed out whole, although its group is gone.
    const auto restart = QObject::connect(&processor, &ZSweepProcessor::rawSweepFinished, &processor,
                                          [this] { device.setVariable(SV::SweepTime, 50); });
    device.play({-1, -2, -3});
    device.play({-4, -5, -6});
    QObject::disconnect(restart);
    device.play({-7, -8, -9});
    EXPECT_THAT(levelsOf(finished.value(0)), ElementsAre(-1, -2, -3));
    // The earlier levels are higher than these, so none of them can have been carried over into
    // the maximum of the new group.
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-7, -8, -9));

    // The device is unbound between the start of the sweep and its first value, so the level of 0
    // must not be written to the trace.
    QObject::connect(&processor, &ZSweepProcessor::sweepStarted, &processor, [this] { processor.setDevice(nullptr); });
    device.play({0, 0, 0});
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-7, -8, -9));
}

TEST_F(SweepAssembly, AReceiverMayDestroyTheDevice)
{
    // Allocated on its own because a receiver deletes it while its play call is still running. The
    // deleting connection is made only after the first play, so that one whole sweep exists
    // beforehand.
    auto *doomed = new ScriptedDevice;
    processor.setDevice(doomed);
    doomed->play({-1, -2, -3});
    QObject::connect(&processor, &ZSweepProcessor::sweepStarted, doomed, [doomed] { delete doomed; });
    doomed->play({-4, -5, -6});

    EXPECT_EQ(processor.device(), nullptr);
    // The first sweep is ended before the start of the second is signalled, so it is complete. The
    // value -4, which led to the deletion, no longer reaches the current trace.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-1, -2, -3));
}

TEST(SweepAssemblySettings, EachValueIsPlacedUnderTheSettingsOfItsMoment)
{
    using Rig = ProcessorRig;
    // A zero span turns the range into its centre, 950 MHz, where the time domain places every value.
    const auto toTimeDomain = [](Rig &rig) { rig.device.setVariable(SV::SpanFrequency, 0); };
    // Runs a change at the moment when the given signal carries the given level. The signal is a
    // parameter because the cases below differ in whether the raw or the placed value sets off the
    // change.
    const auto onValue = [](Rig &rig, auto signal, double level, auto change) {
        QObject::connect(&rig.processor, signal, &rig.processor, [&rig, level, change](const ZMeasurementValue &v) {
            if (v.value == level)
                change(rig);
        });
    };
    const struct
    {
        const char *changer;
        std::function<void(Rig &)> deliver;
    } cases[] = {
        {"a caller between two deliveries",
         [&](Rig &rig) {
             rig.device.deliver({Rig::dbm(-4, 950)});
             toTimeDomain(rig);
             rig.device.deliver({Rig::dbm(-5, 1000)});
         }},
        {"a receiver of the raw value, for that value",
         [&](Rig &rig) {
             // The raw signal is sent before the value is placed, so a change made there already
             // applies to -5 itself.
             onValue(rig, &ZSweepProcessor::rawMeasurementData, -5, toTimeDomain);
             rig.device.deliver({Rig::dbm(-4, 950), Rig::dbm(-5, 1000)});
         }},
        {"a receiver of the value before",
         [&](Rig &rig) {
             // Both values arrive in one delivery, so the settings have to be looked at again
             // between them and not just once for each delivery.
             onValue(rig, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), -4, toTimeDomain);
             rig.device.deliver({Rig::dbm(-4, 950), Rig::dbm(-5, 1000)});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changer);
        // Each case needs its own rig, because the zero span and the connections would otherwise
        // carry over into the next one.
        Rig rig;
        rig.device.playFinished({-1, -2, -3});
        c.deliver(rig);
        ASSERT_FALSE(rig.values.isEmpty());
        EXPECT_EQ(rig.values.last().value, -5);
        // The value was delivered at 1000 MHz. Its place at 950 shows that the zero span was in
        // force when it was handled.
        EXPECT_EQ(rig.values.last().frequency, Rig::mhz(950));
        EXPECT_TRUE(rig.processor.isTimeDomainMode());
    }
}

TEST_F(SweepAssembly, ASettingThatTheCacheForgetsIsAskedForAtTheNextValue)
{
    device.playFinished({-1, -2, -3});
    // As a proxy does when it takes over a value of its master without announcing it.
    QObject::connect(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), &processor,
                     [this](const ZMeasurementValue &value) {
                         if (value.value == -4)
                             device.cache()->invalidate(SV::StopFrequency);
                     });
    // Drops the reads recorded so far, so that the one found below was made after the cache lost
    // the value.
    device.forgetCalls();
    device.deliver({dbm(-4, 950), dbm(-5, 1000)});

    EXPECT_TRUE(device.reads().contains(SV::StopFrequency));
}

TEST(SweepAssemblySettings, EachDeviceInTurnConvertsTheFrequenciesOfItsFamily)
{
    // A range is in kHz for the low-frequency family, in MHz for the others.
    const struct
    {
        const char *family;
        int start;
        int stop;
        ZFrequency::Unit unit;
    } recordings[] = {
        {"ZNFMarviloxDevice", 900, 1000, ZFrequency::kHz},
        {"ZHFV4MarviloxDevice", 900, 1000, ZFrequency::MHz},
        {"ZHFV4MarviloxDevice", 100, 200, ZFrequency::MHz},
    };
    // One processor serves all the devices, so a range converted for one of them must not be used
    // for the next. The first two have the same numbers in different units, and the last two the
    // same family with different ranges.
    OpenProcessor processor;
    QList<ZSweep> finished;
    QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor,
                     [&](const ZSweep &sweep) { finished.append(sweep); });

    for (const auto &r : recordings) {
        SCOPED_TRACE(r.family);
        ZReplayDevice device(r.family, {{"StartFrequency", r.start}, {"StopFrequency", r.stop}}, 0, {}, {});
        processor.setDevice(&device);
        finished.clear();
        const int middle = (r.start + r.stop) / 2;
        // The start comes a second time to end the sweep, which leaves three points, for instance
        // 900, 950 and 1000.
        for (const int frequency : {r.start, middle, r.stop, r.start})
            processor.processSweepData({-1, ZUnit::Dbm, ZFrequency(frequency, r.unit)});

        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0].size(), 3);
        EXPECT_EQ(finished[0].first().frequency, ZFrequency(r.start, r.unit));
        EXPECT_EQ(finished[0].last().frequency, ZFrequency(r.stop, r.unit));
        // The device goes out of scope at the end of this pass while the processor lives on, so it
        // is unbound first.
        processor.setDevice(nullptr);
    }
}

TEST_F(SweepAssembly, ValuesThatArriveDuringASignalKeepTheirOrder)
{
    // The receiver plays a second sweep while -1 is still being handled. Those values have to wait
    // behind the whole first sweep, or -4 would come before -2.
    QObject::connect(&processor, &ZSweepProcessor::synchronizing, &processor, [this] { device.play({-4, -5, -6}); });
    device.play({-1, -2, -3});

    EXPECT_THAT(levelsOf(values), ElementsAre(-1, -2, -3, -4, -5, -6));
}

TEST_F(SweepAssembly, TheBufferKeepsAsManySweepsAsFitItsLimit)
{
    // A limit below 1 is raised to 1. The last pair asks for 0, so the limit of 1 is the one in
    // force for the sweeps below.
    for (const auto &[asked, taken] : {std::pair{4096, 4096}, {2, 2}, {-5, 1}, {0, 1}}) {
        processor.setProperty("MaxBufferSize", asked);
        EXPECT_EQ(processor.maxSweepBufferSize(), taken);
    }

    for (int n = 1; n <= 25; ++n)
        device.playFinished(Levels(1000, -n));
    device.play({-1});
    // Of the sweeps at levels -1 to -25 the four oldest are dropped, which leaves those from -5 to
    // -25, 21 in all.
    ASSERT_EQ(processor.sweeps().size(), 21);
    EXPECT_EQ(processor.sweep(0).first().value, -5);
}

TEST(SweepBuffer, LongSweepsCannotHideBehindShortOnes)
{
    const ZSweep shortSweep(0, -100, 1);
    const ZSweep longSweep(0, -100, 100);
    ZSweepBuffer buffer;
    for (int i = 0; i < 1050; ++i) {
        buffer.append(i < 1000 ? shortSweep : longSweep);
        // The limit is 1000 points: it holds all the 1000 short sweeps of one point, or 10 long
        // ones of 100. The limit has to be counted in points, as a count of sweeps would let the
        // long ones pile up behind the short.
        buffer.trim(1000 * ZSweepBuffer::BytesPerPoint);
        ASSERT_LE(buffer.sweeps().count(longSweep), 20);
    }
    EXPECT_EQ(buffer.sweeps().size(), 10);
}

/// A buffer that shares its sweeps with another must let go of what it drops, or the other's spare stays shared
/// and is copied whole at every sweep; one that takes copies of its own writes the next into the last it dropped.
TEST(SweepBuffer, LetsGoOfADroppedSweepUnlessItReusesItsPoints)
{
    constexpr qint64 TwoSweeps = 2 * 10 * ZSweepBuffer::BytesPerPoint;
    ZSweepBuffer sharing;
    ZSweepBuffer copying;
    const ZSweep first(0, -100, 10);
    sharing.append(first);
    copying.appendDetached(first);
    // Kept only to compare addresses later, and never read through once the sweep has been
    // dropped.
    const ZMeasurementValue *firstCopied = &copying.sweeps().first().first();
    for (const int level : {-99, -98}) {
        sharing.append(ZSweep(0, float(level), 10));
        sharing.trim(TwoSweeps);
        copying.appendDetached(ZSweep(0, float(level), 10));
        copying.trim(TwoSweeps);
    }
    // The third sweep exceeds the limit of two, so the first was dropped. It is detached again,
    // which means that the buffer holds no reference to its points.
    EXPECT_TRUE(first.isDetached());
    ASSERT_EQ(sharing.sweeps().size(), 2);

    // This append reuses the storage of the dropped sweep: the address is the old one, and the
    // contents are the new level.
    copying.appendDetached(ZSweep(0, -96, 10));
    const ZSweep &newest = copying.sweeps().last();
    EXPECT_EQ(&newest.first(), firstCopied) << "the first sweep was the last dropped";
    EXPECT_EQ(newest.first().value, -96);
}

TEST_F(SweepAssembly, FollowsThePreviewDevice)
{
    ZPreviewMarviloxDevice preview(MarviloxDeviceType::HFV4, nullptr);
    preview.setNoiseLevel(-100, 0);
    preview.setSignal(mhz(950), -40, mhz(10));
    processor.setDevice(&preview);
    // Started only after the processor is bound, so the first values have somewhere to go.
    preview.setSweeping(true);

    ASSERT_TRUE(eventually([&] { return finished.size() >= 3; }));
    EXPECT_EQ(finished.last().size(), 50);
    EXPECT_EQ(raw.last(), finished.last());
    EXPECT_EQ(finished.last().maximum().frequency, mhz(950));
}

TEST_F(ThreeAxes, GiveMagnitudesAxisTracesAndOneRawSweepForEachSweep)
{
    for (const int sensor : {ZSensor::MagneticY, ZSensor::StaticX}) {
        SCOPED_TRACE(sensor);
        device.setVariable(SV::Sensor, sensor);
        // Cleared after the sensor is changed, so that the lists hold only what the three plays
        // below produce.
        finished.clear();
        raw.clear();
        values.clear();
        device.playAxes({1, 2}, {2, 3}, {2, 6});
        device.playAxes({1, 4}, {4, 4}, {8, 7});
        device.playAxes({2, 2}, {6, 10}, {9, 11});

        // Each value is the length of one x, y, z triple: 1, 2, 2 gives 3 and 2, 3, 6 gives 7. The
        // axis traces show the components of the last sweep.
        EXPECT_THAT(levelsOf(values), ElementsAre(3, 7, 9, 9, 11, 15));
        EXPECT_THAT(levels(ZTrace::AxisX), ElementsAre(2, 2));
        EXPECT_THAT(levels(ZTrace::AxisY), ElementsAre(6, 10));
        EXPECT_THAT(levels(ZTrace::AxisZ), ElementsAre(9, 11));
        EXPECT_EQ(raw.size(), 2);

        // Nothing follows the third sweep to end it, so it is ended by hand. Until then only two
        // raw sweeps exist.
        processor.finishRunningSweep();
        ASSERT_EQ(finished.size(), 3);
        ASSERT_EQ(raw.size(), 3);
        EXPECT_THAT(levelsOf(finished[0]), ElementsAre(3, 7));
        EXPECT_THAT(levelsOf(raw[0]), ElementsAre(1, 2, 2, 2, 3, 6));
        EXPECT_THAT(levelsOf(raw[1]), ElementsAre(1, 4, 8, 4, 4, 7));
        EXPECT_THAT(levelsOf(raw[2]), ElementsAre(2, 6, 9, 2, 10, 11));
    }
}

TEST_F(ThreeAxes, InTheTimeDomainTheRawSweepHoldsWholePointsOnly)
{
    device.setVariable(SV::SpanFrequency, 0);
    ZMeasurementValue stray(99, ZUnit::Tesla, {});
    // None of these values follows an x value, so they make no point, and their level of 99 must
    // not show up anywhere below.
    for (const int sensor : {ZSensor::MagneticY, ZSensor::MagneticZ, ZSensor::Analog}) {
        stray.sensor = quint8(sensor);
        device.deliver({stray});
    }
    // Time domain sweeps have 51 points here, so 103 points fill two and leave one that goes
    // beyond the second. Each finished sweep has 153 raw values, three for each point.
    device.playAxes(Levels(103, 1), Levels(103, 2), Levels(103, 2));

    ASSERT_EQ(finished.size(), 2);
    ASSERT_EQ(raw.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(levelsOf(finished[i]), Levels(51, 3));
        EXPECT_EQ(raw[i].size(), 153);
        EXPECT_THAT(levelsOf(raw[i].mid(0, 3)), ElementsAre(1, 2, 2));
        EXPECT_TRUE(raw[i].startTime().isValid());
    }
}

TEST_F(ThreeAxes, AServerHasCombinedThemAlready)
{
    // The dimension is still 2, but the values come already combined, so they are taken as plain
    // points and not gathered in threes.
    device.pretendToBe(MarviloxDeviceType::Network);
    device.playFinished({3, 7});

    EXPECT_THAT(levelsOf(finished.value(0)), ElementsAre(3, 7));
}

/// A sample of a sweep from 100 to 400 MHz that the settings have already been read for.
ZSweepAssembly::Sample sampleAt(double megahertz, int axis = ZSweepAssembly::AxisX, double level = 0)
{
    ZSweepAssembly::Sample sample;
    sample.value = ProcessorRig::dbm(level, megahertz);
    sample.frequency = sample.value.frequency;
    sample.start = ProcessorRig::mhz(100);
    sample.stop = ProcessorRig::mhz(400);
    sample.axis = axis;
    return sample;
}

TEST(SweepAssemblyAlone, FindsThePlaceOfEachValueDespiteLostAndRepeatedOnes)
{
    const ZSweep points(
        {ProcessorRig::dbm(0, 100), ProcessorRig::dbm(0, 200), ProcessorRig::dbm(0, 300), ProcessorRig::dbm(0, 400)});
    ZSweepAssembly assembly;
    EXPECT_TRUE(assembly.startsSweep(sampleAt(100)));
    EXPECT_FALSE(assembly.endsSweep(sampleAt(100)));

    const struct
    {
        double megahertz;
        bool fits;
        int head;
    } steps[] = {
        {200, true, 1}, {200, true, 1}, {400, true, 3}, {450, true, 4}, {150, false, 5},
    };
    assembly.startSweep();
    for (const auto &step : steps) {
        assembly.stepHead();
        EXPECT_EQ(assembly.moveHeadTo(ProcessorRig::mhz(step.megahertz), points, false), step.fits) << step.megahertz;
        EXPECT_EQ(assembly.headPosition(), step.head) << step.megahertz;
    }
    EXPECT_TRUE(assembly.endsSweep(sampleAt(100)));

    // While the group learns its points, each value is appended.
    EXPECT_TRUE(assembly.moveHeadTo(ProcessorRig::mhz(150), points, true));
    // The new value goes behind the four known points, at index 4, wherever its frequency lies.
    EXPECT_EQ(assembly.headPosition(), 4);
}

TEST(SweepAssemblyAlone, CombinesWholeThreeAxisPointsAndKeepsThemRaw)
{
    ZSweepAssembly assembly;
    // A y value with no x before it cannot begin a point and is refused.
    EXPECT_FALSE(assembly.acceptsAxisValue(sampleAt(100, 1)));
    const double levels[] = {3, 4, 12, 1, 2};
    for (int i = 0; i < 5; ++i) {
        // Gives a whole point at 100 MHz, with 3, 4 and 12, and then only x and y of a second one
        // at 200.
        ZSweepAssembly::Sample sample = sampleAt(100 + 100 * (i / 3), i % 3, levels[i]);
        ASSERT_TRUE(assembly.acceptsAxisValue(sample));
        // Has to come before combineAxis, which replaces the sample's value by the magnitude once
        // the point is whole.
        assembly.appendRaw(sample.value);
        EXPECT_EQ(assembly.combineAxis(sample), i == 2);
        if (i == 2) {
            EXPECT_EQ(sample.value.value, 13); // The square root of 9 + 16 + 144.
        }
    }
    // The two values of the unfinished point do not change the last magnitude.
    EXPECT_EQ(assembly.axisMagnitude().value, 13);

    // Takes 1 and 2 off the end, so that the raw sweep holds whole points only.
    assembly.dropIncompleteRawPoint();
    EXPECT_THAT(levelsOf(assembly.takeRawSweep()), ElementsAre(3, 4, 12));
    EXPECT_FALSE(assembly.hasRawPoints());
}

TEST(SweepAssemblyAlone, LearnsWhereADeviceThatMissesTheStartBeginsItsSweeps)
{
    ScriptedDevice device;
    ZSweepAssembly assembly;
    bool askForStart = false;
    // Neither value lies at the start of 100 MHz and the frequency only rises, so nothing can be
    // learnt yet and the start is to be asked for.
    for (const double megahertz : {250, 300}) {
        ZSweepAssembly::Sample sample = sampleAt(megahertz);
        sample.device = &device;
        ASSERT_TRUE(assembly.needsSynchronizing(sample));
        EXPECT_FALSE(assembly.synchronizeOn(sample));
        EXPECT_FALSE(assembly.learnFromUnsynchronized(sample, askForStart));
        EXPECT_TRUE(askForStart);
    }
    // Falling from 300 to 120 shows that a new sweep has begun, so 120 is learnt as the start of
    // the group. This value itself does not yet synchronise.
    ZSweepAssembly::Sample wrapped = sampleAt(120);
    wrapped.device = &device;
    EXPECT_FALSE(assembly.synchronizeOn(wrapped));
    EXPECT_FALSE(assembly.learnFromUnsynchronized(wrapped, askForStart));
    EXPECT_FALSE(askForStart);
    EXPECT_EQ(assembly.groupStart(), ProcessorRig::mhz(120));

    // The test hands the learnt start back in the sample. The same value then lies on the start
    // and synchronises.
    wrapped.start = assembly.groupStart();
    EXPECT_TRUE(assembly.synchronizeOn(wrapped));
    EXPECT_FALSE(assembly.needsSynchronizing(wrapped));
}

TEST(SweepAssemblyAlone, ReadsTheSettingsOfEachDeviceItIsGiven)
{
    ScriptedDevice first;
    ScriptedDevice second;
    // The same steps for both, so that their caches have changed as often.
    first.setRange(ProcessorRig::mhz(100), ProcessorRig::mhz(200));
    second.setRange(ProcessorRig::mhz(300), ProcessorRig::mhz(400));
    ASSERT_EQ(first.cache()->changeCount(), second.cache()->changeCount());

    // Going by the number of changes alone, the assembly would take the second device for the
    // first and keep its range of 100 to 200 MHz. The second round checks that going back to a
    // device works as well.
    ZSweepAssembly assembly;
    for (int round = 0; round < 2; ++round) {
        for (const auto &[device, megahertz] : {std::pair{&first, 150}, {&second, 350}}) {
            ZSweepAssembly::Sample sample;
            sample.value = ProcessorRig::dbm(0, megahertz);
            EXPECT_EQ(assembly.admit(sample, device), ZSweepAssembly::Admission::Admitted) << megahertz;
            EXPECT_EQ(sample.stop, ProcessorRig::mhz(megahertz + 50)) << megahertz;
        }
    }
}

// A replay asks before it plays a sweep whether each of its values lies in the range of the present settings, as the
// pipeline places it, whatever their order.
TEST(SweepAssemblyAlone, CoversASweepWhereEachOfItsValuesLiesInTheRange)
{
    ScriptedDevice device;
    device.setRange(ProcessorRig::mhz(900), ProcessorRig::mhz(1000));
    const struct
    {
        const char *name;
        QList<double> megahertz;
        bool covered;
    } cases[] = {
        {"inside", {900, 950, 1000}, true},
        {"rounded at both edges", {899.995, 950, 1000.005}, true},
        {"below", {899, 950, 1000}, false},
        {"above", {900, 950, 1001}, false},
        {"shuffled, one above", {950, 1001, 900, 925}, false},
        {"shuffled, one below", {1000, 950, 899, 925}, false},
        {"shuffled, inside", {1000, 900, 950}, true},
        {"one point", {950}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The values are appended in the order given. In the shuffled cases the one outside is
        // neither first nor last, so looking at the two ends of the sweep would miss it.
        ZSweep sweep;
        bool eachInRange = true;
        for (const double megahertz : c.megahertz) {
            sweep.append(ProcessorRig::dbm(-50, megahertz));
            ZSweepAssembly::Sample sample;
            sample.device = &device;
            sample.value = sweep.last();
            ZSweepAssembly::readSettings(sample);
            eachInRange = eachInRange && ZSweepAssembly::isInRange(sample);
        }
        // The first check confirms the expectation value by value, and the second that coversSweep
        // reaches the same answer for the whole sweep.
        EXPECT_EQ(eachInRange, c.covered);
        EXPECT_EQ(ZSweepAssembly::coversSweep(device, sweep), c.covered);
    }
}

TEST(SweepAssemblyAlone, ConvertsByTheFamilyThatTheDeviceHasNow)
{
    // The family decides the unit of the range, 900 to 1000: MHz at first, then kHz. The cache keeps its values.
    ScriptedDevice device(MarviloxDeviceType::HFV4);
    // The assembly is kept for both steps. If it still used the range converted for the first, 950
    // kHz would lie far below 900 MHz and not be admitted.
    ZSweepAssembly assembly;
    const struct
    {
        MarviloxDeviceType family;
        ZFrequency::Unit unit;
    } steps[] = {{MarviloxDeviceType::HFV4, ZFrequency::MHz}, {MarviloxDeviceType::NF, ZFrequency::kHz}};
    for (const auto &step : steps) {
        device.setType(step.family);
        ZSweepAssembly::Sample sample;
        sample.value = {0, ZUnit::Dbm, ZFrequency(950, step.unit)};
        EXPECT_EQ(assembly.admit(sample, &device), ZSweepAssembly::Admission::Admitted);
        EXPECT_EQ(sample.stop, ZFrequency(1000, step.unit));
        EXPECT_EQ(sample.lowFrequency, step.family == MarviloxDeviceType::NF);
    }
}

} // namespace
