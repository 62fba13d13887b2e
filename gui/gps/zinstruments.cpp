/*
 * Draws the instruments as images with transparent backgrounds. The horizon is built in layers
 * whose order matters: sky and roll band, pitch ladder, translucent ground, then a dial that
 * covers whatever lies outside its circle, and the compass tape on top. Most measures are shares
 * of the size, while rungs, pointer and needle have fixed pixel lengths.
 */
#include "gui/gps/zinstruments_p.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// Shares of the instrument's size.
constexpr double DialRadius = 0.4;
constexpr double InnerRadius = 0.37;
constexpr double LadderMargin = 0.2;
constexpr double MarkLength = 0.06;
constexpr double TapeHeight = 0.09;
constexpr double OverlayHeight = 0.08;

// The tape's picture has one pixel for each degree, with north in the middle.
constexpr double TapeDegrees = 380;

QImage transparentCanvas(const QSize &size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before painting.
    canvas.fill(Qt::transparent);
    return canvas;
}

// For example, 200x100 gives 200x200.
QSize enclosingSquare(const QSize &size)
{
    return size.expandedTo(size.transposed());
}

// The radius is a share of each side, so an area that is not square gives an ellipse. For 200x200
// and 0.4 the centre is (99, 99) and the result starts at (19, 19) and is 160 wide.
QRect circle(const QRect &area, double radius)
{
    const QPoint centre = area.center();
    return {int(centre.x() - radius * area.width()), int(centre.y() - radius * area.height()),
            int(2 * radius * area.width()), int(2 * radius * area.height())};
}

void paintSky(QPainter &painter, const QRect &area, double roll)
{
    constexpr int TwelveOClock = 90;
    constexpr int Sixteenths = 16;
    painter.fillRect(area, Qt::blue);
    painter.setPen(Qt::blue);
    painter.setBrush(QColor(255, 0, 0, 130));
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise, so a roll of 30 spans
    // 480. The blue ellipse below then covers the inside and leaves only a narrow band at the rim.
    painter.drawPie(circle(area, DialRadius), TwelveOClock * Sixteenths, int(roll * Sixteenths));
    painter.setBrush(Qt::blue);
    painter.drawEllipse(area.center(), int(InnerRadius * area.width()), int(InnerRadius * area.height()));
}

void paintPitchLadder(QPainter &painter, const QRect &area)
{
    constexpr int Gaps = 12;
    const int margin = int(LadderMargin * area.height());
    // At a height of 200 the margin is 40 and the rungs are 10 apart, from y = 45 to 165. Even
    // rungs are the long ones.
    const int pitch = (area.height() - 2 * margin) / Gaps;
    painter.setPen(Qt::white);
    for (int rung = 0; rung <= Gaps; ++rung) {
        const int length = rung % 2 ? 20 : 40;
        const QPoint left((area.width() - length) / 2, margin + 5 + rung * pitch);
        painter.drawLine(left, left + QPoint(length, 0));
    }
}

// Gives the top edge of the ground, where a larger value is lower. At a height of 360 a degree is
// 2 pixels and the middle 180, so pitch 10 gives 2 * 20 + 180 = 220. A pitch outside the ranges
// below, or NaN, gives the middle.
int horizonY(int height, double pitch)
{
    const int pixelsPerDegree = height / 180;
    const int middle = height / 2;
    const double shift = pixelsPerDegree * pitch;
    if (pitch > -90 && pitch < 0)
        return int(1.5 * shift + middle);
    if (pitch >= 0 && pitch <= 90)
        return int(2 * shift + middle);
    if (pitch > 90 && pitch < 180)
        return int(-2 * shift + 1.5 * height);
    if (pitch >= -180 && pitch <= -90)
        return int(-2 * shift - middle);
    return middle;
}

void paintGround(QPainter &painter, const QRect &area, double pitch, double roll)
{
    const QPoint middle(area.width() / 2, area.height() / 2);
    painter.save();
    painter.translate(middle);
    // QPainter turns clockwise for positive angles, hence the minus. The pointer is drawn under
    // the same transform and so moves along the roll scale with the ground.
    painter.rotate(-roll);
    painter.translate(-middle);

    painter.setPen(Qt::green);
    painter.setBrush(QColor(0, 255, 0, 70));
    painter.drawRect(area.translated(0, horizonY(area.height(), pitch)));

    const QPoint tip(middle.x(), int(middle.y() - InnerRadius * area.height()));
    painter.setBrush(Qt::green);
    painter.drawPolygon(QPolygon({tip, tip + QPoint(-10, 15), tip + QPoint(10, 15)}));
    painter.restore();
}

