/*
 * Chooses the values and places of an axis's ticks from its boundaries, tick count and scaling
 * mode, without changing the axis. layOutTicks() builds a TickLayout for one call, and ticks()
 * picks the layout for the mode. Linear layouts other than equal division take their step from
 * roundStep(), and decades() takes its mantissas from mantissasFor(). Layouts that yield only
 * inner ticks get the two ends from withBoundaries().
 */
#include "graphics/scene/axes/zticklayout_p.h"

#include "graphics/scene/axes/zgenericrasteraxis.h"

#include <algorithm>
#include <cmath>

namespace {

// The bits of ZGenericRasterAxis::ScalingMode.
constexpr int LogarithmicBits = 0x1110;
constexpr int EqualDivisionBit = 0x4000;
constexpr int CentredBit = 0x10000;

constexpr double Decade = 10.0;

/// The first of 1, 2, 2.5 and 5 times a power of ten that divides \a span into fewer than \a intervals and is a whole
/// multiple of \a smallest, where that is above 0.
double roundStep(double span, int intervals, double smallest)
{
    constexpr double SmallestPower = 0.001;
    constexpr double Tolerance = 1e-9;

    const auto isMultipleOfSmallest = [&](double step) {
        if (smallest <= 0.0)
            return true;
        const double ratio = step / smallest;
        // The tolerance grows with the ratio, as rounding errors do.
        return ratio >= 1.0 - Tolerance && std::abs(ratio - std::round(ratio)) < Tolerance * ratio;
    };
    // The step must exceed this: a span of 100 in 8 intervals gives 12.5, so 20 is taken, or 25
    // where smallest is 25.
    const double exactStep = span / intervals;
    double power = SmallestPower;
    while (power < span) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            if (const double step = mantissa * power; step > exactStep && isMultipleOfSmallest(step))
                return step;
        }
        power *= Decade;
    }
    // Reached for spans up to SmallestPower, or when no round step is a multiple of smallest: a
    // span of 9 in 4 intervals with smallest 3 goes from 2.25 up to 3.
    return smallest > 0.0 ? std::max(std::ceil(exactStep / smallest) * smallest, smallest) : exactStep;
}

/// Where the ticks of one decade lie when it has room for so many. In ascending order.
QVector<double> mantissasFor(double ticksPerDecade)
{
    constexpr double RoomForTenths = 200.0;
    const struct
    {
        double room;
        QVector<double> mantissas;
    } densities[] = {
        {2, {5}},
        {3, {2}},
        {5, {3, 7}},
        {10, {4, 6, 8, 9}},
        {20, {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5}},
        {30, {1.2, 2.2, 3.2, 4.2, 5.2, 6.2, 7.2, 8.2, 9.2}},
        {50, {1.1, 2.1, 3.1, 4.1, 5.1, 6.1, 7.1, 8.1, 9.1}},
    };

    QVector<double> mantissas = {1};
    if (ticksPerDecade >= RoomForTenths) {
        for (int tenths = 11; tenths < 100; ++tenths)
            mantissas.append(tenths / Decade);
        return mantissas;
    }
    // The rows add up: room for 5 ticks takes the first three, which sorted give 1, 2, 3, 5 and 7.
    // decades() stops at the first value that reaches the upper boundary, so it needs that order.
    for (const auto &density : densities) {
        if (ticksPerDecade >= density.room)
            mantissas += density.mantissas;
    }
    std::sort(mantissas.begin(), mantissas.end());
    return mantissas;
}

class TickLayout
{
public:
    TickLayout(const ZGenericRasterAxis &axis, double logarithmicStart)
        : m_axis(axis)
        , m_lower(axis.lowerBoundary())
        , m_upper(axis.upperBoundary())
        , m_logStart(logarithmicStart)
        , m_intervals(axis.rasterCount() - 1)
    {
    }

