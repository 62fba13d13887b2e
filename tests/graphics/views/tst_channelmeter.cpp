/*
 * Checks the channel measures of ZChannelMeter on short made-up traces whose results can be worked
 * out by hand. A helper spaces the points 100 MHz apart, so a level's place in the list gives its
 * frequency, and pointers to member functions let one loop run several measures on the same
 * channel. The first tests compare with fixed figures for range, gaps, units and antenna gain. The
 * last one reuses a single meter across changing traces and compares it with a newly built one.
 */
#include "graphics/views/channelpower/zchannelmeter.h"
#include "tests/support/testutil.h"

namespace {

using Measure = ZChannelMeter::Result (ZChannelMeter::*)(const ZFrequency &, const ZFrequency &) const;

constexpr Measure Measures[] = {&ZChannelMeter::highest, &ZChannelMeter::lowest, &ZChannelMeter::average,
                                &ZChannelMeter::weightedAverage, &ZChannelMeter::meanPower};

ZFrequency mhz(int megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

/// Points at 100 MHz, 200 MHz and so on.
ZSweep::Points trace(const std::vector<double> &levels, quint8 unit = ZUnit::Dbm, double gain = 0.0)
{
    ZSweep::Points points;
    // The size is read before the point is added, so the first level lands at 100 * (0 + 1) = 100
    // MHz.
    for (const double level : levels)
        points.append({level, unit, mhz(100 * (points.size() + 1)), 0, gain});
    return points;
}

} // namespace

TEST(ChannelMeter, MeasuresThePointsFromBeginToEnd)
{
    // The 10 dBm points at 100 and 700 MHz lie just outside the channel and would spoil the
    // results if let in. Of the two peaks of -10 the first, at 300 MHz, is reported. The weighted
    // average goes by position, not level: 0.01 at the edges (-40 and -50), 0.505 halfway (-10
    // twice) and 1 in the centre (-20).
    const ZChannelMeter meter(trace({10, -40, -10, -20, -10, -50, 10}), ZUnit::Dbm);
    const struct
    {
        Measure measure;
        double level;
        int megahertz;
    } cases[] = {
        {&ZChannelMeter::highest, -10, 300},
        {&ZChannelMeter::lowest, -50, 600},
        {&ZChannelMeter::average, -26, 200},
        {&ZChannelMeter::weightedAverage, -15.2709, 200}, // (0.01 * -90 + 0.505 * -20 + 1 * -20) / 2.03
        {&ZChannelMeter::meanPower, -13.7652, 600},       // (0.0001 + 0.1 + 0.01 + 0.1 + 0.00001) mW / 5
    };
    for (const auto &c : cases) {
        const ZMeasurementValue result = (meter.*c.measure)(mhz(200), mhz(600)).value();
        EXPECT_NEAR(result.value, c.level, 1e-4);
        EXPECT_EQ(result.frequency, mhz(c.megahertz)) << c.level;
    }
}

TEST(ChannelMeter, LeavesOutWhatWasNotMeasured)
{
    ZSweep::Points points = trace({-10, qQNaN(), -30, qInf(), -50});
    // The empty points stand between the NaN at 200 MHz and the -30 at 300 MHz, so they fall amid
    // the points of the channel.
    points.insert(2, {});
    points.insert(2, {});
    points.append(ZMeasurementValue());
    const ZChannelMeter meter(points, ZUnit::Invalid);

    for (const Measure measure : Measures) {
        // Only the -30 counts here, so the five measures must agree.
        EXPECT_NEAR((meter.*measure)(mhz(200), mhz(400)).value().value, -30, 1e-9);
        EXPECT_NEAR((meter.*measure)(mhz(100), mhz(100)).value().value, -10, 1e-9) << "a channel of no width";
        // The only point with a frequency in this range is the NaN at 200 MHz, which gives no
        // result rather than a zero.
        EXPECT_FALSE((meter.*measure)(mhz(110), mhz(290)));
        EXPECT_FALSE((meter.*measure)(mhz(0), mhz(99)));
    }
}

TEST(ChannelMeter, AveragesLevelsAsShownButPowersAsPowers)
{
    const ZChannelMeter watts(trace({-10, -20}), ZUnit::Watt);
    // -10 and -20 dBm are 1e-4 and 1e-5 W; averaging them after conversion gives 5.5e-5, where the
    // mean of the dBm values would be -15.
    EXPECT_DOUBLE_EQ(watts.average(mhz(100), mhz(200)).value().value, 5.5e-5);
    EXPECT_NEAR(watts.meanPower(mhz(100), mhz(200)).value().value, 5.5e-5, 1e-15);

    // The power of a voltage goes with its square, and 0 V is a power too.
    const ZChannelMeter volts(trace({0, 2, 0, 0}, ZUnit::Volt), ZUnit::Volt);
    EXPECT_DOUBLE_EQ(volts.average(mhz(100), mhz(400)).value().value, 0.5);
    // The mean of the squares is 4 / 4 = 1, and its root is 1 V.
    EXPECT_NEAR(volts.meanPower(mhz(100), mhz(400)).value().value, 1, 1e-9);
}

TEST(ChannelMeter, FieldStrengthsKeepTheGainOfTheAntennaOrProbe)
{
    const struct
    {
        double gain;
        double voltsPerMetre;
    } cases[] = {
        {0, 2.17581}, // sqrt(1 mW * 4 pi / (1 m)^2 * 376.73 ohm)
        {20, 0.217581},
        {ZMeasurementValue::ProbeGainOffset + 60, 3.33333}, // 60 dBV/m less 20 log10(300)
    };
    for (const auto &c : cases) {
        // The channel below holds only the third point, at 300 MHz, where the wavelength is about
        // 1 m.
        const ZChannelMeter meter(trace({-90, -90, 0}, ZUnit::Dbm, c.gain), ZUnit::VoltPerMetre);
        for (const Measure measure : Measures)
            EXPECT_NEAR((meter.*measure)(mhz(250), mhz(350)).value().value, c.voltsPerMetre, 1e-5) << c.gain;
    }
}

// A view keeps its meter and measures its channels again after every sweep; a trace whose points lie elsewhere, or
// channels asked for in another order, must give what a meter of its own gives.
TEST(ChannelMeter, MeasuresEachTraceItTakesAsAMeterOfItsOwn)
{
    ZSweep::Points shifted = trace({-30, -10, -40, -20, -50, -60});
    for (ZMeasurementValue &point : shifted)
        point.frequency += mhz(50);
    ZSweep::Points longer = trace({-30, -10, -40, -20, -50, -60, -5, -70});
    ZSweep::Points holes = longer;
    holes[1] = {};
    holes[4].value = qQNaN();
    // As long, from the same first point, with a point within moved out of two channels.
    ZSweep::Points moved = longer;
    // From 400 to 460 MHz the point keeps its place in the order but leaves the channels 250 to
    // 450 and 400 to 400.
    moved[3].frequency = mhz(460);
    // Overlapping channels, one of no width, one that only some of the traces reach, and one
    // before the first point.
    const std::vector<std::pair<int, int>> channels = {{100, 300}, {250, 450}, {400, 400}, {650, 800}, {0, 50}};
    std::vector<std::pair<int, int>> reversed(channels.rbegin(), channels.rend());

    ZChannelMeter kept;
    for (const auto &[points, order] :
         {std::pair{trace({-30, -10, -40, -20, -50, -60}), channels}, std::pair{shifted, channels},
          std::pair{longer, channels}, std::pair{longer, reversed}, std::pair{moved, reversed},
          std::pair{holes, channels}}) {
        for (const Measure measure : Measures) {
            kept.take(points, ZUnit::Dbm);
            const ZChannelMeter fresh(points, ZUnit::Dbm);
            for (const auto &[begin, end] : order) {
                SCOPED_TRACE(QString("%1 to %2 MHz of %3 points").arg(begin).arg(end).arg(points.size()).toStdString());
                const ZChannelMeter::Result expected = (fresh.*measure)(mhz(begin), mhz(end));
                const ZChannelMeter::Result measured = (kept.*measure)(mhz(begin), mhz(end));
                // Stops the test on a mismatch, as the lines below read both results.
                ASSERT_EQ(measured.has_value(), expected.has_value());
                if (expected) {
                    // Compared exactly: a reused meter may not differ even by rounding.
                    EXPECT_EQ(measured->value, expected->value);
                    EXPECT_EQ(measured->frequency, expected->frequency);
                }
            }
        }
    }
}
