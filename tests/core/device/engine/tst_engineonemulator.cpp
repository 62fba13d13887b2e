/*
 * Runs whole devices against the emulator, from the initialisation to sweeps and stored files.
 * Requests are queued and answered while the test waits in the event loop, so results are
 * collected through signal spies and polling. The second test also keeps an index file in step
 * with the files it lists.
 */
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/virtual/zftdiemulator.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/device/zmarviloxvariablescache.h"
#include "tests/core/device/engine/enginerig.h"

#include <numeric>

TEST(EngineOnEmulator, InitializesOnceAndSweepsTheRangeSet)
{
    ZHFV4MarviloxDevice device(new ZFtdiEmulator);
    QSignalSpy initializations(&device, &ZMarviloxDevice::initializationFinished);
    QSignalSpy writes(&device, &ZMarviloxDevice::variableWritten);
    ASSERT_TRUE(eventually([&] { return device.isInitialized(); }));
    EXPECT_EQ(device.label(), "00001 (HF-EMULATOR)");
    EXPECT_TRUE(device.isDeviceType(MarviloxDeviceType::Emulator) && !device.isDeviceType(MarviloxDeviceType::Usb));

    device.setSweeping(true);
    EXPECT_EQ(awaitValues(device, 1).front().frequency, ZFrequency(100, ZFrequency::MHz));

    device.setVariable(SV::StopFrequency, 2500);
    device.setVariable(SV::StartFrequency, 2400);
    EXPECT_EQ(awaitEmissions(writes, 3), (QStringList{"32 1", "2 2500", "1 2400"}));
    // The centre follows from the two limits just written: (2400 + 2500) / 2 = 2450.
    EXPECT_EQ(device.getVariable(SV::CenterFrequency, 20'000), 2450);

    // Sweeps of the old range may still be under way; those of the new one have 51 points.
    ASSERT_TRUE(eventually([&] {
        ZMeasurementValue value;
        // Values are taken singly up to the stop frequency, so that the next one read is the first
        // of a new sweep. Reading in blocks could swallow part of it and shift the comparison
        // below.
        while (device.readData(&value, 1) == 1) {
            if (value.frequency == ZFrequency(2500, ZFrequency::MHz))
                return true;
        }
        return false;
    }));
    const auto sweep = awaitValues(device, 51);
    for (int i = 0; i < 51; ++i) {
        EXPECT_EQ(sweep[i].frequency, ZFrequency(2400 + 2 * i, ZFrequency::MHz));
        EXPECT_NEAR(sweep[i].value, -80, 2);
    }

    // Only unanswered requests make a later write wait.
    for (int i = 0; i < 50; ++i)
        device.resetSweep();
    EXPECT_EQ(awaitEmissions(writes, 50).count("33 1"), 50);
    EXPECT_EQ(initializations.size(), 1);
    EXPECT_EQ(device.lastError(), 0);
}

TEST(EngineOnEmulator, KeepsFilesAndTheirIndex)
{
    constexpr quint16 Program = 500;
    ZGenericMarviloxDevice device(new ZFtdiEmulator, nullptr, MarviloxDeviceType::HFV4, false);
    QSignalSpy reads(&device, &ZMarviloxDevice::fileReadFinished);
    const auto readBack = [&](quint16 fileId) {
        device.readFile(fileId);
        return eventually([&] { return !reads.isEmpty(); }) ? reads.takeFirst().at(1).toByteArray() : QByteArray();
    };

    // The odd length is deliberate: files are written in whole words, so 501 bytes come back as
    // 502 with a zero at the end.
    QByteArray content(501, Qt::Uninitialized);
    std::iota(content.begin(), content.end(), 1);
    ZMarviloxFileIndex index;
    index.insert(Program, "program");
    index.insert(Program + 1, "kept");
    device.writeFile(Program, content);
    device.writeFile(MarviloxFile::Index, index.serialize());
    EXPECT_EQ(readBack(Program), content + '\0');

    QObject::connect(&device, &ZMarviloxDevice::fileDeleteFinished, &device, [&](quint16 fileId) {
        // Deleting the index file raises the same signal. Its id is not a key of the index, so
        // remove() returns 0 there and the handler does not set itself off again.
        if (index.remove(fileId) > 0) {
            device.deleteFile(MarviloxFile::Index);
            device.writeFile(MarviloxFile::Index, index.serialize());
        }
    });
    device.deleteFile(Program);
    EXPECT_EQ(readBack(Program), QByteArray());

    ZMarviloxFileIndex stored;
    stored.unserialize(readBack(MarviloxFile::Index));
    EXPECT_EQ(stored.keys(), QList<quint16>{Program + 1});
    EXPECT_EQ(stored.value(Program + 1), "kept");
}
