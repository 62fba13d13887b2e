#pragma once

#include "core/processing/zsweepprocessor.h"
#include "graphics/scene/zgraphicsscene.h"
#include "tests/support/scripteddevice.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>

/// Shows a scene at 1280 x 720 pixels, bound to an analyser that measures noise around -90 dBm from 900 to 1000 MHz.
class FrameRig
{
public:
    static constexpr QSize FrameSize{1280, 720};

    /// \a scene must outlive the rig.
    FrameRig(ZGraphicsScene *scene, int points)
        : m_scene(scene)
    {
        std::mt19937 random(1);
        std::normal_distribution<double> noise(-90, 3);
        for (ZSweep &sweep : m_sweeps) {
            ScriptedDevice::Levels levels(points);
            std::generate(levels.begin(), levels.end(), [&] { return noise(random); });
            sweep = m_device.sweepOf(levels);
        }

        m_processor.setDevice(&m_device);
        scene->setBackgroundColor(Qt::black);
        scene->setSceneRect(QRect({}, FrameSize));
        scene->setProcessor(&m_processor);
        for (int i = 0; i < 3; ++i)
            playSweep();
        scene->setReference(-120);
        scene->setDynamic(100);
    }

    /// Gives the scene its view. Until then it takes in sweeps as it does for a report.
    void show()
    {
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setScene(m_scene);
        m_view.resize(FrameSize);
        m_view.show();
        m_scene->advance();
        QCoreApplication::processEvents();
    }

    ZSweepProcessor &processor() { return m_processor; }

    /// Runs a sweep through the processor, which thereby finishes the one before.
    void playSweep() { m_device.deliver(m_sweeps.at(m_played++ % m_sweeps.size())); }

    /// Fails \a state where a sweep played did not reach the traces: the frames would then time a repaint alone.
    void checkEverySweepTakenIn(benchmark::State &state) const
    {
        if (m_processor.currentSweepGroupCount() != int(m_played) - 1)
            state.SkipWithError("sweeps were lost");
    }

    /// Advances the scene and repaints the whole view.
    void drawFrame()
    {
        m_scene->advance();
        QPainter painter(&m_frame);
        m_view.QWidget::render(&painter);
    }

private:
    ScriptedDevice m_device;
    ZSweepProcessor m_processor;
    ZGraphicsScene *const m_scene;
    QGraphicsView m_view;
    QImage m_frame{FrameSize, QImage::Format_ARGB32_Premultiplied};
    std::array<ZSweep, 2> m_sweeps;
    size_t m_played = 0;
};

/// Shows the scene, and times taking in a sweep and repainting.
inline void runFrames(benchmark::State &state, FrameRig &rig)
{
    rig.show();
    for (auto _ : state) {
        rig.playSweep();
        rig.drawFrame();
    }
    rig.checkEverySweepTakenIn(state);
}
