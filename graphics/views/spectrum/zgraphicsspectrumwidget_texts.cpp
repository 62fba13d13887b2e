/*
 * Finds out which parts of the graph are covered by text and puts the profile label beside them.
 * overlayPlaces() collects the legend, the channel bars and the scene's text items as taken
 * rectangles, and placeProfileLabel() searches what is left.
 */
#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "graphics/views/spectrum/zgraphicschannelwidget.h"

#include <QGraphicsScene>
#include <QTextDocument>

ZTextPlaces ZGraphicsSpectrumWidgetPrivate::overlayPlaces(const QGraphicsItem *left) const
{
    const QRectF graph = q->graphRect();
    // Places count from the graph's corner: with the graph at (50, 20), a legend at (60, 25) is
    // taken at (10, 5).
    const QPointF origin = graph.topLeft();
    ZTextPlaces places(QRectF(QPointF(), graph.size()));
    if (q->isTraceControlsVisible() && legendProxy->list()->count() > 0)
        places.take(q->traceLegendRect().translated(-origin));
    if (channelWidget->isVisible()) {
        const QVector<QRectF> bars = channelWidget->barRects();
        for (const QRectF &bar : bars)
            places.take(channelWidget->mapRectToParent(bar).translated(-origin));
    }

    // The settings header and the profile label lie over the graph, but are the scene's items.
    if (const QGraphicsScene *scene = q->scene()) {
        const QList<QGraphicsItem *> items = scene->items(q->mapRectToScene(graph));
        for (QGraphicsItem *item : items) {
            const auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
            // Descendants of the widget are skipped here, and without left the profile label would
            // be kept out of the place where it already lies.
            if (text && text != left && text->isVisible() && !q->isAncestorOf(text) && !text->document()->isEmpty())
                places.take(q->mapRectFromScene(text->sceneBoundingRect()).translated(-origin));
        }
    }
    return places;
}

void ZGraphicsSpectrumWidgetPrivate::placeProfileLabel()
{
    if (!profileLabel.item())
        return;
    profileLabel.fit(q->graphRect().width());

    // Centred under the legend, or as near as there is room beside the settings header.
    const QRectF graph = q->graphRect();
    const QSizeF size = profileLabel.size();
    const double legendHeight = q->isTraceControlsVisible() ? legendProxy->size().height() : 0;
    // A graph 600 wide, a label 200 wide and a legend 40 high give (200, 40).
    const QRectF wanted(QPointF(graph.width() / 2 - size.width() / 2, legendHeight), size);
    const QRectF found = overlayPlaces(profileLabel.item()).find({wanted});
    const QPointF place = (found.isNull() ? wanted : found).topLeft() + graph.topLeft();
    profileLabel.moveTo(q->mapToScene(place));
}
