/*
 * Checks the texts that a single marker makes of its value, alone or against a reference marker. A
 * value is converted to the unit asked for, scaled if that unit is linear, and formatted; a
 * difference is formed from the converted values of both markers. The tables set values and
 * references directly, so no marker list or sweep takes part.
 */
#include "data/markers/zspectrummarker.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

namespace {

ZMeasurementValue reading(double level, double megahertz, quint8 unit = ZUnit::Dbm)
{
    return {level, unit, ZFrequency(megahertz, ZFrequency::MHz)};
}

// Takes the value as a copy, so the reading passed in keeps its own gain.
ZMeasurementValue behind(double antennaGain, ZMeasurementValue value)
{
    value.antennaGain = antennaGain;
    return value;
}

const emu_entry *dbm()
{
    return emu_find(ZUnit::Dbm);
}

} // namespace

// The name shows the index plus one, so a marker that was given no index is number 0.
TEST(SpectrumMarker, ShowsADashUntilItHasAValue)
{
    ZSpectrumMarker marker(ZSpectrumMarker::Std);
    EXPECT_EQ(int(marker.displayOptions()), 25);
    EXPECT_EQ(marker.valueAsString(dbm(), nullptr), "-");
    EXPECT_EQ(marker.deltaAsString(dbm(), nullptr), "-");
    EXPECT_EQ(marker.labelItems(dbm(), nullptr), (QStringList{"Std 0", "-"}));
    EXPECT_EQ(marker.label(false, dbm(), nullptr), "Std 0: -");

    // A level of 0 without a frequency could pass for no value at all. The time stamp of 1 is what
    // sets it apart.
    marker.setValue(ZMeasurementValue(0.0, ZUnit::Dbm, {}, 1));
    EXPECT_EQ(marker.valueAsString(dbm(), nullptr), "0.00 dBm") << "a time stamp makes it a reading";
}

TEST(SpectrumMarker, ConvertsAndScalesItsValue)
{
    // The scale found for 0.005 is milli. It applies to linear units only: 10 dBm are shown as 10
    // mW, whereas -30 dBm stay as they are.
    const emsi_unit *milli = emsi_find_scale(0.005, 1);
    const struct
    {
        ZMeasurementValue value;
        const emu_entry *unit;
        const emsi_unit *scale;
        QString text;
    } cases[] = {
        {reading(-30.126, 100), dbm(), nullptr, "-30.13 dBm"},
        {reading(-30, 100), emu_find(ZUnit::DbMicroVolt), nullptr, "76.99 " + emu_name(ZUnit::DbMicroVolt)},
        {reading(10, 100), emu_find(ZUnit::Watt), milli, "10.00 mW"},
        {reading(2.5, 100, ZUnit::Watt), nullptr, milli, "2,500.00 mW"},
        {reading(-30, 100), dbm(), milli, "-30.00 dBm"},
        {reading(7, 100, 99), nullptr, nullptr, "7.00 "},
    };
    ZSpectrumMarker marker(ZSpectrumMarker::Max);
    for (const auto &c : cases) {
        marker.setValue(c.value);
        EXPECT_EQ(marker.valueAsString(c.unit, c.scale), c.text);
    }

    // The locale holds until the end of the test and turns the decimal point into a comma. The
    // last argument, false, leaves out the unit.
    const ScopedLocale german(QLocale::German);
    EXPECT_EQ(marker.valueAsString(reading(-30.5, 100), dbm(), nullptr, false), "-30,50");
}

// With a ratio unit set, the number is not converted whatever unit is asked for: 10 dBi must not
// become 10 mW. An empty ratio unit restores the conversion.
TEST(SpectrumMarker, AGainIsShownAsItIsInItsOwnUnit)
{
    ZSpectrumMarker marker(ZSpectrumMarker::Std);
    marker.setValue(reading(10, 100));
    marker.setRatioUnit("dBi");
    for (const emu_entry *unit : {dbm(), emu_find(ZUnit::Watt), emu_find(ZUnit::DbMicroVolt)})
        EXPECT_EQ(marker.valueAsString(unit, nullptr), "10.00 dBi") << unit->id;
    EXPECT_EQ(marker.label(false, emu_find(ZUnit::Watt), nullptr), "Std 0: 10.00 dBi");
    marker.setRatioUnit({});
    EXPECT_EQ(marker.valueAsString(dbm(), nullptr), "10.00 dBm");
}

