#include "gui/editors/limits/zlimitrange_p.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/znumbertext.h"
#include "data/models/zlimitmodel.h"
#include "gui/widgets/zwidgetutil.h"

#include <algorithm>
#include <cmath>

namespace {

/// The level axis, as shares of the span of the values.
constexpr double RoomBelow = 0.2;
constexpr double AxisHeight = 1.5;
/// The prefix of the axis is the largest that leaves the span at least this number.
constexpr double SmallestScaledSpan = 10.0;

QVariant cell(const QModelIndex &row, ZLimitModel::Column column)
{
    return row.siblingAtColumn(column).data();
}

ZFrequency frequencyCell(const QModelIndex &row, ZLimitModel::Column column)
{
    return frequencyFromField(cell(row, column).toDouble(), ZLimitRange::FrequencyDecimals, ZFrequency::MHz);
}

bool slipIn(const QModelIndex &row, ZLimitModel::Column column)
{
    return ZLimitRange::holdsSlip(row.siblingAtColumn(column));
}

/// The level or section of \a row as the measuring reads it.
ZLimitRange::Level readLevel(const QModelIndex &row)
{
    const bool isSection = ZLimitModel::isSection(row);
    // An interpolation that is none of the three reads as if it were missing.
    const QString mode = cell(row, ZLimitModel::InterpolationColumn).toString();
    const auto fallback = isSection ? ZLimitUserdefined::LinearInterpolation : ZLimitUserdefined::NoInterpolation;
    ZLimitRange::Level level{
        isSection ? frequencyCell(row, ZLimitModel::BeginFrequencyColumn) : ZFrequency(),
        frequencyCell(row, ZLimitModel::EndFrequencyColumn),
        cell(row, ZLimitModel::BeginValueColumn).toDouble(),
        cell(row, ZLimitModel::EndValueColumn).toDouble(),
        ZLimitFormat::Reads::interpolation(mode) ? ZLimitUserdefined::InterpolationMode(mode.toUInt()) : fallback,
        /*leftOut=*/false,
        isSection};
    const std::initializer_list<ZLimitModel::Column> sectionCells = {
        ZLimitModel::BeginFrequencyColumn, ZLimitModel::EndFrequencyColumn, ZLimitModel::BeginValueColumn,
        ZLimitModel::EndValueColumn};
    const std::initializer_list<ZLimitModel::Column> levelCells = {ZLimitModel::EndFrequencyColumn,
                                                                   ZLimitModel::EndValueColumn};
    for (const ZLimitModel::Column column : isSection ? sectionCells : levelCells)
        level.leftOut = level.leftOut || slipIn(row, column);
    return level;
}

/// The points at which a converted limit is compared with the limit before, within each stretch between two corners.
constexpr int DepartureSamples = 64;
/// Below this, a departure is the rounding of the converted values.
constexpr double NoticeableDecibels = 0.01;

bool convert(double &value, int from, int to, const ZFrequency &frequency)
{
    const int result = p_emconv(value, from, &value, to, ZUnit::InputImpedance, /*gain=*/0.0,
                                quint64(frequency.absIntValue(ZFrequency::Hz)));
    return result == EMCONV_OK && std::isfinite(value);
}

/// How many dB \a level lies from \a other, both in the unit with this id; none where a ratio of the two has no
/// logarithm.
std::optional<double> decibelsBetween(double level, double other, int unitId)
{
    const emu_entry *unit = emu_find(unitId);
    if (!unit)
        return std::nullopt;
    if (!unit->isLinear())
        return std::abs(level - other);
    if (!(level > 0.0) || !(other > 0.0))
        return std::nullopt;
    const double decibelsPerDecade = emu_is_power(unitId) ? 10.0 : 20.0;
    return std::abs(decibelsPerDecade * std::log10(level / other));
}

} // namespace

bool ZLimitRange::holdsSlip(const QModelIndex &cell)
{
    return cell.data(ZLimitModel::AsWrittenRole).toBool() || !ZNumberText::toFinite(cell.data().toString());
}

