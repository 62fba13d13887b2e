/*
 * Checks the conversions between units of level, field and power, and the choice of SI prefixes
 * for them. The main tests hold tables of one field written in many units and convert each entry
 * into each other one, so an error in a single step shows up against figures worked out by hand.
 * Further tests compare the entry points with each other: the way there with the way back, watts
 * with dBm, and a path found once with a fresh search.
 */
#include "core/types/zunits.h"

#include "tests/support/testutil.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

using namespace ZUnit;

namespace {

// Gives NaN where no conversion exists. A comparison with NaN fails, so a missing path cannot pass
// as a result in the callers that expect a number.
double convert(double value, int from, int to, double gain = 0.0, quint64 frequency = 0)
{
    double result = 0.0;
    return emconv(value, from, &result, to, InputImpedance, gain, frequency) == EMCONV_OK ? result : qQNaN();
}

/// Magnetic levels say nothing about the electric field or the antenna, so they convert only among themselves.
bool isMagnetic(int unit)
{
    // Dbm is exempt whatever its mask says, because a power level has to convert into the magnetic
    // units too. The id must be in the table, since the result of the lookup is used unchecked.
    return unit != Dbm && (emu_find(unit)->familyMask & MagneticFamily);
}

/// Converts each level of \a levels into every other unit, which must give that unit's level of the same field.
void expectAlikeInEveryUnit(const std::map<int, double> &levels, double gain, quint64 frequency, double linearError,
                            double decibelError)
{
    // Covers both directions of a pair, and a unit into itself. Only the way from a magnetic unit
    // to another kind must fail; the opposite way, such as 1 V/m into 3.33564e-9 T, must give the
    // table's figure.
    for (const auto &[from, value] : levels) {
        for (const auto &[to, expected] : levels) {
            SCOPED_TRACE(emu_name(from) + " to " + emu_name(to));
            const double result = convert(value, from, to, gain, frequency);
            if (isMagnetic(from) && !isMagnetic(to))
                EXPECT_TRUE(std::isnan(result));
            else
                EXPECT_NEAR(result, expected,
                            emu_find(to)->isLinear() ? std::abs(expected) * linearError : decibelError);
        }
    }
}

} // namespace

TEST(Units, KeepTheirIdsNamesAndOrder)
{
    QStringList rows;
    for (const emu_entry &unit : EMU_TABLE_UNITS) {
        // Comparing addresses also proves the ids unique, since of two rows with one id the lookup
        // could return only one.
        EXPECT_EQ(emu_find(unit.id), &unit);
        rows += QString("%1=%2").arg(unit.id).arg(emu_name(unit.id));
    }
    // The rows stand in the table's own order, which is not that of the ids: 12 follows 1. All ids
    // from 0 to 18 occur, so -1 and 19 are the nearest that must find nothing.
    EXPECT_EQ(rows.join(' '),
              "0=dBm 1=dBV 12=dB\u03bcV 2=dBVm 13=dB\u03bcV/m 3=dBT 14=dB\u03bcT 4=W 5=V 6=A 7=A/m 8=dBA/m 9=V/m "
              "10=W/m\u00b2 11=W/cm\u00b2 15=T 16=G 17=Oe 18=dB\u03bcA/m");
    EXPECT_EQ(emu_find(-1), nullptr);
    EXPECT_EQ(emu_find(19), nullptr);
}

