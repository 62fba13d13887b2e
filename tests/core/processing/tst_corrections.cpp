/*
 * Checks how the processor corrects delivered levels and what a change of a correction does to its
 * traces. Most tests play sweeps through the rig of the processor fixture and compare the traces,
 * the emitted values and the raw sweeps, which stay as delivered. The tests of the correction
 * chain call it directly, without a device, to reach its lookup by index and frequency. Gains of
 * the signal path are subtracted, while the manual calibration and the level matrix are added.
 */
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/zcorrectionchain_p.h"
#include "tests/core/processing/processorfixture.h"
#include "tests/support/logcapture.h"

#include <QPointer>

#include <cmath>

using testing::Each;
using testing::ElementsAre;
using testing::IsNan;

namespace {

using Corrections = ProcessorTest;
using LowFrequencyCorrections = LowFrequencyProcessorTest;

TEST_F(Corrections, TakeTheSignalPathOutOfAValueInAnyUnit)
{
    processor.setCable(table(-2));
    processor.setPreamplifier(table(33));
    processor.setAttenuator(table(-10));
    processor.setManualCalibration(1); // -20 dB in all.

    // The path gains sum to -2 + 33 - 10 = 21 dB, which is taken off, and 1 dB of manual
    // calibration is added. Decibel units so lose 20, a voltage is divided by 10 and a power by
    // 100. A count is no level and stays as it is.
    const struct
    {
        int unit;
        double delivered;
        double corrected;
    } cases[] = {
        {ZUnit::Dbm, -40, -60},    {ZUnit::DbMicroVolt, 80, 60},        {ZUnit::Volt, 5, 0.5},
        {ZUnit::Watt, 1e-6, 1e-8}, {ZUnit::WattPerSquareMetre, 300, 3}, {ZUnit::WattPerSquareCentimetre, 2, 0.02},
        {ZUnit::Count, 7, 7},
    };
    for (const auto &c : cases) {
        device.deliver({{c.delivered, quint8(c.unit), mhz(900)}});
        EXPECT_DOUBLE_EQ(values.last().value, c.corrected) << c.unit;
    }
}

TEST_F(LowFrequencyCorrections, TheSignalPathCountsForTheAnalogInputOnly)
{
    processor.setPreamplifier(table(40));
    processor.setManualCalibration(20);
    // The first value does not come from the analog input, so the preamplifier is passed over and
    // the manual 20 dB alone turn 1 into 10. For the analog input both count: -40 + 20 = -20 dB,
    // which is 0.1.
    device.play({1});
    device.setVariable(SV::Sensor, ZSensor::Analog);
    device.play({1});

    EXPECT_THAT(levelsOf(values), ElementsAre(10, testing::DoubleEq(0.1)));
}

TEST_F(LowFrequencyCorrections, EachAxisOfAThreeAxisSensorIsCorrectedAsItsMagnitude)
{
    device.setVariable(SV::Dimension, 2);
    processor.setPreamplifier(table(40));
    // 20 * log10(2) is about 6.02 dB, the factor 2 for a field strength. The 40 dB of the
    // preamplifier must not show in any of the results below.
    processor.setManualCalibration(20 * std::log10(2.0)); // Twice the field.
    device.playAxes({3, 1}, {4, 2}, {0, 2});
    device.playAxes({3, 1}, {4, 2}, {0, 2});

    using testing::DoubleEq;
    // The magnitudes are sqrt(9 + 16 + 0) = 5 and sqrt(1 + 4 + 4) = 3, doubled to 10 and 6. The
    // axes have to be scaled by the same factor, or they would no longer add up to the magnitude.
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(DoubleEq(10), DoubleEq(6)));
    EXPECT_THAT(levels(ZTrace::AxisX), ElementsAre(DoubleEq(6), DoubleEq(2)));
    EXPECT_THAT(levels(ZTrace::AxisY), ElementsAre(DoubleEq(8), DoubleEq(4)));
    EXPECT_THAT(levels(ZTrace::AxisZ), ElementsAre(DoubleEq(0), DoubleEq(4)));
    // The raw sweep holds the axes point after point: 3, 4, 0 and then 1, 2, 2. value(0) gives an
    // empty sweep if none has arrived, where an index would fail.
    EXPECT_THAT(levelsOf(raw.value(0)), ElementsAre(3, 4, 0, 1, 2, 2)) << "the raw sweep is as delivered";
}

