/*
 * Checks that known spurs are replaced by noise in a finished sweep while real signals keep their
 * measured levels. A test plays a row of levels through the device, the processor passes each
 * value to a suppressor as it is placed, and the result is read from the finished sweep, the raw
 * sweep or the held traces. A window is replaced before its peak has been seen, so a signal that
 * proves real has to be given back afterwards, and several tests turn on that delay. The tests of
 * the suppression file call its parser and its slip checker directly, without a device.
 */
#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/processing/suppression/zpeaksuppressionfixed.h"
#include "core/types/zstoragelocation.h"
#include "tests/core/processing/processorfixture.h"
#include "tests/support/logcapture.h"

#include <QDomDocument>

#include <algorithm>
#include <functional>
#include <set>

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;

namespace {

using Custom = ZPeakSuppressionCustom;
using LowFrequencySuppression = LowFrequencyProcessorTest;

// The sequence gives points at 910, 930, 950, 970 and 990 MHz, so the spur and the carrier each
// lie at the centre of a window. A width of 2400 kHz reaches 1200 kHz to either side, which is 6
// points of 200 kHz, or 13 points with the centre. The spur's 10 dB stay below the maxPeak of 45
// and the carrier's 60 dB exceed it.
constexpr char SpurFile[] = R"(<Spurs><DeviceConfig><Resolution frequency="1 MHz">
    <SuppressSequence start="910 MHz" stop="990 MHz" step="20 MHz" width="2400 kHz" maxPeak="45"/>
</Resolution></DeviceConfig></Spurs>)";

/// Noise of -100 dBm in steps of 200 kHz, with a spur 10 dB high at 950 MHz and a carrier 60 dB high at 970 MHz.
class PeakSuppression : public ProcessorTest
{
protected:
    // Index of 950 MHz in a sweep that starts at 900 MHz: 250 steps of 0.2 MHz are 50 MHz.
    static constexpr int Spur = 250;
    // Index of 970 MHz, 350 steps above 900 MHz. The 100 points between it and the spur keep their
    // 13-point windows well apart.
    static constexpr int Carrier = 350;

    // Member initialisers run before this body, so the noise floor is already in place when the
    // two signals are drawn on it.
    PeakSuppression()
    {
        std::fill_n(measured.begin() + Spur - 1, 3, -90);
        // Draws a skirt of five points at -80 dBm. The peak must be set after it, since the fill
        // covers the centre as well. The skirt matters to the later tests: its first two points
        // are placed before the peak can show that the carrier is real.
        std::fill_n(measured.begin() + Carrier - 2, 5, -80);
        measured[Carrier] = -40;
    }

    // Splits the sweep into three parts: indexes 244 to 256 around the spur must lie between the
    // two bounds, and the parts before and after must equal the measured levels exactly. The
    // carrier lies in the last part, so this also proves that it came back unchanged, and that
    // noise in a window without a spur was not altered.
    void expectOnlyTheSpurGone(const ZSweep &sweep, double lowest, double highest) const
    {
        const Levels levels = levelsOf(sweep);
        // A fatal check here only leaves this helper; the calling test goes on.
        ASSERT_EQ(levels.size(), measured.size());
        EXPECT_THAT(levels.mid(Spur - 6, 13), Each(AllOf(Ge(lowest), Le(highest))));
        EXPECT_EQ(levels.mid(0, Spur - 6), measured.mid(0, Spur - 6));
        EXPECT_EQ(levels.mid(Spur + 7), measured.mid(Spur + 7));
    }

    // Plays the levels as they stand at the time of the call, so a test may change them between
    // calls, and returns the finished level at the index.
    double play(int index)
    {
        device.playFinished(measured);
        return finished.last().at(index).value;
    }

    // 501 points are 500 steps of 200 kHz, a span of 100 MHz. Tests that set another range keep
    // that span, so that an index stays the same distance from the start.
    Levels measured = Levels(501, -100.0);
};