TEST(Units, AgreeWithTheTextbook)
{
    EXPECT_DOUBLE_EQ(convert(0, Dbm, Watt), 0.001);
    // 1 mW into 50 ohm is sqrt(0.001 · 50) = 0.2236 V, or 223607 μV, and 20 · log10 of that is
    // 106.99.
    EXPECT_NEAR(convert(0, Dbm, DbMicroVolt), 107.0, 0.02);
    EXPECT_NEAR(convert(1, VoltPerMetre, WattPerSquareMetre), 2.65e-3, 0.005e-3);
    EXPECT_DOUBLE_EQ(convert(1, VoltPerMetre, DbMicroVoltPerMetre), 120.0);
    EXPECT_DOUBLE_EQ(convert(1, Tesla, Gauss), 10'000.0);
}

TEST(Units, DescribeOneFieldAlikeOnEveryPath)
{
    // 1 V/m at a wavelength of 1 m, received with a gain of 10 dB into 50 ohm.
    const std::map<int, double> field = {
        {VoltPerMetre, 1.0},
        {DbVoltPerMetre, 0.0},
        {DbMicroVoltPerMetre, 120.0},
        {WattPerSquareMetre, 2.654418e-3},
        {WattPerSquareCentimetre, 2.654418e-7},
        {Watt, 2.112319e-3},
        {Dbm, 3.24760},
        {Volt, 0.324986},
        {DbVolt, -9.76270},
        {DbMicroVolt, 110.23730},
        {AmperePerMetre, 2.654418e-3},
        {DbAmperePerMetre, -51.52061},
        {DbMicroAmperePerMetre, 68.47939},
        {Oersted, 3.335640e-5},
        {Tesla, 3.335640e-9},
        {DbTesla, -169.53642},
        {DbMicroTesla, -49.53642},
        {Gauss, 3.335640e-5},
    };
    // The figures above carry about seven digits, which is why these tolerances are wider than
    // those used for the ten-digit tables below.
    expectAlikeInEveryUnit(field, 10.0, 300'000'000, 1e-5, 1e-4);
}

namespace {

/// One field expressed in every unit, worked out from E = 376.7304 Ω · H, S = E² / 376.7304 Ω, B = μ0 H and the power
/// that an antenna of the given gain delivers into 50 Ω, S · g · λ² / 4π, with λ = 3e8 m/s / f.
struct FieldCase
{
    quint64 frequency;
    double gain;
    // Keyed by unit id. A unit left out, as Ampere is, goes untested here.
    std::map<int, double> levels;
};

// Adds the five levels at the antenna's terminals, which depend on frequency and gain while the
// field's own levels do not. The map is taken by value, so one field can be completed several
// times.
std::map<int, double> withTerminals(std::map<int, double> field, double dbm, double watt, double volt, double dbVolt)
{
    field[Dbm] = dbm;
    field[Watt] = watt;
    field[Volt] = volt;
    field[DbVolt] = dbVolt;
    field[DbMicroVolt] = dbVolt + 120;
    return field;
}

std::vector<FieldCase> fieldCases()
{
    // -90.3 dBV/m at 1 MHz and 2.5 V/m at 2.4 GHz.
    const std::map<int, double> weak = {
        {VoltPerMetre, 3.054921113e-05},
        {DbVoltPerMetre, -90.3},
        {DbMicroVoltPerMetre, 29.7},
        {WattPerSquareMetre, 2.477247126e-12},
        {WattPerSquareCentimetre, 2.477247126e-16},
        {AmperePerMetre, 8.109037957e-08},
        {DbAmperePerMetre, -141.8206133},
        {DbMicroAmperePerMetre, -21.82061333},
        {Oersted, 1.019011763e-09},
        {Tesla, 1.019011763e-13},
        {DbTesla, -259.8364161},
        {DbMicroTesla, -139.8364161},
        {Gauss, 1.019011763e-09},
    };
    const std::map<int, double> strong = {
        {VoltPerMetre, 2.5},
        {DbVoltPerMetre, 7.958800173},
        {DbMicroVoltPerMetre, 127.9588002},
        {WattPerSquareMetre, 0.01659011325},
        {WattPerSquareCentimetre, 1.659011325e-06},
        {AmperePerMetre, 0.006636045299},
        {DbAmperePerMetre, -43.56181316},
        {DbMicroAmperePerMetre, 76.43818684},
        {Oersted, 8.339100464e-05},
        {Tesla, 8.339100464e-09},
        {DbTesla, -161.5776159},
        {DbMicroTesla, -41.57761588},
        {Gauss, 8.339100464e-05},
    };
    // Within a pair only the gain differs: 7.5 dB adds 7.5 to dBm and dBV, and multiplies watts by
    // 10^0.75 = 5.623 and volts by 10^0.375 = 2.371.
    return {
        {1'000'000, 0.0, withTerminals(weak, -47.50998021, 1.774197564e-08, 0.0009418592157, -60.52028017)},
        {1'000'000, 7.5, withTerminals(weak, -40.00998021, 9.977046095e-08, 0.002233500179, -53.02028017)},
        {2'400'000'000, 0.0, withTerminals(strong, -16.85540487, 2.062811351e-05, 0.03211550522, -29.86570483)},
        {2'400'000'000, 7.5, withTerminals(strong, -9.355404874, 0.0001160004069, 0.07615786463, -22.36570483)},
    };
}

} // namespace

TEST(Units, ConvertOneFieldIntoEveryUnitAtAnyFrequencyAndGain)
{
    for (const FieldCase &c : fieldCases()) {
        SCOPED_TRACE(QString("%1 Hz, %2 dB").arg(c.frequency).arg(c.gain).toStdString());
        expectAlikeInEveryUnit(c.levels, c.gain, c.frequency, 1e-8, 1e-7);
    }
}

TEST(Units, ComeBackFromEveryOtherUnit)
{
    const double levels[] = {-90.3, 0.5, 42.0};
    for (const quint64 frequency : {quint64(0), quint64(1'000'000), quint64(2'400'000'000)}) {
        for (const double gain : {0.0, 7.5, -3.0}) {
            for (int a = 0; a < Count; ++a) {
                for (int b = 0; b < Count; ++b) {
                    for (double level : levels) {
                        // A linear level must be positive to have a logarithm, so the number is
                        // read as decibels first: -90.3 becomes 3.05e-5 and 42 becomes 125.9.
                        const double value = emu_find(a)->isLinear() ? std::pow(10.0, level / 20) : level;
                        double there = 0.0;
                        double back = 0.0;
                        // A pair that lacks either way is passed over, so this test does not
                        // notice a lost conversion. The tables of whole fields do.
                        if (emconv(value, a, &there, b, InputImpedance, gain, frequency) != EMCONV_OK
                            || emconv(there, b, &back, a, InputImpedance, gain, frequency) != EMCONV_OK)
                            continue;
                        // Relative above 1 and absolute below it.
                        EXPECT_NEAR(back, value, 1e-9 * std::max(1.0, std::abs(value)))
                            << qPrintable(emu_name(a)) << " to " << qPrintable(emu_name(b)) << " at " << frequency
                            << " Hz, " << gain << " dB";
                    }
                }
            }
        }
    }
}

TEST(Units, TakeWattsForThePowerAtTheAntenna)
{
    // 2 W is 33.0103 dBm.
    const double dbm = 10 * std::log10(2.0) + 30;
    for (const int to : {WattPerSquareMetre, WattPerSquareCentimetre, VoltPerMetre, AmperePerMetre, DbTesla}) {
        const double expected = convert(dbm, Dbm, to, 10.0, 300'000'000);
        // DbTesla gives a negative level, and a tolerance must not be negative, hence the absolute
        // value.
        EXPECT_NEAR(convert(2, Watt, to, 10.0, 300'000'000), expected, std::abs(expected) * 1e-12) << to;
    }
    // At a wavelength of 1 m with 10 dB: 2 W / 10 · 4π / 1 m² = 2.513274 W/m².
    EXPECT_NEAR(convert(2, Watt, WattPerSquareMetre, 10.0, 300'000'000), 2.513274123, 1e-8);
    EXPECT_DOUBLE_EQ(convert(1, Watt, Dbm), 30.0);
    // sqrt(2 W · 50 ohm) = 10 V.
    EXPECT_DOUBLE_EQ(convert(2, Watt, Volt), 10.0);
}

TEST(Units, TreatZeroHertzAsAVeryLongWave)
{
    // 1 W · 4π / λ² = 1.396263e-20 W/m² gives λ = 3e10 m, the wave of 0.01 Hz. A frequency of zero
    // must thus not end in a division by zero.
    EXPECT_NEAR(convert(30, Dbm, WattPerSquareMetre), 1.396263e-20, 1e-26);
}

TEST(Units, SearchOnlyAsFarAsEachFunctionPromises)
{
    double out = 0.0;
    EXPECT_EQ(emconv(1, Ampere, &out, Watt, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(emconv(1, Dbm, &out, Ampere, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(emconv(1, Dbm, &out, 19, 50, 0, 0), EMCONV_NO_PATH);
    // emconv() does convert this pair, as the tables above require; the direct search must not go
    // through other units. The next call is narrower still: it refuses dBT to G, which
    // emconv_direct() accepts below.
    EXPECT_EQ(emconv_direct(1, VoltPerMetre, &out, Tesla, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(p_emconv(1, DbTesla, &out, Gauss, 50, 0, 0), EMCONV_NO_PATH);

    // -20 dBT is 0.1 T, or 1000 G.
    EXPECT_EQ(emconv_direct(-20, DbTesla, &out, Gauss, 50, 0, 0), EMCONV_OK);
    EXPECT_DOUBLE_EQ(out, 1000.0);
    // 40 dBm is 10 W; divided by a gain of 10 and times 4π / 1 m² that leaves 4π.
    EXPECT_EQ(emconv6(40, Dbm, &out, WattPerSquareMetre, 10, 300'000'000), EMCONV_OK);
    EXPECT_NEAR(out, 4 * M_PI, 1e-9);
    // 1 W into 100 ohm is 10 V. With the usual 50 ohm it would be 7.07 V, so this shows that the
    // argument counts.
    EXPECT_EQ(emconv5(30, Dbm, &out, Volt, 100), EMCONV_OK);
    EXPECT_DOUBLE_EQ(out, 10.0);
    // Equal ids hand the value back, even though the table has no unit 42.
    EXPECT_EQ(emconv4(7, 42, &out, 42), EMCONV_OK);
    EXPECT_EQ(out, 7.0);
}

// A sweep's points are converted by a way found once. It must give what emconv() gives, to the bit, for every pair.
TEST(Units, AWayFoundOnceConvertsAsEveryCallDoes)
{
    // Comparing the doubles themselves would reject equal NaNs and accept 0.0 for -0.0.
    const auto bits = [](double value) {
        quint64 word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    // Starts at Invalid and goes past Count, so that ids without a unit must be refused with the
    // same result code.
    for (int from = Invalid; from <= Count + 1; ++from) {
        for (int to = Invalid; to <= Count + 1; ++to) {
            // One path serves twelve conversions, six values at two settings, so nothing may stick
            // to it from the call before.
            const emconv_path path(from, to);
            for (const double value : {-90.3, 0.0, 0.5, 42.0, qInf(), qQNaN()}) {
                for (const auto &[gain, frequency] : {std::pair(0.0, quint64(0)), {7.5, quint64(2'400'000'000)}}) {
                    double once = -1.0;
                    double each = -1.0;
                    const int result = path.convert(value, &once, InputImpedance, gain, frequency);
                    ASSERT_EQ(result, emconv(value, from, &each, to, InputImpedance, gain, frequency))
                        << from << " to " << to;
                    if (result == EMCONV_OK) {
                        ASSERT_EQ(bits(once), bits(each)) << from << " to " << to << ": " << value;
                    }
                }
            }
        }
    }
}

TEST(Units, NormalizingUndoesTheDecibels)
{
    // A power falls by 10 dB per decade and a voltage or field by 20: 20 dBm is 10^((20 - 30) /
    // 10) = 0.1 W, and 20 dBμV is 10^((20 - 120) / 20) = 1e-5 V. Linear and unknown units pass
    // unchanged.
    const std::map<int, double> linearAt20Db = {
        {Dbm, 0.1},
        {DbVolt, 10},
        {DbMicroVolt, 1e-5},
        {DbVoltPerMetre, 10},
        {DbTesla, 10},
        {DbMicroTesla, 1e-5},
        {DbMicroVoltPerMetre, 1e-5},
        {DbAmperePerMetre, 10},
        {VoltPerMetre, 20},
        {DbMicroAmperePerMetre, 1e-5},
        {Invalid, 20},
    };
    for (const auto &[unit, linear] : linearAt20Db)
        EXPECT_DOUBLE_EQ(emconv_normalize(20, unit), linear) << unit;
}

TEST(Units, PrefixIsTheLargestThatLeavesTheThreshold)
{
    const struct
    {
        double value;
        double threshold;
        const char *name;
    } cases[] = {
        {0.004, 5, "micro"}, {0.005, 5, "milli"}, {2500, 1, "kilo"},    {150, 1, ""},
        {1e-5, 10, "micro"}, {1e-11, 10, "pico"}, {1e-14, 10, "femto"}, {1e30, 1, "yotta"},
        {1e-30, 1, "none"},  {0, 1, "none"},      {-5, 1, "none"},      {qQNaN(), 1, "none"},
    };
    // The threshold itself is enough: 0.005 is 5 milli, while 0.004 would be 4 milli and so
    // becomes 4000 micro. 150 stays without a prefix, as hecto is not offered. Zero, negative
    // values and NaN have no prefix, nor has a value too small for the smallest one.
    for (const auto &c : cases) {
        const emsi_unit *prefix = emsi_find_scale(c.value, c.threshold);
        EXPECT_EQ(prefix ? prefix->name.toString() : "none", c.name) << c.value;
    }
    EXPECT_EQ(emsi_find_scale(1, 1), &EMSI_TABLE_UNIT[EMSI_UNITY_ROW]);
}

TEST(Units, PowersAreToldFromFieldsAndCurrents)
{
    const int powers[] = {Dbm, Watt, WattPerSquareMetre, WattPerSquareCentimetre};
    const int others[] = {VoltPerMetre, DbMicroVoltPerMetre, Volt, Ampere, AmperePerMetre, Tesla, Oersted, Invalid, 99};
    for (const int unit : powers)
        EXPECT_TRUE(emu_is_power(unit)) << unit;
    for (const int unit : others)
        EXPECT_FALSE(emu_is_power(unit)) << unit;
}

TEST(Units, OnlyLinearUnitsTakeAPrefix)
{
    // The search for a prefix refuses negative values, so the sign has to be set aside for -3e-6 T
    // to become -3 μT. Decibels keep their number, since a prefix on a logarithm would change its
    // meaning.
    const auto scaled = [](double value, int unit) {
        const ZScaledValue result = emsi_auto_scale(value, emu_find(unit), 1);
        return QString("%1 %2").arg(result.value).arg(result.unitText);
    };
    EXPECT_EQ(scaled(0.0042, VoltPerMetre), "4.2 mV/m");
    EXPECT_EQ(scaled(-3e-6, Tesla), "-3 \u03bcT");
    EXPECT_EQ(scaled(0, Volt), "0 V");
    EXPECT_EQ(scaled(0.5, Dbm), "0.5 dBm");
    EXPECT_EQ(scaled(0.5, Invalid), "0.5 ");
}
