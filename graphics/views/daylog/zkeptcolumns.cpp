/*
 * Draws the line of the day log with its shade and saves the finished pixels left of the newest
 * points for the next frame. A painter that does not write plain image pixels makes it forget the
 * saved frame and draw everything. Where the saved frame still fits, only the end of the line is
 * drawn and the saved pixels are laid over it. Otherwise a new split is chosen, and the area left
 * of it is copied before and after a full drawing.
 */
#include "graphics/views/daylog/zkeptcolumns_p.h"

#include "graphics/views/daylog/zshade_p.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int BytesPerPixel = 4;

/// How far beside its points a line can colour pixels, caps included.
int reachOf(const QPen &pen)
{
    // A pen of width 0 still draws one pixel wide, so it counts as 1. Width 1 gives ceil(0.5) + 2
    // = 3, width 4 gives 4.
    return int(std::ceil(std::max(pen.widthF(), 1.0) / 2)) + 2;
}

// The pen and the antialiasing hint stay set on the painter; a caller that needs its own must save
// them.
void drawDirectly(QPainter *painter, const QRectF &graph, const QPolygonF &polyline, const QPen &pen,
                  const QColor &shade)
{
    if (shade.isValid())
        paintShade(painter, graph, polyline, shade);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->drawPolyline(polyline);
}

bool isWhole(double value)
{
    return value == std::round(value);
}

/// The image that \a painter draws on pixel for pixel, or null.
const QImage *targetOf(QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(engine->paintDevice());
    const QTransform &transform = painter->deviceTransform();
    // Pixels of these formats are put back as they were taken.
    const bool copiedAsTheyAre =
        image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    // Saved pixels go back at whole offsets and replace what is there, which a scale, a fraction
    // of a pixel or an opacity would falsify.
    if (!copiedAsTheyAre || image->devicePixelRatioF() != 1.0 || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || transform.type() > QTransform::TxTranslate || !isWhole(transform.dx()) || !isWhole(transform.dy()))
        return nullptr;
    return image;
}

bool samePoints(const QPolygonF &polyline, int from, const QPolygonF &points)
{
    if (polyline.size() < from + points.size())
        return false;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF &a = polyline.at(from + i);
        const QPointF &b = points.at(i);
        // The == of QPointF lets small differences pass, so the coordinates are compared one by
        // one.
        if (a.x() != b.x() || a.y() != b.y())
            return false;
    }
    return true;
}

bool samePixels(const QImage &image, const QRect &area, const QImage &kept)
{
    const auto rowBytes = size_t(area.width()) * BytesPerPixel;
    for (int row = 0; row < area.height(); ++row) {
        const uchar *pixels = image.constScanLine(area.top() + row) + area.left() * BytesPerPixel;
        if (std::memcmp(pixels, kept.constScanLine(row), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

bool ZKeptColumns::fits(const Kept &frame, const QImage &target, const QPolygonF &polyline, int newest) const
{
    const int prefixEnd = frame.prefix.size() - 1;
    // Size and format come before the pixels, because samePixels reads the target's rows by the
    // saved area. Points between the prefix and the newest, and the one after it, may differ: they
    // lie right of the kept columns.
    return !frame.drawn.isNull() && newest > prefixEnd && polyline.size() - newest == frame.afterNewest
        && target.size() == frame.targetSize && target.format() == frame.targetFormat
        && samePoints(polyline, 0, frame.prefix) && samePoints(polyline, newest + 2, frame.closing)
        && samePixels(target, frame.area, frame.below);
}

void ZKeptColumns::paint(QPainter *painter, const QRectF &graph, const QPolygonF &polyline, int newest, const QPen &pen,
                         const QColor &shade)
{
    const QImage *target = targetOf(painter);
    if (!target || newest < 2 || newest >= polyline.size()) {
        m_kept = {};
        drawDirectly(painter, graph, polyline, pen, shade);
        return;
    }

    const QTransform &transform = painter->deviceTransform();
    const QRegion clip = painter->clipRegion();
    if (m_kept.graph == graph && m_kept.pen == pen && m_kept.shade == shade && m_kept.transform == transform
        && m_kept.clip == clip && fits(m_kept, *target, polyline, newest)) {
        // The line before the tail colours only kept pixels; what the tail draws over them is replaced.
        drawDirectly(painter, graph, polyline.mid(m_kept.tail), pen, shade);
        painter->save();
        // Source replaces the pixels; blending would lay the saved colours over those the tail has
        // just drawn.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        // The area counts image pixels, drawImage the painter's coordinates: with a shift of 10,
        // an area from column 12 is drawn at 2.
        painter->drawImage(m_kept.area.topLeft() - QPoint(int(transform.dx()), int(transform.dy())), m_kept.drawn);
        painter->restore();
        return;
    }

    // The columns before the split lie clear of the newest point and of its line to the one before.
    const int reach = reachOf(pen);
    // With a reach of 3 and the point before the newest at 500.4, the split is 500 - 3 - 1 = 496.
    // Columns up to 495 are kept, the prefix ends at the first point from 499 on, and the point
    // after the tail lies at 493 or before.
    const int split = int(std::floor(polyline.at(newest - 1).x())) - reach - 1;
    int prefixEnd = 0;
    // Ends at the point before the newest at the latest, whose x is greater than split + reach.
    while (polyline.at(prefixEnd).x() < split + reach)
        ++prefixEnd;
    int tail = -1;
    while (tail + 1 < prefixEnd && polyline.at(tail + 2).x() <= split - reach)
        ++tail;

    Kept next{graph,
              pen,
              shade,
              transform,
              clip,
              target->size(),
              target->format(),
              polyline.mid(0, prefixEnd + 1),
              polyline.size() - newest,
              polyline.mid(newest + 2),
              tail,
              {},
              {},
              {}};
    double top = graph.bottom();
    for (const QPointF &point : qAsConst(next.prefix))
        top = std::min(top, point.y());
    const QRect columns(QPoint(int(std::floor(graph.left())) - reach, int(std::floor(top)) - reach),
                        QPoint(split - 1, int(std::ceil(graph.bottom())) + reach));
    // Cutting the area to the image keeps the row reads of samePixels in range.
    next.area = transform.mapRect(columns & clip.boundingRect()) & target->rect();
    if (tail < 0 || next.area.isEmpty()) {
        m_kept = {};
        drawDirectly(painter, graph, polyline, pen, shade);
        return;
    }

    // This copy must precede the drawing: the next frame compares it with the bare background it
    // finds.
    next.below = target->copy(next.area);
    drawDirectly(painter, graph, polyline, pen, shade);
    next.drawn = target->copy(next.area);
    m_kept = std::move(next);
}
