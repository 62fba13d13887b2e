/*
 * Suppresses spurs by looking each value up in fixed tables of frequencies and thresholds, one
 * pair of tables for each kind of sensor. suppress() replaces that of the base class entirely but
 * uses its window, wrapsTo() and judge(). checkPeakTable() both finds the threshold and records
 * the value, so it must run before judge().
 */
#include "core/processing/suppression/zpeaksuppressionfixednf.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr ZFrequency CombSpacing(128, ZFrequency::kHz);
constexpr ZFrequency CombEnd(10, ZFrequency::MHz);
/// From this width on, the windows would cover more than half of the comb's spacing.
constexpr ZFrequency WindowTooWideForComb(65, ZFrequency::kHz);

/// At the wider bandwidths before this row of NF_RBW_TABLE, a spur is a single point.
constexpr int FirstRbwIndexWithWindow = 4;
// A bandwidth of 3 kHz thus gives a window of 30 kHz, and one of 6.5 kHz already rules out the
// comb.
constexpr double WindowInBandwidths = 10.0;
constexpr double PeakOverLevel = 1.25;
constexpr int MinimumNoiseCount = 2;

// The order matters twice: spurTable() lists its tables in it, and each comb must follow its spurs
// at the same distance for CombTableOffset to hold.
enum Table : int { MagneticSpurs, ElectricSpurs, AnalogSpurs, MagneticComb, ElectricComb, AnalogComb, TableCount };
constexpr int CombTableOffset = MagneticComb - MagneticSpurs;

/// Thresholds in the unit of the sensor, by frequency in hertz.
using SpurTable = std::map<qint64, double>;

// The end is exclusive: the last entry is the 78th multiple, 9.984 MHz.
SpurTable comb(double threshold)
{
    SpurTable table;
    for (ZFrequency spur = CombSpacing; spur < CombEnd; spur += CombSpacing)
        table[spur.wholeHertz()] = threshold;
    return table;
}

const SpurTable &spurTable(int table)
{
    // clang-format off
    static const std::array<SpurTable, TableCount> tables = {
        SpurTable{{1'600'000, 1e-10}, {3'200'000, 5e-12}, {4'800'000, 2e-12}, {6'400'000, 2e-12}, {8'000'000, 1e-12},
                  {9'600'000, 1e-12}, {10'000'000, 1e-12}, {11'200'000, 1e-12}},
        SpurTable{{1'600'000, 5}, {3'200'000, 50}, {4'800'000, 30}, {6'400'000, 50}, {8'000'000, 20},
                  {9'600'000, 5}, {10'000'000, 5}},
        SpurTable{{1'600'000, 3e-5}, {3'200'000, 2e-4}, {4'800'000, 1e-4}, {6'400'000, 2e-4}, {8'000'000, 1e-4},
                  {9'600'000, 5e-5}, {10'000'000, 5e-5}, {11'200'000, 5e-5}, {12'800'000, 1e-5}},
        comb(1e-9),
        comb(15),
        comb(2e-5),
    };
    // clang-format on
    return tables[size_t(table)];
}

Table tableForSensor(int sensor)
{
    switch (sensor) {
    case ZSensor::ElectricField:
        return ElectricSpurs;
    case ZSensor::Analog:
        return AnalogSpurs;
    default:
        return MagneticSpurs;
    }
}

ZFrequency windowWidth(const ZMarviloxVariablesCache &cache)
{
    // With no width, a value matches only when its whole hertz equal those of a table entry.
    if (cache.value(SV::ResolutionBandwidth) < FirstRbwIndexWithWindow)
        return {};
    return cache.frequency(SV::ResolutionBandwidth) * WindowInBandwidths;
}

} // namespace

ZPeakSuppressionFixedNF::ZPeakSuppressionFixedNF(ZSweepProcessor *processor)
    : ZPeakSuppressionFixed(processor, CombSpacing)
{
    // The base class starts its level at -170, on a decibel scale; the values here are linear.
    spurWindow().setLevel(0.0);
}

void ZPeakSuppressionFixedNF::suppress(ZMeasurementValue &value)
{
    if (!isProcessorReady())
        return;

    const ZMarviloxVariablesCache &cache = *processor()->cache();
    const ZFrequency span = cache.frequency(SV::SpanFrequency);
    const ZFrequency window = windowWidth(cache);
    const bool wrapped = wrapsTo(value.frequency);
    if (wrapped) {
        reset();
        // reset() keeps the learned level, so it is cleared separately and learned anew in each
        // sweep.
        spurWindow().setLevel(0.0);
    }

    const Table table = tableForSensor(value.sensor);
    double threshold = checkPeakTable(value, table, window);
    // Where both tables match, the higher threshold holds: 3.2 MHz is also 25 times 128 kHz, so an
    // electric sensor gets 50, not 15.
    if (window < WindowTooWideForComb)
        threshold = std::max(threshold, checkPeakTable(value, table + CombTableOffset, window));

    // An exact comparison works because every threshold in the tables is above 0, and 0 is
    // returned only for no match.
    if (threshold == 0.0) {
        if (spurWindow().isInPeak())
            reset();
        else
            spurWindow().learn(value.value);
    }

    if (judge(value.value, threshold, span > window && !wrapped, MinimumNoiseCount))
        value.value = spurWindow().linearNoise();
}

double ZPeakSuppressionFixedNF::checkPeakTable(const ZMeasurementValue &value, int table, const ZFrequency &window)
{
    const SpurTable &spurs = spurTable(table);
    const qint64 hertz = value.frequency.wholeHertz();
    const qint64 reach = window.wholeHertz() / 2;
    // Finds the lowest spur whose window has not ended yet; the next test asks whether it has
    // begun. With a reach of 15 kHz, 3.19 MHz finds 3.2 MHz, whose window begins at 3.185 MHz, and
    // matches; 3.18 MHz does not.
    const auto spur = spurs.lower_bound(hertz - reach);
    if (spur == spurs.end() || spur->first - reach > hertz)
        return 0.0;

    spurWindow().record(processor()->currentHeadPos(), value.value, value.value > PeakOverLevel * spurWindow().level());
    return spur->second;
}
