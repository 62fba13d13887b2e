/*
 * Holds the tables of units and SI prefixes and turns a raw level into a number and unit text for
 * display. A unit is looked up by id through an index built at compile time from the unit table.
 * For display, a prefix is chosen from the magnitude of the level and then applied, but only where
 * the unit is linear. The functions keep no changing state, and the pointers they return lead into
 * the constant tables.
 */
#include "core/types/zunits.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ZUnit;

namespace {

// 0x2 | 0x4 = 0x6. Tesla and gauss with their decibel forms carry both bits; A/m and oersted carry
// the magnetic bit only.
constexpr quint32 FluxFamilies = FluxDensityFamily | MagneticFamily;

} // namespace

// Each id must occur exactly once. A missing row would be filled with zeros, and its id 0 would
// displace dBm in the index of emu_find(). dBV and dBμV both name volt as linear unit; the factor
// of a million between them lies in the converters.
constexpr std::array<emu_entry, Count> EMU_TABLE_UNITS = {{
    {Dbm, AllFamilies, PowerDecibel, 1, u"dBm", u"", Watt},
    {DbVolt, ElectricFamily, AmplitudeDecibel, 1, u"dBV", u"", Volt},
    {DbMicroVolt, ElectricFamily, AmplitudeDecibel, 1, u"dBμV", u"", Volt},
    {DbVoltPerMetre, ElectricFamily, AmplitudeDecibel, 1, u"dBVm", u"", VoltPerMetre},
    {DbMicroVoltPerMetre, ElectricFamily, AmplitudeDecibel, 1, u"dBμV/m", u"", VoltPerMetre},
    {DbTesla, FluxFamilies, AmplitudeDecibel, 1, u"dBT", u"", Tesla},
    {DbMicroTesla, FluxFamilies, AmplitudeDecibel, 1, u"dBμT", u"", Tesla},
    {Watt, PowerFamily, Linear, 3, u"W", u"P", Invalid},
    {Volt, ElectricFamily, Linear, 3, u"V", u"U", Invalid},
    {Ampere, PowerFamily, Linear, 3, u"A", u"", Invalid},
    {AmperePerMetre, MagneticFamily, Linear, 3, u"A/m", u"", Invalid},
    {DbAmperePerMetre, MagneticFamily, AmplitudeDecibel, 1, u"dBA/m", u"", AmperePerMetre},
    {VoltPerMetre, ElectricFamily, Linear, 3, u"V/m", u"E", Invalid},
    {WattPerSquareMetre, PowerFamily, Linear, 3, u"W/m²", u"H", Invalid},
    {WattPerSquareCentimetre, PowerFamily, Linear, 3, u"W/cm²", u"H", Invalid},
    {Tesla, FluxFamilies, Linear, 3, u"T", u"B", Invalid},
    {Gauss, FluxFamilies, Linear, 3, u"G", u"B", Invalid},
    {Oersted, MagneticFamily, Linear, 1, u"Oe", u"H", Invalid},
    {DbMicroAmperePerMetre, MagneticFamily, AmplitudeDecibel, 1, u"dBμA/m", u"H", AmperePerMetre},
}};

// The factors are doubles, like the values they divide: 0.001 is then exactly one milli.
// clang-format off
constexpr std::array<emsi_unit, 21> EMSI_TABLE_UNIT = {{
    {1e24, u"Y", u"yotta", 1},
    {1e21, u"Z", u"zetta", 1},
    {1e18, u"E", u"exa", 1},
    {1e15, u"P", u"peta", 1},
    {1e12, u"T", u"tera", 1},
    {1e9, u"G", u"giga", 1},
    {1e6, u"M", u"mega", 1},
    {1e3, u"k", u"kilo", 1},
    {1e2, u"h", u"hecto", 0},
    {1e1, u"da", u"deca", 0},
    {1.0, u"", u"", 1},
    {1e-1, u"d", u"deci", 0},
    {1e-2, u"c", u"centi", 0},
    {1e-3, u"m", u"milli", 1},
    {1e-6, u"μ", u"micro", 1},
    {1e-9, u"n", u"nano", 1},
    {1e-12, u"p", u"pico", 1},
    {1e-15, u"f", u"femto", 1},
    {1e-18, u"a", u"atto", 1},
    {1e-21, u"z", u"zepto", 1},
    {1e-24, u"y", u"yocto", 1},
}};
// clang-format on

const emu_entry *emu_find(int id)
{
    // The index is needed because rows are not in id order: dBμV has id 12 but stands in the third
    // row.
    static constexpr auto unitsById = [] {
        std::array<const emu_entry *, Count> units = {};
        for (const emu_entry &unit : EMU_TABLE_UNITS)
            units[size_t(unit.id)] = &unit;
        return units;
    }();
    return isValid(id) ? unitsById[size_t(id)] : nullptr;
}

QString emu_name(int id)
{
    const emu_entry *unit = emu_find(id);
    return unit ? unit->name.toString() : QString();
}

bool emu_is_power(int id)
{
    constexpr std::array PowerUnits = {Watt, WattPerSquareMetre, WattPerSquareCentimetre};
    const emu_entry *unit = emu_find(id);
    // A linear unit's linearId is Invalid, so it must be compared by its own id, while dBm is
    // compared as watt.
    const int linearId = unit && !unit->isLinear() ? unit->linearId : id;
    return unit && std::find(PowerUnits.begin(), PowerUnits.end(), linearId) != PowerUnits.end();
}

const emsi_unit *emsi_find_scale(double value, double threshold)
{
    // Neither 1e-5 nor 1e-6 is exact in binary, yet the first must count as ten of the second.
    const long double reached = threshold - 2 * std::numeric_limits<double>::epsilon() * std::abs(threshold);
    // The rows run from large to small, so the first hit is the largest prefix. With threshold 1,
    // 0.0002 fails at milli (0.2) and stops at micro (200). With threshold 0.1 it already stops at
    // milli. NaN fails each comparison and ends in null.
    for (const emsi_unit &prefix : EMSI_TABLE_UNIT) {
        if (prefix.enabled && value / prefix.scale >= reached)
            return &prefix;
    }
    return nullptr;
}

const emsi_unit *emsi_level_scale(double value, double threshold)
{
    return emsi_find_scale(std::abs(value), threshold);
}

ZScaledValue emsi_apply_scale(double value, const emu_entry *unit, const emsi_unit *prefix)
{
    if (!unit)
        return {value, QString(), nullptr};
    // Dividing a decibel figure would not rescale the level, so such a unit drops the prefix. The
    // returned prefix is then null, which tells the caller that the value is unscaled.
    if (!prefix || !unit->isLinear())
        return {value, unit->name.toString(), nullptr};
    return {double(value / prefix->scale), prefix->symbol.toString() + unit->name.toString(), prefix};
}

ZScaledValue emsi_auto_scale(double value, const emu_entry *unit, double threshold)
{
    return emsi_apply_scale(value, unit, emsi_level_scale(value, threshold));
}
