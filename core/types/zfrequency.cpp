/*
 * Does the arithmetic of a frequency held as whole hertz plus a fraction. Values that come from
 * doubles pass through setHertz(), which splits them and gives both parts the same sign. Sums and
 * differences work part by part and end in normalize(), which brings the fraction into [0, 1) and
 * carries the rest over. The saturating helpers stop the whole hertz at the 64-bit limits, where
 * plain signed arithmetic would overflow.
 */
#include "core/types/zfrequency.h"

#include <QDebug>

#include <cmath>

namespace {

using Limits = std::numeric_limits<qint64>;

/// A value is shown in the largest unit of which it holds at least this many.
constexpr qint64 AutoUnitThreshold = 5;

qint64 saturatedSum(qint64 a, qint64 b)
{
    if (b > 0 && a > Limits::max() - b)
        return Limits::max();
    if (b < 0 && a < Limits::min() - b)
        return Limits::min();
    return a + b;
}

qint64 saturatedNegative(qint64 value)
{
    // The lowest value has no positive counterpart in 64 bits, so it becomes the highest, one
    // short of its magnitude.
    return value == Limits::min() ? Limits::max() : -value;
}

/// 4.35 MHz is 4349999.9999999995 Hz in doubles, which would truncate to the wrong hertz.
double withoutRoundingError(double hertz)
{
    const double nearestTenth = std::round(hertz * 10) / 10;
    const double tolerance = 2 * std::numeric_limits<double>::epsilon() * std::abs(hertz);
    return std::abs(hertz - nearestTenth) <= tolerance ? nearestTenth : hertz;
}

} // namespace

void ZFrequency::setValue(double value, Unit unit)
{
    if (unit == dHz) {
        setHertz(value / 10);
        // Taken from the value in tenths again, which drops what is finer: 25.7 dHz becomes 2
        // whole hertz and floor(25.7 - 20) / 10 = 0.5.
        if (m_fraction != 0.0)
            m_fraction = std::floor(value - 10 * double(m_whole)) / 10;
    } else if (unit == Hz || unit == AutoUnit) {
        setHertz(value);
    } else {
        setHertz(withoutRoundingError(value * double(factorForUnit(unit))));
    }
}

void ZFrequency::setHertz(double hertz)
{
    m_fraction = 0.0;
    // NaN fails every comparison, so without this test it would reach the integer cast below,
    // which is undefined for it.
    if (std::isnan(hertz)) {
        m_whole = 0;
    } else if (std::abs(hertz) >= double(Limits::max())) {
        // As a double the highest qint64 rounds up to 2^63, so the test includes equality to keep
        // 2^63 itself from the cast.
        m_whole = hertz > 0 ? Limits::max() : Limits::min();
    } else {
        m_whole = qint64(hertz);
        // Working in tenths makes the fraction of 1000.3 Hz the same double as that of 0.3 Hz.
        const double tenths = 10 * hertz;
        const double wholeTenths = 10 * double(m_whole);
        m_fraction = (tenths - wholeTenths) / 10;
    }
}

void ZFrequency::normalize()
{
    if (m_fraction == 0.0)
        return;
    double carry = std::floor(m_fraction);
    m_fraction -= carry;
    // A tiny negative fraction plus 1 rounds to 1.
    if (m_fraction >= 1.0) {
        m_fraction = 0.0;
        // Cancels the -1 from floor(), so the whole hertz stay as they were.
        carry += 1.0;
    }
    m_whole = saturatedSum(m_whole, qint64(carry));
}

ZFrequency::Unit ZFrequency::autoUnit() const
{
    const qint64 hertz = absIntValue(Hz);
    for (const Unit unit : {THz, GHz, MHz, kHz}) {
        if (hertz >= AutoUnitThreshold * factorForUnit(unit))
            return unit;
    }
    return Hz;
}

qint64 ZFrequency::intValue(Unit unit) const
{
    // The factor of dHz is the marker -1, so dividing by it would only flip the sign.
    if (unit == dHz)
        return saturatedSum(saturatedProduct(m_whole, 10), qint64(10 * m_fraction));
    const qint64 factor = hertzPerUnit(unit);
    return factor == 0 ? 0 : m_whole / factor;
}

qint64 ZFrequency::absIntValue(Unit unit) const
{
    const qint64 value = intValue(unit);
    return value < 0 ? saturatedNegative(value) : value;
}

ZFrequency &ZFrequency::operator+=(const ZFrequency &other)
{
    m_whole = saturatedSum(m_whole, other.m_whole);
    m_fraction += other.m_fraction;
    normalize();
    return *this;
}

ZFrequency &ZFrequency::operator-=(const ZFrequency &other)
{
    m_whole = saturatedSum(m_whole, saturatedNegative(other.m_whole));
    m_fraction -= other.m_fraction;
    normalize();
    return *this;
}

ZFrequency &ZFrequency::operator*=(double factor)
{
    setHertz(floatValue(Hz) * factor);
    return *this;
}

ZFrequency ZFrequency::operator/(double divisor) const
{
    // Without the test, a nonzero value over zero would be infinite and saturate.
    return divisor == 0.0 ? ZFrequency() : ZFrequency(floatValue(Hz) / divisor, Hz);
}

double ZFrequency::operator/(const ZFrequency &divisor) const
{
    return divisor.isNull() ? 0.0 : floatValue(Hz) / divisor.floatValue(Hz);
}

// The fraction of the divisor is ignored: 7.5 Hz % 2.9 Hz is 7 % 2 with the 0.5 kept, 1.5 Hz.
ZFrequency ZFrequency::operator%(const ZFrequency &divisor) const
{
    if (divisor.m_whole == 0)
        return {};
    ZFrequency remainder = *this;
    // The lowest value modulo -1 traps.
    remainder.m_whole = divisor.m_whole == -1 ? 0 : m_whole % divisor.m_whole;
    return remainder;
}

QDebug operator<<(QDebug debug, const ZFrequency &frequency)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << frequency.toString() << " Hz";
    return debug;
}
