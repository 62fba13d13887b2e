/*
 * Applies profiles to virtual analysers and records each variable they are told to write, then
 * goes the other way and captures profiles from a processor bound to such a device. writesTo
 * builds a new device for each call, so a returned list holds the writes of that one application.
 * The capture tests share a fixture whose processor is bound to its device before the test body
 * runs. One of them sends a captured profile through a file to a second device, which joins the
 * two directions.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "core/processing/zsweepprocessor.h"
#include "tests/support/testutil.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Settings = QMap<QString, float>;
using Writes = std::vector<std::pair<vid_t, float>>;

ZFrequency mhz(int megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

/// What \a profile sends to a device of this family; nothing at all when it refuses the device.
std::optional<Writes> writesTo(MarviloxDeviceType family, const ZProfile &profile,
                               ZProfile::Bounds bounds = ZProfile::Bounds::AsWritten)
{
    ZPreviewMarviloxDevice device(family);
    Writes writes;
    QObject::connect(&device, &ZMarviloxDevice::variableWritten, &device,
                     [&](vid_t vid, float value) { writes.emplace_back(vid, value); });

    if (profile.applySettings(&device, bounds))
        return writes;
    // A refusal has to come before the first write. The caller can then tell a refused device,
    // which gives nullopt, from an accepted profile that had nothing to send, which gives an empty
    // list.
    EXPECT_TRUE(writes.empty());
    return std::nullopt;
}

class ProfileCapture : public testing::Test
{
protected:
    ProfileCapture() { processor.setDevice(&device); }

    // The caller of fromProcessor owns the raw pointer, so it is wrapped at once and a failed
    // assertion cannot leak the profile.
    std::unique_ptr<ZProfile> capture() { return std::unique_ptr<ZProfile>(ZProfile::fromProcessor(&processor)); }

    // Declared before the processor, so the device is built first and destroyed last, and the
    // processor's pointer to it holds for the whole test.
    ZPreviewMarviloxDevice device{MarviloxDeviceType::HFV4};
    ZSweepProcessor processor;
};

} // namespace

TEST(ProfileApplying, SendsWhatTheDeviceKnowsInNameOrder)
{
    // The settings are added out of name order, so the sorted result cannot come from the order of
    // insertion. The profile's own bound wins over a setting of the same name: StartFrequency is
    // set to 1, yet 925 is sent. Sensor is sent to neither family.
    ZProfile profile("gsm", mhz(925), mhz(960));
    profile.updateSetting("SweepTime", 50);
    profile.updateSetting("StartFrequency", 1);
    profile.updateSetting("ResolutionBandwidth", 3);
    profile.updateSetting("Sensor", 6);

    EXPECT_EQ(
        writesTo(MarviloxDeviceType::HFV4, profile),
        Writes(
            {{SV::ResolutionBandwidth, 3}, {SV::StartFrequency, 925}, {SV::StopFrequency, 960}, {SV::SweepTime, 50}}));
    // V5 is not sent the sweep time, so the same profile gives one write fewer.
    EXPECT_EQ(writesTo(MarviloxDeviceType::V5, profile),
              Writes({{SV::ResolutionBandwidth, 3}, {SV::StartFrequency, 925}, {SV::StopFrequency, 960}}));

    // The low-frequency family counts in kilohertz.
    EXPECT_EQ(writesTo(MarviloxDeviceType::NF, ZProfile("open", {}, mhz(1))), Writes({{SV::StopFrequency, 1000}}));
}

// A digit too many in a file made the analyser sweep to 96.5 GHz, or pick a bandwidth that its list has not.
TEST(ProfileApplying, LeavesOutWhatTheAnalyserDoesNotTakeWhereItsBoundsAreKept)
{
    // Three values are out of bounds: 96500 MHz is above the limit of 10000 MHz, 99 is past the
    // end of the bandwidth list, and a sweep time has to be above 0. Each is dropped singly, so
    // 875 MHz and the attenuation of 20 are still sent.
    ZProfile profile("slip", mhz(875), mhz(96500));
    profile.updateSetting("ResolutionBandwidth", 99);
    profile.updateSetting("SweepTime", 0);
    profile.updateSetting("AttenuationFactor", 20);

    EXPECT_EQ(writesTo(MarviloxDeviceType::HFV4, profile, ZProfile::Bounds::Kept),
              Writes({{SV::AttenuationFactor, 20}, {SV::StartFrequency, 875}}));
    // A recording's own settings are replayed as written.
    EXPECT_EQ(writesTo(MarviloxDeviceType::HFV4, profile), Writes({{SV::AttenuationFactor, 20},
                                                                   {SV::ResolutionBandwidth, 99},
                                                                   {SV::StartFrequency, 875},
                                                                   {SV::StopFrequency, 96500},
                                                                   {SV::SweepTime, 0}}));

    const ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    // The setting is an index into the device's list of bandwidths, so the greatest one accepted
    // is the size less one.
    const QString range = QString::number(device.resolutionBandwidths().size() - 1);
    // The messages follow the name order of the variables, with the profile's end standing in the
    // place of StopFrequency.
    EXPECT_EQ(profile.beyondBounds(device),
              QStringList({"its setting ResolutionBandwidth \"99\" is not a value that the analyser takes, which is 0 "
                           "to "
                               + range + ": the analyser keeps its own",
                           "its end \"96500 MHz\" is not a value that the analyser takes, which is 0 to 10000 MHz: the "
                           "analyser keeps its own",
                           "its setting SweepTime \"0 ms\" is not a value that the analyser takes, which is above 0 to "
                           "65535 ms: the analyser keeps its own"}));
    // A setting named as a bound is the bound's, where the profile gives none.
    ZProfile open("open", {}, {});
    // The profile has no end of its own, so this setting is checked against the same limit, and
    // the message names the setting instead of the end.
    open.updateSetting("StopFrequency", 20000);
    EXPECT_EQ(open.beyondBounds(device), QStringList("its setting StopFrequency \"20000 MHz\" is not a value that the "
                                                     "analyser takes, which is 0 to 10000 MHz: the analyser keeps its "
                                                     "own"));
    EXPECT_EQ(ZProfile("gsm", mhz(925), mhz(960)).beyondBounds(device), QStringList());

    // A band written from its end is swept from the one up to the other; a recording's, as written.
    const ZProfile reversed("reversed", mhz(965), mhz(96));
    EXPECT_EQ(writesTo(MarviloxDeviceType::HFV4, reversed, ZProfile::Bounds::Kept),
              Writes({{SV::StartFrequency, 96}, {SV::StopFrequency, 965}}));
    EXPECT_EQ(writesTo(MarviloxDeviceType::HFV4, reversed),
              Writes({{SV::StartFrequency, 965}, {SV::StopFrequency, 96}}));
}

TEST(ProfileApplying, RefusesAnotherFamilyAndAMissingDevice)
{
    // A profile marked for HF is accepted by a V5 device but refused by an NF one.
    ZProfile profile("hf", mhz(925), mhz(960));
    profile.setValidDevice(MarviloxDeviceType::HF);
    EXPECT_FALSE(writesTo(MarviloxDeviceType::NF, profile));
    EXPECT_TRUE(writesTo(MarviloxDeviceType::V5, profile));

    // Without a device there is nothing to write to or read from: applying returns false, and
    // capturing gives null just as it does for a null processor.
    ZSweepProcessor unbound;
    EXPECT_FALSE(profile.applySettings(&unbound));
    EXPECT_FALSE(ZProfile::fromProcessor(&unbound));
    EXPECT_FALSE(ZProfile::fromProcessor(nullptr));
}

TEST_F(ProfileCapture, CarriesTheSettingsThroughAFileToASecondDevice)
{
    const std::pair<vid_t, float> settings[] = {
        {SV::StartFrequency, 1880}, {SV::StopFrequency, 1900},   {SV::ResolutionBandwidth, 4},
        {SV::SweepTime, 75},        {SV::AttenuationFactor, 20},
    };
    for (const auto &[vid, value] : settings)
        device.setVariable(vid, value);

    const auto captured = capture();
    ASSERT_TRUE(captured);
    // With no profile set, the id is made of "_empty", the device's label and the time of the
    // capture in seconds, joined by colons. The time is read from behind the last colon and may be
    // up to 600 seconds off.
    EXPECT_TRUE(captured->id().startsWith("_empty:" + device.label() + ':')) << captured->id();
    EXPECT_NEAR(captured->id().section(':', -1).toLongLong(), QDateTime::currentSecsSinceEpoch(), 600);
    EXPECT_EQ(captured->source(), ':' + device.label());
    EXPECT_EQ(captured->flags(), ZProfile::Hidden | ZProfile::Modified);
    ASSERT_TRUE(captured->saveToFile("captured.profile"));

    const std::unique_ptr<ZProfile> loaded(ZProfile::fromFile("captured.profile"));
    ASSERT_TRUE(loaded);
    // The capture came from an HFV4 device but is marked for HF, which lets the second HFV4 device
    // below accept it.
    EXPECT_EQ(loaded->validDevice(), MarviloxDeviceType::HF);
    EXPECT_EQ(loaded->begin(), mhz(1880));
    EXPECT_EQ(loaded->end(), mhz(1900));

    ZPreviewMarviloxDevice second(MarviloxDeviceType::HFV4);
    processor.setDevice(&second);
    ASSERT_TRUE(loaded->applySettings(&processor));
    for (const auto &[vid, value] : settings)
        EXPECT_EQ(second.getVariable(vid, 0), value) << "variable " << vid;
}

TEST_F(ProfileCapture, LeavesOutWhatIsUnknownOrCannotBeRead)
{
    // The cache is emptied first, so the capture sees only what is announced below. An antenna
    // type of -1 is an ordinary value and is kept, while UnknownVariableValue and the Beep of 200
    // are left out. StartFrequency has no value, so the captured profile has no beginning.
    device.cache()->clear();
    device.emitVariableRead(SV::StopFrequency, 1000);
    device.emitVariableRead(SV::SweepTime, UnknownVariableValue);
    device.emitVariableRead(SV::AntennaType, -1);
    device.emitVariableRead(SV::Beep, 200);
    device.cache()->invalidate(SV::StartFrequency);

    const auto captured = capture();
    EXPECT_EQ(captured->settings(), Settings({{"AntennaType", -1}, {"StopFrequency", 1000}}));
    EXPECT_TRUE(captured->begin().isNull());
    EXPECT_EQ(captured->end(), mhz(1000));
}

TEST_F(ProfileCapture, BringsOnlyTheSettingsOfTheCurrentProfileUpToDate)
{
    // The profile names SweepTime and Sensor only. The capture takes the device's 80 for the
    // first, keeps the profile's 6 for the second, and leaves out the attenuation because the
    // profile does not name it.
    ZProfile base(QByteArray(R"(<profile id="dect"><validdevice>all</validdevice><label>DECT</label>
        <description>Cordless</description><setting variable="SweepTime">50</setting>
        <setting variable="Sensor">6</setting><overlaydata/></profile>)"));
    processor.setProfile(&base, true);
    device.setVariable(SV::SweepTime, 80);
    device.setVariable(SV::AttenuationFactor, 10);

    const auto captured = capture();
    EXPECT_TRUE(captured->id().startsWith("dect:")) << captured->id();
    EXPECT_EQ(captured->settings(), Settings({{"Sensor", 6}, {"SweepTime", 80}}));
    EXPECT_EQ(captured->validDevice(), MarviloxDeviceType::Any);
    EXPECT_EQ(captured->label(), "DECT");
    EXPECT_EQ(captured->description(), "Cordless");
    EXPECT_TRUE(captured->channelData() == base.channelData());
    // The capture is a profile of its own, so the one in use still has its 50.
    EXPECT_EQ(base.settings().value("SweepTime"), 50);
}
