/*
 * Times unit conversion and gain lookup one point at a time, beside a bare formula as the
 * yardstick. Each benchmark hands its function to forEveryPoint, which runs it over the same
 * sweep. Items are counted as points, so the rates compare directly.
 */
#include "core/types/zcalibrationdata.h"
#include "core/types/zsweep.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int PointCount = 1000;

ZSweep makeSweep()
{
    ZSweep sweep;
    // Levels cycle from -90 to -30 dBm while the frequency climbs from 100 to 1099 MHz, so
    // neighbouring points never repeat the same input.
    for (int i = 0; i < PointCount; ++i)
        sweep.append(ZMeasurementValue(-90.0 + i % 61, ZUnit::Dbm, ZFrequency(100 + i, ZFrequency::MHz), 0, i % 7));
    return sweep;
}

template <typename Function>
void forEveryPoint(benchmark::State &state, Function function)
{
    const ZSweep sweep = makeSweep();
    for ([[maybe_unused]] auto iteration : state) {
        for (const ZMeasurementValue &point : sweep)
            benchmark::DoNotOptimize(function(point));
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}

/// The yardstick: converting to V/m should cost no more than three times this.
void bareFormula(benchmark::State &state)
{
    forEveryPoint(state, [](const ZMeasurementValue &point) {
        const double wavelength = 3e8 / double(point.frequency.wholeHertz());
        // Subtracting 30 turns dBm into dBW: -30 dBm at zero gain gives 1e-6 W.
        const double watts = std::pow(10.0, (point.value - 30 - point.antennaGain) / 10);
        return std::sqrt(watts * 4 * M_PI / (wavelength * wavelength) * 376.7304);
    });
}

void convertTo(benchmark::State &state, int unit)
{
    forEveryPoint(state, [unit](const ZMeasurementValue &point) { return point.convertTo(unit).value; });
}

void calibrationGain(benchmark::State &state)
{
    ZCalibrationData antenna;
    // With 100 entries the step is 12.01 MHz and the last lies at 1188.99 MHz, beyond the sweep's
    // end; no point falls exactly on an entry.
    for (int i = 0; i < state.range(0); ++i)
        antenna.addLevel(ZFrequency(1201.0 * i / double(state.range(0)), ZFrequency::MHz), i % 7);
    forEveryPoint(state, [&](const ZMeasurementValue &point) { return antenna.valueAt(point.frequency, true); });
}

} // namespace

BENCHMARK(bareFormula)->Name("Convert/BareFormula");
BENCHMARK_CAPTURE(convertTo, field, ZUnit::VoltPerMetre)->Name("Convert/DbmToVoltPerMetre");
BENCHMARK_CAPTURE(convertTo, flux, ZUnit::Gauss)->Name("Convert/DbmToGauss");
BENCHMARK(calibrationGain)->Name("CalibrationGain")->Arg(100)->Arg(10'000);
