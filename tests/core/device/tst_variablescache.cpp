/*
 * Checks the cache that sits between a device and those who read its variables. It takes in the
 * values that the device reports as read or written, and asks the device for those it lacks.
 * SilentDevice notes such requests without answering, so each test plays the instrument by
 * emitting the reports itself. The last test drives the device's own sweeping state in the same
 * way.
 */
#include "core/device/zmarviloxfamilies.h"
#include "core/device/zmarviloxvariablescache.h"
#include "tests/core/device/engine/enginerig.h"
#include "tests/support/logcapture.h"

namespace {

/// Notes what it is asked for, and leaves the answers to the test.
class SilentDevice : public ZHFMarviloxDevice
{
public:
    SilentDevice()
        : ZHFMarviloxDevice(nullptr)
    {
    }

    using ZHFMarviloxDevice::getVariable;
    void getVariable(vid_t vid) override { asked += vid; }

    QList<vid_t> asked;
};

} // namespace

TEST(VariablesCache, AsksOnceAndAnnouncesChanges)
{
    SilentDevice device;
    ZMarviloxVariablesCache &cache = *device.cache();
    QSignalSpy changes(&cache, &ZMarviloxVariablesCache::variableChanged);

    EXPECT_EQ(cache.value(SV::SweepTime), -1);
    // Invalidating does not forget that a request is still open, so the next lookup must not ask
    // again.
    cache.invalidate(SV::SweepTime);
    EXPECT_EQ(cache.value(SV::SweepTime), -1);
    EXPECT_FALSE(cache.hasValue(SV::SweepTime));
    EXPECT_EQ(device.asked.size(), 1);

    // The repeated 200 is not announced. An announcement holds the id, the old value, which is -1
    // if unknown, and the new one.
    device.emitVariableRead(SV::SweepTime, 200);
    device.emitVariableRead(SV::SweepTime, 200);
    device.emitVariableWritten(SV::SweepTime, 50);
    EXPECT_EQ(cache.value(SV::SweepTime), 50);
    EXPECT_EQ(takeEmissions(changes), (QStringList{"5 -1 200", "5 200 50"}));

    cache.invalidate(SV::SweepTime);
    EXPECT_EQ(cache.value(SV::SweepTime), -1);
    // Clearing also forgets the open request, so the next lookup asks a third time.
    cache.clear();
    EXPECT_EQ(cache.value(SV::SweepTime), -1);
    EXPECT_EQ(device.asked.size(), 3);
}

TEST(VariablesCache, DropsWhatAWriteMakesStale)
{
    // The range 100 to 200 has its middle, 150, in variable 30 and its width, 100, in 31. Changing
    // either drops both edges, and moving an edge drops middle and width. An edge that reaches the
    // other one, such as 2 set to 100, drops that too. Writing the old value again drops nothing.
    const struct
    {
        vid_t written;
        float value;
        QList<vid_t> kept;
    } cases[] = {
        {30, 160, {30, 31}}, {31, 50, {30, 31}}, {30, 150, {1, 2, 30, 31}}, {1, 100, {1, 2, 30, 31}},
        {2, 250, {1, 2}},    {2, 100, {2}},      {1, 199, {1, 2}},          {1, 200, {1}},
    };
    for (const auto &c : cases) {
        SilentDevice device;
        const QMap<vid_t, float> range = {{1, 100}, {2, 200}, {30, 150}, {31, 100}};
        for (auto it = range.begin(); it != range.end(); ++it)
            device.emitVariableRead(it.key(), it.value());

        device.emitVariableWritten(c.written, c.value);
        for (const vid_t vid : range.keys())
            EXPECT_EQ(device.cache()->hasValue(vid), c.kept.contains(vid))
                << c.written << '=' << c.value << ": " << vid;
    }

    SilentDevice device;
    // With the start unknown, writing the stop makes the cache ask for the start by itself.
    device.emitVariableWritten(SV::StopFrequency, 200);
    EXPECT_EQ(device.asked, QList<vid_t>{SV::StartFrequency});
}

TEST(VariablesCache, GivesFrequenciesInHertz)
{
    SilentDevice device;
    const ZMarviloxVariablesCache &cache = *device.cache();
    EXPECT_LT(cache.frequency(SV::StartFrequency), ZFrequency());
    EXPECT_EQ(cache.frequency(SV::ResolutionBandwidth), ZFrequency());

    // Variable 1 counts in megahertz, while 3 and 4 choose from fixed steps. A choice out of range
    // gives zero, and so do 1e30 and NaN, whose conversion to int would be undefined.
    const struct
    {
        vid_t vid;
        float value;
        int kilohertz;
    } cases[] = {
        {1, 433.5F, 433'500}, {3, 4, 100},
        {4, 1.9F, 3000},      {3, 5, 0},
        {3, 1e30F, 0},        {3, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto &c : cases) {
        device.emitVariableRead(c.vid, c.value);
        EXPECT_EQ(cache.frequency(c.vid), ZFrequency(c.kilohertz, ZFrequency::kHz)) << c.value;
    }
}

TEST(VariablesCache, FollowsOnlyItsCurrentDevice)
{
    SilentDevice first;
    auto second = std::make_unique<SilentDevice>();
    ZMarviloxVariablesCache cache;
    cache.setDevice(&first);
    first.emitVariableRead(SV::SweepTime, 1);
    cache.setDevice(&first);
    EXPECT_TRUE(cache.hasValue(SV::SweepTime));

    cache.setDevice(second.get());
    // Switching drops the old values and stops listening to the old device, so this report must
    // not reach the cache.
    first.emitVariableRead(SV::SweepTime, 2);
    EXPECT_FALSE(cache.hasValue(SV::SweepTime));

    second.reset();
    const LogCapture log;
    EXPECT_EQ(cache.device(), nullptr);
    EXPECT_EQ(cache.value(SV::SweepTime), -1);
    EXPECT_EQ(cache.frequency(SV::StartFrequency), ZFrequency());
    EXPECT_TRUE(log.contains("ERROR: missing device"));
}

TEST(Device, SweepingFollowsItsVariableButNotAFailure)
{
    SilentDevice device;
    QSignalSpy sweeping(&device, &ZMarviloxDevice::sweeping);

    device.emitVariableRead(SV::UsbMeasurementData, -1);
    device.emitVariableWritten(SV::UsbMeasurementData, -1);
    EXPECT_FALSE(device.isSweeping());

    // 1 starts the sweep, 2 changes nothing and so emits nothing, and -1 leaves the state as it
    // was.
    for (const float value : {1.0F, 2.0F, -1.0F})
        device.emitVariableRead(SV::UsbMeasurementData, value);
    EXPECT_TRUE(device.isSweeping());

    device.emitVariableWritten(SV::UsbMeasurementData, 0);
    EXPECT_EQ(takeEmissions(sweeping), (QStringList{"1", "0"}));
}
