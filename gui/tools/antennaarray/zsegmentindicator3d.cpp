/*
 * Paints a compass scale with a ring of segments inside it, where a segment's state selects the
 * band and the brush that light it. The setters store their value, and most of them call update(),
 * so that paintEvent() draws everything anew from the members. It moves the origin to the centre
 * of the widget, draws the scale, and turns the painter only for the segments. The number of
 * entries in the brush map decides how many bands there are, so changing the brushes can also
 * change the geometry.
 */
#include "gui/tools/antennaarray/zsegmentindicator3d.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <iterator>

namespace {

constexpr int Off = 0;
constexpr int HighestState = 99;
constexpr int FewestSegments = 4;
constexpr int Opaque = 255;

constexpr int FullTurn = 360;
constexpr int HalfTurn = 180;
constexpr int QuarterTurn = 90;
// QPainter::drawPie() takes its angles in sixteenths of a degree.
constexpr int ArcUnitsPerDegree = 16;
// A usual wheel notch reports an angle delta of 120, which makes 120 / 24 = 5 degrees, one tick of
// the scale.
constexpr int WheelUnitsPerDegree = 24;

constexpr int TickStep = 5;
constexpr int LabelStep = 45;
constexpr int TickLength = 10;
constexpr int ScaleMargin = 20;
constexpr int SideLabelGap = 10;
constexpr int TopLabelGap = 5;

constexpr int ThinLine = 1;
constexpr int LabelledTickLine = 3;
constexpr int FirstSegmentLine = 4;
/// Around the text of a state label, in pixels.
constexpr double LabelPadding = 3.0;

bool isLit(int state)
{
    return state > Off && state <= HighestState;
}

QSizeF bearingLabelSize()
{
    const QFontMetricsF metrics(QApplication::font());
    return {metrics.horizontalAdvance(QStringLiteral("XXX.X°")), metrics.height()};
}

/// The box of a bearing label, clear of the outer end of its tick.
QRect bearingLabelBox(int bearing, QPointF tickEnd, QSizeF size)
{
    // The box grows away from the centre, on both axes. At 90 and 270 degrees it is then centred
    // vertically on the tick, at 0 and 180 horizontally, and moved outwards by a gap. With a tick
    // end at (110, 0), bearing 90 gives x = 110 + 10 = 120 and y = minus half the height.
    qreal x = tickEnd.x() < 0 ? tickEnd.x() - size.width() : tickEnd.x();
    qreal y = tickEnd.y() < 0 ? tickEnd.y() - size.height() : tickEnd.y();
    if (bearing % HalfTurn == QuarterTurn) {
        y -= size.height() / 2;
        x += x >= 0 ? SideLabelGap : -SideLabelGap;
    } else if (bearing % HalfTurn == 0) {
        x -= size.width() / 2;
        y += y >= 0 ? TopLabelGap : -TopLabelGap;
    }
    return {int(x), int(y), int(size.width()), int(size.height())};
}

void drawScale(QPainter &painter, int radius, QSizeF labelSize)
{
    const QColor color = painter.pen().color();
    for (int bearing = 0; bearing < FullTurn; bearing += TickStep) {
        // Bearing 0 is at the top, but angle 0 points to the right, hence the quarter turn. As y
        // grows downwards, growing angles run clockwise, like bearings.
        const double angle = qDegreesToRadians(double(bearing - QuarterTurn));
        const QPointF direction(qCos(angle), qSin(angle));
        const QPointF tickEnd = direction * (radius + TickLength);

        const bool labelled = bearing % LabelStep == 0;
        if (labelled) {
            const QString text =
                QStringLiteral("%1°%2").arg(QString::number(bearing, 'f', 1), QLatin1String(bearing == 0 ? " N" : ""));
            painter.drawText(bearingLabelBox(bearing, tickEnd, labelSize), Qt::TextDontClip, text);
        }
        painter.setPen(QPen(color, labelled ? LabelledTickLine : ThinLine));
        painter.drawLine(direction * radius, tickEnd);
    }
    // Leaves the caller a thin pen again, since the last tick may have set another width.
    painter.setPen(QPen(color, ThinLine));
}

QRect shrunk(const QRect &square, int margin)
{
    return square.adjusted(margin, margin, -margin, -margin);
}

QPainterPath bandOutline(const QRect &outer, const QRect &inner, float startAngle, float span)
{
    QPainterPath path;
    path.arcMoveTo(outer, startAngle);
    path.arcTo(outer, startAngle, span);
    // The inner arc runs backwards, so that the outline goes once around the band. An inner square
    // without area has no arc, and the band becomes a pie slice that ends in the centre, which is
    // the painter's origin.
    if (inner.isEmpty())
        path.lineTo(0, 0);
    else
        path.arcTo(inner, startAngle + span, -span);
    path.closeSubpath();
    return path;
}

} // namespace

