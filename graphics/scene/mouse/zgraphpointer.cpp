/*
 * Answers, for a position in scene coordinates, whether a control of the graph should have the
 * mouse, and reports the frequency and level under it. The functions keep no state and map the
 * position into the graph's own coordinates where they need to.
 */
#include "graphics/scene/mouse/zgraphpointer_p.h"

#include "graphics/scene/mouse/zmousestrategy.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QScrollBar>

namespace {

bool isOverScrollBar(const ZGraphicsRasterWidget &graph, const QPointF &scenePos)
{
    const QGraphicsProxyWidget *proxy = graph.isScrollBarEnabled() ? graph.scrollBar()->graphicsProxyWidget() : nullptr;
    return proxy && proxy->sceneBoundingRect().contains(scenePos);
}

} // namespace

bool ZGraphPointer::isOverLegend(const ZGraphicsRasterWidget &graph, const QPointF &scenePos)
{
    // The cast gives null for a graph that is no spectrum widget, and such a graph counts as
    // having no legend.
    const auto *spectrum = qobject_cast<const ZGraphicsSpectrumWidget *>(&graph);
    return spectrum && spectrum->isTraceControlsVisible()
        && spectrum->traceLegendRect().contains(graph.mapFromScene(scenePos));
}

bool ZGraphPointer::belongsToControl(const ZGraphicsRasterWidget &graph, const QPointF &scenePos)
{
    // An item that took a press stays the scene's grabber until the release, even when the pointer
    // has left it.
    const bool grabbed = graph.scene() && graph.scene()->mouseGrabberItem();
    return grabbed || isOverScrollBar(graph, scenePos) || isOverLegend(graph, scenePos);
}

void ZGraphPointer::readOut(ZMouseStrategy &strategy, const ZGraphicsRasterWidget &graph, const QPointF &scenePos)
{
    const QPointF pointer = graph.mapFromScene(scenePos);
    if (!graph.isProcessorReady() || !graph.graphRect().contains(pointer))
        return;

    // The lookups count from the corner of the plotting rectangle: with that corner at (50, 20), a
    // pointer at (120, 80) is looked up as (70, 60).
    const QPointF position = pointer - graph.graphRect().topLeft();
    emit strategy.mouseOverFrequency(graph.getFrequencyAtPosition(position.x()),
                                     graph.getLevelAtPosition(position.y()));
}
