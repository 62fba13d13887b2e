#include "graphics/views/daylog/zdayloglayer_p.h"

#include "graphics/views/daylog/zshade_p.h"

#include <QPaintEngine>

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

bool same(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool same(const QPolygonF &a, const QPolygonF &b)
{
    return a.size() == b.size()
        && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const QPointF &p, const QPointF &q) { return same(p, q); });
}

bool isOpaqueSolid(const QBrush &brush)
{
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

/// The image that \a painter draws into, if it draws into one at whole pixels and composes plainly.
const QImage *imageOf(QPainter *painter)
{
    const QTransform transform = painter->deviceTransform();
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx())
        || transform.dy() != std::round(transform.dy()))
        return nullptr;
    return static_cast<const QImage *>(engine->paintDevice());
}

/// Whether nothing of \a outline lies outside \a graph, so that no clip cuts a line and changes its slope.
bool liesWithin(const QPolygonF &outline, const QRectF &graph)
{
    return std::all_of(outline.cbegin(), outline.cend(), [&graph](const QPointF &point) {
        return point.x() >= graph.left() && point.x() <= graph.right() && point.y() >= graph.top()
            && point.y() <= graph.bottom();
    });
}

/// Whether \a painter clips to a rectangle, which the layer can clip to as well.
bool clipsToARectangle(QPainter *painter)
{
    return painter->hasClipping() && painter->clipRegion().rectCount() == 1;
}

} // namespace

bool ZDaylogLayer::Background::operator==(const Background &other) const
{
    return fill == other.fill && graph == other.graph && gridPen == other.gridPen && gridLines == other.gridLines
        && exposed == other.exposed;
}

bool ZDaylogLayer::Prefix::fits(const Prefix &frame, const QPolygonF &outline) const
{
    if (!isValid() || !frame.isValid() || graph != frame.graph || pen != frame.pen || shade != frame.shade
        || clip != frame.clip || !(background == frame.background) || transform != frame.transform
        || deviceSize != frame.deviceSize || format != frame.format || hints != frame.hints
        || outline.size() < points.size() + closing.size())
        return false;
    for (int i = 0; i < points.size(); ++i) {
        if (!same(outline.at(i), points.at(i)))
            return false;
    }
    return same(outline.mid(outline.size() - closing.size()), closing);
}

ZDaylogLayer::Prefix ZDaylogLayer::prefixOf(QPainter *painter, const QRectF &graph, const QPolygonF &outline,
                                            const QPen &pen, const QColor &shade, const Background &background)
{
    Prefix prefix;
    const QImage *image = imageOf(painter);
    if (!image || !isOpaqueSolid(background.fill)
        || (background.graph.style() != Qt::NoBrush && background.graph.style() != Qt::SolidPattern)
        || pen.style() != Qt::SolidLine || pen.widthF() > 1.0 || !liesWithin(outline, graph)
        || !clipsToARectangle(painter))
        return prefix;
    const QRectF clip = painter->clipBoundingRect();

    // An outline with shade is the foot, the line, its end at the right edge, the corner and the foot again.
    const bool shaded = shade.isValid();
    const int newest = outline.size() - (shaded ? 4 : 1);
    if (newest < 2)
        return prefix;

    // Left of the point before the newest nothing changes while the newest is replaced.
    const QTransform transform = painter->deviceTransform();
    const int reach = reachOf(pen);
    const int split = int(std::floor(outline.at(newest - 1).x() + transform.dx())) - reach - 1;
    int stable = 0;
    while (stable < newest && outline.at(stable).x() + transform.dx() < split + reach)
        ++stable;
    if (stable == 0 || split <= graph.left() + transform.dx() + reach)
        return prefix;
    // The layer's pixels are those of the fill only where the fill reaches, and count only where the device is drawn.
    const QRegion system = painter->paintEngine()->systemClip();
    if (system.rectCount() > 1)
        return prefix;
    const QRect drawn = system.isEmpty() ? image->rect() : system.boundingRect() & image->rect();
    const QRectF device = QRectF(drawn).translated(-transform.dx(), -transform.dy());
    if (!background.exposed.contains(QRectF(clip.topLeft(), QPointF(split - transform.dx(), clip.bottom())) & clip
                                     & device))
        return prefix;

    prefix.points = outline.mid(0, stable + 1);
    if (shaded)
        prefix.closing = outline.mid(outline.size() - 2);
    prefix.split = split;
    prefix.clip = clip;
    prefix.graph = graph;
    prefix.pen = pen;
    prefix.shade = shade;
    prefix.background = background;
    prefix.transform = transform;
    prefix.deviceSize = image->size();
    prefix.format = image->format();
    prefix.hints = painter->renderHints();
    return prefix;
}

void ZDaylogLayer::build(QPainter *painter, const QPolygonF &outline, const std::function<void(QPainter *)> &paintBase)
{
    // The same device coordinates, the same background and the same clip of the line make the same pixels.
    m_layer = QImage(m_kept.deviceSize, m_kept.format);
    QPainter layer(&m_layer);
    layer.setRenderHints(painter->renderHints());
    layer.setWorldTransform(m_kept.transform);
    paintBase(&layer);
    layer.setClipRect(m_kept.clip);
    drawOutline(&layer, m_kept.graph, outline, m_kept.pen, m_kept.shade);
}

void ZDaylogLayer::paint(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QPen &pen,
                         const QColor &shade, const Background &background,
                         const std::function<void(QPainter *)> &paintBase)
{
    const Prefix frame = prefixOf(painter, graph, outline, pen, shade, background);
    if (!m_kept.fits(frame, outline)) {
        // After a new second the whole line moves, and a layer for one frame would cost more than it saves.
        if (!m_seen.fits(frame, outline)) {
            m_seen = frame;
            m_layer = QImage();
            m_kept = {};
            drawOutline(painter, graph, outline, pen, shade);
            return;
        }
        m_kept = m_seen;
        build(painter, outline, paintBase);
    }

    // The tail also colours some columns of the layer, which the layer then covers again. A polyline draws its first
    // line a little apart from the same line within, so that line lies in the layer too.
    const int reach = reachOf(pen);
    const double dx = m_kept.transform.dx();
    int tail = m_kept.points.size() - 1;
    while (tail > 0 && outline.at(tail).x() + dx > m_kept.split - reach)
        --tail;
    drawOutline(painter, graph, outline.mid(std::max(tail - 1, 0)), pen, shade);

    const QRect kept = QRectF(QPointF(m_kept.clip.left() + dx, m_kept.clip.top() + m_kept.transform.dy()),
                              QPointF(m_kept.split, m_kept.clip.bottom() + m_kept.transform.dy()))
                           .toAlignedRect();
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(kept.left() - dx, kept.top() - m_kept.transform.dy()), m_layer, kept);
    painter->restore();
}