TEST(SpectrumMarker, LabelsItselfAloneAndAgainstAReference)
{
    ZSpectrumMarker marker(ZSpectrumMarker::Max);
    marker.setIndex(0);
    marker.setValue(reading(-30, 2400));
    EXPECT_EQ(marker.labelItems(dbm(), nullptr), (QStringList{"Max 1", "-30.00", "dBm", "@", "2400.000", "MHz", ""}));
    EXPECT_EQ(marker.label(true, dbm(), nullptr), "Max 1: -30.00 dBm @ 2400.000 MHz");
    EXPECT_EQ(marker.label(false, dbm(), nullptr), "Max 1: -30.00 dBm");

    ZSpectrumMarker reference(ZSpectrumMarker::Std);
    reference.setIndex(2);
    marker.setReferenceMarker(&reference);
    // Frequencies are subtracted like levels, marker less reference: 2400 - 2399 = +1 MHz. A
    // reference without a value lends its target instead, 2400 - 150 = +2250 MHz, and without a
    // target either, the number stays blank. The reading of 0.001 W is 0 dBm, hence -30 dB.
    const struct
    {
        ZMeasurementValue value;
        double targetMegahertz;
        const char *label;
    } cases[] = {
        {reading(-42.5, 2399), 0, "Max 1: +12.50 dB @ +1.000 MHz (Δ Std 3)"},
        {reading(-20, 2400.25), 0, "Max 1: -10.00 dB @ -0.250 MHz (Δ Std 3)"},
        {reading(-30, 2400), 0, "Max 1: 0.00 dB @ 0.000 MHz (Δ Std 3)"},
        {reading(0.001, 2400, ZUnit::Watt), 0, "Max 1: -30.00 dB @ 0.000 MHz (Δ Std 3)"},
        {{}, 150, "Max 1: - @ +2250.000 MHz (Δ Std 3)"},
        {{}, 0, "Max 1: - @ MHz (Δ Std 3)"},
    };
    for (const auto &c : cases) {
        reference.setValue(c.value);
        reference.setTargetFrequency(ZFrequency(c.targetMegahertz, ZFrequency::MHz));
        EXPECT_EQ(marker.label(true, dbm(), nullptr), QString(c.label));
    }

    reference.setValue(reading(-40, 100));
    EXPECT_EQ(marker.label(false, dbm(), nullptr), QString("Max 1: +10.00 dB (Δ Std 3)"));
    EXPECT_EQ(marker.deltaAsString(emu_find(ZUnit::Watt), emsi_find_scale(5e-6, 1), false), "+0.90")
        << "1 µW less 0.1 µW: the values are converted before they are subtracted";

    const LogCapture log;
    // Without a unit, the difference is that of the values as they are, -30 less -40 dBm. The
    // warning comes twice, once for each of the two values.
    EXPECT_EQ(marker.deltaAsString(nullptr, nullptr), "+10.00 dB");
    EXPECT_EQ(log.warnings().filter("converting to null-pointer unit is undefined").size(), 2);
}

TEST(SpectrumMarker, ADifferenceInADecibelUnitIsThatOfTheLevelsAsShown)
{
    // 940 and 920 MHz: the same input levels are fields whose ratio differs by 20 log10(940 / 920) = 0.187 dB, and an
    // antenna gain of 6 dB takes 6 dB off the field. So -43 dBm at 950 MHz behind 6 dB are 87.76 dBµV/m, and -40 dBm
    // at 930 MHz behind none 96.58 dBµV/m: 8.82 dB less.
    const auto delta = [](const ZMeasurementValue &own, const ZMeasurementValue &other, const emu_entry *unit) {
        // Both markers are new for each row, so neither gain nor value carries over. The milli
        // scale is passed every time but shows only in the row with a linear unit.
        ZSpectrumMarker marker(ZSpectrumMarker::Max);
        ZSpectrumMarker reference(ZSpectrumMarker::Max);
        marker.setValue(own);
        reference.setValue(other);
        marker.setReferenceMarker(&reference);
        return marker.deltaAsString(unit, emsi_find_scale(0.005, 1));
    };
    // For the second row, the levels differ by -3 dB and the frequencies add 0.187 dB, which gives
    // -2.81 dB. Volts and dBm depend on neither frequency nor gain, so the same kind of readings
    // give a plain -3 dB there. A field of 0 has no level in decibels, so its difference is a
    // dash.
    const struct
    {
        ZMeasurementValue own;
        ZMeasurementValue reference;
        int unit;
        const char *text;
    } cases[] = {
        {reading(-43, 950), reading(-40, 930), ZUnit::Dbm, "-3.00 dB"},
        {reading(-43, 940), reading(-40, 920), ZUnit::DbMicroVoltPerMetre, "-2.81 dB"},
        {behind(6, reading(-43, 950)), reading(-40, 930), ZUnit::DbMicroVoltPerMetre, "-8.82 dB"},
        {behind(6, reading(-43, 950)), reading(-40, 930), ZUnit::Dbm, "-3.00 dB"},
        {reading(-43, 950), reading(-40, 930), ZUnit::DbVolt, "-3.00 dB"},
        // Fields measured as such: twice the field is 6.02 dB, twice the power 3.01 dB.
        {reading(2, 950, ZUnit::VoltPerMetre), reading(1, 930, ZUnit::VoltPerMetre), ZUnit::DbMicroVoltPerMetre,
         "+6.02 dB"},
        {reading(2, 950, ZUnit::Watt), reading(1, 930, ZUnit::Watt), ZUnit::Dbm, "+3.01 dB"},
        {reading(0, 950, ZUnit::VoltPerMetre), reading(1, 930, ZUnit::VoltPerMetre), ZUnit::DbVoltPerMetre, "-"},
        // In a linear unit the levels are subtracted, with the scale: 0.2 V/m is 200 mV/m.
        {reading(0.3, 950, ZUnit::VoltPerMetre), reading(0.1, 930, ZUnit::VoltPerMetre), ZUnit::VoltPerMetre,
         "+200.00 mV/m"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(delta(c.own, c.reference, emu_find(c.unit)), c.text) << emu_name(c.unit).toStdString();
}
