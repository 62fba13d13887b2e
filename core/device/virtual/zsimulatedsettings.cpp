/*
 * Keeps a stored frequency range consistent and turns float values into table rows and bounded
 * integers, with no state of its own.
 */
#include "core/device/virtual/zsimulatedsettings_p.h"

#include "core/device/zbandwidthtables.h"

#include <limits>

namespace ZSimulatedSettings {

void linkRange(Values &values, vid_t changed)
{
    const auto changedAndKnown = [&](vid_t first, vid_t second) {
        return (changed == first || changed == second) && values.contains(first) && values.contains(second);
    };

    // With only one of the two values known, nothing is derived.
    if (changedAndKnown(SV::StartFrequency, SV::StopFrequency)) {
        const float start = values.value(SV::StartFrequency);
        // Start 900 and stop 1000 give span 100 and centre 950.
        const float span = values.value(SV::StopFrequency) - start;
        values.insert(SV::SpanFrequency, span);
        values.insert(SV::CenterFrequency, start + span / 2);
    } else if (changedAndKnown(SV::CenterFrequency, SV::SpanFrequency)) {
        const float centre = values.value(SV::CenterFrequency);
        const float halfSpan = values.value(SV::SpanFrequency) / 2;
        values.insert(SV::StartFrequency, centre - halfSpan);
        values.insert(SV::StopFrequency, centre + halfSpan);
    }
}

int bandwidthRow(float index, int rowCount)
{
    constexpr int FallbackRow = 1;
    int row = boundedInt(-1, index, std::numeric_limits<int>::max());
    // Wire value 100 becomes row 9 and 105 becomes row 14; 106 is left as it is and fails the
    // range check.
    if (row >= BandwidthIndex::FirstSpecialWireValue && row < BandwidthIndex::toWireValue(int(HF_RBW_TABLE.size())))
        row = BandwidthIndex::toPosition(row);
    return row >= 0 && row < rowCount ? row : FallbackRow;
}

int boundedInt(int min, double value, int max)
{
    // Limited while still a double, because converting one that int cannot hold is undefined. NaN
    // fails the comparison.
    return value > min ? int(qMin<double>(value, max)) : min;
}

} // namespace ZSimulatedSettings
