#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "graphics/views/spectrum/zgraphicschannelwidget.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

/// Below this the profile label is too small to be of use, and is left at it.
constexpr double SmallestProfileLabelPointSize = 8.0;

} // namespace

ZTextPlaces ZGraphicsSpectrumWidgetPrivate::overlayPlaces(const QGraphicsItem *left) const
{
    const QRectF graph = q->graphRect();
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
            if (text && text != left && text->isVisible() && !q->isAncestorOf(text) && !text->document()->isEmpty())
                places.take(q->mapRectFromScene(text->sceneBoundingRect()).translated(-origin));
        }
    }
    return places;
}

void ZGraphicsSpectrumWidgetPrivate::fitProfileLabel()
{
    // The margins of the document do not shrink with the font.
    const double margins = 2 * profileLabel->document()->documentMargin();
    const QString text = profileLabel->toPlainText();
    const double room = q->graphRect().width() - margins;
    QFont font = profileLabel->font();
    font.setPointSizeF(ProfileLabelPointSize);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > room && width > 0)
        font.setPointSizeF(std::max(std::floor(ProfileLabelPointSize * room / width), SmallestProfileLabelPointSize));
    if (font != profileLabel->font())
        profileLabel->setFont(font);
}

void ZGraphicsSpectrumWidgetPrivate::placeProfileLabel()
{
    if (!profileLabel)
        return;
    fitProfileLabel();

    // Centred under the legend, or as near as there is room beside the settings header.
    const QRectF graph = q->graphRect();
    const QSizeF size = profileLabel->boundingRect().size();
    const double legendHeight = q->isTraceControlsVisible() ? legendProxy->size().height() : 0;
    const QRectF wanted(QPointF(graph.width() / 2 - size.width() / 2, legendHeight), size);
    const QRectF found = overlayPlaces(profileLabel).find({wanted});
    const QPointF place = (found.isNull() ? wanted : found).topLeft() + graph.topLeft();
    if (q->mapToScene(place) != profileLabel->pos())
        profileLabel->setPos(q->mapToScene(place));
}