TEST_F(Corrections, TheGainOfTheProbeOrElseTheAntennaTravelsWithTheValue)
{
    ZCalibrationData probe;
    // The probe covers the middle of the three points alone, so the first has to fall back to the
    // antenna.
    probe.addLevel(mhz(940), 3);
    probe.addLevel(mhz(960), 4);
    processor.setProbe(probe);
    processor.setAntenna(table(6));
    device.playFinished({-50, -50, -50});

    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-50, -50, -50));
    EXPECT_EQ(finished[0][0].antennaGain, 6);
    // Halfway between 940 and 960 MHz the probe has 3.5 dB. A probe's gain is kept raised by
    // ProbeGainOffset, here 10 000, which tells it from the 6 dB of an antenna in the same field.
    EXPECT_EQ(finished[0][1].antennaGain, 10'003.5);
    EXPECT_EQ(raw[0][1].antennaGain, 0);
}

TEST_F(Corrections, ANewTableRestartsTheTracesAndTheyTakeOnItsGain)
{
    QSignalSpy antenna(&processor, &ZSweepProcessor::antennaChanged);
    QSignalSpy calibration(&processor, &ZSweepProcessor::calibrationChanged);
    processor.setEnableTraceAverage(true);
    // Three sweeps of different strength, so that the maximum, the minimum and the average each
    // hold something else before the change.
    for (const double level : {-10, -90, -50})
        device.playFinished({level, level, level});

    processor.setAntenna(table(6));
    // The held and averaged traces begin again without a level: a copy of the last sweep would show its field through
    // the table before, and hold it for good wherever that was the stronger, and the dynamic maximum would take in
    // the buffered sweeps before, as -10 dBm.
    const auto restarted = {ZTrace::Maximum, ZTrace::Minimum, ZTrace::Average, ZTrace::DynamicMaximum};
    for (const auto id : restarted) {
        EXPECT_THAT(levels(id), ElementsAre(IsNan(), IsNan(), IsNan())) << id;
        // A restarted point loses its level but keeps its frequency, so the trace still matches
        // the current one point by point.
        EXPECT_EQ(processor.trace(id).at(2).frequency, processor.trace(ZTrace::Current).at(2).frequency) << id;
    }
    EXPECT_EQ(antenna.size(), 1);
    EXPECT_EQ(calibration.size(), 1);

    // The first sweep after the restart becomes the content of every restarted trace, as its
    // maximum, its minimum and its average are the same.
    device.playFinished({-50, -40, -60});
    EXPECT_EQ(processor.trace(ZTrace::Maximum)[1].antennaGain, 6);
    EXPECT_EQ(processor.trace(ZTrace::Minimum)[2].antennaGain, 6);
    EXPECT_EQ(processor.trace(ZTrace::Average)[1].antennaGain, 6);
    for (const auto id : restarted)
        EXPECT_THAT(levels(id), ElementsAre(-50, -40, -60)) << id;
}

// A level held from before a change of the correction is none of the field that is there now: an offset of -10 dB
// chosen after a sweep of -30 dBm measures -40 dBm, and the Max Hold would have kept -30 for good.
TEST_F(Corrections, NoHeldLevelOutlastsAChangeOfTheCorrection)
{
    device.playFinished({-30, -30});
    device.playFinished({-70, -70});
    device.play({-30}); // A sweep under way: its first point was measured without the offset.
    processor.setManualCalibration(-10);
    device.play({-30});
    device.playFinished({-30, -30});
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-40, -40));
    // With the points from before the offset the maximum would still be -30 and the minimum -70.
    // Both are -40, so neither the finished sweeps nor the first half of the broken one have been
    // held.
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-40, -40));
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-40, -40));

    // The new value replaces the old one and is not added to it: -30 + 10 = -20. The minimum shows
    // the restart here, since a held -40 would be lower than the new level and would stay.
    processor.setManualCalibration(10);
    device.playFinished({-30, -30});
    EXPECT_THAT(levels(ZTrace::Minimum), ElementsAre(-20, -20));
}

