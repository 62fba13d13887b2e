#include "benchmarks/framerig.h"
#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/limits/zlimituserdefined.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "graphics/views/limits/zexposureevaluation.h"
#include "graphics/views/limits/zgraphicslimitscene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Points = 1000;
constexpr ZFrequency Start(900, ZFrequency::MHz);
constexpr ZFrequency Stop(1000, ZFrequency::MHz);

/// Announces the sweeps of the past \a seconds, fifty to a second.
void fillTimeFrame(ZSweepProcessor &processor, int seconds)
{
    constexpr int SweepPeriodMs = 20;

    ZSweep sweep = processor.sweeps().constLast();
    const QDateTime now = QDateTime::currentDateTime();
    for (int age = seconds * 1000; age > 0; age -= SweepPeriodMs) {
        sweep.setStopTime(now.addMSecs(-age));
        emit processor.sweepFinished(sweep);
    }
}

/// Takes in a sweep with ten peaks and repaints. The argument is the seconds that the time frame holds at the start.
void LimitFrame(benchmark::State &state)
{
    // So low that the noise gives long bars.
    ZLimitUserdefined limit(QStringLiteral("Low"), {}, Start, Stop, ZUnit::VoltPerMetre);
    limit.addSection(Start, Stop, 0.0008, 0.001, ZLimitUserdefined::LinearInterpolation);

    ZGraphicsLimitScene scene;
    FrameRig rig(&scene, Points);
    scene.setLimit(&limit);
    scene.setPeakCount(10);
    fillTimeFrame(rig.processor(), int(state.range(0)));
    runFrames(state, rig);
}

/// Takes in a sweep and repaints the default two bars, as channel power. The argument is the number of channels.
void ChannelPowerFrame(benchmark::State &state)
{
    ZChannelInfo plan(nullptr, ZChannelInfo::Generic, Start, Stop, QStringLiteral("Band"), true);
    const ZFrequency width = (Stop - Start) / double(state.range(0));
    for (int i = 0; i < state.range(0); ++i) {
        const ZFrequency begin = Start + width * i;
        plan.appendChild(
            new ZChannelInfo(&plan, ZChannelInfo::Channel, begin, begin + width, QString::number(i), true));
    }

    ZGraphicsChannelPowerScene scene;
    FrameRig rig(&scene, Points);
    scene.widget()->setChannelInfo(&plan);
    scene.widget()->setMode(ZGraphicsChannelPowerWidget::ChannelPower);
    runFrames(state, rig);
}

/// Rates a sweep of 450 points from 80 to 6000 MHz, noise with a few carriers, against the public E-field limit, as the
/// limit view and a report's limit table do at every sweep. The limit's values are kept from the sweep before.
void FindPeaks(benchmark::State &state)
{
    constexpr int Count = 450;
    const ZLimitIcnirpPopulation limit(ZUnit::VoltPerMetre);
    const ZFrequency start(80, ZFrequency::MHz);
    const ZFrequency step = (ZFrequency(6000, ZFrequency::MHz) - start) / double(Count - 1);
    ZSweep::Points points(Count);
    for (int i = 0; i < Count; ++i) {
        points[i].frequency = start + step * i;
        points[i].value = -90.0 + 7.0 * std::sin(i * 0.77) + (i % 53 == 0 ? 50.0 : 0.0);
        points[i].antennaGain = 3.0;
    }
    ZExposure::LimitValues kept;
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(ZExposure::findPeaks(points, limit, 10, ZFrequency(1, ZFrequency::MHz), &kept));
    state.SetItemsProcessed(qint64(state.iterations()) * Count);
}

} // namespace

BENCHMARK(LimitFrame)->Arg(0)->Arg(ZExposureEvaluation::DefaultTimeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FindPeaks)->Name("Exposure/FindPeaks");
BENCHMARK(ChannelPowerFrame)->Arg(10)->Arg(125)->Arg(500)->Unit(benchmark::kMillisecond);
