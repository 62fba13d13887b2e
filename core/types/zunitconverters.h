/*
 * Joins pairs of measurement units by single conversion functions and describes each pair in a
 * table row. A row holds the ids of both units, one function pointer and a kind that tells the
 * caller which of impedance, antenna gain and frequency to pass along. The path search in
 * zunits_conversion.cpp links rows by their ids, and PathTable::apply() then calls the functions
 * in turn. Each function takes its value by copy and writes through a pointer, so one variable can
 * serve as input and output along a whole chain.
 */
#pragma once

/// \file
/// The direct conversions that emconv() chains together. Impedances are in ohm, antenna gains in dB and frequencies
/// in hertz.

#include "core/types/zunits.h"

/// One direct conversion. Its kind says which inputs it needs; only the converter of that kind is set.
struct emconv_entry
{
    // The numbers equal the parameter count of the matching converter type, from 2 for value and
    // out up to 5.
    enum Kind : int { Plain = 2, WithImpedance = 3, WithAntenna = 4, WithImpedanceAndAntenna = 5 };

    using Converter2 = void (*)(double value, double *out);
    using Converter3 = void (*)(double value, double *out, double impedance);
    using Converter4 = void (*)(double value, double *out, double gain, quint64 frequency);
    using Converter5 = void (*)(double value, double *out, double impedance, double gain, quint64 frequency);

    // The converter's signature picks the constructor overload, and the overload fixes the kind. A
    // row therefore cannot name one kind and carry a converter of another, and a function with a
    // different signature does not compile.
    constexpr emconv_entry(int from, int to, Converter2 converter)
        : from(from)
        , to(to)
        , kind(Plain)
        , convert2(converter)
    {
    }
    constexpr emconv_entry(int from, int to, Converter3 converter)
        : from(from)
        , to(to)
        , kind(WithImpedance)
        , convert3(converter)
    {
    }
    constexpr emconv_entry(int from, int to, Converter4 converter)
        : from(from)
        , to(to)
        , kind(WithAntenna)
        , convert4(converter)
    {
    }
    constexpr emconv_entry(int from, int to, Converter5 converter)
        : from(from)
        , to(to)
        , kind(WithImpedanceAndAntenna)
        , convert5(converter)
    {
    }

    // Both ends are ZUnit::Id values. A row works in this direction only; the way back needs a row
    // of its own.
    int from;
    int to;
    // Must be checked before a call, because the three converters of the other kinds stay null.
    Kind kind;
    Converter2 convert2 = nullptr;
    Converter3 convert3 = nullptr;
    Converter4 convert4 = nullptr;
    Converter5 convert5 = nullptr;
};

/// No pair occurs twice, and every decibel unit has a row to its linear unit.
extern ZMARVILOX_EXPORT const std::array<emconv_entry, 66> EM_TABLE_CONV;

