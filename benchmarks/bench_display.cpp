#include "core/types/zsweep.h"
#include "data/markers/zspectrummarkerlist.h"
#include "data/zdisplayvaluecache.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int TotalPoints = 100'000;

/// Sweeps of noise with TotalPoints between them. One small sweep over and over would be learnt by heart by the
/// processor's caches and branch predictor, which live sweeps never are.
QList<ZSweep> noise(int pointsPerSweep)
{
    QRandomGenerator random(1);
    QList<ZSweep> sweeps;
    while (sweeps.size() < TotalPoints / pointsPerSweep) {
        ZSweep sweep(ZSweep::NoGroup, -90, pointsPerSweep, ZFrequency(10, ZFrequency::kHz),
                     ZFrequency(100, ZFrequency::MHz));
        for (ZMeasurementValue &point : sweep)
            point += random.bounded(10.0);
        sweeps.append(sweep);
    }
    return sweeps;
}

/// Updates three Max markers, a Min marker and a Std marker in the middle of the sweep.
void Markers(benchmark::State &state)
{
    const QList<ZSweep> sweeps = noise(int(state.range(0)));
    const ZFrequency start = sweeps.first().first().frequency;
    const ZFrequency stop = sweeps.first().last().frequency;
    const ZFrequency spacing(30, ZFrequency::kHz);
    ZSpectrumMarkerList list;
    for (const auto type : {ZSpectrumMarker::Max, ZSpectrumMarker::Max, ZSpectrumMarker::Max, ZSpectrumMarker::Min})
        list.addMarker(type, 0);
    list.addMarker(ZSpectrumMarker::Std, 0, (start + stop) / 2.0);

    for (auto _ : state) {
        for (const ZSweep &sweep : sweeps)
            benchmark::DoNotOptimize(list.updateMarkerValues(sweep, 0, start, stop, ZUnit::Dbm, spacing));
    }
    state.SetItemsProcessed(state.iterations() * TotalPoints);
}

/// Reduces whole sweeps to one column for every ten values.
void DisplayCache(benchmark::State &state)
{
    const QList<ZSweep> sweeps = noise(int(state.range(0)));
    ZDisplayValueCache cache(int(state.range(0)) / 10);
    for (auto _ : state) {
        for (const ZSweep &sweep : sweeps)
            cache.update(sweep, 0, sweep.size() - 1);
        benchmark::DoNotOptimize(cache.at(0));
    }
    state.SetItemsProcessed(state.iterations() * TotalPoints);
}

} // namespace

BENCHMARK(Markers)->Arg(1000)->Arg(TotalPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(DisplayCache)->Arg(1000)->Arg(TotalPoints)->Unit(benchmark::kMicrosecond);