const QMap<int, QBrush> ZSegmentIndicator3D::m_defaultStateMap = {
    {0, QBrush(Qt::black, Qt::NoBrush)},
    {1, Qt::blue},
    {2, Qt::darkGreen},
    {3, Qt::red},
    {4, Qt::green},
    {5, Qt::yellow},
    {6, Qt::cyan},
    {7, Qt::magenta},
    {8, Qt::white},
};

ZSegmentIndicator3D::ZSegmentIndicator3D(int segmentCount, QWidget *parent)
    : QWidget(parent)
    , m_states(qMax(segmentCount, 0), Off)
{
}

int ZSegmentIndicator3D::getCurrentSegment() const
{
    // With several lit segments the lowest index wins.
    const auto lit = std::find_if(m_states.begin(), m_states.end(), isLit);
    return lit == m_states.end() ? -1 : int(lit - m_states.begin());
}

int ZSegmentIndicator3D::getSegmentState(int segment) const
{
    return m_states.value(segment, -1);
}

void ZSegmentIndicator3D::setState(int segment, int state)
{
    // Clears before the index is checked, so in exclusive mode a segment that does not exist, such
    // as -1, switches the whole ring off.
    if (m_exclusiveSegments)
        m_states.fill(Off);
    // A state outside 1 to 99 counts as off.
    if (segment >= 0 && segment < m_states.size())
        m_states[segment] = isLit(state) ? state : Off;
    update();
}

void ZSegmentIndicator3D::setExclusiveSegments(bool enabled)
{
    // Segments that are already lit stay so until the next setState().
    m_exclusiveSegments = enabled;
}

void ZSegmentIndicator3D::setMaxState(int state)
{
    // Only missing keys are filled in, so brushes from setStateBrush() survive. The loop below
    // then cuts from the top: after setMaxState(3) on the default map, the keys 0 to 3 remain and
    // getMaxState() is 3. A negative state empties the map, and paintEvent() then draws nothing.
    for (auto entry = m_defaultStateMap.begin(); entry != m_defaultStateMap.end(); ++entry) {
        if (!m_brushes.contains(entry.key()))
            m_brushes.insert(entry.key(), entry.value());
    }
    while (!m_brushes.isEmpty() && m_brushes.lastKey() > state)
        m_brushes.erase(std::prev(m_brushes.end()));
    update();
}

void ZSegmentIndicator3D::setStateBrush(int state, const QBrush &brush)
{
    // A key that is new to the map also adds a band, because getMaxState() counts the entries.
    m_brushes.insert(state, brush);
}

void ZSegmentIndicator3D::resetStateBrushes()
{
    m_brushes = m_defaultStateMap;
    update();
}

void ZSegmentIndicator3D::setSectorAlpha(int alpha)
{
    // Kept as a fraction for QColor::setAlphaF(): 255 becomes 1.0, and 51 becomes 0.2.
    m_sectorAlpha = float(qBound(0, alpha, Opaque)) / Opaque;
    update();
}

void ZSegmentIndicator3D::setStateLabels(const QStringList &labels)
{
    m_stateLabels = labels;
    update();
}

void ZSegmentIndicator3D::setDisplayStateLabels(bool enabled)
{
    m_displayStateLabels = enabled;
    update();
}

void ZSegmentIndicator3D::setDisplayRotation(double rotation)
{
    // For example, 185 becomes -175 and -190 becomes 170, while both 180 and -180 stay as they
    // are.
    if (rotation < -HalfTurn)
        rotation += FullTurn;
    else if (rotation > HalfTurn)
        rotation -= FullTurn;
    m_displayRotation = rotation;
    update();
    emit displayRotationChanged(rotation);
}

QColor ZSegmentIndicator3D::lineColor() const
{
    return palette().color(QPalette::Text);
}

void ZSegmentIndicator3D::wheelEvent(QWheelEvent *event)
{
    const int degrees = event->angleDelta().y() / WheelUnitsPerDegree;
    setDisplayRotation(m_displayRotation + degrees);
}