// The built-in mode puts its noise at or up to 3 dB below the floor of -100 dBm, hence the bounds.
// The second sweep shows that nothing left over from the first changes the result.
TEST_F(PeakSuppression, RemovesASpurButKeepsACarrierAndTheRawSweep)
{
    processor.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks);
    for (int sweep = 0; sweep < 2; ++sweep) {
        device.playFinished(measured);
        expectOnlyTheSpurGone(finished.last(), -103, -100);
        EXPECT_EQ(levelsOf(raw.last()), measured);
    }
}

TEST_F(PeakSuppression, ACustomFileDoesTheSame)
{
    ASSERT_TRUE(processor.setPeakSuppression(writeFile("spurs.xml", SpurFile), true));
    for (int sweep = 0; sweep < 2; ++sweep) {
        device.playFinished(measured);
        // With a file the noise spreads 1.5 dB to either side of the floor instead of lying below
        // it, so these bounds differ from those of the built-in mode.
        expectOnlyTheSpurGone(finished.last(), -101.5, -98.5);
        EXPECT_EQ(levelsOf(raw.last()), measured);
    }

    // The file lists points for 1 MHz only. Another bandwidth must not borrow that list, so the
    // spur keeps its -90 dBm.
    device.setVariable(SV::ResolutionBandwidth, 3);
    EXPECT_EQ(play(Spur), -90) << "the file has no list for this bandwidth";
}

// Where a spur is replaced by noise, a recording played again, as for a report, or by another program, gave other
// levels there each time: the noise came from a generator that each run seeded anew.
TEST_F(PeakSuppression, ReplacesASpurByTheSameNoiseEachTimeTheSweepsArePlayed)
{
    const QString file = writeFile("spurs.xml", SpurFile);
    // Each mode is applied to a fresh pair of rigs. The assertion in the second lambda ends only
    // that lambda, not the test; a file that failed to load would still be caught below by the
    // count of distinct levels.
    const std::function<void(ZSweepProcessor &)> modes[] = {
        [](ZSweepProcessor &p) { p.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks); },
        [&file](ZSweepProcessor &p) { ASSERT_TRUE(p.setPeakSuppression(file, true)); },
    };
    for (const auto &select : modes) {
        // Two separate processors stand for two runs. Playing one processor twice would not show
        // whether the noise depends on how a processor was created.
        ProcessorRig first;
        ProcessorRig again;
        for (ProcessorRig *rig : {&first, &again}) {
            select(rig->processor);
            for (int sweep = 0; sweep < 3; ++sweep)
                rig->device.playFinished(measured);
        }
        // The sizes are checked with fatal assertions because the loop below indexes both lists up
        // to 2.
        ASSERT_EQ(first.finished.size(), 3);
        ASSERT_EQ(again.finished.size(), 3);
        for (int sweep = 0; sweep < 3; ++sweep) {
            // As measured, this window holds just two levels, -100 and -90 dBm. More than three
            // distinct levels therefore also prove that the spur was replaced, so that two equal
            // but untouched sweeps cannot pass.
            const Levels window = levelsOf(first.finished[sweep]).mid(Spur - 6, 13);
            EXPECT_EQ(levelsOf(again.finished[sweep]), levelsOf(first.finished[sweep])) << sweep;
            // Still noise, not one level.
            EXPECT_GT(std::set<double>(window.begin(), window.end()).size(), 3U) << sweep;
        }
    }
}

/// A suppressor of the caller's own, which replaces each value that the processor places, still gives a real signal
/// back to the processor's sweep.
TEST_F(PeakSuppression, ASuppressorOutsideTheProcessorWritesBackIntoItsSweep)
{
    // The lambda holds this local by reference while the connection belongs to the processor,
    // which outlives it. No sweep may be played once this object is gone.
    ZPeakSuppressionFixed own(&processor, mhz(10));
    QObject::connect(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), &processor,
                     [&](ZMeasurementValue &value) {
                         own.updateData(value);
                         // The suppressor changes the value in place, and this stores it at the
                         // position being filled. Earlier positions of a signal that proves real
                         // are restored by the suppressor itself, through the processor it was
                         // given.
                         processor.updateValue(processor.currentHeadPos(), value.value);
                     });
    for (int sweep = 0; sweep < 2; ++sweep) {
        device.playFinished(measured);
        expectOnlyTheSpurGone(finished.last(), -103, -100);
    }
}

