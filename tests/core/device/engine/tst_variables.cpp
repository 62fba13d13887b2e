/*
 * Runs a ZMarviloxDevice against an analyser played by the test and compares request bytes,
 * emitted signals and cached values. A test opens a model, calls the device, checks the bytes with
 * expect() and answers with reply(). Replies carry no variable id, so the device matches them to
 * its requests by order, and a test has to answer in that order.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "tests/core/device/engine/enginerig.h"

#include <QTimer>

using namespace MarviloxProtocol;
using Type = MarviloxDeviceType;

namespace {

const QByteArray Accepted = bytes("21 00");
const QByteArray Refused = bytes("21 01");

QByteArray answer(float value)
{
    return frame(UST_GETSTPRES, StatusOk, value);
}

class Variables : public EngineRig
{
protected:
    /// The value that goes to the analyser when \a vid is set to \a value.
    float sent(vid_t vid, float value)
    {
        device->setVariable(vid, value);
        // Seven bytes make one write: the code, two bytes of id and four of value.
        FieldReader fields(analyser->awaitRequests(7));
        EXPECT_EQ(fields.next<vid_t>(), vid);
        device->purge(true, false);
        return fields.next<float>();
    }
};

} // namespace

TEST_F(Variables, RepliesAnswerTheReadsInOrder)
{
    open(Type::HFV4);
    QSignalSpy reads(device.get(), &ZMarviloxDevice::variableRead);
    // Variable 2 is asked for twice but goes out once, as its first read is still unanswered.
    for (const vid_t vid : {1, 2, 2, 30, 5, 6, 3, 4})
        device->getVariable(vid);
    expect(bytes("20 0100  20 0200  20 1e00  20 0500  20 0600  20 0300  20 0400"));

    const QByteArray failure = frame(UST_GETSTPRES, quint8(1), 7.0F);
    // The same 5000.001 is announced as 5000 for variable 2 but unchanged for variable 5. The 7
    // behind a failure status is ignored in favour of -1.
    reply(answer(433.9999F) + answer(5000.001F) + answer(5000.01F) + answer(5000.001F) + failure + answer(103)
          + failure);
    EXPECT_EQ(takeEmissions(reads),
              (QStringList{"1 433.9999", "2 5000", "30 5000.01", "5 5000.001", "6 -1", "3 12", "4 -1"}));

    // Cached values, failures among them, are announced as they are and cost no request.
    device->getVariable(3);
    device->getVariable(6);
    EXPECT_EQ(takeEmissions(reads), (QStringList{"3 12", "6 -1"}));
    device->logout();
    expect(bytes("02"));
    EXPECT_FALSE(device->isVerified());
}

TEST_F(Variables, BlockingReadEndsWithTheReplyTheTimeOutOrTheDevice)
{
    // Long enough that a wait can end only by the event under test.
    constexpr int Never = 600'000;
    open(Type::HFV4);
    // Posts the action to the event loop, which runs it while getVariable() blocks; called
    // directly, it would come before the request.
    const auto soon = [](auto action) { QTimer::singleShot(0, action); };

    soon([&] { analyser->send(answer(103)); });
    EXPECT_EQ(device->getVariable(SV::ResolutionBandwidth, Never), 12);
    EXPECT_EQ(device->getVariable(SV::ResolutionBandwidth, Never), 12);

    EXPECT_EQ(device->getVariable(SV::SweepTime, 20), -1);
    soon([&] { analyser->send(answer(50) + answer(-20)); });
    EXPECT_EQ(device->getVariable(SV::ReferenceLevel, Never), -20) << "The late reply belongs to the earlier read";

    // The wait must survive the deletion of its own device and return -1 without touching it.
    soon([&] { device.reset(); });
    EXPECT_EQ(device->getVariable(SV::AttenuationFactor, Never), -1);
}

TEST_F(Variables, WritesAreConfirmedOrLeaveNothingCached)
{
    open(Type::HFV4);
    QSignalSpy writes(device.get(), &ZMarviloxDevice::variableWritten);
    device->setVariable(SV::ResolutionBandwidth, 12);
    device->setVariable(SV::VideoBandwidth, 2);
    device->setVariable(SV::CableType, -1);
    device->setVariable(SV::MenuSelection, 1);
    expect(bytes("21 0300 0000ce42  21 0400 00000040  21 0e00 000080bf  21 c100 0000803f"));

    reply(Accepted + Refused + Accepted + Accepted);
    // A signal of -1 is ambiguous: it reports the refused write of variable 4 and also the
    // accepted -1 of variable 14. The cache tells them apart, as it has no value for the refused
    // one.
    EXPECT_EQ(takeEmissions(writes), (QStringList{"3 12", "4 -1", "14 -1", "193 -1"}));
    const ZMarviloxVariablesCache &cache = *device->cache();
    EXPECT_EQ(cache.frequency(SV::ResolutionBandwidth), ZFrequency(5, ZFrequency::MHz));
    EXPECT_FALSE(cache.hasValue(SV::VideoBandwidth));
    EXPECT_TRUE(cache.hasValue(SV::CableType));

    // The old value goes when the new write is made, not when it is answered.
    device->setVariable(SV::ResolutionBandwidth, 1);
    EXPECT_FALSE(cache.hasValue(SV::ResolutionBandwidth));
}

TEST_F(Variables, ARefusedSwitchRestoresSweeping)
{
    open(Type::HF);
    QSignalSpy sweeping(device.get(), &ZMarviloxDevice::sweeping);
    device->setSweeping(true);
    device->setSweeping(true);
    expect(bytes("21 2000 0000803f"));
    reply(Refused);
    EXPECT_EQ(takeEmissions(sweeping), (QStringList{"1", "0"}));

    device->setSweeping(true);
    reply(Accepted);
    device->setSweeping(false);
    reply(Refused);
    EXPECT_TRUE(device->isSweeping());

    device->setSweeping(false);
    device->setSweeping(true);
    // The state to return to is the one before the first open switch. Switching on noted "not
    // sweeping", but the refused switch off hands its "sweeping" on to it.
    reply(Refused + Refused);
    EXPECT_TRUE(device->isSweeping());
}

TEST_F(Variables, FrequenciesStayInsideTheRangeOfTheModel)
{
    open(Type::HFV4); // 10 to 6000 MHz
    EXPECT_EQ(sent(SV::StartFrequency, 1), 10);
    EXPECT_EQ(sent(SV::StartFrequency, 11), 11);
    EXPECT_EQ(sent(SV::StopFrequency, 7000), 6000);

    // Centre (30) and span (31) limit each other so that both edges stay in range. A centre of 20
    // with a span of 100 moves to 10 + 50 = 60; a span of 500 around 5900 shrinks to 2 * (6000 -
    // 5900) = 200. If the partner is unknown, -1 or itself out of range, the value goes out
    // unchanged.
    const struct
    {
        vid_t vid;
        float value;
        std::optional<float> partner;
        float sent;
    } cases[] = {
        {30, 20, 100, 60},   {30, 5990, 100, 5950}, {30, 900, 100, 900},  {30, 5, {}, 5},
        {30, 5, -1, 5},      {31, 500, 100, 180},   {31, 500, 5900, 200}, {31, 20'000, 5900, 200},
        {31, 500, 900, 500}, {31, 500, {}, 500},    {31, 500, -1, 500},   {31, 500, 7000, 500},
    };
    for (const auto &c : cases) {
        // Otherwise a case without a partner would meet the partner of the case before.
        device->cache()->clear();
        if (c.partner)
            device->emitVariableRead(c.vid == SV::CenterFrequency ? SV::SpanFrequency : SV::CenterFrequency,
                                     *c.partner);
        EXPECT_EQ(sent(c.vid, c.value), c.sent) << c.vid << '=' << c.value;
    }
}

TEST_F(Variables, BandwidthsAreEncodedForTheFamily)
{
    open(Type::HF);
    EXPECT_EQ(sent(SV::ResolutionBandwidth, 20), 4);
    EXPECT_EQ(sent(SV::VideoBandwidth, 2.5F), 2);

    device->setType(Type::V5);
    EXPECT_EQ(sent(SV::ResolutionBandwidth, 8), 8);
    EXPECT_EQ(sent(SV::ResolutionBandwidth, 9), 100);

    device->setType(Type::NF);
    // Changing to this family asks for the sensor; sent() would otherwise read these bytes instead
    // of its write.
    expect(bytes("20 0a00"));
    EXPECT_EQ(sent(SV::ResolutionBandwidth, 15), 15);
}

TEST_F(Variables, ARefusedSensorDoesNotKeepItsUnit)
{
    open(Type::NF);
    expect(bytes("20 0a00"));
    reply(answer(ZSensor::StaticY));

    device->setVariable(SV::Sensor, ZSensor::ElectricField);
    reply(Refused);
    // The unit changes with the write, before any answer, so after a refusal the sensor is read
    // again to restore it.
    expect(bytes("21 0a00 0000c040  20 0a00"));
    reply(answer(ZSensor::StaticY));
    EXPECT_EQ(device->measureUnit()->id, ZUnit::Tesla);
}

TEST_F(Variables, TheUnitFollowsTheSensor)
{
    open(Type::NF);
    expect(bytes("20 0a00"));
    reply(answer(ZSensor::StaticY));
    EXPECT_EQ(device->measureUnit()->id, ZUnit::Tesla);
    EXPECT_EQ(device->zeroLevel(), 0);

    EXPECT_EQ(sent(SV::Sensor, ZSensor::ElectricField), 6);
    EXPECT_EQ(device->measureUnit()->id, ZUnit::VoltPerMetre);

    // An extended-range model has only the analog input.
    device->readFile(MarviloxFile::DeviceInformation);
    reply(bytes("11 60"));
    reply(bytes("10 00  12 02 0000") + "X1");
    expect(bytes("13  10 1e00 0000"));
    // The write carries the requested 7 unchanged; only the unit ignores it.
    EXPECT_EQ(sent(SV::Sensor, ZSensor::MagneticX), 7);
    EXPECT_EQ(device->measureUnit()->id, ZUnit::Volt);
}
