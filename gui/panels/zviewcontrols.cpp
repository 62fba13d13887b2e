#include "gui/panels/zviewcontrols.h"

#include "graphics/scene/zgraphicsrasterwidget.h"

void ZPanel::setAxesVisible(ZGraphicsRasterWidget *graph, bool visible, const AxisFilter &filter)
{
    if (!graph)
        return;
    const QList<ZGenericRasterAxis *> candidates = graph->rasterAxes(!visible);
    for (ZGenericRasterAxis *axis : candidates) {
        if (filter(axis))
            graph->setRasterAxisVisible(axis, visible);
    }
}
