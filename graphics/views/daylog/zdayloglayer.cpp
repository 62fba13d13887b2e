#include "graphics/views/daylog/zdayloglayer_p.h"

#include "graphics/views/daylog/zshade_p.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

/// How far beside a point its line can colour pixels.
int reachOf(const QPen &pen)
{
    return int(std::ceil(std::max(pen.widthF(), 1.0) / 2)) + 2;
}

void drawOutline(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QPen &pen, const QColor &shade)
{
    if (shade.isValid())
        paintShade(painter, graph, outline, shade);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->drawPolyline(outline);
}

/// Whether \a painter draws on whole pixels of an image, and composes as the layer does.
bool drawsPixelForPixel(QPainter *painter)
{
    const QTransform transform = painter->combinedTransform();
    return painter->paintEngine()->type() == QPaintEngine::Raster && painter->opacity() == 1.0
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx())
        && transform.dy() == std::round(transform.dy()) && painter->device()->devicePixelRatioF() == 1.0;
}

bool same(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

bool ZDaylogLayer::Prefix::fits(const QPolygonF &outline) const
{
    const bool shaded = shade.isValid();
    if (split == 0 || outline.size() < points.size() + (shaded ? 2 : 0))
        return false;
    for (int i = 0; i < points.size(); ++i) {
        if (!same(outline.at(i), points.at(i)))
            return false;
    }
    return !shaded || (same(outline.at(outline.size() - 2), closing[0]) && same(outline.constLast(), closing[1]));
}

ZDaylogLayer::Prefix ZDaylogLayer::prefixOf(const QPolygonF &outline, const QRectF &graph, const QPen &pen,
                                            const QColor &shade)
{
    Prefix prefix{{}, {}, 0, graph, pen, shade};
    // An outline with shade is the foot, the line, its end at the right edge, the corner and the foot again.
    const bool shaded = shade.isValid();
    const int newest = outline.size() - (shaded ? 4 : 1);
    if (newest < 2)
        return prefix;

    const int reach = reachOf(pen);
    const int split = int(std::floor(outline.at(newest - 1).x())) - reach - 1;
    int stable = 0;
    while (stable < newest && outline.at(stable).x() < split + reach)
        ++stable;
    if (stable == 0 || split <= graph.left() + reach)
        return prefix;

    prefix.points = outline.mid(0, stable + 1);
    if (shaded) {
        prefix.closing[0] = outline.at(outline.size() - 2);
        prefix.closing[1] = outline.constLast();
    }
    prefix.split = split;
    return prefix;
}

void ZDaylogLayer::build(const QPolygonF &outline)
{
    // Nothing is drawn left of the outline's first point, which is its leftmost.
    const QRectF clip = m_kept.graph.adjusted(0, 0, 1, 1);
    const int reach = reachOf(m_kept.pen);
    double top = clip.bottom();
    for (const QPointF &point : qAsConst(m_kept.points))
        top = std::min(top, point.y());
    const QPointF topLeft(m_kept.points.constFirst().x() - reach - 1, top - reach - 1);
    const QRect area = QRectF(topLeft, QPointF(m_kept.split, clip.bottom() + 1)).toAlignedRect() & clip.toAlignedRect();

    m_origin = area.topLeft();
    m_layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    m_layer.fill(Qt::transparent);
    QPainter layer(&m_layer);
    layer.translate(-area.topLeft());
    layer.setClipRect(QRectF(clip.left(), clip.top(), m_kept.split - clip.left(), clip.height()));
    drawOutline(&layer, m_kept.graph, outline, m_kept.pen, m_kept.shade);
}

void ZDaylogLayer::paint(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QPen &pen,
                         const QColor &shade)
{
    const auto fits = [&](const Prefix &prefix) {
        return prefix.graph == graph && prefix.pen == pen && prefix.shade == shade && prefix.fits(outline);
    };
    if (!drawsPixelForPixel(painter)) {
        *this = {};
        drawOutline(painter, graph, outline, pen, shade);
        return;
    }
    if (m_layer.isNull() || !fits(m_kept)) {
        // After a new second the whole line moves, and a layer for one frame would cost more than it saves.
        if (!fits(m_seen)) {
            m_seen = prefixOf(outline, graph, pen, shade);
            drawOutline(painter, graph, outline, pen, shade);
            return;
        }
        m_kept = m_seen;
        build(outline);
    }
    painter->drawImage(m_origin, m_layer);

    // The points before the tail colour no pixel right of the split.
    const int reach = reachOf(pen);
    int tail = m_kept.points.size() - 1;
    while (tail > 0 && outline.at(tail).x() > m_kept.split - reach)
        --tail;
    const QRectF clip = graph.adjusted(0, 0, 1, 1);
    painter->save();
    painter->setClipRect(QRectF(m_kept.split, clip.top(), clip.right() - m_kept.split, clip.height()),
                         Qt::IntersectClip);
    drawOutline(painter, graph, outline.mid(tail), pen, shade);
    painter->restore();
}
