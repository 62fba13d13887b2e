#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztrace.h"
#include "tests/support/scripteddevice.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <utility>

namespace {

ZCalibrationData slopedTable(double gainAtOneGigahertz)
{
    ZCalibrationData table;
    for (int megahertz = 0; megahertz <= 6000; megahertz += 20)
        table.addLevel({megahertz, ZFrequency::MHz}, gainAtOneGigahertz * megahertz / 1000);
    return table;
}

ZSweep noiseSweep(const ScriptedDevice &device, int points, QRandomGenerator &random)
{
    ScriptedDevice::Levels levels(points);
    for (double &level : levels)
        level = -100 + random.bounded(10.0);
    return device.sweepOf(levels);
}

/// Reads the average and the dynamic maximum after each sweep as a spectrum view does: it takes a copy of each and
/// goes through its levels.
void readTracesAsAView(const ZSweepProcessor &processor)
{
    for (const ZTrace::Id id : {ZTrace::Average, ZTrace::DynamicMaximum}) {
        ZSweep::Points shown = processor.trace(id);
        double sum = 0;
        for (const ZMeasurementValue &point : std::as_const(shown))
            sum += point.value;
        benchmark::DoNotOptimize(sum);
    }
}

/// Steady sweeps through all traces, an antenna and a cable table, and a trigger on an exposure limit; with
/// \a readTraces, a reader of the traces after each sweep.
void playPipeline(benchmark::State &state, bool readTraces)
{
    const int points = int(state.range(0));
    const ZLimitIcnirpPopulation limit(ZUnit::VoltPerMetre);
    ZTrigger trigger;
    trigger.setLimit(&limit);
    trigger.setEnabled(true);

    ScriptedDevice device;
    ZSweepProcessor processor;
    processor.setDevice(&device);
    processor.setEnableTraceAverage(true);
    processor.setAntenna(slopedTable(5));
    processor.setCable(slopedTable(-1));
    processor.insertTrigger(trigger);
    processor.setTriggersEnabled(true);
    if (readTraces)
        QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor,
                         [&processor] { readTracesAsAView(processor); });

    QRandomGenerator random(1);
    const QList<ZSweep> sweeps = {noiseSweep(device, points, random), noiseSweep(device, points, random),
                                  noiseSweep(device, points, random)};
    int played = 0;
    const auto playSweep = [&] { device.deliver(sweeps.at(played++ % sweeps.size())); };

    // Until the buffer is full, each sweep allocates fresh points and the next drops none. That lasts for 32 MiB, so
    // a timed loop that began sooner would measure a mixture that depends on its length.
    int buffered = -1;
    while (played <= int(processor.traceAverageBufferMaximumSize()) || processor.sweeps().size() != buffered) {
        buffered = processor.sweeps().size();
        playSweep();
    }
    for (auto _ : state)
        playSweep();

    if (processor.currentSweepGroupCount() != played - 1)
        state.SkipWithError("sweeps were lost");
    state.SetItemsProcessed(state.iterations() * points);
}

void Pipeline(benchmark::State &state)
{
    playPipeline(state, false);
}

/// As a live desktop runs it, with a view that shows the average and the dynamic maximum.
void PipelineRead(benchmark::State &state)
{
    playPipeline(state, true);
}

} // namespace

BENCHMARK(Pipeline)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(PipelineRead)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
