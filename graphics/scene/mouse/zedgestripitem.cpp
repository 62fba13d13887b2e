/*
 * Draws a shaded strip just outside one edge of a rectangle and remembers which way the strip
 * lies. showAt() picks the strip from the pointer and sets its geometry and shading; follow() then
 * changes only the shading, so it relies on the rectangle and radius that showAt() left.
 */
#include "graphics/scene/mouse/zedgestripitem_p.h"

#include <QPen>

#include <algorithm>

namespace {

constexpr double Thickness = 25;
constexpr double SpotSize = 0.1;
constexpr QColor InnerColor(0, 0, 200, 100);
constexpr QColor OuterColor(0, 0, 255, 100);

} // namespace

ZEdgeStripItem::ZEdgeStripItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    hide();
    setPen(InnerColor);
    m_shading.setStops({{0.0, Qt::white}, {SpotSize, InnerColor}, {1.0, OuterColor}});
}

void ZEdgeStripItem::showAt(const QRectF &graphRect, const QPointF &pointer)
{
    const QSizeF upright(Thickness, graphRect.height());
    const QSizeF lying(graphRect.width(), Thickness);
    // The strips don't cover the outer corners, so a pointer diagonally off the graph finds none.
    // For a graph at (50, 50) sized 400 by 300, the left strip spans x 25 to 50 and y 50 to 350.
    // Edges count as inside, and the first match wins.
    const std::pair<QRectF, Qt::Orientation> strips[] = {
        {{graphRect.topLeft() - QPointF(Thickness, 0), upright}, Qt::Vertical},
        {{graphRect.topRight(), upright}, Qt::Vertical},
        {{graphRect.topLeft() - QPointF(0, Thickness), lying}, Qt::Horizontal},
        {{graphRect.bottomLeft(), lying}, Qt::Horizontal},
    };
    const auto *strip =
        std::find_if(std::begin(strips), std::end(strips), [&](const auto &s) { return s.first.contains(pointer); });
    setVisible(strip != std::end(strips));
    if (strip == std::end(strips))
        return;

    setRect(strip->first);
    m_orientation = strip->second;
    m_shading.setCenter(pointer);
    m_shading.setFocalPoint(pointer);
    m_shading.setRadius(std::max(rect().width(), rect().height()) / 2);
    setBrush(m_shading);
}

void ZEdgeStripItem::follow(const QPointF &pointer)
{
    m_shading.setCenter(rect().center());
    m_shading.setFocalPoint(pointer);
    // A brush holds its own copy of the gradient, so it must be set again after each change.
    setBrush(m_shading);
}
