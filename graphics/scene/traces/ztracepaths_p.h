#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QVector>

/// The shapes that the segments of a trace are drawn as. There must be at least one segment.
namespace ZTracePaths {

QPainterPath straightCurve(const QVector<QLineF> &lines);

/// One cubic curve for each segment. It is level at peaks and dips and never overshoots a point, so it shows no level
/// that was not measured.
QPainterPath smoothCurve(const QVector<QLineF> &lines);

/// The area between \a curve and the horizontal line at \a bottom.
QPainterPath areaBelow(const QPainterPath &curve, double bottom);

} // namespace ZTracePaths
