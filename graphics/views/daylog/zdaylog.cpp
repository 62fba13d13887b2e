#include "graphics/views/daylog/zdaylog_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

ZMeasurementValue pointOf(const ZMeasurementValue &measured, unsigned int key, const emu_entry *unit)
{
    ZMeasurementValue point = measured.convertTo(unit);
    point.timestamp = key;
    point.frequency = ZFrequency(qint64(key), ZFrequency::Hz);
    return point;
}

bool keyBefore(const ZDaylog::Level &level, unsigned int key)
{
    return level.key < key;
}

/// Whether levels in the units with ids \a a and \a b convert into each other the same at every frequency and
/// through every gain, as a unit and its decibel form do: the highest in the one is then the highest in the other.
bool keepOrder(int a, const emu_entry *b)
{
    const auto linearOf = [](const emu_entry *unit) {
        return unit->linearId != ZUnit::Invalid ? unit->linearId : unit->id;
    };
    const emu_entry *first = emu_find(a);
    return !b || !first || linearOf(first) == linearOf(b);
}

/// The point of \a sweep whose level is the highest in \a unit, of those that ZSweep::maximum() takes, which is
/// \a maximum. Through a field's unit a weaker level at a higher frequency, or through a lower antenna gain, can be the
/// stronger field: a power of -10 dBm at 2 GHz is 24 dB more field than -8 dBm at 100 MHz.
ZMeasurementValue strongestIn(const ZSweep &sweep, const ZMeasurementValue &maximum, const emu_entry *unit)
{
    if (keepOrder(maximum.unit, unit))
        return maximum;
    ZMeasurementValue strongest = maximum;
    double highest = maximum.convertTo(unit).value;
    const double baseLevel = sweep.baseLevel();
    for (const ZMeasurementValue &point : sweep) {
        if (!std::isfinite(point.value) || !(point.value > baseLevel)
            || !(point.frequency > ZFrequency() || ZSensor::isStatic(point.sensor)))
            continue;
        const double level = point.convertTo(unit).value;
        if (std::isfinite(level) && (!std::isfinite(highest) || level > highest)) {
            strongest = point;
            highest = level;
        }
    }
    return strongest;
}

/// The higher in \a unit of a second's measured maximum and of its strongest point in the unit that it was shown in.
ZMeasurementValue shownPoint(const ZDaylog::Measured &measured, unsigned int key, const emu_entry *unit)
{
    const ZMeasurementValue maximum = pointOf(measured.maximum, key, unit);
    if (!measured.strongest)
        return maximum;
    const ZMeasurementValue strongest = pointOf(*measured.strongest, key, unit);
    return strongest.value > maximum.value || std::isnan(maximum.value) ? strongest : maximum;
}

} // namespace

std::optional<unsigned int> ZDaylog::add(const ZSweep &sweep, const emu_entry *unit, unsigned int *moved)
{
    if (moved)
        *moved = 0;
    const ZMeasurementValue maximum = sweep.maximum();
    if (maximum.isUnset() || !sweep.startTime().isValid())
        return std::nullopt;

    constexpr qint64 LastKey = std::numeric_limits<unsigned int>::max();
    const qint64 sweepSeconds = sweep.startTime().toSecsSinceEpoch();
    if (m_points.isEmpty()) {
        m_startTime = sweep.startTime();
        m_startSeconds = sweepSeconds;
    } else if (sweepSeconds < m_startSeconds) {
        // Left out, the sweeps after a clock was set back would leave a gap in the line where they were measured.
        const qint64 earlier = m_startSeconds - sweepSeconds;
        if (m_points.lastKey() + earlier > LastKey)
            return std::nullopt;
        moveKeys(unsigned(earlier));
        m_startTime = sweep.startTime();
        m_startSeconds = sweepSeconds;
        if (moved)
            *moved = unsigned(earlier);
    }
    const qint64 seconds = sweepSeconds - m_startSeconds;
    if (seconds > LastKey)
        return std::nullopt;

    const auto key = static_cast<unsigned int>(seconds);
    // A second keeps the strongest of its sweeps: a spike at its start must not give way to the quiet that follows.
    Measured measured{maximum, std::nullopt, {}};
    if (const ZMeasurementValue strongest = strongestIn(sweep, maximum, unit);
        strongest.frequency != maximum.frequency || strongest.value != maximum.value)
        measured.strongest = strongest;
    const ZMeasurementValue candidate = shownPoint(measured, key, unit);
    const auto kept = m_points.constFind(key);
    if (kept != m_points.cend() && !(candidate.value > kept->value) && !std::isnan(kept->value))
        return key;

    for (const ZMeasurementValue &point : sweep) {
        if (!std::isfinite(point.value))
            measured.lacking.push_back(point.frequency);
    }
    m_measured.insert(key, measured);
    const ZMeasurementValue &point = *m_points.insert(key, candidate);
    // Mostly the newest second again, or the next one.
    auto level = m_levels.empty() || m_levels.back().key < key
                   ? m_levels.end()
                   : std::lower_bound(m_levels.begin(), m_levels.end(), key, keyBefore);
    if (level != m_levels.end() && level->key == key)
        level->value = point.value;
    else
        m_levels.insert(level, {key, point.value});
    if (key < m_known.end)
        m_known = {};
    if (m_highestStep != 0)
        raiseHighest({key, point.value});
    return key;
}

