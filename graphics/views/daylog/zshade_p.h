#pragma once

class QColor;
class QPainter;
class QPolygonF;
class QRectF;

/// Gives the part of \a graph below \a outline the Qt::Dense4Pattern in \a color. The outline begins at its leftmost
/// point, and only its stretches from left to right count.
///
/// It works by columns of pixels. As a polygon, an hour of noise takes QPainter fifty times as long, and several
/// hundred times with antialiasing.
void paintShade(QPainter *painter, const QRectF &graph, const QPolygonF &outline, const QColor &color);
