#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QVector>

#include <functional>

/// Paints the shade and the antialiased outline of the day log, and keeps the pixels left of the newest points.
///
/// Sweeps replace the newest maximum several times a second, while the rest of the line moves on only once a second.
/// The kept pixels are those that drawing gives, because they are drawn the same way onto the same background: the
/// widget's opaque fill and grid, painted again into an image as large as the device, at the same device coordinates.
/// A frame is drawn directly when that cannot be made sure of: a painter that scales, composes otherwise or does not
/// draw into an image, a background that shows through, a clip that is not a rectangle, a wide or dashed pen, or a
/// level outside the graph.
class ZDaylogLayer
{
public:
    /// What lies below the line, all of which the kept pixels depend on.
    struct Background
    {
        QBrush fill; ///< The scene's, which the widget paints first.
        QBrush graph;
        QPen gridPen;
        QVector<QLineF> gridLines;
        QRectF exposed;

        bool operator==(const Background &other) const;
    };

    /// Draws \a outline as paintShade() and an antialiased polyline with \a pen do, shading with \a shade unless it is
    /// invalid. \a paintBase paints the background onto the painter that it is given, as the widget did before.
    void paint(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QPen &pen, const QColor &shade,
               const Background &background, const std::function<void(QPainter *)> &paintBase);

private:
    /// What a layer is drawn for: the look, the device and the points of the outline that reach its pixels.
    struct Prefix
    {
        QPolygonF points;
        QPolygonF closing; ///< The last two points of a shaded outline, whose bottom line crosses the layer.
        int split = 0;     ///< In device pixels; the layer holds the columns left of it.
        QRectF clip;       ///< The painter's, which the line is drawn within.
        QRectF graph;
        QPen pen;
        QColor shade;
        Background background;
        QTransform transform;
        QSize deviceSize;
        QImage::Format format = QImage::Format_Invalid;
        QPainter::RenderHints hints;

        bool isValid() const { return split > 0; }
        bool fits(const Prefix &frame, const QPolygonF &outline) const;
    };

    static Prefix prefixOf(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QPen &pen,
                           const QColor &shade, const Background &background);
    void build(QPainter *painter, const QPolygonF &outline, const std::function<void(QPainter *)> &paintBase);

    Prefix m_seen; ///< Of the frame before, which a layer is built for when the next frame fits it too.
    Prefix m_kept;
    QImage m_layer;
};