void ZDaylog::convertTo(const emu_entry *unit)
{
    auto point = m_points.begin();
    auto level = m_levels.begin();
    for (auto measured = m_measured.cbegin(); measured != m_measured.cend(); ++measured, ++point, ++level) {
        *point = shownPoint(*measured, measured.key(), unit);
        level->value = point->value;
    }
    m_known = {};
    m_highestStep = 0;
}

void ZDaylog::moveKeys(unsigned int seconds)
{
    QMap<unsigned int, Measured> measured;
    for (auto second = m_measured.cbegin(); second != m_measured.cend(); ++second)
        measured.insert(measured.cend(), second.key() + seconds, *second);
    Points points;
    for (auto point = m_points.cbegin(); point != m_points.cend(); ++point) {
        const unsigned int key = point.key() + seconds;
        ZMeasurementValue moved = *point;
        moved.timestamp = key;
        moved.frequency = ZFrequency(qint64(key), ZFrequency::Hz);
        points.insert(points.cend(), key, moved);
    }
    m_measured.swap(measured);
    m_points.swap(points);
    for (Level &level : m_levels)
        level.key += seconds;
    m_known = {};
    m_highestStep = 0;
}

void ZDaylog::clear()
{
    m_measured.clear();
    m_points.clear();
    m_levels.clear();
    m_known = {};
    m_highestStep = 0;
}

ZLevelRange ZDaylog::levelRange(double noise) const
{
    if (noise != m_known.noise)
        m_known = {ZLevelRange(), 0, noise};

    // What is known stops short of the newest point, which the next sweep may well replace.
    ZLevelRange range = m_known.range;
    for (auto point = m_points.lowerBound(m_known.end); point != m_points.end(); ++point) {
        m_known = {range, point.key(), noise};
        if (std::isfinite(point->value) && point->value >= noise)
            range.include(point->value);
    }
    return range;
}

const std::vector<ZDaylog::Level> &ZDaylog::highestPerStep(unsigned int step) const
{
    step = std::max(step, 1U);
    if (step != m_highestStep) {
        m_highestStep = step;
        m_highest.clear();
        for (const Level &level : m_levels)
            raiseHighest(level);
    }
    return m_highest;
}

void ZDaylog::raiseHighest(const Level &level) const
{
    const unsigned int run = level.key / m_highestStep;
    if (run >= m_highest.size())
        m_highest.resize(run + 1, {0, std::numeric_limits<double>::quiet_NaN()});
    Level &highest = m_highest[run];
    // Of equal levels the earlier second stays, whichever came first.
    const bool higher = level.value > highest.value || std::isnan(highest.value);
    const bool asHighAndEarlier = level.value == highest.value && level.key < highest.key;
    if (std::isfinite(level.value) && (higher || asHighAndEarlier))
        highest = level;
}
