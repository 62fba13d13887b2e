/*
 * Shades the area below an outline with a checkerboard of single pixels. It first finds the top
 * row of the shade for each column, then fills an image no taller than needed and draws that once.
 */
#include "graphics/views/daylog/zshade_p.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

/// For each column of \a area the first row below \a outline, or the row below the area where it does not pass.
std::vector<int> topRows(const QRect &area, const QPolygonF &outline)
{
    const int bottom = area.top() + area.height();
    std::vector<int> tops(area.width(), bottom);
    for (int i = 1; i < outline.size(); ++i) {
        const QPointF &from = outline.at(i - 1);
        const QPointF &to = outline.at(i);
        // A stretch from x 10.2 to 12.7 covers columns 10 to 12, and the next begins at 13.
        // Vertical and leftward stretches cover none, so the division below never meets a zero
        // width.
        const int end = std::min(qRound(to.x()), area.left() + area.width());
        for (int x = std::max(qRound(from.x()), area.left()); x < end; ++x) {
            const double share = (x + 0.5 - from.x()) / (to.x() - from.x());
            tops[x - area.left()] = std::clamp(qRound(from.y() + share * (to.y() - from.y())), area.top(), bottom);
        }
    }
    return tops;
}

} // namespace

void paintShade(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QColor &color)
{
    QRect area = graph.intersected({outline.constFirst().x(), graph.top(), graph.width(), graph.height()}).toRect();
    if (area.isEmpty())
        return;
    const std::vector<int> tops = topRows(area, outline);
    // If no column has shade, the height becomes 0 and no row is filled.
    area.setTop(*std::min_element(tops.begin(), tops.end()));

    QImage shade(area.size(), QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    const QRgb dot = qPremultiply(color.rgba());
    const int width = shade.width();
    for (int row = 0; row < shade.height(); ++row) {
        auto *const pixels = reinterpret_cast<QRgb *>(shade.scanLine(row));
        const int y = area.top() + row;
        // Colours the pixels whose x + y is even, wherever the area begins, so that shades drawn
        // from different columns join without a seam.
        for (int column = (area.left() + y) & 1; column < width; column += 2)
            pixels[column] = y >= tops[column] ? dot : 0;
    }
    painter->drawImage(area.topLeft(), shade);
}