void ZSegmentIndicator3D::paintEvent(QPaintEvent * /*event*/)
{
    if (m_brushes.isEmpty() || segmentCount() < FewestSegments)
        return;

    QPainter painter(this);
    painter.setPen(QPen(lineColor(), ThinLine));
    painter.drawRect(0, 0, width() - 1, height() - 1);

    const QPoint center(width() / 2, height() / 2);
    const QSizeF labelSize = bearingLabelSize();
    // Keeps room for the labels on all sides. ScaleMargin is the tick length plus the side gap, 10
    // + 10. In a widget of 400 by 400 with labels of 50 by 15, the radius is min(150, 185) - 20 =
    // 130, and the label at 90 degrees ends at 130 + 10 + 10 + 50 = 200, right at the edge.
    const int radius = int(qMin(center.x() - labelSize.width(), center.y() - labelSize.height()) - ScaleMargin);
    if (radius <= 0)
        return;

    // The helpers below all expect the origin in the centre of the ring.
    painter.translate(center);
    painter.setRenderHint(QPainter::Antialiasing);
    drawScale(painter, radius, labelSize);
    // The scale is already drawn, so the rotation moves the segments only.
    painter.save();
    painter.rotate(m_displayRotation);
    for (int segment = 0; segment < segmentCount(); ++segment)
        drawSegment(segment, &painter, QRect(-radius, -radius, 2 * radius, 2 * radius));
    painter.restore();
    // Upright whatever the rotation, and over the lines of the ring.
    if (m_displayStateLabels && getMaxState() > 0)
        drawStateLabels(&painter, float(radius) / float(getMaxState()));
}

void ZSegmentIndicator3D::drawSegment(int segment, QPainter *painter, const QRect &ring)
{
    const int bands = getMaxState();
    if (bands < 1)
        return;

    // Keeps the thick pen of segment 0 from reaching the segments after it.
    painter->save();
    painter->setBrush(Qt::NoBrush);
    if (segment == 0)
        painter->setPen(QPen(lineColor(), FirstSegmentLine));

    // QPainter's angles run counter-clockwise from three o'clock.
    const float span = float(FullTurn) / float(segmentCount());
    // Half a span is taken off so that segment 0 lies centred on the top. With 8 segments the span
    // is 45 degrees: segment 0 runs from 67.5 to 112.5, and segment 1 from 22.5 to 67.5, which is
    // clockwise of it.
    const float startAngle = QuarterTurn - (float(segment) + 0.5F) * span;
    const float bandWidth = float(ring.width()) / 2 / float(bands);
    const auto circle = [&](int band) { return shrunk(ring, band * int(bandWidth)); };

    for (int band = 0; band < bands; ++band)
        painter->drawPie(circle(band), int(startAngle * ArcUnitsPerDegree), int(span * ArcUnitsPerDegree));

    // A state above the number of bands has no band to light, so the segment shows its lines only.
    if (const int state = m_states.value(segment); state != Off && state <= bands) {
        // A state without a brush of its own falls back to the one for state 0.
        QBrush brush = m_brushes.value(state, m_brushes.value(Off));
        QColor color = brush.color();
        // The common opacity replaces the alpha that the brush's colour had.
        color.setAlphaF(m_sectorAlpha);
        brush.setColor(color);
        // State 1 fills the outermost band, between circle(0) and circle(1).
        painter->fillPath(bandOutline(circle(state - 1), circle(state), startAngle, span), brush);
    }
    painter->restore();
}

/// In the middle of each band of the first segment, as it is turned, each on a box of its own that hides the lines of
/// the ring behind it.
void ZSegmentIndicator3D::drawStateLabels(QPainter *painter, float bandWidth) const
{
    const int bands = getMaxState();
    const QFontMetricsF metrics(font());
    QTransform turn;
    turn.rotate(m_displayRotation);
    painter->save();
    for (int band = 0; band < qMin(bands, m_stateLabels.size()); ++band) {
        // Only the position is turned, not the painter, so the text stays level. With 4 bands of
        // 25 pixels, band 0 has its middle 3.5 * 25 = 87.5 pixels from the centre.
        const QPointF middle = turn.map(QPointF(0, -(bands - band - 0.5) * bandWidth));
        const QString &text = m_stateLabels.at(band);
        QRectF box(QPointF(), metrics.size(Qt::TextSingleLine, text) + QSizeF(2 * LabelPadding, LabelPadding));
        box.moveCenter(middle);
        painter->setPen(QPen(lineColor(), ThinLine));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRoundedRect(box, LabelPadding, LabelPadding);
        painter->setPen(palette().color(QPalette::Text));
        painter->drawText(box, Qt::AlignCenter, text);
    }
    painter->restore();
}

#include "moc_zsegmentindicator3d.cpp"
