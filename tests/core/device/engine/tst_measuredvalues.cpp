/*
 * Feeds hand-built measurement frames to ZMeasuredValues and checks what take() gives back. A
 * frame is wrapped in a FieldReader, appended as an amplitude or a physical value, and taken out
 * in the order of appending. Time stamps are the subtle part: the tests expect one rising sequence
 * across objects and threads, so a test can't assume which stamp it starts from.
 */
#include "core/device/engine/zmeasuredvalues_p.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace MarviloxProtocol;

// The level above the floor is the value minus the higher of the frame's floor and the zero level
// passed in. The first case gives -40 - (-90) = 50; in the second the zero level drops to -170, so
// the floor counts: -40 - (-100) = 60.
TEST(MeasuredValues, AreDecodedAboveTheHigherOfFloorAndZeroLevel)
{
    const struct
    {
        QByteArray frame;
        double zeroLevel;
        qint64 decihertz;
        double value;
        float aboveFloor;
        int unit;
        int sensor;
    } cases[] = {
        // 123456 steps of 10 Hz; the floor of -100 dBm lies below the zero level.
        {frame(UST_AMPFREQDAT, quint32(1), quint32(123'456), -100.0F, -40.0F), -90, 12'345'600, -40, 50, ZUnit::Dbm, 0},
        {frame(UST_AMPFREQDAT, quint32(1), quint32(123'456), -100.0F, -40.0F), -170, 12'345'600, -40, 60, ZUnit::Dbm,
         0},
        // 5000 tenths of a hertz; a code with the top bit set names the same sensor.
        {frame(UST_PHYFREQDAT, quint32(1), quint16(ZSensor::Analog), quint32(5000), 0.5F, 2.5F), 0, 5000, 2.5, 2,
         ZUnit::Volt, ZSensor::Analog},
        {frame(UST_PHYFREQDAT, quint32(1), quint16(0x8000 | ZSensor::ElectricField), quint32(5000), -1.0F, 2.5F), 0,
         5000, 2.5, 2.5, ZUnit::VoltPerMetre, ZSensor::ElectricField},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame.toHex(' ').constData());
        ZMeasuredValues values;
        if (quint8(c.frame.front()) == UST_AMPFREQDAT)
            values.appendAmplitude(FieldReader(c.frame), c.zeroLevel);
        else
            values.appendPhysical(FieldReader(c.frame), c.zeroLevel);

        ZMeasurementValue value;
        ASSERT_EQ(values.take(&value, 1), 1);
        EXPECT_EQ(value.frequency.intValue(ZFrequency::dHz), c.decihertz);
        EXPECT_DOUBLE_EQ(value.value, c.value);
        EXPECT_FLOAT_EQ(value.antennaGain, c.aboveFloor);
        EXPECT_EQ(value.unit, c.unit);
        EXPECT_EQ(value.sensor, c.sensor);
    }
}

TEST(MeasuredValues, AreTakenInOrderWithTimeStampsThatRiseAcrossDevices)
{
    const auto amplitude = [](quint32 time, float level) {
        return FieldReader(frame(UST_AMPFREQDAT, time, quint32(100), -100.0F, level));
    };
    ZMeasuredValues values;
    values.appendAmplitude(amplitude(1000, -10.0F), -170);
    values.appendAmplitude(amplitude(1000, -20.0F), -170);
    // A device time that falls back to 10 must still get a later stamp than the two before it.
    values.appendAmplitude(amplitude(10, -30.0F), -170);

    ZMeasurementValue taken[5];
    ASSERT_EQ(values.take(taken, 2), 2);
    ASSERT_EQ(values.take(taken + 2, 3), 1);
    EXPECT_EQ(values.take(taken, 5), 0);
    // Only a lower bound holds here, because stamps given out by earlier tests in the same process
    // may already be past 1000.
    EXPECT_GE(taken[0].timestamp, 1000U);
    EXPECT_EQ(taken[1].timestamp, taken[0].timestamp + 1);
    EXPECT_EQ(taken[2].timestamp, taken[1].timestamp + 1);
    EXPECT_EQ(taken[2].value, -30.0);

    const quint32 last = taken[2].timestamp;
    ZMeasuredValues otherDevice;
    otherDevice.appendAmplitude(amplitude(10, -10.0F), -170);
    otherDevice.appendAmplitude(amplitude(last + 100, -10.0F), -170);
    ASSERT_EQ(otherDevice.take(taken, 2), 2);
    // The time of 10 lies behind the last stamp given out, so the other object continues from
    // there; a time that is ahead, last + 100, is kept.
    EXPECT_EQ(taken[0].timestamp, last + 1);
    EXPECT_EQ(taken[1].timestamp, last + 100);
}

TEST(MeasuredValues, TimeStampsStayDistinctAndRisingWhileDevicesInSeveralThreadsAppend)
{
    constexpr int Threads = 4;
    constexpr int ValuesEach = 20'000;

    std::vector<ZMeasuredValues> devices(Threads);
    // Holds the threads back until all are created, so that their appends overlap.
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (ZMeasuredValues &device : devices) {
        threads.emplace_back([&device, &go] {
            while (!go)
                std::this_thread::yield();
            // The threads use the same times, 0 to 19,999, so stamps merely copied from the frames
            // would collide.
            for (quint32 time = 0; time < ValuesEach; ++time)
                device.appendAmplitude(FieldReader(frame(UST_AMPFREQDAT, time, quint32(100), -100.0F, -10.0F)), -170);
        });
    }
    go = true;
    for (std::thread &thread : threads)
        thread.join();

    std::set<quint32> stamps;
    for (ZMeasuredValues &device : devices) {
        std::vector<ZMeasurementValue> values(ValuesEach);
        ASSERT_EQ(device.take(values.data(), ValuesEach), ValuesEach);
        for (int i = 1; i < ValuesEach; ++i)
            ASSERT_GT(values[i].timestamp, values[i - 1].timestamp) << i;
        for (const ZMeasurementValue &value : values)
            stamps.insert(value.timestamp);
    }
    // 4 x 20,000 values must give 80,000 stamps; one used twice would shrink the set.
    EXPECT_EQ(stamps.size(), size_t(Threads * ValuesEach));
}
