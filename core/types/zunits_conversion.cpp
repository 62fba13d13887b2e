/*
 * Converts a level between two units by running it through a chain of table rows, each applied to
 * the result of the one before. The chains for all 19 × 19 pairs are searched once and kept in
 * PathTable objects, one for each search rule: a single row, up to two rows, or any length. Each
 * table is a function-local static, built on the first call that needs it and only read
 * afterwards, so threads can share it. emconv() looks its chain up on each call, whereas
 * emconv_path does so once and keeps pointers into the same table.
 */
#include "core/types/zunits.h"

#include "core/types/zunitconverters.h"

#include <optional>
#include <vector>

using namespace ZUnit;

// A new row can reroute other pairs, because the searches prefer single rows and break ties by
// order. The size must match the number of rows: too many do not fit, and too few fail to compile
// because emconv_entry has no default constructor. Ampere occurs in no row and so converts only
// into itself.
constexpr std::array<emconv_entry, 66> EM_TABLE_CONV = {{
    {Dbm, Watt, emconv_dbm2watt},
    {Dbm, WattPerSquareMetre, emconv_dbm2wm2},
    {Dbm, WattPerSquareCentimetre, emconv_dbm2wcm2},
    {Dbm, DbVoltPerMetre, emconv_dbm2dbvm},
    {Dbm, DbMicroVoltPerMetre, emconv_dbm2dbuvm},
    {Dbm, VoltPerMetre, emconv_dbm2vm},
    {Dbm, Volt, emconv_dbm2volt},
    {Dbm, DbVolt, emconv_dbm2dbv},
    {Dbm, DbMicroVolt, emconv_dbm2dbuv},
    {Dbm, AmperePerMetre, emconv_dbm2am},
    {Dbm, DbAmperePerMetre, emconv_dbm2dbam},
    {Dbm, DbMicroAmperePerMetre, emconv_dbm2dbuam},
    {Dbm, Oersted, emconv_dbm2oe},
    {VoltPerMetre, Dbm, emconv_vm2dbm},
    {VoltPerMetre, Watt, emconv_vm2watt},
    {VoltPerMetre, WattPerSquareMetre, emconv_vm2wm2},
    {VoltPerMetre, WattPerSquareCentimetre, emconv_vm2wcm2},
    {VoltPerMetre, DbVoltPerMetre, emconv_dtodb20},
    {VoltPerMetre, DbMicroVoltPerMetre, emconv_vm2dbuvm},
    {VoltPerMetre, Volt, emconv_vm2volt},
    {VoltPerMetre, DbVolt, emconv_vm2dbv},
    {VoltPerMetre, DbMicroVolt, emconv_vm2dbuv},
    {VoltPerMetre, AmperePerMetre, emconv_vm2am},
    {VoltPerMetre, Oersted, emconv_vm2oe},
    {Volt, Dbm, emconv_volt2dbm},
    {Volt, DbVoltPerMetre, emconv_volt2dbvm},
    {Volt, VoltPerMetre, emconv_volt2vm},
    {Volt, DbVolt, emconv_dtodb20},
    {Volt, DbMicroVolt, emconv_volt2dbuv},
    {Volt, AmperePerMetre, emconv_volt2am},
    {Volt, Oersted, emconv_volt2oe},
    {Tesla, AmperePerMetre, emconv_tesla2am},
    {Tesla, Gauss, emconv_tesla2gauss},
    {Tesla, DbTesla, emconv_dtodb20},
    {Tesla, DbMicroTesla, emconv_tesla2dbut},
    {Tesla, Oersted, emconv_tesla2oe},
    {Watt, Dbm, emconv_watt2dbm},
    {Watt, WattPerSquareMetre, emconv_watt2wm2},
    {Watt, WattPerSquareCentimetre, emconv_watt2wcm2},
    {Watt, VoltPerMetre, emconv_watt2vm},
    {Watt, AmperePerMetre, emconv_watt2am},
    {WattPerSquareMetre, Dbm, emconv_wm22dbm},
    {WattPerSquareMetre, WattPerSquareCentimetre, emconv_wm22wcm2},
    {WattPerSquareMetre, VoltPerMetre, emconv_wm22vm},
    {WattPerSquareMetre, AmperePerMetre, emconv_wm22am},
    {AmperePerMetre, DbAmperePerMetre, emconv_dtodb20},
    {AmperePerMetre, DbMicroAmperePerMetre, emconv_am2dbuam},
    {AmperePerMetre, Oersted, emconv_am2oe},
    {AmperePerMetre, Tesla, emconv_am2tesla},
    {DbVoltPerMetre, Dbm, emconv_dbvm2dbm},
    {DbVoltPerMetre, VoltPerMetre, emconv_db20tod},
    {DbVolt, Dbm, emconv_dbv2dbm},
    {DbVolt, Volt, emconv_db20tod},
    {DbMicroVoltPerMetre, Dbm, emconv_dbuvm2dbm},
    {DbMicroVoltPerMetre, VoltPerMetre, emconv_dbu20tod},
    {DbMicroVoltPerMetre, DbMicroVolt, emconv_dbuvm2dbuv},
    {DbMicroVolt, Dbm, emconv_dbuv2dbm},
    {DbMicroVolt, Volt, emconv_dbu20tod},
    {DbAmperePerMetre, AmperePerMetre, emconv_db20tod},
    {DbMicroAmperePerMetre, AmperePerMetre, emconv_dbuam2am},
    {DbTesla, Tesla, emconv_db20tod},
    {DbMicroTesla, Tesla, emconv_dbu20tod},
    {Gauss, Tesla, emconv_gauss2tesla},
    {WattPerSquareCentimetre, Dbm, emconv_wcm22dbm},
    {WattPerSquareCentimetre, WattPerSquareMetre, emconv_wcm22wm2},
    {Oersted, AmperePerMetre, emconv_oe2am},
}};

