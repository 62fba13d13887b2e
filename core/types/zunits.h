#pragma once

/// \file
/// The units that levels are measured in, the SI prefixes they are shown with, and the conversion between units.
/// All of it is constant and may be used from any thread; pointers to table rows stay valid for the whole process.

#include "core/zmarviloxglobal.h"

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <array>

namespace ZUnit {

/// The ids are stored in files and sent over the network, so they never change.
enum Id : int {
    Invalid = -1,
    Dbm = 0,
    DbVolt = 1,
    DbVoltPerMetre = 2,
    DbTesla = 3,
    Watt = 4,
    Volt = 5,
    Ampere = 6,
    AmperePerMetre = 7,
    DbAmperePerMetre = 8,
    VoltPerMetre = 9,
    WattPerSquareMetre = 10,
    WattPerSquareCentimetre = 11,
    DbMicroVolt = 12,
    DbMicroVoltPerMetre = 13,
    DbMicroTesla = 14,
    Tesla = 15,
    Gauss = 16,
    Oersted = 17,
    DbMicroAmperePerMetre = 18,
};

constexpr int Count = 19;

constexpr bool isValid(int id)
{
    return id >= 0 && id < Count;
}

enum Scale : int {
    Linear = 0,
    PowerDecibel = 1,     ///< 10 log10
    AmplitudeDecibel = 2, ///< 20 log10
};

/// The bits of emu_entry::familyMask.
enum Family : quint32 {
    ElectricFamily = 0x1, ///< Voltage and electric field.
    FluxDensityFamily = 0x2,
    MagneticFamily = 0x4,
    PowerFamily = 0x8, ///< Power, current and power density.
    AllFamilies = 0xF,
};

/// The unit of the ratio of two levels, such as the difference of two levels in a decibel unit.
inline constexpr char RatioUnitName[] = "dB";

/// The input impedance of the analysers, in ohm.
constexpr double InputImpedance = 50.0;

} // namespace ZUnit

/// One measurement unit.
struct emu_entry
{
    int id;             ///< A ZUnit::Id.
    quint32 familyMask; ///< ZUnit::Family bits.
    int scale;          ///< A ZUnit::Scale.
    int hint;
    QStringView name;   ///< The text shown to the user, such as "dBm".
    QStringView symbol; ///< The letter of the physical quantity; empty for most units.
    int linearId;       ///< The unit that this one is the decibel form of; ZUnit::Invalid for a linear unit.

    constexpr bool isLinear() const { return scale == ZUnit::Linear; }
};

/// All units in the order in which lists offer them. A row number is not a unit id.
extern ZMARVILOX_EXPORT const std::array<emu_entry, ZUnit::Count> EMU_TABLE_UNITS;

/// The unit with this id, or null.
ZMARVILOX_EXPORT const emu_entry *emu_find(int id);
/// The name of the unit with this id; empty when there is none.
ZMARVILOX_EXPORT QString emu_name(int id);

/// Whether levels in the unit with this id are powers or power densities (dBm, W, W/m², W/cm²), whose ratio in dB is
/// 10 log10 of their quotient, rather than fields, voltages or currents, whose squares are powers and whose ratio in
/// dB is 20 log10. False for an unknown id.
ZMARVILOX_EXPORT bool emu_is_power(int id);

/// One SI prefix.
struct emsi_unit
{
    long double scale;
    QStringView symbol; ///< Such as "k"; empty for the factor 1.
    QStringView name;   ///< Such as "kilo"; empty for the factor 1.
    int enabled;        ///< 0 for the prefixes that are never chosen: hecto, deca, deci and centi.
};

/// The prefixes from yotta down to yocto.
extern ZMARVILOX_EXPORT const std::array<emsi_unit, 21> EMSI_TABLE_UNIT;
/// The row of EMSI_TABLE_UNIT with the factor 1.
constexpr int EMSI_UNITY_ROW = 10;