TEST_F(Corrections, TheLevelMatrixAppliesWhileItIsEnabledAndAlive)
{
    const QPointer matrix = new ZLevelCalibrationData(&processor);
    matrix->init();
    matrix->addSweepPair(device.sweepOf({-50, -50}), device.sweepOf({-47, -47}));
    matrix->update(0, ZLevelCalibrationData::MAX_FREQ_INDEX);
    processor.setLevelCalibration(matrix);
    // Setting the same matrix again must not dispose of it as a replaced one.
    processor.setLevelCalibration(matrix);
    // Runs pending deleteLater() calls now, as no event loop does so here. A matrix deleted by
    // mistake would be gone before the next sweep.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    device.play({-50, -50});
    processor.setLevelCalibrationEnabled(true);
    device.play({-50, -50});
    // Deleted while it is set and enabled: the processor has to notice and go back to uncorrected
    // levels, not follow a dangling pointer.
    delete matrix;
    device.play({-50, -50});
    EXPECT_THAT(levelsOf(values), ElementsAre(-50, -50, -47, -47, -50, -50));

    const QPointer owned = new ZLevelCalibrationData(&processor);
    processor.setLevelCalibration(owned);
    // A matrix that is a child of the processor is disposed of once another, or none, takes its
    // place. The deletion is deferred, so the pointer is checked after the posted events have run.
    processor.setLevelCalibration(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owned.isNull());
}

// As after a change of a table. The held traces would otherwise mix levels with and without the matrix: a strong level
// from before would stand, and the average would take in levels that were not calibrated. The exposure and a recording
// learn it from correctionChanged().
TEST_F(Corrections, SwitchingTheLevelMatrixOnOrOffOrReplacingItRestartsTheTraces)
{
    QSignalSpy corrected(&processor, &ZSweepProcessor::correctionChanged);
    // Maps a measured -50 dBm to the given level, so -47 makes an offset of +3 dB and -49 one of
    // +1 dB.
    const auto matrixOf = [this](double calibrated) {
        auto *matrix = new ZLevelCalibrationData(&processor);
        matrix->init();
        matrix->addSweepPair(device.sweepOf({-50, -50}), device.sweepOf({calibrated, calibrated}));
        matrix->update(0, ZLevelCalibrationData::MAX_FREQ_INDEX);
        return matrix;
    };
    processor.setEnableTraceAverage(true);
    processor.setLevelCalibration(matrixOf(-47)); // Not enabled: nothing changes.
    device.playFinished({-30, -30});
    device.playFinished({-50, -50});
    ASSERT_THAT(levels(ZTrace::Maximum), ElementsAre(-30, -30));
    EXPECT_EQ(corrected.size(), 0);
    // The name is empty as long as no matrix is applied, even though one is set. Once enabled, a
    // matrix without a name is told as "unnamed".
    EXPECT_EQ(processor.appliedLevelCalibrationName(), "");

    const auto expectRestarted = [this](const char *change) {
        for (const auto id : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::Average, ZTrace::DynamicMaximum})
            EXPECT_THAT(levels(id), Each(IsNan())) << change << ", trace " << id;
    };
    processor.setLevelCalibrationEnabled(true);
    expectRestarted("on");
    EXPECT_EQ(corrected.size(), 1);
    EXPECT_EQ(processor.appliedLevelCalibrationName(), "unnamed");
    device.playFinished({-50, -50});
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-47, -47));

    device.playFinished({-30, -30}); // -27 through the matrix.
    processor.setLevelCalibrationEnabled(true);
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-27, -27)) << "the same state again keeps what is held";
    EXPECT_EQ(corrected.size(), 1);

    processor.setLevelCalibrationEnabled(false);
    expectRestarted("off");
    processor.setLevelCalibrationEnabled(true);
    // Puts levels into the traces again, as otherwise the restart by the next matrix could not be
    // told from the one before.
    device.playFinished({-30, -30});
    processor.setLevelCalibration(matrixOf(-49));
    expectRestarted("another matrix");
    // On, off, on and replaced while on make four. Setting a matrix that is not enabled and
    // enabling it twice do not count.
    EXPECT_EQ(corrected.size(), 4);
}

