/*
 * Provides the smallest source, graph and scene with which scene tests can run. A ScriptedSource
 * joins a scripted device to a sweep processor, which a test hands to a PlainScene. The scene owns
 * the layout and passes its settings on to its one PlainGraph, whose two axes are open to the
 * tests.
 */
#pragma once

#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/scene/zgraphicslayoutscene.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"

/// A processor on a scripted device of some family.
struct ScriptedSource
{
    explicit ScriptedSource(MarviloxDeviceType family = MarviloxDeviceType::HFV4)
        : device(family)
    {
        processor.setDevice(&device);
    }

    ScriptedSource(const ZFrequency &start, const ZFrequency &stop,
                   MarviloxDeviceType family = MarviloxDeviceType::HFV4)
        : device(family)
    {
        // The range is set first, so the processor meets a device that already has it.
        device.setRange(start, stop);
        processor.setDevice(&device);
    }

    // Declared before the processor so that it is built first and destroyed last: the processor is
    // given its address.
    ScriptedDevice device;
    ZSweepProcessor processor;
};

/// The least graph: a frequency axis, a level axis and no data.
class PlainGraph : public ZGraphicsRasterWidget
{
public:
    explicit PlainGraph(Qt::Alignment levelAlignment = Qt::AlignLeft | Qt::AlignJustify)
        : levelAxis(new ZMeasurementRasterAxis(levelAlignment))
    {
        // Both axes exist by now, as members are initialised before the constructor's body runs.
        levelAxis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
        addRasterAxis(frequencyAxis);
        addRasterAxis(levelAxis);
        syncFrequencyAxis();
        syncMeasurementAxis();
        connect(this, &ZGraphicsWidget::referenceChanged, this, &PlainGraph::updateScrollValue);
        connect(this, &ZGraphicsWidget::measureUnitChanged, this, &PlainGraph::measureUnitChanged);
    }

    using ZGraphicsRasterWidget::updateSceneTitle;

    /// Zooms to these fractions of the plotting rectangle, counted from its top left corner.
    void zoomTo(double left, double top, double right, double bottom)
    {
        // zoomTo(0.1, 0, 0.9, 1) keeps the middle 80 percent of the frequencies and the full
        // height. Fractions refer to the plotting rectangle, without the room for the axes.
        const QRectF graph = graphRect();
        setZoomRect(QRectF(graph.topLeft() + QPointF(left * graph.width(), top * graph.height()),
                           graph.topLeft() + QPointF(right * graph.width(), bottom * graph.height())));
    }

    ZFrequencyRasterAxis *const frequencyAxis = new ZFrequencyRasterAxis(Qt::AlignBottom | Qt::AlignJustify);
    ZMeasurementRasterAxis *const levelAxis;
};

/// The least view: a PlainGraph in 800 x 500 pixels.
class PlainScene : public ZGraphicsLayoutScene
{
public:
    explicit PlainScene(QObject *parent = nullptr)
        : ZGraphicsLayoutScene(parent)
    {
        setup(graph);
        forwardSettingsTo(graph);
        // PlainGraph has no Q_OBJECT, so className() gives the nearest base class that has one,
        // and the property is registered under that name.
        registerSessionProperty(graph->metaObject()->className(), "visibleAxes");
        // A fixed size keeps the geometry the same in each test.
        setSceneRect(0, 0, 800, 500);
    }

    PlainGraph *const graph = new PlainGraph;
};