/// examine() leaves the processor's sweep alone and keeps what it gives back, with the places and the levels measured
/// there, for its caller to write.
TEST_F(PeakSuppression, ASuppressorThatExaminesKeepsWhatItGivesBackForItsCaller)
{
    ZPeakSuppressionFixed own(&processor, mhz(10));
    std::vector<ZPeakSuppression::WrittenBack> givenBack;
    QObject::connect(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), &processor,
                     [&](ZMeasurementValue &value) {
                         // Cleared before each value, so that the list copied below holds only
                         // what this one value gave back. Without it, earlier entries would be
                         // added again at every step.
                         own.clearWrittenBack();
                         own.examine(value);
                         // Writes only the current value. What was given back is merely collected,
                         // so the sweep still shows noise at those earlier positions, which the
                         // last checks rely on.
                         processor.updateValue(processor.currentHeadPos(), value.value);
                         givenBack.insert(givenBack.end(), own.writtenBack().begin(), own.writtenBack().end());
                     });
    device.playFinished(measured);

    const Levels levels = levelsOf(finished.last());
    std::vector<int> positions;
    for (const ZPeakSuppression::WrittenBack &written : givenBack) {
        positions.push_back(written.position);
        EXPECT_EQ(written.level, measured.at(written.position)) << written.position;
    }
    // The carrier rises from -80 dBm two points before its peak.
    for (const int position : {Carrier - 2, Carrier - 1}) {
        EXPECT_THAT(positions, testing::Contains(position));
        EXPECT_LT(levels.at(position), -95) << "noise stays in the sweep at " << position;
    }
}

/// The carrier's window is replaced by noise until the carrier's peak shows it to be real. The levels given back then
/// count in the held traces as if they had been placed: Max Hold would otherwise keep noise at -100 dBm where every
/// sweep measured -80 dBm.
TEST_F(PeakSuppression, ACarrierThatIsGivenBackCountsInTheHeldTraces)
{
    const QString file = writeFile("spurs.xml", SpurFile);
    // Both setters are wrapped to return a bool, so that the assertion stands in the test body,
    // where a failure ends the test.
    const std::function<bool(ZSweepProcessor &)> suppressors[] = {
        [](ZSweepProcessor &p) {
            p.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks);
            return true;
        },
        [&](ZSweepProcessor &p) { return p.setPeakSuppression(file, true); },
    };
    // Covers indexes 344 to 356, the whole window of the carrier. As every sweep is the same, the
    // maximum, the minimum and the average must all equal these levels; noise left in any one
    // sweep would shift at least one of them.
    const Levels window = measured.mid(Carrier - 6, 13);
    for (const auto &suppress : suppressors) {
        ProcessorRig rig;
        ASSERT_TRUE(suppress(rig.processor));
        rig.processor.setEnableTraceAverage(true);
        for (int sweep = 0; sweep < 3; ++sweep) {
            rig.device.playFinished(measured);
            // The sweep is checked first and fatally, since the traces can only be right if the
            // carrier was given back in the sweep itself.
            ASSERT_EQ(levelsOf(rig.finished.last()).mid(Carrier - 6, 13), window) << sweep;
            for (const ZTrace::Id id : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::DynamicMaximum, ZTrace::Average})
                EXPECT_EQ(rig.levels(id).mid(Carrier - 6, 13), window) << "trace " << id << ", sweep " << sweep;
        }
    }
}