    QVector<ZTick> ticks() const
    {
        const int mode = m_axis.scalingMode();
        // A logarithm needs a start above 0; without one, a logarithmic mode falls through to the
        // linear layouts.
        if (m_logStart > 0.0 && (mode & LogarithmicBits))
            return withBoundaries(mode & EqualDivisionBit ? equalLogarithms() : decades());
        // Without a span the step could be 0, and the round-step layouts divide by it.
        if (m_lower == m_upper)
            return {centre()};
        if (mode & EqualDivisionBit)
            return equalSteps();
        return mode & CentredBit ? stepsFromCentre() : withBoundaries(stepsFromLowerBoundary());
    }

private:
    double span() const { return m_upper - m_lower; }
    double decadeCount() const { return std::log10(m_upper) - std::log10(m_logStart); }
    ZTick tickAt(double value) const { return {m_axis.valuePosition(value), value}; }
    ZTick centre() const { return {m_axis.length() / 2, m_lower + span() / 2}; }

    QVector<ZTick> withBoundaries(QVector<ZTick> ticks) const
    {
        // The places are exact rather than computed from the values, as ZLabelLayout finds the
        // ends by comparing with 0 and length().
        ticks.prepend({0.0, m_lower});
        ticks.append({m_axis.length(), m_upper});
        return ticks;
    }

    QVector<ZTick> equalSteps() const
    {
        QVector<ZTick> ticks;
        for (int i = 0; i <= m_intervals; ++i)
            ticks.append({m_axis.length() * i / m_intervals, m_lower + i * span() / m_intervals});
        return ticks;
    }

    QVector<ZTick> stepsFromLowerBoundary() const
    {
        const double step = roundStep(span(), m_intervals, m_axis.smallestStep());
        // Ticks lie on multiples of the step, not at offsets from the boundary: from -50 to 50
        // with step 20 they run from -40 to 40. The upper boundary is left to withBoundaries().
        const double first = std::trunc(m_lower / step) * step;
        QVector<ZTick> ticks;
        for (int i = 0; i <= m_axis.rasterCount() && first + i * step < m_upper; ++i)
            ticks.append(tickAt(first + i * step));
        return ticks;
    }

    QVector<ZTick> stepsFromCentre() const
    {
        const double step = roundStep(span(), m_intervals, m_axis.smallestStep());
        // From 5 to 105 with step 20 the centre is 55 and this is 40, which gives 20, 40, 55, 60,
        // 80 and 100. No boundaries are added in this mode, so steps may fall on them.
        const double nearCentre = std::trunc(centre().value / step) * step;
        QVector<ZTick> ticks = {centre()};
        for (int i = 0; i < m_axis.rasterCount() / 2; ++i) {
            if (const double below = nearCentre - i * step; below >= m_lower)
                ticks.prepend(tickAt(below));
            if (const double above = nearCentre + (i + 1) * step; above <= m_upper)
                ticks.append(tickAt(above));
        }
        return ticks;
    }

    QVector<ZTick> equalLogarithms() const
    {
        QVector<ZTick> ticks;
        // Inner ticks only: from 1 to 10000 in 4 intervals they are 10, 100 and 1000.
        for (int i = 1; i < m_intervals; ++i)
            ticks.append(tickAt(std::pow(Decade, std::log10(m_logStart) + i * decadeCount() / m_intervals)));
        return ticks;
    }

    QVector<ZTick> decades() const
    {
        QVector<ZTick> ticks;
        if (decadeCount() <= 0.0)
            return ticks;

        const QVector<double> mantissas = mantissasFor(m_intervals / decadeCount());
        // Starts at the decade at or below the start: from 20 to 20000 in 12 intervals, mantissas
        // 1, 2 and 5 are tried from 10 on, and 50 is the first kept.
        double power = std::pow(Decade, std::floor(std::log10(m_logStart)));
        while (power <= m_upper) {
            for (const double mantissa : mantissas) {
                const double value = mantissa * power;
                // With the two boundaries added, the limit keeps the total within rasterCount();
                // ticks beyond it are lost at the upper end.
                if (value >= m_upper || ticks.size() >= m_intervals - 1)
                    return ticks;
                // The fuzzy comparison drops a value that only rounding puts above the start.
                if (value > m_logStart && !qFuzzyCompare(value, m_logStart))
                    ticks.append(tickAt(value));
            }
            power *= Decade;
        }
        return ticks;
    }

    const ZGenericRasterAxis &m_axis;
    const double m_lower;
    const double m_upper;
    const double m_logStart;
    const int m_intervals;
};

} // namespace

QVector<ZTick> layOutTicks(const ZGenericRasterAxis &axis, double logarithmicStart)
{
    return TickLayout(axis, logarithmicStart).ticks();
}
