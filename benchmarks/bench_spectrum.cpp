#include "core/processing/zsweepprocessor.h"
#include "graphics/scene/spectrum/zgraphicsspectrumscene.h"
#include "graphics/scene/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "tests/support/scripteddevice.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

constexpr QSize FrameSize(1280, 720);

/// A spectrum view with its legend and header, and one trace of noise.
class Rig
{
public:
    explicit Rig(int points)
    {
        std::mt19937 random(1);
        std::normal_distribution<double> noise(-90, 3);
        for (ZSweep &sweep : m_sweeps) {
            ScriptedDevice::Levels levels(points);
            std::generate(levels.begin(), levels.end(), [&] { return noise(random); });
            sweep = m_device.sweepOf(levels);
        }

        m_processor.setDevice(&m_device);
        m_scene.setBackgroundColor(Qt::black);
        m_scene.setSceneRect(QRect({}, FrameSize));
        m_scene.spectrumWidget()->traceById(ZTrace::Current)->setLinePen(QPen(Qt::yellow));
        m_scene.setProcessor(&m_processor);
        m_scene.setReference(-120);
        m_scene.setDynamic(100);
        for (int i = 0; i < 3; ++i)
            playSweep();
        m_scene.advance();

        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setScene(&m_scene);
        m_view.resize(FrameSize);
        m_view.show();
        QCoreApplication::processEvents();
    }

    void playSweep() { m_device.deliver(m_sweeps.at(m_played++ % m_sweeps.size())); }

    void advance() { m_scene.advance(); }

    void repaint()
    {
        QPainter painter(&m_frame);
        m_view.QWidget::render(&painter);
    }

private:
    ScriptedDevice m_device;
    ZSweepProcessor m_processor;
    ZGraphicsSpectrumScene m_scene;
    QGraphicsView m_view;
    QImage m_frame{FrameSize, QImage::Format_ARGB32_Premultiplied};
    std::array<ZSweep, 2> m_sweeps;
    size_t m_played = 0;
};

/// With a new sweep in the processor: advance the scene and repaint the whole view.
void SpectrumFrame(benchmark::State &state)
{
    Rig rig(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        rig.playSweep();
        state.ResumeTiming();
        rig.advance();
        rig.repaint();
    }
}

/// Without new values: advance the scene and let the view repaint what it finds necessary.
void SpectrumIdleFrame(benchmark::State &state)
{
    Rig rig(int(state.range(0)));
    for (auto _ : state) {
        rig.advance();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(SpectrumFrame)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SpectrumIdleFrame)->Arg(100'000)->Unit(benchmark::kMicrosecond);