/// A held trace restarts from the current sweep while the carrier's window is still replaced by noise. What the sweep
/// gives back then counts in that trace and in the others: the restarted trace, and Min Hold beside a restarted Max
/// Hold, would otherwise keep noise at -100 dBm where every sweep measured -80 dBm.
TEST_F(PeakSuppression, ACarrierGivenBackAfterAHeldTraceRestartsCountsInTheHeldTraces)
{
    const Levels window = measured.mid(Carrier - 6, 13);
    // Noise stands in place of -80 dBm there until the carrier's peak comes.
    constexpr int PlacedBeforeTheReset = Carrier - 1;
    // Each row names a trace and the member function that restarts it, called through the pointer
    // on the rig's processor.
    const struct
    {
        const char *trace;
        void (ZSweepProcessor::*reset)();
    } cases[] = {
        {"Max Hold", &ZSweepProcessor::resetMaximum},
        {"Min Hold", &ZSweepProcessor::resetMinimum},
        {"the dynamic maximum", &ZSweepProcessor::resetDynamicMaximum},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        ProcessorRig rig;
        rig.processor.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks);
        // A full sweep goes by before the slot is connected, so the held traces already have
        // content to be restarted from.
        rig.device.playFinished(measured);
        bool reset = false;
        QObject::connect(&rig.processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData),
                         &rig.processor, [&](const ZMeasurementValue &) {
                             // Restarts the trace once, at index 349, where the skirt points 348
                             // and 349 are placed but the peak at 350 is not. The flag keeps it to
                             // one restart, and the assertion after the sweep makes sure that this
                             // position was reached.
                             if (!reset && rig.processor.currentHeadPos() == PlacedBeforeTheReset) {
                                 reset = true;
                                 (rig.processor.*c.reset)();
                             }
                         });
        rig.device.playFinished(measured);
        ASSERT_TRUE(reset);
        ASSERT_EQ(levelsOf(rig.finished.last()).mid(Carrier - 6, 13), window);
        // All three traces are read whichever one was restarted, because the levels given back
        // must count in the restarted trace and in its neighbours alike.
        for (const ZTrace::Id id : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::DynamicMaximum})
            EXPECT_EQ(rig.levels(id).mid(Carrier - 6, 13), window) << "trace " << id;
    }
}

// The spur must stay at -90 dBm in modes that do not cover it, and in the custom mode when no file
// was loaded.
TEST_F(PeakSuppression, LeavesTheSpurInOtherModesAndWithoutAWidth)
{
    for (const auto mode : {ZSweepProcessor::Suppress20MHzPeaks, ZSweepProcessor::SuppressNFPeaks,
                            ZSweepProcessor::SuppressCustomPeaks, ZSweepProcessor::SuppressionDisabled}) {
        processor.setPeakSuppression(mode);
        EXPECT_EQ(play(Spur), -90) << mode;
    }

    processor.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks);
    // For these bandwidth indexes the 10 MHz mode has no window width. It must then leave the
    // sweep as measured, also for a negative index.
    for (const float rbwIndex : {0, -1, 15}) {
        device.setVariable(SV::ResolutionBandwidth, rbwIndex);
        EXPECT_EQ(play(Spur), -90) << rbwIndex;
    }
}

// Finds the threshold by a height on either side of it. At 950 MHz a peak of 35 dB is still taken
// for a spur and one of 36 dB is real; at 800 MHz the limit lies between 45 and 46 dB. With a
// signal factor of 2, even 69 dB at 950 MHz is suppressed.
TEST_F(PeakSuppression, TheThresholdDependsOnTheBandAndTheSignalFactor)
{
    const struct
    {
        double startMHz;
        float signalFactor;
        double height;
        bool real;
    } cases[] = {
        {750, 1, 45, false}, {750, 1, 46, true},  {900, 1, 35, false},
        {900, 1, 36, true},  {900, 2, 69, false}, {9400, 1, 1, true},
    };
    for (const auto &c : cases) {
        // The span of 100 MHz puts the tested index 50 MHz above the start: 800, 950 and 9450 MHz,
        // each a multiple of 10 MHz.
        device.setRange(mhz(c.startMHz), mhz(c.startMHz + 100));
        device.setSignalFactor(c.signalFactor);
        processor.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks);
        // Only the centre changes; its two neighbours stay at -90 dBm in every row. In the last
        // row the centre is -99 dBm, below its neighbours, and must still be kept.
        measured[Spur] = -100 + c.height;
        // The noise of this mode never lies above -100 dBm, so any level above that is the
        // measured one. The pointer difference prints the index of the row that failed.
        EXPECT_EQ(play(Spur) > -100, c.real) << &c - cases;
    }
}