// Converters that need nothing but the value. "db20" is 20 log10, "dbu20" the same relative to a millionth.
ZMARVILOX_EXPORT void emconv_watt2dbm(double value, double *out);
// The one row out of dBm that needs neither impedance nor antenna, which lets emconv_normalize()
// undo dBm through emconv4().
ZMARVILOX_EXPORT void emconv_dbm2watt(double value, double *out);
// Shared by the rows from V/m, V, T and A/m to their plain decibel forms, since 20 log10 does not
// depend on the unit: 0.1 V gives -20 dBV and 0.1 T gives -20 dBT.
ZMARVILOX_EXPORT void emconv_dtodb20(double value, double *out);
ZMARVILOX_EXPORT void emconv_db20tod(double value, double *out);
// Serves dBμV/m, dBμV and dBμT; dBμA/m has its own converter, emconv_dbuam2am().
ZMARVILOX_EXPORT void emconv_dbu20tod(double value, double *out);
ZMARVILOX_EXPORT void emconv_vm2dbuvm(double value, double *out);
ZMARVILOX_EXPORT void emconv_tesla2dbut(double value, double *out);
ZMARVILOX_EXPORT void emconv_am2dbuam(double value, double *out);
ZMARVILOX_EXPORT void emconv_dbuam2am(double value, double *out);
ZMARVILOX_EXPORT void emconv_wm22wcm2(double value, double *out);
ZMARVILOX_EXPORT void emconv_wcm22wm2(double value, double *out);
// The table has no row from A/m back to W/m², V/m or dBm, so a path that enters the magnetic units
// does not leave them.
ZMARVILOX_EXPORT void emconv_wm22am(double value, double *out);
ZMARVILOX_EXPORT void emconv_wm22vm(double value, double *out);
ZMARVILOX_EXPORT void emconv_vm2am(double value, double *out);
ZMARVILOX_EXPORT void emconv_vm2wm2(double value, double *out);
ZMARVILOX_EXPORT void emconv_vm2wcm2(double value, double *out);
ZMARVILOX_EXPORT void emconv_tesla2gauss(double value, double *out);
// The only row out of gauss, so each longer path from gauss starts with it.
ZMARVILOX_EXPORT void emconv_gauss2tesla(double value, double *out);
ZMARVILOX_EXPORT void emconv_tesla2am(double value, double *out);
// The only row into tesla from outside the flux density units. Paths from power or electric units
// to tesla or gauss all pass through A/m.
ZMARVILOX_EXPORT void emconv_am2tesla(double value, double *out);
ZMARVILOX_EXPORT void emconv_tesla2oe(double value, double *out);
ZMARVILOX_EXPORT void emconv_am2oe(double value, double *out);
// The only row out of oersted.
ZMARVILOX_EXPORT void emconv_oe2am(double value, double *out);

// Between power and voltage.
ZMARVILOX_EXPORT void emconv_dbm2volt(double value, double *out, double impedance);
ZMARVILOX_EXPORT void emconv_dbm2dbv(double value, double *out, double impedance);
ZMARVILOX_EXPORT void emconv_dbm2dbuv(double value, double *out, double impedance);
ZMARVILOX_EXPORT void emconv_volt2dbm(double value, double *out, double impedance);
ZMARVILOX_EXPORT void emconv_dbv2dbm(double value, double *out, double impedance);
ZMARVILOX_EXPORT void emconv_dbuv2dbm(double value, double *out, double impedance);
// Takes the impedance although both sides are voltages, so its row is of the kind WithImpedance
// and emconv5() is the short form that fits it.
ZMARVILOX_EXPORT void emconv_volt2dbuv(double value, double *out, double impedance);

// Between the power at the antenna's terminals and the field around it.
ZMARVILOX_EXPORT void emconv_dbm2wm2(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2wcm2(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2vm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2dbvm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2dbuvm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2am(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2dbam(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2dbuam(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbm2oe(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_wm22dbm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_wcm22dbm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_vm2dbm(double value, double *out, double gain, quint64 frequency);
// A single row is preferred to the detour through V/m, because findStep() looks for one before it
// tries the linear unit.
ZMARVILOX_EXPORT void emconv_dbvm2dbm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_dbuvm2dbm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_vm2watt(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_watt2wm2(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_watt2wcm2(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_watt2vm(double value, double *out, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_watt2am(double value, double *out, double gain, quint64 frequency);
// Its row is of the kind WithAntenna, so gain and frequency are passed here too, although both
// units measure a field.
ZMARVILOX_EXPORT void emconv_vm2oe(double value, double *out, double gain, quint64 frequency);

// Between the voltage at the antenna's terminals and the field around it.
ZMARVILOX_EXPORT void emconv_vm2volt(double value, double *out, double impedance, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_vm2dbv(double value, double *out, double impedance, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_vm2dbuv(double value, double *out, double impedance, double gain, quint64 frequency);
// The only row that joins two decibel units neither of which is dBm. It spares this pair the way
// through V/m.
ZMARVILOX_EXPORT void emconv_dbuvm2dbuv(double value, double *out, double impedance, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_volt2vm(double value, double *out, double impedance, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_volt2dbvm(double value, double *out, double impedance, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_volt2am(double value, double *out, double impedance, double gain, quint64 frequency);
ZMARVILOX_EXPORT void emconv_volt2oe(double value, double *out, double impedance, double gain, quint64 frequency);
