/*
 * Checks how a ZMeasurementValue converts between power, voltage and field units, calculates with
 * other values and prints itself. The conversions depend on the frequency and gain stored in each
 * value, so the helper point fixes the frequency at 100 MHz and lets a test choose the gain. Gains
 * from 10'000 up stand for a probe factor instead of an antenna gain, which takes the conversion
 * down a different path.
 */
#include "core/types/zmeasurementvalue.h"

#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <cmath>

using namespace ZUnit;

namespace {

// The sensor is set so that the tests can tell which operations carry it along.
ZMeasurementValue point(double value, quint8 unit, double gain = 0.0)
{
    ZMeasurementValue result(value, unit, ZFrequency(100, ZFrequency::MHz), 77, gain);
    result.sensor = ZSensor::Analog;
    return result;
}

} // namespace

TEST(MeasurementValue, ConvertsWithItsOwnGainAndFrequency)
{
    // 10 W through 10 dB of gain at a wavelength of 3 m: 4 pi / 9 W/m².
    const ZMeasurementValue density = point(40, Dbm, 10).convertTo(emu_find(WattPerSquareMetre));
    // 4 pi · 10 W / (9 m² · 10) = 1.396263. The tolerance demands a wavelength of exactly 3 m,
    // hence a speed of light rounded to 3e8 m/s.
    EXPECT_NEAR(density.value, 1.396263, 1e-6);
    // This holds although the gains are 10 and 0, so equality ignores the gain, which needs its
    // own check.
    EXPECT_EQ(density, point(density.value, WattPerSquareMetre));
    EXPECT_EQ(density.antennaGain, 10.0);
    EXPECT_EQ(density.sensor, 0);

    // A target that cannot be reached from dBm still sets the unit, but the level becomes NaN.
    const ZMeasurementValue current = point(40, Dbm).convertTo(Ampere);
    EXPECT_TRUE(std::isnan(current.value));
    EXPECT_EQ(current.unit, Ampere);
}

TEST(MeasurementValue, IsCopiedWhenThereIsNothingToConvertTo)
{
    // 10'001 is a probe factor of 1 dB, so the copies also show that the factor is left in place
    // when no conversion happens.
    const ZMeasurementValue original = point(-40, Dbm, 10'001);
    const LogCapture log;
    for (const ZMeasurementValue &copy : {original.convertTo(Dbm), original.convertTo(19), original.convertTo(-1),
                                          original.convertTo(nullptr), original.convertProbeValue(Watt)}) {
        EXPECT_EQ(copy, original);
        EXPECT_EQ(copy.sensor, original.sensor);
        EXPECT_EQ(copy.antennaGain, original.antennaGain);
    }
    // The list must match exactly, so the five calls together leave a single warning.
    EXPECT_EQ(log.warnings(), QStringList("warning: converting to null-pointer unit is undefined"));
}

TEST(MeasurementValue, AppliesTheProbeFactor)
{
    // -20 dBm with a probe factor of 40 dB at 100 MHz, where the probe's response has risen by 40 dB.
    const std::pair<int, double> expected[] = {
        {VoltPerMetre, 0.1},
        {DbVoltPerMetre, -20},
        {DbMicroVoltPerMetre, 100},
        {Tesla, 1e-5},
        {DbTesla, -100},
        {DbMicroTesla, 20},
        {Gauss, 0.1},
        {DbVolt, -33.0103},
        {DbMicroVolt, 86.9897},
        {WattPerSquareMetre, 1.396263e-5},
    };
    // Both inputs are the same level: -20 dBm is 1e-5 W, and sqrt(1e-5 W · 50 Ω) = 0.02236068 V.
    for (const ZMeasurementValue &probed : {point(-20, Dbm, 10'040), point(0.02236068, Volt, 10'040)}) {
        for (const auto &[unit, level] : expected) {
            const ZMeasurementValue result = probed.convertTo(unit);
            // The tolerance scales with the level because the table mixes 1e-5 T with 100 dB.
            EXPECT_NEAR(result.value, level, std::abs(level) * 1e-6) << emu_name(unit);
            EXPECT_EQ(result.unit, unit);
            // The probe factor is used up by the conversion. If it stayed in the result, a further
            // conversion could apply it again.
            EXPECT_EQ(result.antennaGain, 0.0);
        }
    }
    EXPECT_EQ(point(-20, Dbm, 10'040).convertTo(Volt).sensor, ZSensor::Analog);
}

TEST(MeasurementValue, CalculatesInTheLeftOperandsUnit)
{
    // The right operand is converted first: 10 V/m is 20 dBV/m, giving 3 + 20 = 23 and 3 - 20 =
    // -17. The decibel figures themselves are added, not the powers behind them.
    const ZMeasurementValue level = point(3, DbVoltPerMetre, 2);
    EXPECT_EQ(level + point(10, VoltPerMetre), point(23, DbVoltPerMetre));
    EXPECT_EQ(level - point(10, VoltPerMetre), point(-17, DbVoltPerMetre));

    // (3 + 5) · 3 - 4 = 20, and 20 / 8 = 2.5, with gain and sensor taken from the left operand.
    const ZMeasurementValue result = ((level + 5) * 3 - 4) / 8;
    EXPECT_EQ(result, point(2.5, DbVoltPerMetre));
    EXPECT_EQ(result.antennaGain, 2.0);
    EXPECT_EQ(result.sensor, ZSensor::Analog);
}

TEST(MeasurementValue, IsShownWithItsUnit)
{
    // Linear units get three decimals and a prefix, while dBm gets two decimals and none. Zero
    // keeps the plain unit, and the number 200, which matches no unit, prints the bare level. The
    // float 0.005f widens to slightly less than 0.005, so the threshold needs some slack.
    const struct
    {
        double value;
        quint8 unit;
        const char *text;
    } cases[] = {
        {-45.3, Dbm, "-45.30 dBm"},
        {0.5, Dbm, "0.50 dBm"},
        {7, VoltPerMetre, "7.000 V/m"},
        {3, VoltPerMetre, "3000.000 mV/m"},
        {0.0123456, VoltPerMetre, "12.346 mV/m"},
        // The prefix follows the magnitude, so a negative level reads as its positive counterpart does.
        {-0.0002, VoltPerMetre, "-200.000 \u03bcV/m"},
        {0.0002, VoltPerMetre, "200.000 \u03bcV/m"},
        {-3, VoltPerMetre, "-3000.000 mV/m"},
        // 5 mV/m just reaches the threshold, also as the single-precision number that an analyser sends.
        {0.005, VoltPerMetre, "5.000 mV/m"},
        {double(0.005f), VoltPerMetre, "5.000 mV/m"},
        {0.0049, VoltPerMetre, "4900.000 \u03bcV/m"},
        {1, VoltPerMetre, "1000.000 mV/m"},
        {0, Volt, "0.000 V"},
        {1234.5678, 200, "1234.57"},
    };
    // With a German locale active, passing false must still give a decimal point, and true the
    // German separators.
    const ScopedLocale german(QLocale::German);
    for (const auto &c : cases)
        EXPECT_EQ(point(c.value, c.unit).formatValueString(false), c.text);
    EXPECT_EQ(point(3, VoltPerMetre).formatValueString(true), "3.000,000 mV/m");
}
