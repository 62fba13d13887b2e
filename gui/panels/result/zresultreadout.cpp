#include "gui/panels/result/zresultreadout_p.h"

#include "core/types/zpeakrule.h"
#include "core/types/zsweep.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

namespace ZResultReadout {

namespace {

constexpr int SmallestPointSize = 1;
constexpr int LargestPointSize = 144;

bool isMeasured(const ZMeasurementValue &point, double baseLevel)
{
    return point.value > baseLevel && (point.frequency > ZFrequency() || ZSensor::isStatic(point.sensor));
}

/// Nothing lies beyond the inner points here, so that the highest of them is always a peak among them: the first point
/// of its flat top, and of equal separate ones the later, as a Max marker takes it.
std::optional<ZMeasurementValue> highestInnerPoint(const ZSweep &trace, int unit)
{
    constexpr double NoLevel = -std::numeric_limits<double>::infinity();
    const double baseLevel = trace.baseLevel();
    std::vector<double> levels;
    for (int i = 1; i < trace.size() - 1; ++i) {
        const ZMeasurementValue &point = trace.at(i);
        // A level that is NaN or infinite, as a damaged recording can hold, is none; one whose linear form is beyond
        // any number, as a sign and a point lost from it leave it, lies above all, as the limit view rates it.
        const double level = isMeasured(point, baseLevel) ? point.convertTo(unit).value : NoLevel;
        const bool beyondAnyNumber = level > 0.0 && std::isinf(level) && std::isfinite(point.value);
        levels.push_back(std::isfinite(level) || beyondAnyNumber ? level : NoLevel);
    }

    std::optional<ZPeakRule::Peak> highest;
    ZPeakRule::forEachPeak(levels, ZPeakRule::Ends::CanBePeaks, [&](const ZPeakRule::Peak &peak) {
        if (peak.level > NoLevel && (!highest || peak.ranksBefore(*highest)))
            highest = peak;
    });
    return highest ? std::optional(trace.at(int(highest->index) + 1)) : std::nullopt;
}

int levelDecimals(double level)
{
    if (std::abs(level) >= 100)
        return 1;
    return std::abs(level) >= 10 ? 2 : 3;
}

int cursorDecimals(double span)
{
    if (span < 0.2)
        return 3;
    if (span < 2)
        return 2;
    return span < 20 ? 1 : 0;
}

} // namespace

QList<int> unitsForSensor(int sensor)
{
    using namespace ZUnit;
    switch (sensor) {
    case NoSensor: {
        QList<int> all;
        for (int unit = 0; unit < Count; ++unit)
            all.append(unit);
        return all;
    }
    case ZSensor::Analog:
        return {Volt, Tesla, Gauss, VoltPerMetre, Dbm, DbVolt, DbMicroVolt, DbTesla, DbVoltPerMetre, Oersted};
    case ZSensor::ElectricField:
        return {VoltPerMetre, DbVoltPerMetre, DbMicroVoltPerMetre};
    default:
        return {Tesla, Gauss, AmperePerMetre, DbAmperePerMetre, DbMicroAmperePerMetre, DbTesla, DbMicroTesla, Oersted};
    }
}

std::optional<ZMeasurementValue> findPeak(const ZSweep &trace, int unit)
{
    const std::optional<ZMeasurementValue> peak = highestInnerPoint(trace, unit);
    return peak ? peak : highestInnerPoint(trace, ZUnit::Invalid);
}

QString noValueText()
{
    return QStringLiteral("---");
}

LevelText levelText(double level, int unit, double scaleLevel)
{
    // An infinite level takes no prefix.
    const bool infinite = std::isinf(level) && level > 0.0;
    const ZScaledValue scaled = infinite ? emsi_apply_scale(level, emu_find(unit), nullptr)
                                         : emsi_auto_scale(level, emu_find(unit), scaleLevel);
    if (!std::isfinite(scaled.value) && !infinite)
        return {noValueText(), scaled.unitText};
    return {QLocale().toString(scaled.value, 'f', levelDecimals(scaled.value)), scaled.unitText};
}

QString cursorText(const ZFrequency &frequency, const ZFrequency &span)
{
    const ZFrequency::Unit unit = frequency.autoUnit();
    return frequency.formatString(QStringLiteral("%L1 %2"), unit, 0, 'f', cursorDecimals(span.floatValue(unit)));
}

QFont fittedFont(QFont font, const QString &text, int width)
{
    font.setBold(true);
    const auto fitsAt = [&](int pointSize) {
        font.setPointSize(pointSize);
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    };

    // From one sweep to the next the size hardly changes, so the search starts where the last one ended.
    const int present = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    int size = qBound(SmallestPointSize, present, LargestPointSize);
    while (size < LargestPointSize && fitsAt(size + 1))
        ++size;
    while (size > SmallestPointSize && !fitsAt(size))
        --size;
    font.setPointSize(size);
    return font;
}

} // namespace ZResultReadout
