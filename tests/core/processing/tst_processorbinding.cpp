/*
 * Checks how a sweep processor binds to a device, to a profile and to the interface that holds it,
 * and what each change of device or settings does to the sweep. Most tests drive a scripted device
 * through the shared fixture: they write a variable or play levels, then read the traces, the
 * sweep group and the signal spies. A change to the sweep's boundaries takes effect in two steps,
 * since the sweep stops at once and the announcement follows from the event loop. Tests therefore
 * wait with eventually() for an announcement, and with outlastBoundaryDelay() before they assert
 * that none, or no further one, came.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/virtual/zswitchdevice.h"
#include "core/processing/profiles/zprofile.h"
#include "core/processing/zsweepprocessorinterface.h"
#include "tests/core/processing/processorfixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ProcessorBinding : public ProcessorTest
{
protected:
    /// Runs the event loop until a boundary change that is pending now would have been announced.
    [[nodiscard]] static bool outlastBoundaryDelay()
    {
        // A second, independent processor serves as the clock. Its change starts after whatever is
        // pending in the fixture, so with the same delay its announcement comes last, and no delay
        // has to be written down here.
        ProcessorRig other;
        QSignalSpy announced(&other.processor, &ZSweepProcessor::boundaryChanged);
        other.device.setVariable(SV::SweepTime, 1);
        const bool passed = eventually([&] { return !announced.isEmpty(); });
        // One more pass delivers what fell due in the same turn as the other processor's
        // announcement. Without it, a count taken right after could miss a signal.
        QCoreApplication::processEvents();
        return passed;
    }

    QSignalSpy boundary{&processor, &ZSweepProcessor::boundaryChanged};
};

// Without a device the sweep group starts at -1. The profile, the suppression and the reset
// together bring it to 0, so groups are counted even while nothing is bound.
TEST(UnboundProcessor, AnswersWithoutADevice)
{
    ZSweepProcessor processor;
    EXPECT_EQ(processor.currentSweepGroup(), -1);
    EXPECT_EQ(processor.maxSweepBufferSize(), 32);
    EXPECT_EQ(processor.peakSuppression(), ZSweepProcessor::SuppressionDisabled);
    EXPECT_EQ(processor.cache(), nullptr);
    EXPECT_FALSE(processor.ensureCached());
    EXPECT_FALSE(processor.isTimeDomainMode());
    EXPECT_EQ(processor.displayZeroLevel(), 0.0);

    ZProfile profile("gsm", {}, {});
    processor.setProfile(&profile, true);
    processor.setPeakSuppression(ZSweepProcessor::Suppress10MHzPeaks);
    emit processor.reset();
    EXPECT_EQ(processor.profileId(), "gsm");
    EXPECT_EQ(processor.currentSweepGroup(), 0);
}

// Three writes in a row must cost one pause, one announcement and one sweep reset. The state in
// between is checked before the event loop runs: the device already stands still and the maximum
// is empty, but nothing has been announced.
TEST_F(ProcessorBinding, ABurstOfChangesPausesTheDeviceForOneBoundaryChange)
{
    device.setSweeping(true);
    device.playFinished({-10, -20, -30});
    device.setVariable(SV::StartFrequency, 800);
    device.setVariable(SV::StopFrequency, 850);
    device.setVariable(SV::ResolutionBandwidth, 4);

    EXPECT_FALSE(device.isSweeping());
    EXPECT_TRUE(processor.isLearning());
    EXPECT_THAT(levels(ZTrace::Maximum), IsEmpty());
    EXPECT_EQ(boundary.size(), 0);

    ASSERT_TRUE(eventually([&] { return device.isSweeping(); }));
    // Sweeping resumes with the first announcement, so a count taken now could miss a second one
    // that is still pending.
    ASSERT_TRUE(outlastBoundaryDelay());
    EXPECT_EQ(boundary.size(), 1);
    EXPECT_EQ(device.sweepResets(), 1);

    // The new levels lie below the old -10 and -20. A maximum of -50 and -60 therefore shows that
    // nothing from before the change was held over.
    device.playFinished({-50, -60});
    EXPECT_THAT(levels(ZTrace::Maximum), ElementsAre(-50, -60));
    EXPECT_EQ(finished.last().last().frequency, mhz(850));
    EXPECT_EQ(finished.last().groupId(), processor.currentSweepGroup());
}

TEST_F(ProcessorBinding, AnIdleDeviceStaysIdle)
{
    device.setVariable(SV::SweepTime, 100);
    ASSERT_TRUE(eventually([&] { return !boundary.isEmpty(); }));
    EXPECT_FALSE(device.isSweeping());
}

// The device is idle at the first change and sweeping at the second. What the first change found
// must not decide alone whether sweeping resumes.
TEST_F(ProcessorBinding, ADeviceThatIsStartedBetweenTwoChangesEndsUpSweeping)
{
    device.setVariable(SV::SweepTime, 100);
    device.setSweeping(true);
    device.setVariable(SV::SweepTime, 200);
    ASSERT_TRUE(eventually([&] { return !boundary.isEmpty(); }));
    EXPECT_TRUE(device.isSweeping());
}

TEST_F(ProcessorBinding, SweepingResumesWhenTheBoundaryChangeIsCancelledOrCausesAnother)
{
    device.setSweeping(true);
    device.setVariable(SV::SweepTime, 100);
    processor.cancelBoundaryChange();
    // Cancelling restarts the device within the call, as no event loop has run since.
    EXPECT_TRUE(device.isSweeping());
    ASSERT_TRUE(outlastBoundaryDelay());
    EXPECT_EQ(boundary.size(), 0);

    // The slot changes another setting from inside the announcement, so a new change begins before
    // the first is done. The sweep must still be running after the second announcement.
    QObject::connect(&processor, &ZSweepProcessor::boundaryChanged, &processor,
                     [this] { device.setVariable(SV::VideoBandwidth, 3); });
    device.setVariable(SV::SweepTime, 200);
    ASSERT_TRUE(eventually([&] { return boundary.size() == 2; }));
    EXPECT_TRUE(device.isSweeping());
}

TEST_F(ProcessorBinding, TheDeviceMayGoDuringABoundaryChange)
{
    device.setSweeping(true);
    device.setVariable(SV::StartFrequency, 800);
    // The pending change outlives the device: it is still announced, but the device that was taken
    // away gets no sweep reset.
    processor.setDevice(nullptr);
    ASSERT_TRUE(eventually([&] { return boundary.size() == 1; }));
    EXPECT_EQ(device.sweepResets(), 0);

    auto doomed = std::make_unique<ScriptedDevice>();
    processor.setDevice(doomed.get());
    doomed->setVariable(SV::StartFrequency, 800);
    // Here the device is destroyed while the processor is still bound to it and a change is
    // pending. The announcement must come without touching the dead device.
    doomed.reset();
    EXPECT_TRUE(eventually([&] { return boundary.size() == 2; }));
}

TEST_F(ProcessorBinding, OnlySettingsThatConcernTheSweepRestartIt)
{
    for (const vid_t vid : {SV::DisplayRange, SV::MenuSelection, SV::DetectorMode, SV::EnableCache, SV::DisableDisplay,
                            SV::Beep, SV::UsbMeasurementData, SV::UsbResetSweep}) {
        device.setVariable(vid, 3);
        EXPECT_EQ(processor.currentSweepGroup(), 0) << vid;
    }

    // This setting opens a new group and writes the sweep reset at once, without a boundary
    // announcement.
    device.setVariable(SV::Preamplifier, 1);
    EXPECT_EQ(processor.currentSweepGroup(), 1);
    EXPECT_EQ(device.writes().last(), ScriptedDevice::Write(SV::UsbResetSweep, 1));
    ASSERT_TRUE(outlastBoundaryDelay());
    EXPECT_EQ(boundary.size(), 0);
}

TEST_F(ProcessorBinding, ValuesWaitInTheDeviceUntilItsSettingsAreKnown)
{
    device.setAnswering(false);
    device.cache()->invalidate(SV::DetectorMode);
    // Clears the recorded calls, so that the read found below is one that the played values
    // caused.
    device.forgetCalls();
    device.play({-1, -2});
    EXPECT_THAT(device.reads(), ElementsAre(SV::DetectorMode));
    EXPECT_TRUE(values.isEmpty());

    device.emitVariableRead(SV::DetectorMode, 0);
    // The held values come out ahead of the new ones, so the order of measurement survives the
    // wait.
    device.play({-3, -4});
    EXPECT_THAT(levelsOf(values), ElementsAre(-1, -2, -3, -4));
}

TEST_F(ProcessorBinding, TheDisplayUnitFollowsTheDeviceAndItsSensor)
{
    QSignalSpy unitChanged(&processor, &ZSweepProcessor::displayUnitChanged);
    QSignalSpy deviceChanged(&processor, qOverload<>(&ZSweepProcessor::deviceChanged));
    ScriptedDevice fieldMeter(MarviloxDeviceType::NF);
    processor.setDevice(&fieldMeter);
    device.play({-1, -2});
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(processor.displayUnit(), emu_find(ZUnit::Tesla));
    EXPECT_EQ(deviceChanged.size(), 1);
    EXPECT_EQ(unitChanged.size(), 0);

    processor.setDisplayUnit(emu_find(ZUnit::Gauss));
    // A static sensor keeps the chosen Gauss, while the next two sensors force a unit of their
    // own. The three unit changes are Gauss, volt per metre and volt.
    fieldMeter.setVariable(SV::Sensor, ZSensor::StaticY);
    EXPECT_EQ(processor.displayUnit(), emu_find(ZUnit::Gauss));
    fieldMeter.setVariable(SV::Sensor, ZSensor::ElectricField);
    EXPECT_EQ(processor.displayUnit(), emu_find(ZUnit::VoltPerMetre));
    fieldMeter.setVariable(SV::Sensor, ZSensor::Analog);
    EXPECT_EQ(processor.displayUnit(), emu_find(ZUnit::Volt));
    EXPECT_EQ(unitChanged.size(), 3);
}

TEST(ProcessorOnASwitch, FollowsItToAnAnalyserOfAnotherFamily)
{
    ZPreviewMarviloxDevice fieldMeter(MarviloxDeviceType::NF);
    ZPreviewMarviloxDevice analyser(MarviloxDeviceType::HFV4);
    auto *proxy = new ZSwitchDevice(&fieldMeter);
    proxy->setActive(true);
    OpenProcessor processor;
    QList<ZSweep> finished;
    QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor,
                     [&](const ZSweep &sweep) { finished.append(sweep); });
    QSignalSpy deviceChanged(&processor, qOverload<>(&ZSweepProcessor::deviceChanged));
    processor.setDevice(proxy);
    proxy->setSweeping(true);
    ASSERT_TRUE(eventually([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.last().first().frequency, ZFrequency(900, ZFrequency::kHz));
    EXPECT_EQ(finished.last().first().unit, ZUnit::Tesla);

    const int group = processor.currentSweepGroup();
    proxy->setMaster(&analyser);
    EXPECT_EQ(deviceChanged.size(), 2);
    EXPECT_GT(processor.currentSweepGroup(), group);
    EXPECT_EQ(processor.displayUnit(), emu_find(ZUnit::Dbm));
    // Drops the field meter's sweeps, so that the wait below ends with one taken after the switch.
    finished.clear();
    ASSERT_TRUE(eventually([&] { return !finished.isEmpty(); })) << "the new analyser gives no values";
    EXPECT_EQ(finished.last().first().frequency, ZFrequency(900, ZFrequency::MHz));
    EXPECT_EQ(finished.last().first().unit, ZUnit::Dbm);
    EXPECT_EQ(finished.last().size(), processor.trace(ZTrace::Maximum).size());
}

TEST_F(ProcessorBinding, SweepsCarryThePositionWhileALoggerStreams)
{
    QSignalSpy records(&processor, &ZSweepProcessor::gpsData);
    ZGpsLoggerDevice logger(&device);
    device.connectGpsDevice(&logger);
    ZGeoData position;
    position.time = QDateTime({2024, 5, 1}, {12, 0}, Qt::UTC);
    position.latitude = 4807.5f;
    position.longitude = 1131.25f;
    position.satellites = 7;
    logger.playGeoData(position);
    logger.playGeoData(position);
    ASSERT_TRUE(eventually([&] { return !records.isEmpty() && logger.lastRecord().latitude != 0; }));

    device.playFinished({-1, -2});
    device.connectGpsDevice(nullptr);
    device.playFinished({-1, -2});
    ASSERT_EQ(finished.size(), 2);
    EXPECT_FLOAT_EQ(finished[0].geoData().latitude, 4807.5f);
    EXPECT_FLOAT_EQ(raw[0].geoData().latitude, 4807.5f);
    EXPECT_TRUE(finished[1].geoData().isEmpty());
}

TEST_F(ProcessorBinding, AProfileIsAppliedOnRequestAndOnlyBorrowed)
{
    QSignalSpy changed(&processor, &ZSweepProcessor::sweepProfileChanged);
    auto profile = std::make_unique<ZProfile>("gsm", mhz(925), mhz(960));
    // With false the profile is set but the start frequency stays at 900 MHz; the same call with
    // true moves it to 925 MHz.
    processor.setProfile(profile.get(), false);
    EXPECT_EQ(processor.cache()->frequency(SV::StartFrequency), mhz(900));
    processor.setProfile(profile.get(), true);
    EXPECT_EQ(processor.cache()->frequency(SV::StartFrequency), mhz(925));

    // The caller owns the profile. Once it is destroyed the processor must answer null instead of
    // a dangling pointer.
    profile.reset();
    EXPECT_EQ(processor.profile(), nullptr);
    processor.setProfile(nullptr, true);
    EXPECT_EQ(processor.profileId(), "");
    EXPECT_EQ(changed.size(), 3);
}

TEST(ProcessorInterface, ReportsEachChangeAndOutlivesItsProcessor)
{
    struct Holder : ZSweepProcessorInterface
    {
        void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override
        {
            // By the time of the callback, processor() must already return the new one.
            EXPECT_EQ(processor(), current);
            changes.append(qMakePair(previous, current));
        }
        QList<QPair<ZSweepProcessor *, ZSweepProcessor *>> changes;
    } holder;

    ZSweepProcessor unbound;
    {
        ProcessorRig rig;
        holder.setProcessor(&unbound);
        holder.setProcessor(&unbound);
        EXPECT_FALSE(holder.isProcessorReady());
        holder.setProcessor(&rig.processor);
        EXPECT_TRUE(holder.isProcessorReady());
        // Setting the same processor twice leaves one entry. The outer parentheses keep the commas
        // of the braced list from splitting the macro's arguments.
        EXPECT_EQ(holder.changes, (decltype(holder.changes){{nullptr, &unbound}, {&unbound, &rig.processor}}));
    }
    // The rig died with its scope while the holder still pointed to its processor, so the holder
    // must have let go by itself.
    EXPECT_EQ(holder.processor(), nullptr);
}

} // namespace
