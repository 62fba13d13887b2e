/*
 * Checks the preview device, which makes up its measurements: how its variables depend on each
 * other, how they shape a sweep, and how sweeps are handed to a reader. Most tests set variables,
 * switch sweeping on, call tick() for one sweep and collect it with readAll(). They run no event
 * loop in between, so the device's timer can't add a sweep of its own. Variables are in the unit
 * of the device family, MHz or kHz, while measured points carry a frequency with its own unit.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "tests/support/testutil.h"

#include <QSignalSpy>

#include <cmath>

namespace {

using Type = MarviloxDeviceType;
using Settings = QList<QPair<vid_t, float>>;

/// Has the device generate a sweep, without waiting for its timer.
void tick(ZPreviewMarviloxDevice &device)
{
    // The slot is called by name, so renaming it breaks this at run time and not when compiling.
    ASSERT_TRUE(QMetaObject::invokeMethod(&device, "generateData"));
}

QVector<ZMeasurementValue> readAll(ZMarviloxDevice &device)
{
    // Large enough for three of the longest sweeps, which have 100,000 points, so a sweep too many
    // would show up in the size.
    QVector<ZMeasurementValue> values(300'000);
    values.resize(device.readData(values.data(), values.size()));
    return values;
}

QList<float> range(ZMarviloxDevice &device)
{
    const ZMarviloxVariablesCache *cache = device.cache();
    return {cache->value(SV::StartFrequency), cache->value(SV::StopFrequency), cache->value(SV::CenterFrequency),
            cache->value(SV::SpanFrequency)};
}

} // namespace

TEST(PreviewDevice, KeepsItsRangeConsistent)
{
    ZPreviewMarviloxDevice device(Type::HFV4);
    EXPECT_EQ(range(device), (QList<float>{900, 1000, 950, 100}));
    // A new span keeps the centre, 950 ± 25. A new start keeps the stop, so the centre becomes
    // (920 + 975) / 2 = 947.5.
    device.setVariable(SV::SpanFrequency, 50);
    EXPECT_EQ(range(device), (QList<float>{925, 975, 950, 50}));
    device.setVariable(SV::StartFrequency, 920);
    EXPECT_EQ(range(device), (QList<float>{920, 975, 947.5, 55}));

    device.setVariable(SV::ResolutionBandwidth, 9);
    EXPECT_EQ(device.getVariable(SV::RBWFrequencySteps, 0), 120'000);
}

TEST(PreviewDevice, SweepsOnlyWhileSwitchedOn)
{
    ZPreviewMarviloxDevice device(Type::HF);
    device.setVariable(SV::SweepTime, 5);
    tick(device);
    EXPECT_TRUE(readAll(device).isEmpty());

    QSignalSpy sweeps(&device, &ZMarviloxDevice::measurementData);
    device.setSweeping(true);
    EXPECT_TRUE(device.isSweeping());
    // Nobody reads here, so this also shows that the timer goes on while data is waiting.
    ASSERT_TRUE(eventually([&] { return sweeps.size() >= 3; }));

    device.setSweeping(false);
    EXPECT_FALSE(device.isSweeping());
    // The sweeps announced above were never read. That nothing is left shows that they don't
    // survive switching off.
    tick(device);
    EXPECT_TRUE(readAll(device).isEmpty());
}

TEST(PreviewDevice, PointsFollowBandwidthAndSpan)
{
    constexpr vid_t Rbw = SV::ResolutionBandwidth;
    constexpr vid_t Points = SV::SweepFrequencyPoints;
    // The number of points is the number of whole steps in the span plus one. At 120 kHz a step is
    // twice that, 240 kHz, and 100 MHz holds 416 of them, which gives 417 points. A bandwidth that
    // isn't known leads to steps of 6 MHz; the stop of 1500 makes them visible, as a span of 100
    // MHz would have too few and is divided into 50 steps instead.
    const struct
    {
        const char *what;
        Type type;
        Settings settings;
        int points;
        double spacingHz;
    } cases[] = {
        {"few bandwidths", Type::HF, {}, 51, 2e6},
        {"points asked for", Type::HFV4, {{Points, 200}}, 201, 5e5},
        {"twice 100 kHz", Type::HF, {{Rbw, 4}}, 501, 2e5},
        {"list position", Type::HFV4, {{Rbw, 9}}, 417, 2.4e5},
        {"wire value", Type::HFV4, {{Rbw, 100}}, 417, 2.4e5},
        {"not in the list", Type::HF, {{SV::StopFrequency, 1500}, {Rbw, 9}}, 101, 6e6},
        {"no number", Type::HF, {{SV::StopFrequency, 1500}, {Rbw, NAN}}, 101, 6e6},
        {"under 1 Hz", Type::NF, {{SV::StopFrequency, 900.25}, {Rbw, 15}}, 417, 0.6},
        {"too many bandwidths", Type::HFV4, {{Rbw, 11}}, 100'000, 1e8 / 99'999},
        {"too many asked for", Type::HFV4, {{Points, 1e30F}}, 100'000, 1e8 / 99'999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ZPreviewMarviloxDevice device(c.type);
        for (const auto &[vid, value] : c.settings)
            device.setVariable(vid, value);
        device.setSweeping(true);
        tick(device);

        const QVector<ZMeasurementValue> sweep = readAll(device);
        ASSERT_EQ(sweep.size(), c.points);
        EXPECT_EQ(sweep.first().frequency, device.deviceToHz(900));
        // Measured over ten points, so that steps of 0.6 Hz rounded to whole hertz would be
        // noticed: 10 Hz instead of 6.
        EXPECT_NEAR((sweep[10].frequency - sweep[0].frequency).floatValue(), 10 * c.spacingHz, 1e-3);
        // A point that would fall on the stop frequency starts again at the beginning. With 50
        // steps of 2 MHz from 900 MHz, the 51st point is therefore at 900 and not at 1000.
        EXPECT_LT(sweep.last().frequency, device.cache()->frequency(SV::StopFrequency));
        EXPECT_GE(sweep.last().frequency, sweep.first().frequency);
    }
}

TEST(PreviewDevice, SignalIsATriangleOnTheNoise)
{
    ZPreviewMarviloxDevice device(Type::HFV4);
    device.setNoiseLevel(-150, 1);
    device.setSignal({950, ZFrequency::MHz}, -50, {10, ZFrequency::MHz});
    device.setSweeping(true);
    tick(device);

    // The signal is 10 MHz wide and rises 100 dB over each half, which is 20 dB per MHz. At 948
    // MHz that is -50 - 2 * 20 = -90. Points are 2 MHz apart, and those outside 945 to 955 MHz
    // show only noise.
    const QMap<qint64, double> lifted = {{946, -130}, {948, -90}, {950, -50}, {952, -90}, {954, -130}};
    QSet<double> levels;
    for (const ZMeasurementValue &point : readAll(device)) {
        EXPECT_NEAR(point.value, lifted.value(point.frequency.intValue(ZFrequency::MHz), -150), 1);
        levels.insert(point.value);
    }
    // The noise has to vary from point to point, which the tolerance above wouldn't reveal.
    EXPECT_GT(levels.size(), 40);

    device.clearSignal();
    tick(device);
    EXPECT_NEAR(readAll(device).at(25).value, -150, 1);
}

TEST(PreviewDevice, SlowReaderLosesSweepsButKeepsItsPlace)
{
    ZPreviewMarviloxDevice device(Type::HF);
    device.setSweeping(true);
    const auto fallBehind = [&] {
        ZMeasurementValue taken[10];
        tick(device);
        tick(device);
        // The ten points read are 900 to 918 MHz. The next sweep replaces the unread rest but
        // continues at 920.
        EXPECT_EQ(device.readData(taken, 10), 10);
    };

    fallBehind();
    tick(device);
    QVector<ZMeasurementValue> sweep = readAll(device);
    ASSERT_EQ(sweep.size(), 51);
    EXPECT_EQ(sweep[0].frequency, ZFrequency(920, ZFrequency::MHz));
    // 40 steps of 2 MHz after 920 reach the stop frequency, so the sweep is back at its start.
    EXPECT_EQ(sweep[40].frequency, ZFrequency(900, ZFrequency::MHz));

    fallBehind();
    device.setVariable(SV::CenterFrequency, 2050);
    tick(device);
    EXPECT_EQ(readAll(device).at(0).frequency, ZFrequency(2000, ZFrequency::MHz)) << "its place is out of range";
}

TEST(PreviewDevice, ChangingTheFamilyForgetsEverything)
{
    ZPreviewMarviloxDevice device(Type::HFV4);
    EXPECT_TRUE(device.isDeviceType(Type::Any) && device.isDeviceType(Type::HF) && device.isDeviceType(Type::HFV4));
    EXPECT_FALSE(device.isDeviceType(Type::NF) || device.isDeviceType(Type::V5) || device.isDeviceType(Type::Usb));
    device.setVariable(SV::DetectorMode, 6);
    EXPECT_EQ(device.measureUnit()->id, ZUnit::Dbm);
    device.setSweeping(true);

    device.setDeviceType(Type::NF);
    EXPECT_EQ(device.frequencyUnit(), ZFrequency::kHz);
    // A device built as this family has a range from the start, but one changed into it knows none
    // until both ends are set.
    EXPECT_EQ(range(device), (QList<float>{-1, -1, -1, -1}));
    EXPECT_EQ(device.measureUnit()->id, ZUnit::Tesla);
    tick(device);
    EXPECT_TRUE(readAll(device).isEmpty());

    device.setVariable(SV::StartFrequency, 1);
    device.setVariable(SV::StopFrequency, 2);
    device.setVariable(SV::Sensor, ZSensor::ElectricField);
    device.setSweeping(true);
    tick(device);
    const ZMeasurementValue second = readAll(device).at(1);
    EXPECT_EQ(second.unit, ZUnit::VoltPerMetre);
    // 1 to 2 kHz in 50 steps puts the second point 20 Hz after the first.
    EXPECT_EQ(second.frequency, ZFrequency(1020, ZFrequency::Hz));
}

TEST(PreviewDevice, FilesGrowUntilTheyAreDeleted)
{
    ZPreviewMarviloxDevice device(Type::HF);
    QSignalSpy written(&device, &ZMarviloxDevice::fileWriteFinished);
    QSignalSpy read(&device, &ZMarviloxDevice::fileReadFinished);
    QSignalSpy deleted(&device, &ZMarviloxDevice::fileDeleteFinished);
    // The answers are emitted during the calls, so the spies can be compared without waiting.
    device.writeFile(500, "ab");
    device.writeFile(500, "c");
    device.readFile(500);
    device.deleteFile(500);
    device.deleteFile(500);
    device.readFile(500);

    using Answers = QList<QVariantList>;
    EXPECT_EQ(Answers(written), (Answers{{500, 0}, {500, 0}}));
    EXPECT_EQ(Answers(read), (Answers{{500, QByteArray("abc"), 0}, {500, QByteArray(), 1}}));
    EXPECT_EQ(Answers(deleted), (Answers{{500, 0}, {500, 1}}));
}