TEST_F(PeakSuppression, TheUsersFileCleansFinishedSweepsWhileTheLiveModeIsOff)
{
    const ZSweep sweep = device.sweepOf(measured);
    // The fixture's processor has no suppression file yet, so the sweep comes back unchanged.
    EXPECT_EQ(processor.applyPeakSuppressionOnSweep(sweep), sweep);

    writeFile(ZStorageLocation::dataFilename("peak_suppression.xml", false), SpurFile);
    // Created after the user's file is written, so that this processor can find it.
    ProcessorRig rig;
    // A missing file, broken XML and elements nested too deeply are each refused. None of them may
    // switch the live mode on or displace the user's file, as the next checks show.
    EXPECT_FALSE(rig.processor.setPeakSuppression("missing.xml", true));
    EXPECT_FALSE(rig.processor.setPeakSuppression(writeFile("broken.xml", "<Spurs><DeviceConfig>"), true));
    EXPECT_FALSE(rig.processor.setPeakSuppression(
        writeFile("deep.xml", "<Spurs><DeviceConfig>" + nestedElements() + "</DeviceConfig></Spurs>"), true));
    EXPECT_EQ(rig.processor.peakSuppression(), ZSweepProcessor::SuppressionDisabled);
    expectOnlyTheSpurGone(rig.processor.applyPeakSuppressionOnSweep(sweep), -101.5, -98.5);
    // Both bounds are -100, so the window must hold exactly that level and no spread of noise.
    expectOnlyTheSpurGone(rig.processor.applyPeakSuppressionOnSweep(sweep, mhz(1), MarviloxDeviceType::HF, -100, 6),
                          -100, -100);

    // The capture starts just before the call, so the message found belongs to it. The file has no
    // list for 3 MHz: the sweep is returned as it was and the reason is logged, with the bandwidth
    // in hertz.
    const LogCapture log;
    EXPECT_EQ(rig.processor.applyPeakSuppressionOnSweep(sweep, mhz(3), MarviloxDeviceType::HF, -170, 0), sweep);
    EXPECT_TRUE(log.contains("early exit: config does not exist (dev=4, rbw=3000000.000000)"));
}

TEST_F(PeakSuppression, ANarrowPointDoesNotHideTheRestOfAWideWindow)
{
    // The narrow point reaches from 949.15 to 949.25 MHz and holds only index 246. It lies inside
    // the wide window of 947.7 to 950.3 MHz, which holds the spur at indexes 249 to 251. A search
    // that stopped at the narrow point would leave the spur in place.
    ASSERT_TRUE(processor.setPeakSuppression(writeFile("spurs.xml", R"(<Spurs><DeviceConfig>
        <Resolution frequency="1 MHz">
            <Suppress frequency="949.2 MHz" width="100 kHz"/>
            <Suppress frequency="949 MHz" width="2600 kHz" maxPeak="20"/>
        </Resolution></DeviceConfig></Spurs>)"),
                                             true));
    device.playFinished(measured);
    expectOnlyTheSpurGone(finished.last(), -101.5, -98.5);
}

TEST_F(PeakSuppression, AnHfConfigurationWinsOverOneForTheFourthGeneration)
{
    QByteArray onlyV4 = SpurFile;
    // The pattern includes the opening bracket, so the end tag is not touched.
    onlyV4.replace("<DeviceConfig>", R"(<DeviceConfig class="HF V4">)");
    ASSERT_TRUE(processor.setPeakSuppression(writeFile("v4.xml", onlyV4), true));
    EXPECT_LT(play(Spur), -98);

    // The added configuration for hf is empty, yet it is the one chosen. The spur therefore stays,
    // although the V4 configuration in the same file lists it.
    ASSERT_TRUE(processor.setPeakSuppression(
        writeFile("both.xml", onlyV4.replace("</Spurs>", R"(<DeviceConfig class="hf"/></Spurs>)")), true));
    EXPECT_EQ(play(Spur), -90);
}

