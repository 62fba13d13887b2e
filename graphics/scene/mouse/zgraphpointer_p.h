#pragma once

#include <QPointF>

class ZGraphicsRasterWidget;
class ZMouseStrategy;

/// What the mouse strategies have in common.
namespace ZGraphPointer {

/// Whether \a scenePos lies on the visible trace legend of \a graph.
bool isOverLegend(const ZGraphicsRasterWidget &graph, const QPointF &scenePos);

/// Whether the scroll bar or the trace legend of \a graph has a claim to the mouse: it lies under \a scenePos, or a
/// drag that began on it is still going on.
bool belongsToControl(const ZGraphicsRasterWidget &graph, const QPointF &scenePos);

/// Emits the mouseOverFrequency() of \a strategy if \a scenePos lies in the plotting rectangle and the processor is
/// ready.
void readOut(ZMouseStrategy &strategy, const ZGraphicsRasterWidget &graph, const QPointF &scenePos);

} // namespace ZGraphPointer