TEST_F(Corrections, ImagesWithinTheToleranceBecomeTheZeroLevel)
{
    QSignalSpy changed(&processor, &ZSweepProcessor::imageSuppressionChanged);
    // Given in watts although the sweep is in dBm, so the comparison has to convert.
    const ZSweep reference({{1e-9, ZUnit::Watt, mhz(900)}, {1e-9, ZUnit::Watt, mhz(950)}}); // -60 dBm
    processor.setImageSuppressor(reference);
    // The same reference again is no change: the two signals counted below are one for setting it
    // and one for dropping it.
    processor.setImageSuppressor(reference);
    processor.setImageSuppressionTolerance(3);
    device.playFinished({-58, -56, -70, -70, -70});
    // The limit is -60 + 3 = -57 dBm. -58 and -70 lie below it and become the zero level, -56 lies
    // above it and stays. The last two points lie beyond 950 MHz, where the reference says
    // nothing, and keep their -70.
    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-170, -56, -170, -70, -70));
    EXPECT_THAT(levelsOf(raw[0]), ElementsAre(-58, -56, -70, -70, -70));

    emit processor.reset(); // The reference ends below the stop frequency.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_TRUE(changed.last().first().value<ZSweep>().isEmpty());
}

TEST_F(LowFrequencyCorrections, TheImageToleranceOfALinearUnitIsInPercent)
{
    processor.setImageSuppressor(device.sweepOf({2e-6, 2e-6}));
    processor.setImageSuppressionTolerance(10);
    // This reference spans the whole sweep, so it outlasts the reset and still applies to the
    // sweep that follows.
    emit processor.reset();
    // Ten percent above 2e-6 is 2.2e-6: 2.19e-6 is within it and becomes 0, 2.21e-6 is not and
    // stays.
    device.play({2.19e-6, 2.21e-6});

    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(0, 2.21e-6));
}

TEST_F(Corrections, TheZeroLevelDependsOnTheDisplayUnit)
{
    // A linear unit can show 0, but a logarithmic one has no level for it and needs a very low
    // number instead. An invalid unit gets the same as dBm.
    for (const auto &[unit, level] : {std::pair{ZUnit::Dbm, -170},
                                      {ZUnit::Invalid, -170},
                                      {ZUnit::VoltPerMetre, 0},
                                      {ZUnit::DbMicroVoltPerMetre, -200}}) {
        processor.setDisplayUnit(emu_find(unit));
        EXPECT_EQ(processor.displayZeroLevel(), level) << unit;
    }
}

TEST_F(Corrections, OnlyExistingPointsCanBeRewritten)
{
    const LogCapture log;
    device.playFinished({-1, -2});
    EXPECT_TRUE(processor.updateValue(1, -9));
    // Index 2 is one past the end of a sweep of two points. It is refused with a log line and
    // nothing is written.
    EXPECT_FALSE(processor.updateValue(2, -9));

    EXPECT_THAT(levels(ZTrace::Current), ElementsAre(-1, -9));
    // The change reaches the current trace, while the stored sweep keeps the -2 that was measured.
    EXPECT_THAT(levelsOf(processor.sweep(0)), ElementsAre(-1, -2));
    EXPECT_TRUE(log.contains("failed to update value at 2 >= 2"));
}