// Levels here are linear, not in decibels, so each sensor needs limits of its own size. A value
// that is not real must end between 0 and twice the noise; a real one must be kept exactly.
TEST_F(LowFrequencySuppression, EachSensorHasItsOwnThresholdsAndNarrowBandwidthsAddTheComb)
{
    constexpr int Rbw10kHz = 6;
    constexpr int Rbw3kHz = 7;
    // 101 points from 1.4 to 1.8 MHz are 4 kHz apart, so index 34 is 1400 + 136 = 1536 kHz and
    // index 50 is 1600 kHz.
    constexpr int At1536kHz = 34;
    constexpr int At1600kHz = 50;
    // The last two rows differ only in bandwidth: the same peak of 10 at 1536 kHz is real at 10
    // kHz and suppressed at 3 kHz, where the comb is added. The rows at 1600 kHz bracket the
    // limits, between 5.5 and 6.5 for the electric field and between 1e-10 and 2e-10 for the
    // magnetic one.
    const struct
    {
        int sensor;
        int rbwIndex;
        int index;
        double noise;
        double peak;
        bool real;
    } cases[] = {
        {ZSensor::ElectricField, Rbw10kHz, At1600kHz, 1, 5.5, false},
        {ZSensor::ElectricField, Rbw10kHz, At1600kHz, 1, 6.5, true},
        {ZSensor::MagneticX, Rbw10kHz, At1600kHz, 1e-11, 1e-10, false},
        {ZSensor::MagneticX, Rbw10kHz, At1600kHz, 1e-11, 2e-10, true},
        {ZSensor::Analog, Rbw10kHz, At1600kHz, 1e-6, 3e-5, false},
        {ZSensor::ElectricField, Rbw10kHz, At1536kHz, 1, 10, true},
        {ZSensor::ElectricField, Rbw3kHz, At1536kHz, 1, 10, false},
    };
    device.setRange(mhz(1.4), mhz(1.8));
    // The mode is selected once, before the loop. It has to follow the sensor and the bandwidth as
    // each row changes them.
    processor.setPeakSuppression(ZSweepProcessor::Suppress20MHzPeaks);
    for (const auto &c : cases) {
        device.setVariable(SV::Sensor, c.sensor);
        device.setVariable(SV::ResolutionBandwidth, c.rbwIndex);
        Levels measured(101, c.noise);
        measured[c.index] = c.peak;
        device.playFinished(measured);

        const double level = finished.last().at(c.index).value;
        if (c.real)
            EXPECT_EQ(level, c.peak) << &c - cases;
        else
            EXPECT_THAT(level, AllOf(Ge(0), Le(2 * c.noise))) << &c - cases;
    }
}

