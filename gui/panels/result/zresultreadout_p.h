#pragma once

#include "core/types/zmeasurementvalue.h"

#include <QList>

#include <optional>

class QFont;
class ZSweep;

/// The numbers and texts of the result panel.
namespace ZResultReadout {

/// Stands for the sensor of a device that is not a low-frequency one.
constexpr int NoSensor = -2;

/// The ids of the units that suit a ZSensor::Code, in the order in which they are listed.
QList<int> unitsForSensor(int sensor);

/// The point of \a trace that is highest in \a unit, in its own unit. The two outermost points do not count, nor those
/// that ZSweep::maximum() ignores. Of equal levels it is the point that a Max marker takes (ZPeakRule): the first of
/// a flat top, and of separate ones the later. When no point converts to \a unit, the highest as it was measured.
std::optional<ZMeasurementValue> findPeak(const ZSweep &trace, int unit);

/// What is shown in place of a number that does not exist.
QString noValueText();

struct LevelText
{
    QString number;
    QString unit;
};

/// A \a level in \a unit with four significant digits or more. A linear unit gets the largest SI prefix that leaves at
/// least \a scaleLevel.
LevelText levelText(double level, int unit, double scaleLevel);

/// \a frequency with as many decimals as suit a sweep over \a span.
QString cursorText(const ZFrequency &frequency, const ZFrequency &span);

/// \a font in bold, and in the largest size in which \a text fits into \a width pixels.
QFont fittedFont(QFont font, const QString &text, int width);

} // namespace ZResultReadout
