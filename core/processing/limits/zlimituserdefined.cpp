#include "core/processing/limits/zlimituserdefined.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

/// Where \a frequency lies in \a section: 0 at its begin, 1 at its end.
double positionIn(const ZLimitUserdefined::Section &section, const ZFrequency &frequency)
{
    const double at = frequency.floatValue(ZFrequency::Hz);
    const double from = section.begin.floatValue(ZFrequency::Hz);
    const double to = section.end.floatValue(ZFrequency::Hz);
    if (from == to)
        return 0.0;

    if (section.mode == ZLimitUserdefined::LogarithmicInterpolation && from != 0.0 && to != 0.0) {
        const double position = std::log10(std::abs(at / from)) / std::log10(std::abs(to / from));
        if (std::isfinite(position))
            return position;
    }
    return std::abs(at - from) / std::abs(to - from);
}

/// Whether \a frequency lies in \a section, ends included. A section written from its end, whose end lies below its
/// begin, holds the stretch between them as well: skipped, it would leave that stretch to the level points, or with
/// none without a limit, without a word. Its values stay at their frequencies, as the interpolation measures from the
/// begin either way.
bool contains(const ZLimitUserdefined::Section &section, const ZFrequency &frequency)
{
    const auto [lowest, highest] = std::minmax(section.begin, section.end);
    return lowest <= frequency && frequency <= highest;
}

double interpolate(const ZLimitUserdefined::Section &section, const ZFrequency &frequency)
{
    if (section.mode == ZLimitUserdefined::NoInterpolation)
        return std::min(section.beginValue, section.endValue);
    return section.beginValue + (section.endValue - section.beginValue) * positionIn(section, frequency);
}

} // namespace

ZLimitUserdefined::ZLimitUserdefined(const QString &name, const QString &description, const ZFrequency &begin,
                                     const ZFrequency &end, int unitId, QString color)
    : m_name(name)
    , m_description(description)
    , m_begin(begin)
    , m_end(end)
    , m_unitId(unitId)
    , m_color(std::move(color))
{
}

void ZLimitUserdefined::addLevel(const ZFrequency &frequency, double value, InterpolationMode mode)
{
    m_levels.insert(frequency, {value, mode});
}

void ZLimitUserdefined::addSection(const ZFrequency &begin, const ZFrequency &end, double beginValue, double endValue,
                                   InterpolationMode mode)
{
    m_sections.append({begin, end, beginValue, endValue, mode});
}

double ZLimitUserdefined::value(const ZFrequency &frequency) const
{
    // Not std::clamp: a limits file may put the begin above the end.
    const ZFrequency &clamped = frequency < m_begin ? m_begin : std::min(frequency, m_end);

    for (const Section &section : m_sections) {
        if (contains(section, clamped))
            return interpolate(section, clamped);
    }
    return valueFromLevels(clamped);
}

QList<std::pair<ZFrequency, ZFrequency>> ZLimitUserdefined::stretchesWithoutValue() const
{
    if (!m_levels.isEmpty())
        return {};
    QList<std::pair<ZFrequency, ZFrequency>> covered;
    for (const Section &section : m_sections)
        covered.append(std::minmax(section.begin, section.end));
    std::sort(covered.begin(), covered.end());

    QList<std::pair<ZFrequency, ZFrequency>> stretches;
    ZFrequency reached = m_begin;
    for (const auto &[low, high] : std::as_const(covered)) {
        if (high < m_begin)
            continue;
        if (low > m_end)
            break;
        if (low > reached)
            stretches.append({reached, low});
        reached = std::max(reached, high);
    }
    if (reached < m_end)
        stretches.append({reached, m_end});
    return stretches;
}

QList<std::pair<ZFrequency, ZFrequency>> ZLimitUserdefined::contestedStretches() const
{
    // The values are read from a file with six significant digits; two that agree there are one.
    constexpr double Agreement = 1e-9;
    const auto differ = [](double a, double b) {
        return std::abs(a - b) > Agreement * std::max(std::abs(a), std::abs(b));
    };

    QList<std::pair<ZFrequency, ZFrequency>> contested;
    for (int i = 0; i < m_sections.size(); ++i) {
        const auto [lowI, highI] = std::minmax(m_sections[i].begin, m_sections[i].end);
        for (int j = i + 1; j < m_sections.size(); ++j) {
            const auto [lowJ, highJ] = std::minmax(m_sections[j].begin, m_sections[j].end);
            const ZFrequency low = std::max(lowI, lowJ);
            const ZFrequency high = std::min(highI, highJ);
            if (!(low < high))
                continue;
            // Both are straight, or both bend alike, between the ends of the overlap.
            const ZFrequency middle((low.floatValue(ZFrequency::Hz) + high.floatValue(ZFrequency::Hz)) / 2.0,
                                    ZFrequency::Hz);
            const std::array<ZFrequency, 3> probes = {low, middle, high};
            const bool contestedHere = std::any_of(probes.cbegin(), probes.cend(), [&](const ZFrequency &frequency) {
                return differ(interpolate(m_sections[i], frequency), interpolate(m_sections[j], frequency));
            });
            if (contestedHere)
                contested.append({low, high});
        }
    }
    std::sort(contested.begin(), contested.end());
    QList<std::pair<ZFrequency, ZFrequency>> merged;
    for (const auto &stretch : std::as_const(contested)) {
        if (!merged.isEmpty() && !(merged.last().second < stretch.first))
            merged.last().second = std::max(merged.last().second, stretch.second);
        else
            merged.append(stretch);
    }
    return merged;
}

double ZLimitUserdefined::valueFromLevels(const ZFrequency &frequency) const
{
    // Without level points a frequency between the sections has no limit; nothing may be rated against it.
    if (m_levels.isEmpty())
        return qQNaN();
    // Above the last point its value holds, as the first one's does below the first point.
    const auto next = m_levels.lowerBound(frequency);
    if (next == m_levels.cend())
        return m_levels.last().value;

    const bool interpolates = next->mode == LinearInterpolation || next->mode == LogarithmicInterpolation;
    if (!interpolates || next == m_levels.cbegin())
        return next->value;

    const auto previous = std::prev(next);
    return interpolate({previous.key(), next.key(), previous->value, next->value, next->mode}, frequency);
}

QString ZLimitUserdefined::name() const
{
    return m_name;
}

QString ZLimitUserdefined::description() const
{
    return m_description;
}

ZFrequency ZLimitUserdefined::begin() const
{
    return m_begin;
}

ZFrequency ZLimitUserdefined::end() const
{
    return m_end;
}

QString ZLimitUserdefined::color() const
{
    return m_color;
}

int ZLimitUserdefined::measureUnit() const
{
    return m_unitId;
}

bool ZLimitUserdefined::isInternal() const
{
    return false;
}

QList<ZFrequency> ZLimitUserdefined::checkPointFrequencies() const
{
    QList<ZFrequency> frequencies{m_begin};
    frequencies << m_levels.keys();
    for (const Section &section : m_sections)
        frequencies << section.begin << section.end;
    frequencies << m_end;
    return frequencies;
}

double ZLimitUserdefined::lowestValue() const
{
    double lowest = qQNaN();
    const auto take = [&lowest](double value) {
        if (std::isnan(lowest) || value < lowest)
            lowest = value;
    };
    for (const Section &section : m_sections) {
        take(section.beginValue);
        take(section.endValue);
    }
    for (const Level &level : m_levels)
        take(level.value);
    return lowest;
}

#include "moc_zlimituserdefined.cpp"