// Configurations are found at any depth and under any root name. The spellings NF with Electric
// and nf with e give the same key, and the later one replaces the earlier: its only bandwidth is 1
// kHz, and 3 kHz is gone.
TEST(SuppressionFile, ListsSortedPointsByClassSensorAndBandwidth)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray(R"(<Any>
        <DeviceConfig class="NF" sensor="Electric"><Resolution frequency="3 kHz"/></DeviceConfig>
        <Group><DeviceConfig class="nf" sensor="e">
            <Resolution frequency="1 kHz">
                <Suppress frequency="250 kHz" width="2 kHz" maxPeak=" 1.5 "/>
                <SuppressSequence start="100 kHz" stop="300 kHz" step="100 kHz" maxPeak="high"/>
                <SuppressSequence start="1 kHz" stop="2 kHz" step="0"/>
                <SuppressSequence start="1 kHz" stop="9 GHz" step="10"/>
            </Resolution>
        </DeviceConfig></Group>
        <DeviceConfig class="other" sensor="?"/>
    </Any>)")));
    const LogCapture log;
    const Custom::Configurations configurations = Custom::parseConfig(document.documentElement());

    const Custom::ConfigKey electric(MarviloxDeviceType::NF, ZSensor::ElectricField);
    // A class and a sensor that are not known do not drop the configuration; it is kept under the
    // unknown type and the key for any sensor.
    EXPECT_THAT(configurations.keys(),
                ElementsAre(Custom::ConfigKey(MarviloxDeviceType::Unknown, Custom::AnySensor), electric));
    ASSERT_THAT(configurations[electric].keys(), ElementsAre(ZFrequency("1 kHz")));

    const Custom::Points points = configurations[electric].first();
    QList<qint64> kilohertz;
    for (const Custom::SuppressionPoint &point : points)
        kilohertz.append(point.frequency.intValue(ZFrequency::kHz));
    // The single point at 250 kHz is sorted in among the 100, 200 and 300 kHz of the sequence,
    // whose stop is included. The sequence with a step of 0 and the one with far too many points
    // add nothing.
    ASSERT_THAT(kilohertz, ElementsAre(100, 200, 250, 300));
    EXPECT_EQ(points[2].width, ZFrequency("2 kHz"));
    // Spaces around a number are accepted, while the text "high" in the sequence is read as 0, as
    // the point at 300 kHz shows.
    EXPECT_EQ(points[2].maxPeak, 1.5f);
    EXPECT_EQ(points[3].maxPeak, 0.0f);
    EXPECT_EQ(log.warnings().size(), 1);
}