ZLimitRange ZLimitRange::fromModel(const QModelIndex &range)
{
    ZLimitRange limit;
    if (!range.isValid())
        return limit;

    limit.name = cell(range, ZLimitModel::NameColumn).toString();
    // A begin or end that the measuring cannot read counts as missing there.
    limit.begin =
        slipIn(range, ZLimitModel::BeginColumn) ? ZFrequency() : frequencyCell(range, ZLimitModel::BeginColumn);
    limit.end = slipIn(range, ZLimitModel::EndColumn) ? ZFrequency(ZLimitFormat::DefaultEndHertz, ZFrequency::Hz)
                                                      : frequencyCell(range, ZLimitModel::EndColumn);
    const QString unit = cell(range, ZLimitModel::UnitColumn).toString();
    limit.unit =
        ZLimitFormat::Reads::unsignedNumber(unit) && emu_find(int(unit.toUInt())) ? int(unit.toUInt()) : ZUnit::Invalid;
    limit.color = cell(range, ZLimitModel::ColorColumn).toString();
    const QAbstractItemModel *model = range.model();
    for (int row = 0; row < model->rowCount(range); ++row)
        limit.levels.append(readLevel(model->index(row, 0, range)));
    return limit;
}

std::optional<QVector<ZLimitRange::Level>> ZLimitRange::levelsIn(int unitId) const
{
    QVector<Level> converted = levels;
    for (Level &level : converted) {
        if (level.leftOut)
            return std::nullopt;
        if (level.isSection() && !convert(level.beginValue, unit, unitId, level.begin))
            return std::nullopt;
        if (!convert(level.endValue, unit, unitId, level.end))
            return std::nullopt;
    }
    return converted;
}

ZLimitRange::Axis ZLimitRange::levelAxis() const
{
    const auto drawn = std::find_if(levels.cbegin(), levels.cend(), [](const Level &level) { return !level.leftOut; });
    double lowest = drawn == levels.cend() ? 0.0 : drawn->endValue;
    double highest = lowest;
    for (const Level &level : levels) {
        if (level.leftOut)
            continue;
        // A level point has no begin value: its empty cell would stretch the axis to 0.
        const double first = level.isSection() ? level.beginValue : level.endValue;
        lowest = std::min({lowest, first, level.endValue});
        highest = std::max({highest, first, level.endValue});
    }
    double span = highest - lowest;
    if (span == 0.0)
        span = lowest == 0.0 ? 1.0 : std::abs(lowest);

    // Decibels take no prefix: the axis would count thousandths under a caption that does not say so.
    const emu_entry *entry = emu_find(unit);
    const emsi_unit *prefix = entry && entry->isLinear() ? emsi_find_scale(span, SmallestScaledSpan) : nullptr;
    const emsi_unit *scaling = prefix ? prefix : &EMSI_TABLE_UNIT[EMSI_UNITY_ROW];
    const auto scale = double(scaling->scale);
    return {(lowest - RoomBelow * span) / scale, AxisHeight * span / scale, scaling};
}

std::unique_ptr<ZLimitUserdefined> ZLimitRange::toLimit() const
{
    // A begin above the end is read from the end up to the begin, as the measuring reads it.
    const auto [low, high] = std::minmax(begin, end);
    auto limit = std::make_unique<ZLimitUserdefined>(name, QStringLiteral("editor generated"), low, high, unit, color);
    for (const Level &level : levels) {
        if (level.leftOut)
            continue;
        if (level.isSection())
            limit->addSection(level.begin, level.end, level.beginValue, level.endValue, level.mode);
        else
            limit->addLevel(level.end, level.endValue, level.mode);
    }
    return limit;
}

std::optional<ZLimitRange::Departure> ZLimitRange::departureOf(const ZLimitRange &converted) const
{
    const std::unique_ptr<ZLimitUserdefined> before = toLimit();
    const std::unique_ptr<ZLimitUserdefined> after = converted.toLimit();
    QVector<ZFrequency> corners = {begin, end};
    for (const Level &level : levels) {
        if (level.isSection())
            corners.append(level.begin);
        corners.append(level.end);
    }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());

    const auto [low, high] = std::minmax(begin, end);
    std::optional<Departure> furthest;
    for (int corner = 1; corner < corners.size(); ++corner) {
        const ZFrequency stretch = corners[corner] - corners[corner - 1];
        for (int sample = 1; sample < DepartureSamples; ++sample) {
            const ZFrequency frequency = corners[corner - 1] + stretch * (double(sample) / DepartureSamples);
            if (frequency < low || frequency > high)
                continue;
            double was = before->value(frequency);
            const double now = after->value(frequency);
            if (!std::isfinite(was) || !std::isfinite(now) || !convert(was, unit, converted.unit, frequency))
                continue;
            const std::optional<double> decibels = decibelsBetween(now, was, converted.unit);
            if (decibels && (!furthest || *decibels > furthest->decibels))
                furthest = Departure{frequency, *decibels};
        }
    }
    if (furthest && furthest->decibels < NoticeableDecibels)
        return std::nullopt;
    return furthest;
}
