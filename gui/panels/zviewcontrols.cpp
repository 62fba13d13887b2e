/*
 * Switches and queries the visibility of a graph's axes, picked by a filter.
 */
#include "gui/panels/zviewcontrols.h"

#include "graphics/scene/zgraphicsrasterwidget.h"

#include <algorithm>

void ZPanel::setAxesVisible(ZGraphicsRasterWidget *graph, bool visible, const AxisFilter &filter)
{
    if (!graph)
        return;
    // Asks only for axes in the opposite state, so those already right are not touched.
    const QList<ZGenericRasterAxis *> candidates = graph->rasterAxes(!visible);
    for (ZGenericRasterAxis *axis : candidates) {
        if (filter(axis))
            graph->setRasterAxisVisible(axis, visible);
    }
}

bool ZPanel::areAxesVisible(const ZGraphicsRasterWidget *graph, const AxisFilter &filter)
{
    const QList<ZGenericRasterAxis *> hidden = graph->rasterAxes(false);
    // Also true when the filter accepts no axis at all.
    return std::none_of(hidden.begin(), hidden.end(), filter);
}