// A spur whose point is lost to a slip is shown as a signal, and one placed elsewhere can hide a real signal.
TEST(SuppressionFile, TellsWhatOfItIsReadOtherThanWritten)
{
    const QString path = writeFile("spurs.xml", R"(<PeakSuppression><DeviceConfig class="hf" sesnor="e">
<Resolution frequency="1 MHz">
<Suppress frequency="95O MHz" widht="2 MHz" maxPeak="2O"/>
<Supress frequency="935 MHz" width="2 MHz" maxPeak="20"/>
<SuppressSequence start="100 MHz" stop="1 GHz" step="100" width="2 MHz" maxPeak=" 30 "/>
<Suppress frequency="940 MHz" width="2 MHz" maxPeak="20" comment="roof"/>
<SuppressSequence start="900 MHz" stop="96 MHz" step="10 MHz" width="2 MHz"/>
<SuppressSequence start="900 MHz" stop="960 MHz" step="0" width="2 MHz"/>
<SuppressSequence start="1 kHz" stop="9 GHz" step="10" width="2 MHz"/>
<Suppress freq="945 MHz" width="2 MHz"/>
<Suppress frequency="-949 MHz" width="2 MHz"/><Suppress frequency=" " width="2 MHz"/><Suppress frequency="955 MHz" width="0 Hz"/>
</Resolution></DeviceConfig>
<DeviceConfig class="#nf" sensor=",e"><Resolution frequency="10 Hz"><Suppress frequency="50 Hz" width="2 Hz"/>
</Resolution></DeviceConfig><DeviceConfig class="nf"><Resolution><Suppress frequency="50 Hz"/></Resolution>
</DeviceConfig></PeakSuppression>)");
    EXPECT_EQ(
        Custom::slipsInFile(path),
        QStringList({"line 1: the attribute 'sesnor' of a DeviceConfig is none that it reads; the nearest is "
                     "'sensor'",
                     "line 3: the attribute 'widht' of a Suppress is none that it reads; the nearest is 'width'",
                     "line 3: the frequency \"95O MHz\" of a Suppress is no plain frequency and is read as 95 MHz",
                     "line 3: the maxPeak \"2O\" of a Suppress is no number and is read as 0",
                     "line 4: the element <Supress> is none that it reads and is left out; the nearest is "
                     "<Suppress>",
                     "line 5: a SuppressSequence is left out: it would give its resolution more than 1000000 "
                     "points",
                     "line 7: a SuppressSequence is left out: its stop lies below its start",
                     "line 8: a SuppressSequence is left out: its step is not above 0",
                     "line 9: a SuppressSequence is left out: it would give its resolution more than 1000000 "
                     "points",
                     // Where a spur lies, if it was lost by more than a slip or given a sign too many; an
                     // analyser or a sensor that no analyser is.
                     "line 10: a Suppress has no frequency, which is read as 0 Hz",
                     "line 11: the frequency \"-949 MHz\" of a Suppress lies below 0 Hz",
                     "line 11: a Suppress has an empty frequency, which is read as 0 Hz",
                     // A window of no width holds nothing to suppress.
                     "line 11: a Suppress has no width, so that its window holds no frequency and its spur is not "
                     "suppressed",
                     "line 13: the class \"#nf\" of a DeviceConfig is none that it knows (hf, nf, or one ending in "
                     "v4): no analyser takes its configuration",
                     "line 13: the sensor \",e\" of a DeviceConfig is none that it knows (electric, static, magnetic "
                     "or analog): it is read as one for every sensor",
                     "line 14: a Resolution has no frequency, which is read as 0 Hz",
                     "line 14: a Suppress has no width, so that its window holds no frequency and its spur is not "
                     "suppressed"}));
    // A spur below the end tag of its resolution, as where that tag was moved above it, is read by nothing.
    const QString below = writeFile("below.xml", R"(<PeakSuppression><DeviceConfig class="hf">
<Resolution frequency="1 MHz"><Suppress frequency="935 MHz" width="2 MHz"/></Resolution>
<Suppress frequency="940 MHz" width="2 MHz"/>
<SuppressSequence start="900 MHz" stop="960 MHz" step="10 MHz" width="2 MHz"/></DeviceConfig>
<Resolution frequency="10 Hz"><Suppress frequency="50 Hz" width="2 Hz"/></Resolution></PeakSuppression>)");
    // Elements with correct names and values are reported here only for their place: spurs beside
    // a resolution, and a resolution beside its device configuration.
    EXPECT_EQ(Custom::slipsInFile(below),
              QStringList({"line 3: a Suppress outside every Resolution is read by nothing and left out, as where the "
                           "end tag of its Resolution was written above it",
                           "line 4: a SuppressSequence outside every Resolution is read by nothing and left out, as "
                           "where the end tag of its Resolution was written above it",
                           "line 5: a Resolution outside every DeviceConfig is read by nothing and left out, as where "
                           "the end tag of its DeviceConfig was written above it"}));
    // Reads the same file with the parser, to show that it really leaves out what the checker says
    // it does: one configuration, one bandwidth and one point remain.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(readFile(below)));
    const Custom::Configurations read = Custom::parseConfig(document.documentElement());
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read.first().size(), 1);
    EXPECT_EQ(read.first().first().size(), 1) << "the one spur inside its resolution";

    // A file that is missing or is not well-formed XML gives an empty list, so an empty list alone
    // does not prove that a file can be loaded.
    EXPECT_EQ(Custom::slipsInFile("missing.xml"), QStringList());
    EXPECT_EQ(Custom::slipsInFile(writeFile("cut.xml", "<PeakSuppression><Supp")), QStringList());

    // A spur that lost its '<' is text of its resolution, and the spur is shown as a signal.
    const QString lost = writeFile("lost.xml", R"(<PeakSuppression><DeviceConfig class="hf">
<Resolution frequency="1 MHz">Suppress frequency="935 MHz" width="2 MHz"/>
<Suppress frequency="940 MHz" width="2 MHz"/></Resolution></DeviceConfig></PeakSuppression>)");
    // Without its '<' the element is still valid XML, as a '>' may stand in text, so the file
    // loads without an error. Only the check for stray text can tell that the spur at 935 MHz is
    // lost; the intact spur on the next line gives no message.
    EXPECT_EQ(Custom::slipsInFile(lost),
              QStringList("line 2: the text \"Suppress frequency=\"935 MHz\" width=\"2 MHz\"/>\" in a <Resolution> "
                          "is read by nothing, as of an element that lost its '<', which is left out"));
}

} // namespace
