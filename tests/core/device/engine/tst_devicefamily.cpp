/*
 * Checks how the families of device are told apart and what each one brings. Selecting a family
 * replaces the tables of variables and bandwidths but leaves the unit, which follows the last
 * sensor. A probe is owned by the caller: startProbe lends it to the family, and takeProbeAnswer
 * fills its result and ends its loop. The family's own type stays unchanged by that, so acting on
 * the result takes a separate call of select.
 */
#include "core/device/engine/zdevicefamily_p.h"
#include "core/types/zmeasurementvalue.h"
#include "core/util/zwait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Type = MarviloxDeviceType;
using Step = ZDeviceFamily::ProbeStep;

struct Answer
{
    vid_t vid;
    float value;
    Step step;
};

} // namespace

TEST(DeviceFamily, SelectsTheVariablesAndBandwidthsOfItsFamilyAlone)
{
    // One family object goes through the rows in order, so their order matters: HF comes once
    // after NF and once after V5, and must keep nothing of either.
    const struct
    {
        Type type;
        const char *has;
        vid_t id;
        const char *lacks; ///< Among them one of the family selected before.
        int bandwidths;
        const char *lastBandwidth;
    } cases[] = {
        {Type::HFV4, "DetectorMode", SV::DetectorMode, "Sensor", 15, "1500 kHz"},
        {Type::NF, "Sensor", SV::Sensor, "DetectorMode", 16, "0.3 Hz"},
        {Type::HF, "PulseMode", SV::PulseMode, "Sensor", 5, "100 kHz"},
        {Type::V5, "Preamplifier", SV::Preamplifier, "PulseMode", 15, "1500 kHz"},
        {Type::HF, "AntennaType", SV::AntennaType, "Preamplifier", 5, "100 kHz"},
    };
    ZDeviceFamily family;
    EXPECT_EQ(family.type(), Type::Unknown);
    EXPECT_TRUE(family.variables().isEmpty() && family.bandwidths().isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.has);
        family.select(c.type);
        EXPECT_EQ(family.type(), c.type);
        EXPECT_EQ(family.variables().value(c.has), c.id);
        EXPECT_EQ(family.variables().value("StartFrequency"), SV::StartFrequency);
        EXPECT_FALSE(family.variables().contains(c.lacks));
        // Has to end the test on a mismatch, because front() and back() must not be called on an
        // empty list.
        ASSERT_EQ(family.bandwidths().size(), c.bandwidths);
        EXPECT_STREQ(family.bandwidths().front().text, c.type == Type::NF ? "10 MHz" : "Full");
        EXPECT_STREQ(family.bandwidths().back().text, c.lastBandwidth);
    }
}

TEST(DeviceFamily, MeasuresInTheUnitOfTheLastSensorWhateverTheFamily)
{
    ZDeviceFamily family;
    EXPECT_EQ(family.measureUnit()->id, ZUnit::Dbm);

    const struct
    {
        int sensor;
        Type selectedAfterwards;
        int unit;
    } cases[] = {
        {ZSensor::ElectricField, Type::NF, ZUnit::VoltPerMetre},
        {ZSensor::Analog, Type::HFV4, ZUnit::Volt},
        {ZSensor::MagneticX, Type::NF, ZUnit::Tesla},
        {ZSensor::StaticZ, Type::NF, ZUnit::Tesla},
        {ZSensor::ElectricField, Type::HF, ZUnit::VoltPerMetre},
    };
    for (const auto &c : cases) {
        family.followSensor(c.sensor);
        family.select(c.selectedAfterwards);
        EXPECT_EQ(family.measureUnit()->id, c.unit) << c.sensor;
    }
}

TEST(DeviceFamily, ProbeTellsTheFamilyFromTheAnswers)
{
    // A negative value says that the device lacks the variable. A gain of -1 gives NF at once; a
    // gain of 3.5 asks for the preamplifier, and -1 there gives HF. Zero counts as present, so 0
    // and 0 end in HFV4.
    const struct
    {
        const char *story;
        std::vector<Answer> answers;
        Type family;
    } cases[] = {
        {"no antenna gain", {{SV::AntennaGain, -1, Step::PassOn}}, Type::NF},
        {"antenna gain, no preamplifier",
         {{SV::AntennaGain, 3.5F, Step::AskPreamplifier}, {SV::Preamplifier, -1, Step::PassOn}},
         Type::HF},
        {"antenna gain of 0 dB and a preamplifier that is off",
         {{SV::AntennaGain, 0, Step::AskPreamplifier}, {SV::Preamplifier, 0, Step::PassOn}},
         Type::HFV4},
        {"other answers between",
         {{SV::ReferenceLevel, -1, Step::PassOn},
          {SV::AntennaGain, 2, Step::AskPreamplifier},
          {SV::StartFrequency, 100, Step::PassOn},
          {SV::AntennaGain, 2, Step::AskPreamplifier},
          {SV::Preamplifier, 1, Step::PassOn}},
         Type::HFV4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.story);
        ZDeviceFamily family;
        FamilyProbe probe;
        family.startProbe(&probe);
        for (const Answer &answer : c.answers) {
            // Checked before each answer, so a decision that comes too early fails: in the last
            // row a reference level of -1 and a repeated gain must leave the probe open.
            EXPECT_TRUE(family.isProbing());
            EXPECT_FALSE(probe.result);
            EXPECT_EQ(family.takeProbeAnswer(answer.vid, answer.value), answer.step) << answer.vid;
        }
        EXPECT_EQ(probe.result, c.family);
        EXPECT_FALSE(family.isProbing());

        EXPECT_EQ(family.takeProbeAnswer(SV::AntennaGain, 3), Step::PassOn);
        EXPECT_EQ(probe.result, c.family);
        EXPECT_EQ(family.type(), Type::Unknown);
    }
}

TEST(DeviceFamily, ProbeEndsItsWaitAndGivesWayToALaterOneOrItsEnd)
{
    ZDeviceFamily family;
    FamilyProbe earlier;
    FamilyProbe probe;
    family.startProbe(&earlier);
    family.startProbe(&probe);
    // The timer fires once the loop runs, so the answer arrives while the caller waits. A
    // preamplifier answer decides by itself, even without a gain before it.
    QTimer::singleShot(0, &probe.loop, [&] {
        EXPECT_TRUE(probe.loop.isRunning());
        family.takeProbeAnswer(SV::Preamplifier, -1);
        EXPECT_FALSE(probe.loop.isRunning());
    });
    ZWait::run(probe.loop, 20'000);
    EXPECT_EQ(probe.result, Type::HF);
    EXPECT_FALSE(earlier.result);

    FamilyProbe ended;
    family.startProbe(&ended);
    family.endProbe();
    EXPECT_FALSE(family.isProbing());
    // With a probe still open, 3 would return AskPreamplifier and -1 would set the result to NF.
    EXPECT_EQ(family.takeProbeAnswer(SV::AntennaGain, 3), Step::PassOn);
    EXPECT_EQ(family.takeProbeAnswer(SV::AntennaGain, -1), Step::PassOn);
    EXPECT_FALSE(ended.result);
}
