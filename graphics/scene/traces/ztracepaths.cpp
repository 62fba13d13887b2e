/*
 * Turns joined segments into painter paths: an open curve, straight or smooth, which areaBelow()
 * closes down to a baseline. Both curves run from the first p1 through each p2, so a gap between
 * segments would be bridged.
 */
#include "graphics/scene/traces/ztracepaths_p.h"

#include <algorithm>

namespace {

/// The height of the control point that leaves \a point towards \a next, having come from \a previous.
double controlHeight(double previous, double point, double next)
{
    const bool monotonic = (previous < point && point < next) || (previous > point && point > next);
    if (!monotonic)
        return point;
    // Carries on half the previous step, but not past the next point: heights 10, 20, 22 give 25,
    // cut to 22.
    return std::clamp(point + (point - previous) / 2, std::min(point, next), std::max(point, next));
}

} // namespace

QPainterPath ZTracePaths::straightCurve(const QVector<QLineF> &lines)
{
    QPainterPath curve(lines.first().p1());
    curve.reserve(lines.size() + 1);
    for (const QLineF &line : lines)
        curve.lineTo(line.p2());
    return curve;
}

QPainterPath ZTracePaths::smoothCurve(const QVector<QLineF> &lines)
{
    QPainterPath curve(lines.first().p1());
    for (int i = 0; i < lines.size(); ++i) {
        const QLineF &line = lines.at(i);
        // An outer end has no neighbour, so its own height stands in and the curve is level there.
        const double before = i > 0 ? lines.at(i - 1).y1() : line.y1();
        const double after = i + 1 < lines.size() ? lines.at(i + 1).y2() : line.y2();
        const double middle = line.center().x();
        // The second control point is found walking backwards, from the following point.
        curve.cubicTo({middle, controlHeight(before, line.y1(), line.y2())},
                      {middle, controlHeight(after, line.y2(), line.y1())}, line.p2());
    }
    return curve;
}

QPainterPath ZTracePaths::areaBelow(const QPainterPath &curve, double bottom)
{
    QPainterPath area = curve;
    area.lineTo(curve.currentPosition().x(), bottom);
    area.lineTo(curve.elementAt(0).x, bottom);
    area.closeSubpath();
    return area;
}