/// The largest enabled prefix that leaves at least \a threshold of \a value, or null (as for 0, negatives and NaN).
ZMARVILOX_EXPORT const emsi_unit *emsi_find_scale(double value, double threshold);

/// A level made ready for display.
struct ZScaledValue
{
    double value = 0.0;                ///< Divided by the prefix's factor.
    QString unitText;                  ///< Prefix symbol and unit name, such as "mV/m"; empty without a unit.
    const emsi_unit *prefix = nullptr; ///< The prefix that was applied, or null.
};

/// The prefix by which a level is shown: the one that emsi_find_scale() gives for the magnitude of \a value, so that
/// -0.2 mV is written with the prefix of 0.2 mV. Null for 0 and NaN.
ZMARVILOX_EXPORT const emsi_unit *emsi_level_scale(double value, double threshold);

/// Expresses \a value with \a prefix. Only linear units take a prefix; \a unit and \a prefix may be null.
ZMARVILOX_EXPORT ZScaledValue emsi_apply_scale(double value, const emu_entry *unit, const emsi_unit *prefix);
/// Like emsi_apply_scale(), with the prefix that emsi_level_scale() chooses.
ZMARVILOX_EXPORT ZScaledValue emsi_auto_scale(double value, const emu_entry *unit, double threshold);

/// What the conversion functions return. After a failure the output holds no defined value.
enum emconv_result : int {
    EMCONV_OK = 0,
    EMCONV_NO_PATH = -1, ///< The units do not convert into each other, or one is unknown.
};

/// Converts \a value from the unit \a from into the unit \a to, through other units where necessary, and returns an
/// emconv_result. The \a impedance is in ohm, the antenna \a gain in dB and the \a frequency in hertz.
///
/// Inputs are not checked: the logarithm of 0 is minus infinity, that of a negative level NaN. A level in W is the
/// power at the antenna's terminals, as one in dBm is, so it reaches the field units through the antenna; every path
/// between two units gives the same result, and a conversion there and back returns the level.
ZMARVILOX_EXPORT int emconv(double value, int from, double *out, int to, double impedance, double gain,
                            quint64 frequency);
/// Like emconv(), but by one row of the conversion table, or by two that meet in a decibel unit's linear unit.
ZMARVILOX_EXPORT int emconv_direct(double value, int from, double *out, int to, double impedance, double gain,
                                   quint64 frequency);
/// Like emconv(), but by one row of the conversion table only.
ZMARVILOX_EXPORT int p_emconv(double value, int from, double *out, int to, double impedance, double gain,
                              quint64 frequency);

/// The short forms of p_emconv(); they pass zero for the inputs they lack.
ZMARVILOX_EXPORT int emconv6(double value, int from, double *out, int to, double gain, quint64 frequency);
ZMARVILOX_EXPORT int emconv5(double value, int from, double *out, int to, double impedance);
ZMARVILOX_EXPORT int emconv4(double value, int from, double *out, int to);

struct emconv_entry;

/// The way that emconv() takes from one unit into another, found once for converting many values, as the points of a
/// sweep: the same rows in the same order, so that every result is the one emconv() gives.
class ZMARVILOX_EXPORT emconv_path
{
public:
    emconv_path(int from, int to);

    /// emconv(value, from, out, to, impedance, gain, frequency).
    int convert(double value, double *out, double impedance, double gain, quint64 frequency) const;
    /// Whether levels in the one unit convert into the other at all: a level in T has no value in dBm or V/m.
    bool exists() const { return m_exists; }

private:
    const emconv_entry *const *m_first = nullptr;
    const emconv_entry *const *m_end = nullptr;
    bool m_exists = false;
};

/// Undoes the decibel form: \a value in the unit's linear unit. Values in linear and unknown units stay as they are.
ZMARVILOX_EXPORT double emconv_normalize(double value, int unit);

Q_DECLARE_METATYPE(const emu_entry *)
Q_DECLARE_METATYPE(const emsi_unit *)
