#pragma once

#include <QImage>

/// Paints an artificial horizon with a roll scale, above a compass tape.
class ZAttitudeInstrument
{
public:
    /// The angles are in degrees. A positive roll turns the ground counter-clockwise.
    QImage paint(const QSize &size, double pitch, double roll, double heading);

private:
    void paintCompass(QPainter &painter, const QRect &area, double heading);

    // Scaled for the size painted last.
    QSize m_size;
    QImage m_tape;
    QImage m_overlay;
};

namespace ZInstruments {

/// \a image turned counter-clockwise, on a transparent square of its larger side.
QImage tilted(const QImage &image, double degrees);

/// A needle around (50, 40) that points up at heading 0 and turns clockwise.
QImage compassNeedle(const QSize &size, double heading);

} // namespace ZInstruments