namespace {

/// The rows that lead from one unit to another, if any do.
using Path = std::optional<std::vector<const emconv_entry *>>;

// Both halves must exist. An empty half is a valid path that adds no row; only nullopt means that
// there is no way.
Path join(Path first, const Path &second)
{
    if (!first || !second)
        return std::nullopt;
    first->insert(first->end(), second->begin(), second->end());
    return first;
}

Path findRow(int from, int to)
{
    // A unit reaches itself by an empty path, not by nullopt, so that join() accepts it as a half.
    if (from == to)
        return Path::value_type();
    for (const emconv_entry &row : EM_TABLE_CONV) {
        if (row.from == from && row.to == to)
            return Path::value_type{&row};
    }
    return std::nullopt;
}

// One row if there is one, otherwise two rows through the linear unit of the decibel side. For dBV
// to dBμV that is dBV to V, then V to dBμV. Both ids must be valid, because the results of
// emu_find() are used unchecked.
Path findStep(int from, int to)
{
    if (Path row = findRow(from, to))
        return row;
    const emu_entry *source = emu_find(from);
    // If both units are linear, this is Invalid, no row matches it, and the result is nullopt.
    const int linear = source->isLinear() ? emu_find(to)->linearId : source->linearId;
    return join(findRow(from, linear), findRow(linear, to));
}

/// The shortest chain of rows, for the pairs that two steps do not join: only tesla leads to gauss, for example, and
/// from W/cm² even reaching tesla takes three rows.
Path findFewestRows(int from, int to)
{
    // For each unit, the row that first reached it. The start is never entered, which is where the
    // walk back ends.
    std::array<const emconv_entry *, Count> reachedBy{};
    std::vector<int> front = {from};
    // Each round extends the paths by one row, so the target is first reached by a shortest path.
    // W/cm² to tesla takes three rounds: dBm, then A/m, then T.
    while (!front.empty() && !reachedBy[to]) {
        std::vector<int> next;
        for (const int unit : front) {
            for (const emconv_entry &row : EM_TABLE_CONV) {
                if (row.from == unit && row.to != from && !reachedBy[row.to]) {
                    reachedBy[row.to] = &row;
                    next.push_back(row.to);
                }
            }
        }
        front = std::move(next);
    }
    if (!reachedBy[to])
        return std::nullopt;
    Path::value_type rows;
    // The walk goes from the target back to the start, so each row is put in front to restore the
    // order of use.
    for (int unit = to; unit != from; unit = reachedBy[unit]->from)
        rows.insert(rows.begin(), reachedBy[unit]);
    return rows;
}

// The order of the searches fixes which chain a pair gets: one step, then two steps joined at some
// unit, then the search for the fewest rows.
Path findPath(int from, int to)
{
    if (Path step = findStep(from, to))
        return step;
    // The lowest id that works wins, so dBm with id 0 is tried first. W to V has no row of its own
    // and becomes W to dBm to V.
    for (int via = 0; via < Count; ++via) {
        if (Path path = join(findStep(from, via), findStep(via, to)))
            return path;
    }
    return findFewestRows(from, to);
}

/// The paths between all pairs of units, searched once because every point of every trace is converted.
class PathTable
{
public:
    // Calls the search for valid ids only, as findStep() requires.
    explicit PathTable(Path (*find)(int from, int to))
    {
        for (int from = 0; from < Count; ++from) {
            for (int to = 0; to < Count; ++to)
                m_paths[from][to] = find(from, to);
        }
    }