void paintDial(QPainter &painter, const QRect &area)
{
    const QRect dial = circle(area, DialRadius);
    // Turned or shifted ground reaches beyond the dial. Filling everything but the ellipse hides
    // that, and clipping must be off again before the rings are drawn.
    painter.setClipRegion(QRegion(area) - QRegion(dial, QRegion::Ellipse));
    painter.fillRect(area, Qt::blue);
    painter.setClipping(false);

    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dial);
    painter.drawEllipse(circle(area, InnerRadius));

    // Over the upper half, with a long mark at every right angle.
    constexpr int MarksPerRightAngle = 4;
    const int radius = int(DialRadius * area.width());
    for (int mark = 0; mark <= 2 * MarksPerRightAngle; ++mark) {
        // Marks are 22.5 degrees apart, from right to left, and marks 0, 4 and 8 are long. The
        // sine is negated because y grows downwards.
        const double angle = M_PI_2 * mark / MarksPerRightAngle;
        const QPointF outward(std::cos(angle), -std::sin(angle));
        const int length = int(MarkLength * area.width()) * (mark % MarksPerRightAngle ? 1 : 2);
        painter.drawLine(area.center() + outward * (radius - length), area.center() + outward * radius);
    }
    painter.drawText(QRect(area.width() / 2 - 14, 0, 28, 28), Qt::AlignCenter, QStringLiteral("0"));
}

} // namespace

QImage ZAttitudeInstrument::paint(const QSize &size, double pitch, double roll, double heading)
{
    const QRect area(QPoint(), size);
    // The instrument fills only the given size at the top left. The rest of the square stays
    // transparent.
    QImage canvas = transparentCanvas(enclosingSquare(size));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSky(painter, area, roll);
    paintPitchLadder(painter, area);
    paintGround(painter, area, pitch, roll);
    paintDial(painter, area);
    paintCompass(painter, area, heading);
    painter.end();
    return canvas;
}

void ZAttitudeInstrument::paintCompass(QPainter &painter, const QRect &area, double heading)
{
    // Loading and smooth scaling are repeated only when the size changes.
    if (m_size != area.size()) {
        m_size = area.size();
        const auto scaled = [&area](const QString &path, double share) {
            return QImage(path).scaledToHeight(int(share * area.height()), Qt::SmoothTransformation);
        };
        m_tape = scaled(QStringLiteral(":/compass.png"), TapeHeight);
        m_overlay = scaled(QStringLiteral(":/compass_overlay.png"), OverlayHeight);
    }

    // The remainder takes the short way round: 350 becomes -10, which on a tape 760 pixels wide
    // moves it 20 pixels to the right.
    const double slide = std::remainder(heading, 360.0) * m_tape.width() / TapeDegrees;
    painter.drawImage(int(area.center().x() - m_tape.rect().center().x() - slide), area.height() - m_tape.height(),
                      m_tape);
    painter.drawImage(area.width() / 2 - m_overlay.width() / 2, area.height() - m_overlay.height(), m_overlay);
}

QImage ZInstruments::tilted(const QImage &image, double degrees)
{
    const QImage turned = image.transformed(QTransform().rotate(-degrees));
    QImage canvas = transparentCanvas(enclosingSquare(image.size()));
    // The turned image has grown to its bounding box, so the offsets can be negative. Centring
    // keeps the middle in place, and corners beyond the square are cut off.
    QPainter(&canvas).drawImage((canvas.width() - turned.width()) / 2, (canvas.height() - turned.height()) / 2, turned);
    return canvas;
}

QImage ZInstruments::compassNeedle(const QSize &size, double heading)
{
    constexpr QPointF Pivot(50, 40);
    constexpr QLineF Needle(0, -30, 0, 30); // from the tip to the tail
    constexpr double BarbAngle = 25;

    QImage canvas = transparentCanvas(size);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin before rotating makes the needle turn about the pivot.
    painter.translate(Pivot);
    painter.rotate(heading);

    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(Needle);
    for (const double turn : {-BarbAngle, BarbAngle})
        painter.drawLine(QLineF::fromPolar(Needle.length() / 5, Needle.angle() + turn).translated(Needle.p1()));
    painter.setPen(QPen(Qt::blue, 4));
    // Covers the red from the tail up to y = 6, which is 40 percent of the length. The wider pen
    // hides the red line beneath.
    painter.drawLine(Needle.p2(), Needle.pointAt(0.6));
    painter.end();
    return canvas;
}
