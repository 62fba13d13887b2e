#include "benchmarks/framerig.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

/// A spectrum view with its legend and header, and one trace of noise.
struct Spectrum
{
    explicit Spectrum(int points)
        : rig(&scene, points)
    {
        scene.spectrumWidget()->traceById(ZTrace::Current)->setLinePen(QPen(Qt::yellow));
        rig.show();
    }

    ZGraphicsSpectrumScene scene;
    FrameRig rig;
};

/// A whole frame, as the peers' frames are timed: the processor takes in a sweep, which the view then takes over as
/// its data, and the scene advances and repaints the whole view.
void SpectrumFrame(benchmark::State &state)
{
    Spectrum spectrum(int(state.range(0)));
    for (auto _ : state) {
        spectrum.rig.playSweep();
        spectrum.rig.drawFrame();
    }
    spectrum.rig.checkEverySweepTakenIn(state);
}

/// Without new values: advance the scene and let the view repaint what it finds necessary.
void SpectrumIdleFrame(benchmark::State &state)
{
    Spectrum spectrum(int(state.range(0)));
    for (auto _ : state) {
        spectrum.scene.advance();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(SpectrumFrame)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SpectrumIdleFrame)->Arg(100'000)->Unit(benchmark::kMicrosecond);