    int convert(double value, int from, double *out, int to, double impedance, double gain, quint64 frequency) const
    {
        // Equal ids need no row and return the value unchanged, without a look at the table.
        if (from != to) {
            const Path *rows = path(from, to);
            if (!rows)
                return EMCONV_NO_PATH;
            // The local copy of the value carries the intermediate results; *out is written only
            // once all rows are done.
            for (const emconv_entry *row : **rows)
                apply(*row, &value, impedance, gain, frequency);
        }
        *out = value;
        return EMCONV_OK;
    }

    /// Null where the units do not convert.
    const Path *path(int from, int to) const
    {
        // The ids must be checked first, since they index the array.
        if (!isValid(from) || !isValid(to) || !m_paths[from][to])
            return nullptr;
        return &m_paths[from][to];
    }

    // Replaces the value in place. Input and output are the same variable, which works because the
    // converters take their input by copy.
    static void apply(const emconv_entry &row, double *value, double impedance, double gain, quint64 frequency)
    {
        switch (row.kind) {
        case emconv_entry::Plain:
            return row.convert2(*value, value);
        case emconv_entry::WithImpedance:
            return row.convert3(*value, value, impedance);
        case emconv_entry::WithAntenna:
            return row.convert4(*value, value, gain, frequency);
        case emconv_entry::WithImpedanceAndAntenna:
            return row.convert5(*value, value, impedance, gain, frequency);
        }
    }

private:
    Path m_paths[Count][Count];
};

// Shared by emconv() and emconv_path, so both follow the same rows. The static outlives the
// callers, which lets emconv_path keep bare pointers into it.
const PathTable &shortestPaths()
{
    static const PathTable paths(findPath);
    return paths;
}

} // namespace

int emconv(double value, int from, double *out, int to, double impedance, double gain, quint64 frequency)
{
    return shortestPaths().convert(value, from, out, to, impedance, gain, frequency);
}

emconv_path::emconv_path(int from, int to)
{
    // Both row pointers stay null here, so the loop in convert() runs zero times and the value
    // passes through unchanged.
    if (from == to) {
        m_exists = true;
    } else if (const Path *rows = shortestPaths().path(from, to)) {
        m_exists = true;
        m_first = (*rows)->data();
        m_end = m_first + (*rows)->size();
    }
}

int emconv_path::convert(double value, double *out, double impedance, double gain, quint64 frequency) const
{
    if (!m_exists)
        return EMCONV_NO_PATH;
    for (const emconv_entry *const *row = m_first; row != m_end; ++row)
        PathTable::apply(**row, &value, impedance, gain, frequency);
    *out = value;
    return EMCONV_OK;
}

// Reaches dBV to dBμV through volt, but not W to V, which has to pass through dBm.
int emconv_direct(double value, int from, double *out, int to, double impedance, double gain, quint64 frequency)
{
    static const PathTable steps(findStep);
    return steps.convert(value, from, out, to, impedance, gain, frequency);
}

int p_emconv(double value, int from, double *out, int to, double impedance, double gain, quint64 frequency)
{
    static const PathTable rows(findRow);
    return rows.convert(value, from, out, to, impedance, gain, frequency);
}

// Fits pairs whose row is Plain or WithAntenna; a row that needs an impedance would be computed
// with 0 ohm.
int emconv6(double value, int from, double *out, int to, double gain, quint64 frequency)
{
    return p_emconv(value, from, out, to, 0.0, gain, frequency);
}

// Fits pairs whose row is Plain or WithImpedance; an antenna row would be computed with 0 dB and 0
// Hz.
int emconv5(double value, int from, double *out, int to, double impedance)
{
    return p_emconv(value, from, out, to, impedance, 0.0, 0);
}

int emconv4(double value, int from, double *out, int to)
{
    return p_emconv(value, from, out, to, 0.0, 0.0, 0);
}

double emconv_normalize(double value, int unit)
{
    const emu_entry *entry = emu_find(unit);
    // A linear unit is its own linear form, and a conversion into the same unit gives the value as it is.
    if (!entry || entry->linearId == unit)
        return value;
    double linear = 0.0;
    // The rows from a decibel unit to its linear unit are all Plain, so emconv4() is enough: 30
    // dBm gives 1 W and 120 dBμV gives 1 V. A linear unit has Invalid as linearId, the conversion
    // finds no path, and the value is returned as it came.
    return emconv4(value, unit, &linear, entry->linearId) == EMCONV_OK ? linear : value;
}
