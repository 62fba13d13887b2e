/*
 * Converts between level traces and the texts of an editable point list, and works out an axis for
 * drawing the traces. On the way back, fromRows hands each row to pointFromRow, which compares its
 * texts with a fresh rendering of the original point and parses just those that differ. Rows must
 * therefore have been filled with the same frequency unit and with valueText. The axis is computed
 * from levels that inDbm has converted, so traces in different units can share it.
 */
#include "gui/editors/levelcalibration/zleveltraces_p.h"

#include "core/types/zunits.h"
#include "core/util/znumbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ZLevelTraces::PointRow;

constexpr double AxisStep = 5;
constexpr double MarginBelow = 10;
constexpr double TotalMargin = 15;

double cutToAxisStep(float level)
{
    // Truncation goes towards zero, so -37 becomes -35 and 37 becomes 35.
    return std::trunc(level / AxisStep) * AxisStep;
}

/// Gives \a point the level \a number in the unit that \a unitText names with or without a prefix, or else in dBm.
void setLevel(ZMeasurementValue &point, double number, const QString &unitText)
{
    point.unit = ZUnit::Dbm;
    point.value = number;
    for (const emu_entry &unit : EMU_TABLE_UNITS) {
        for (const emsi_unit &prefix : EMSI_TABLE_UNIT) {
            // Scaling 1 gives both the prefixed unit's text and its factor: where 1 shows as 1000
            // with a prefix, a typed 50 is stored as 50 / 1000 = 0.05.
            const ZScaledValue one = emsi_apply_scale(1, &unit, &prefix);
            if (prefix.enabled && one.unitText == unitText) {
                point.unit = quint8(unit.id);
                point.value = number / one.value;
                return;
            }
        }
    }
}

std::optional<ZMeasurementValue> pointFromRow(const ZSweep &trace, const PointRow &row, int rowNumber,
                                              const ZFrequencyUnit &unit)
{
    const bool isNew = row.point == PointRow::NewPoint;
    ZMeasurementValue point = trace.value(row.point);

    // Parsing an untouched text would replace the stored number by its possibly rounded display.
    if (isNew || row.frequency != unit.text(point.frequency)) {
        if (!ZFrequency::isPlainText(row.frequency))
            return std::nullopt;
        point.frequency = unit.parse(row.frequency);
        point.timestamp = quint32(rowNumber);
        if (point.frequency.isNull())
            return std::nullopt;
    }
    if (isNew || row.value != ZLevelTraces::valueText(point)) {
        // After simplified() single spaces separate the parts: "  -37   dBm" gives the number
        // "-37" and the unit "dBm". A bare "-37" leaves the unit text empty.
        const QString text = row.value.simplified();
        const std::optional<double> number = ZNumberText::toFinite(text.section(QLatin1Char(' '), 0, 0));
        if (!number)
            return std::nullopt;
        setLevel(point, *number, text.section(QLatin1Char(' '), 1));
        point.timestamp = quint32(rowNumber);
        // A file has one unit for all points of a trace.
        point = point.convertTo(trace.value(0).unit);
        // A finite number can lose its finite value in the conversion, as a linear 0 has no
        // logarithm.
        if (!std::isfinite(point.value))
            return std::nullopt;
    }
    return point;
}

} // namespace

QString ZLevelTraces::frequencyText(const ZFrequency &frequency)
{
    return frequency.formatString();
}

QString ZLevelTraces::valueText(const ZMeasurementValue &point)
{
    return point.formatValueString(false);
}

ZSweep ZLevelTraces::fromRows(const ZSweep &trace, const QVector<PointRow> &rows, const ZFrequencyUnit &unit,
                              QStringList *unread)
{
    ZSweep edited(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    for (int row = 0; row < rows.size(); ++row) {
        const PointRow &texts = rows.at(row);
        if (const std::optional<ZMeasurementValue> point = pointFromRow(trace, texts, row, unit))
            edited.append(*point);
        else if (unread && !(texts.frequency.trimmed().isEmpty() && texts.value.trimmed().isEmpty()))
            unread->append(QStringLiteral("\"%1\" \"%2\"").arg(texts.frequency, texts.value));
    }
    // Comparing before sorting returns an untouched trace in its own order, even if that is not
    // ascending.
    if (edited == trace)
        return trace;
    edited.sort();
    return edited;
}

ZSweep ZLevelTraces::measuredPoints(ZSweep sweep)
{
    const auto isUnset = [](const ZMeasurementValue &point) { return point.isUnset(); };
    sweep.erase(std::remove_if(sweep.begin(), sweep.end(), isUnset), sweep.end());
    sweep.sort();
    return sweep;
}

ZSweep ZLevelTraces::inDbm(const ZSweep &sweep)
{
    ZSweep levels(sweep.groupId(), ZSweep::FileBaseLevel);
    for (const ZMeasurementValue &point : sweep) {
        if (const ZMeasurementValue level = point.convertTo(ZUnit::Dbm); std::isfinite(level.value))
            levels.append(level);
    }
    return levels;
}

std::optional<ZLevelTraces::LevelAxis> ZLevelTraces::levelAxisFor(const QVector<ZSweep> &traces)
{
    float lower = std::numeric_limits<float>::max();
    float upper = std::numeric_limits<float>::lowest();
    for (const ZSweep &trace : traces) {
        if (const ZSweep levels = inDbm(trace); !levels.isEmpty()) {
            lower = std::min(lower, float(levels.minimum().value));
            upper = std::max(upper, float(levels.maximum().value));
        }
    }
    // The start values are crossed over, so they remain so only if no trace gave a point.
    if (lower > upper)
        return std::nullopt;
    // Levels from -37 to 12 give a reference of -35 - 10 = -45 and a dynamic of 45 + 15 = 60.
    return LevelAxis{cutToAxisStep(lower) - MarginBelow, cutToAxisStep(upper - lower) + TotalMargin};
}
