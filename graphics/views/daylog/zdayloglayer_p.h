#pragma once

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPolygonF>

class QPainter;

/// Paints the shade and the antialiased outline of the day log, and keeps what lies left of the newest points.
///
/// Sweeps replace the newest maximum several times a second, while the rest of the line moves on only once a second.
/// Kept, those columns cost one image; drawn again, a line of 3600 noisy points took most of a frame.
class ZDaylogLayer
{
public:
    /// Paints as paintShade(painter, graph, outline, shade) and then the polyline would, with \a shade left out when it
    /// is invalid. \a painter is clipped to \a graph and one pixel more to the right and below.
    void paint(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QPen &pen, const QColor &shade);

private:
    /// What the columns before a split depend on.
    struct Prefix
    {
        QPolygonF points;   ///< Of the outline, up to the first that no longer reaches the columns before the split.
        QPointF closing[2]; ///< The last two of an outline with shade, which runs along the foot of the graph.
        int split = 0;
        QRectF graph;
        QPen pen;
        QColor shade;

        bool fits(const QPolygonF &outline) const;
    };

    static Prefix prefixOf(const QPolygonF &outline, const QRectF &graph, const QPen &pen, const QColor &shade);
    void build(const QPolygonF &outline);

    Prefix m_seen; ///< Of the frame before, until the layer is built for it.
    Prefix m_kept; ///< Of the layer.
    QImage m_layer;
    QPoint m_origin;
};
