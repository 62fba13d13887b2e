// The views that keep past sweeps.

#include "benchmarks/framerig.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Points = 1000;
constexpr int Hour = 3600;
constexpr int Day = 24 * Hour;

/// Announces \a sweep for each of the past \a seconds, with a first point that varies as the maximum of noise does.
void announcePast(ZSweepProcessor &processor, ZSweep sweep, int seconds)
{
    std::mt19937 random(1);
    std::normal_distribution<double> maximum(-80, 1);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int age = seconds; age > 0; --age) {
        sweep.first().value = maximum(random);
        sweep.setStartTime(now.addSecs(-age));
        emit processor.sweepFinished(sweep);
    }
}

/// Takes a sweep into a full cache and repaints.
void WaterfallFrame(benchmark::State &state)
{
    ZGraphicsWaterfallScene scene;
    FrameRig rig(&scene, Points);
    announcePast(rig.processor(), rig.processor().sweeps().constLast(), scene.waterfall()->cacheSize());
    scene.waterfall()->forceUpdate();
    runFrames(state, rig);
}

/// Takes in a sweep and repaints, with a cell for each pixel and no blur.
void HistogramFrame(benchmark::State &state)
{
    ZGraphicsHistogramScene scene;
    FrameRig rig(&scene, Points);
    scene.setResolution(1);
    scene.setDisplayMode(int(state.range(0)));
    runFrames(state, rig);
}

/// Takes in a sweep, adjusts the level and repaints.
void DaylogFrame(benchmark::State &state)
{
    ZGraphicsDaylogScene scene;
    FrameRig rig(&scene, Points);
    scene.reset();
    announcePast(rig.processor(), ZSweep(rig.processor().sweeps().constLast().mid(0, 1)), int(state.range(0)));
    scene.setSeconds(int(state.range(1)));
    scene.setAutoAdjustLevel(true);
    runFrames(state, rig);
}

} // namespace

BENCHMARK(WaterfallFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(HistogramFrame)
    ->ArgName("mode")
    ->DenseRange(ZGraphicsHistogramWidget::LinesMode, ZGraphicsHistogramWidget::FilledMode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DaylogFrame)
    ->ArgNames({"logged", "shown"})
    ->Args({10, Hour})
    ->Args({Day, Hour})
    ->Args({Day, Day})
    ->Unit(benchmark::kMillisecond);
