#include "core/types/zunits.h"

#include "tests/support/testutil.h"

#include <cmath>
#include <map>

using namespace ZUnit;

namespace {

double convert(double value, int from, int to, double gain = 0.0, quint64 frequency = 0)
{
    double result = 0.0;
    return emconv(value, from, &result, to, InputImpedance, gain, frequency) == EMCONV_OK ? result : qQNaN();
}

} // namespace

TEST(Units, KeepTheirIdsNamesAndOrder)
{
    QStringList rows;
    for (const emu_entry &unit : EMU_TABLE_UNITS) {
        EXPECT_EQ(emu_find(unit.id), &unit);
        rows += QString("%1=%2").arg(unit.id).arg(emu_name(unit.id));
    }
    EXPECT_EQ(rows.join(' '),
              "0=dBm 1=dBV 12=dB\u03bcV 2=dBVm 13=dB\u03bcV/m 3=dBT 14=dB\u03bcT 4=W 5=V 6=A 7=A/m 8=dBA/m 9=V/m "
              "10=W/m\u00b2 11=W/cm\u00b2 15=T 16=G 17=Oe 18=dB\u03bcA/m");
    EXPECT_EQ(emu_find(-1), nullptr);
    EXPECT_EQ(emu_find(19), nullptr);
}

TEST(Units, AgreeWithTheTextbook)
{
    EXPECT_DOUBLE_EQ(convert(0, Dbm, Watt), 0.001);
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
    const auto isMagnetic = [](int unit) { return unit != Dbm && (emu_find(unit)->familyMask & MagneticFamily); };

    for (const auto &[from, value] : field) {
        for (const auto &[to, expected] : field) {
            SCOPED_TRACE(emu_name(from) + " to " + emu_name(to));
            const double result = convert(value, from, to, 10.0, 300'000'000);
            if (isMagnetic(from) && !isMagnetic(to)) {
                EXPECT_TRUE(std::isnan(result));
            } else if (std::isnan(result)) {
                EXPECT_TRUE(from == WattPerSquareCentimetre && (emu_find(to)->familyMask & FluxDensityFamily));
            } else if (from != Watt) {
                EXPECT_NEAR(result, expected, emu_find(to)->isLinear() ? expected * 1e-5 : 1e-4);
            }
        }
    }
}

TEST(Units, TakeWattsForAPowerDensityOnTheWayToAField)
{
    for (const int to : {WattPerSquareMetre, WattPerSquareCentimetre, VoltPerMetre, AmperePerMetre, DbTesla}) {
        const double expected = convert(2, WattPerSquareMetre, to);
        EXPECT_NEAR(convert(2, Watt, to, 10.0, 300'000'000), expected, std::abs(expected) * 1e-12) << to;
    }
    EXPECT_DOUBLE_EQ(convert(1, Watt, Dbm), 30.0);
    EXPECT_DOUBLE_EQ(convert(2, Watt, Volt), 10.0);
}

TEST(Units, TreatZeroHertzAsAVeryLongWave)
{
    EXPECT_NEAR(convert(30, Dbm, WattPerSquareMetre), 1.396263e-20, 1e-26);
}

TEST(Units, SearchOnlyAsFarAsEachFunctionPromises)
{
    double out = 0.0;
    EXPECT_EQ(emconv(1, Ampere, &out, Watt, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(emconv(1, Dbm, &out, Ampere, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(emconv(1, Dbm, &out, 19, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(emconv_direct(1, VoltPerMetre, &out, Tesla, 50, 0, 0), EMCONV_NO_PATH);
    EXPECT_EQ(p_emconv(1, DbTesla, &out, Gauss, 50, 0, 0), EMCONV_NO_PATH);

    EXPECT_EQ(emconv_direct(-20, DbTesla, &out, Gauss, 50, 0, 0), EMCONV_OK);
    EXPECT_DOUBLE_EQ(out, 1000.0);
    EXPECT_EQ(emconv6(40, Dbm, &out, WattPerSquareMetre, 10, 300'000'000), EMCONV_OK);
    EXPECT_NEAR(out, 4 * M_PI, 1e-9);
    EXPECT_EQ(emconv5(30, Dbm, &out, Volt, 100), EMCONV_OK);
    EXPECT_DOUBLE_EQ(out, 10.0);
    EXPECT_EQ(emconv4(7, 42, &out, 42), EMCONV_OK);
    EXPECT_EQ(out, 7.0);
}

TEST(Units, NormalizingUndoesTheDecibels)
{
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