/// A chain with its own processor, which only its spur suppressors need, and no device.
class CorrectionChain : public testing::Test
{
protected:
    // The gains at the two frequencies can differ, so that a result looked up for the wrong one
    // shows.
    static ZCalibrationData tableOf(double at100, double at200)
    {
        ZCalibrationData data;
        data.addLevel(ProcessorRig::mhz(100), at100);
        data.addLevel(ProcessorRig::mhz(200), at200);
        return data;
    }

    /// The level and the gain of -50 dBm at \a megahertz, corrected at \a index of the sweep.
    QPair<double, double> corrected(int index, double megahertz, bool lowFrequency = false,
                                    quint8 sensor = ZSensor::Analog)
    {
        ZMeasurementValue value = ProcessorRig::dbm(-50, megahertz);
        value.sensor = sensor;
        // A default value counts as not present, and correct() must leave it so, not turn it into
        // a level.
        ZMeasurementValue none;
        chain.correct(value, none, value.frequency, index, lowFrequency);
        EXPECT_FALSE(isPresent(none));
        return {value.value, value.antennaGain};
    }

    // Declared before the chain, which is given a pointer to it and so has to be destroyed first.
    ZSweepProcessor processor;
    ZCorrectionChain chain{&processor};
};

TEST_F(CorrectionChain, LooksTheTablesUpAgainWheneverAPlaceOrTheTablesChange)
{
    using Result = QPair<double, double>;
    chain.setTable(ZCorrectionChain::Antenna, tableOf(1, 2));
    chain.setTable(ZCorrectionChain::Cable, tableOf(3, 5));
    // The cable's gain is taken off the level, -50 - 3 = -53, while the antenna's is handed on
    // beside it and leaves the level alone.
    EXPECT_EQ(corrected(0, 100), Result(-53, 1));
    EXPECT_EQ(corrected(1, 200), Result(-55, 2));
    // Index 0 was last corrected at 100 MHz. A lookup remembered by the index alone would give -53
    // and 1 again.
    EXPECT_EQ(corrected(0, 200), Result(-55, 2)); // The device has moved to another grid.
    // An index of -1 is no place in a sweep, yet the value still gets the gains of its frequency.
    EXPECT_EQ(corrected(-1, 100), Result(-53, 1));

    // The place at index 1 has been looked up already, so a new table has to make it stale: -50 -
    // 10 = -60 instead of -55.
    chain.setTable(ZCorrectionChain::Cable, tableOf(10, 10));
    EXPECT_EQ(corrected(1, 200), Result(-60, 2));
    chain.setManualCalibration(4);
    EXPECT_EQ(corrected(1, 200), Result(-56, 2));
    // The probe takes over from the antenna in the gain that travels along. The level stays at -50
    // - 10 + 4 = -56.
    chain.setTable(ZCorrectionChain::Probe, tableOf(7, 7));
    EXPECT_EQ(corrected(1, 200), Result(-56, 7 + ZMeasurementValue::ProbeGainOffset));

    // The built-in sensors of a low-frequency analyser bypass the cable, at the same place as the analog input.
    EXPECT_EQ(corrected(1, 200, true, ZSensor::MagneticX), Result(-46, 7 + ZMeasurementValue::ProbeGainOffset));
    // Back at the analog input the 10 dB of the cable count again, so what was found for a sensor
    // must not stay with the index.
    EXPECT_EQ(corrected(1, 200, true), Result(-56, 7 + ZMeasurementValue::ProbeGainOffset));
}

TEST_F(CorrectionChain, CorrectsAPresentCompanionAlike)
{
    chain.setTable(ZCorrectionChain::Attenuator, tableOf(6, 6));
    ZMeasurementValue value = ProcessorRig::dbm(-50, 100);
    ZMeasurementValue companion = ProcessorRig::dbm(-70, 100);
    // Both values are corrected in one call and lose the same 6 dB.
    chain.correct(value, companion, value.frequency, 0, false);
    EXPECT_EQ(value.value, -56);
    EXPECT_EQ(companion.value, -76);
}

} // namespace
