#include "gui/widgets/frequency/zfrequencydial.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr ZFrequency Minimum;
constexpr ZFrequency Maximum(10, ZFrequency::GHz);

constexpr int GripRadius = 15;
constexpr int GripReach = 18; // how far from the grip's centre the pointer still holds it
constexpr double GripOrbit = 0.85;
constexpr int WheelDeltaPerDegree = 60;

void drawDisc(QPainter &painter, const QPoint &centre, int radius, const QGradientStops &stops)
{
    QRadialGradient gradient(centre, radius);
    gradient.setStops(stops);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

void ZFrequencyDial::setFrequency(const ZFrequency &frequency)
{
    const ZFrequency bounded = qBound(Minimum, frequency, Maximum);
    if (bounded != m_frequency)
        emit frequencyChanged(bounded);
    m_frequency = bounded;
    update();
}

void ZFrequencyDial::paintEvent(QPaintEvent *)
{
    const QColor light = Qt::lightGray;
    const QColor dark = Qt::darkGray;
    const int radius = outerRadius();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    drawDisc(painter, QPoint(radius, radius), radius,
             {{0.0, light}, {0.2, light}, {0.9, dark}, {0.95, light}, {0.98, light}, {1.0, dark}});
    drawDisc(painter, gripPosition(), GripRadius, {{0.0, light}, {0.5, light}, {1.0, dark}});
}

void ZFrequencyDial::mousePressEvent(QMouseEvent *event)
{
    // Otherwise a style that drags windows by their empty areas would take the drag.
    event->accept();
}

void ZFrequencyDial::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint offset = event->pos() - gripPosition();
    if (!event->buttons().testFlag(Qt::LeftButton) || qAbs(offset.x()) > GripReach || qAbs(offset.y()) > GripReach)
        return;

    const QPoint fromCentre = event->pos() - QPoint(outerRadius(), outerRadius());
    const double angle = qRadiansToDegrees(std::atan2(-fromCentre.x(), -fromCentre.y()));
    const double turn = std::remainder(angle - m_angle, 360.0);
    m_angle = angle;

    // One step for each event, but a drag that is fast enough to pass an end of the range goes there.
    const int direction = turn > 0 ? -1 : 1;
    const ZFrequency reach = stepped(direction * offset.manhattanLength());
    setFrequency(reach < Minimum || reach > Maximum ? reach : stepped(direction));
}

void ZFrequencyDial::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    const int degrees = delta / WheelDeltaPerDegree;
    m_angle += degrees;
    setFrequency(stepped(delta > 0 ? -1 : 1));
}

QPoint ZFrequencyDial::gripPosition() const
{
    const int centre = outerRadius();
    const auto coordinate = [centre](double share) {
        return int(centre - (share * (centre - GripRadius) + 0.5) * GripOrbit);
    };
    const double radians = qDegreesToRadians(m_angle);
    return {coordinate(std::sin(radians)), coordinate(std::cos(radians))};
}

ZFrequency ZFrequencyDial::stepped(int steps) const
{
    return m_frequency + ZFrequency(qint64(steps) * m_stepSize, ZFrequency::Hz);
}

#include "moc_zfrequencydial.cpp"
