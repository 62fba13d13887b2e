#pragma once

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

class QPainter;

/// Paints the shade and the antialiased line of the day log, and keeps the finished pixels of the columns left of its
/// newest points from one frame to the next.
///
/// Sweeps replace the newest maximum several times a second, while the rest of the line moves on only once a second;
/// drawing a line of 3600 noisy points again took most of a frame. Kept pixels are put back only where the pixels
/// below them, the painter's clip and transform and every point that reaches them are those of the frame that left
/// them, so that a frame is the same to the pixel as one drawn from scratch. Painters that do not draw pixel for pixel
/// on an image are served from scratch.
class ZKeptColumns
{
public:
    /// Paints as paintShade(painter, graph, polyline, shade) and then QPainter::drawPolyline with \a pen and
    /// antialiasing would; the shade is left out when \a shade is invalid. The points of \a polyline run from left to
    /// right up to its \a newest; any after that close the shade along the edges of \a graph.
    void paint(QPainter *painter, const QRectF &graph, const QPolygonF &polyline, int newest, const QPen &pen,
               const QColor &shade);

private:
    /// What the kept columns depend on, and their pixels.
    struct Kept
    {
        QRectF graph;
        QPen pen;
        QColor shade;
        QTransform transform;
        QRegion clip;
        QSize targetSize;
        QImage::Format targetFormat = QImage::Format_Invalid;
        QPolygonF prefix; ///< The points up to the first that lies clear of the kept columns.
        int afterNewest = 0;
        QPolygonF closing; ///< The points after the newest but one, which run along the foot.
        int tail = 0;      ///< The first point to draw again: its first line reaches only kept columns.
        QRect area;        ///< The kept pixels on the image, right up to the split.
        QImage below;      ///< The pixels of the area before the line and its shade were drawn.
        QImage drawn;      ///< And after.
    };

    bool fits(const Kept &frame, const QImage &target, const QPolygonF &polyline, int newest) const;

    Kept m_kept;
};
